// The texts that explain a capture state and name its action.
import { useTranslation } from 'react-i18next';
import type { CaptureDestination } from './capture-destination';

export interface CaptureStateCopy {
  body: string | null;
  action: string | null;
  isActionable: boolean;
}

export function useCaptureStateCopy(
  destination: Pick<CaptureDestination, 'captureState' | 'stateLanguage'>,
): CaptureStateCopy {
  const { t } = useTranslation('share');
  const { captureState, stateLanguage } = destination;
  if (captureState === 'ready') return { body: null, action: null, isActionable: false };
  if (!stateLanguage) {
    return {
      body: t('captureState.unsupportedUnknownBody'),
      action: t('captureState.unsupportedAction'),
      isActionable: false,
    };
  }
  const language = t(`destination.language.${stateLanguage}`);
  if (captureState === 'addable') {
    return {
      body: t('captureState.addBody', { language }),
      action: t('captureState.addAction', { language }),
      isActionable: true,
    };
  }
  return {
    body: t('captureState.unsupportedBody', { language }),
    action: t('captureState.unsupportedAction'),
    isActionable: false,
  };
}
