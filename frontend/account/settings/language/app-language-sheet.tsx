// The language the interface speaks: following the device, the learner's own language or the
// language being learnt, or one chosen outright.
import { useTranslation } from 'react-i18next';
import { Button, typography, useTheme } from '../../../foundation/design-system';
import { Icon } from '../../../foundation/design-system/icon';
import { runLanguageSync } from '../../../foundation/global-hooks/use-locale-sync';
import {
  resolveDeviceLocale,
  resolveSupportedInterfaceLocale,
} from '../../../foundation/i18n/locale-resolution';
import { SUPPORTED_LANGUAGES } from '../../../foundation/i18n/supported-languages';
import { useLearningProfiles } from '../../../foundation/resources/account/learning-profiles';
import {
  usePreferences,
  useUpdatePreferenceMutation,
  type Preferences,
} from '../../../foundation/resources/account/preferences';
import { GroupHeading, Hint, SheetScroll, SheetTitle, useAdoptedOnce } from '../settings-parts';

type AppLanguage = NonNullable<Preferences['appLanguage']>;

const FOLLOW_OPTIONS = [
  { value: 'system', icon: 'mobile-screen' },
  { value: 'native', icon: 'user' },
  { value: 'target', icon: 'graduation-cap' },
] as const;

export function AppLanguageSheet() {
  const { t } = useTranslation('profile');
  const theme = useTheme();
  const { data: preferences } = usePreferences();
  const { data: profiles } = useLearningProfiles();
  const update = useUpdatePreferenceMutation();
  const [selection, setSelection] = useAdoptedOnce<AppLanguage, Preferences>(
    'system',
    preferences,
    (server) => server.appLanguage ?? 'system',
  );

  const givenBy = (appLanguage: AppLanguage) =>
    resolveSupportedInterfaceLocale(
      {
        appLanguage,
        deviceLocale: resolveDeviceLocale(),
        nativeLanguage: preferences?.nativeLanguage,
        targetLanguage: preferences?.targetLanguage,
      },
      SUPPORTED_LANGUAGES,
    );

  const choose = (appLanguage: AppLanguage) => {
    setSelection(appLanguage);
    update.mutate(
      { appLanguage },
      {
        // Every screen of this window follows at once, without waiting for the preferences to
        // come back; the global language sync confirms it when they do.
        onSuccess: (saved) =>
          void runLanguageSync({
            appLanguage: saved.appLanguage ?? appLanguage,
            nativeLanguage: saved.nativeLanguage ?? preferences?.nativeLanguage,
            targetLanguage: saved.targetLanguage ?? preferences?.targetLanguage,
            profileLanguages: [...new Set((profiles ?? []).map((profile) => profile.targetLanguage))].sort(),
          }),
      },
    );
  };

  return (
    <SheetScroll testId="app-language-sheet" bottom={140}>
      <SheetTitle>{t('appLanguageCard.sectionTitle')}</SheetTitle>
      <Hint>{t('appLanguageCard.intro')}</Hint>
      <GroupHeading>{t('appLanguageCard.followsHeading')}</GroupHeading>
      <div style={{ display: 'grid', gap: 8 }}>
        {FOLLOW_OPTIONS.map((option) => (
          <Button
            key={option.value}
            variant="choice"
            feedback
            chosen={selection === option.value}
            onPress={() => choose(option.value)}
            style={{ alignItems: 'center' }}
          >
            <Icon name={option.icon} size={16} color={theme.colors.ink} style={{ width: 22, opacity: 0.7 }} />
            <span style={{ flex: 1, display: 'flex', flexDirection: 'column', gap: 2 }}>
              <span style={{ fontSize: typography.size.label }}>
                {t(`appLanguageOption.${option.value}`)}
              </span>
              <span style={{ fontSize: typography.size.caption, opacity: 0.5 }}>
                {t(`appLanguageCard.descriptions.${option.value}`)}
              </span>
            </span>
            <span style={{ fontSize: typography.size.caption, opacity: 0.7 }}>
              {t(`appLanguageOption.${givenBy(option.value)}`)}
            </span>
          </Button>
        ))}
      </div>
      <GroupHeading>{t('appLanguageCard.languagesHeading')}</GroupHeading>
      <div style={{ display: 'grid', gridTemplateColumns: 'repeat(2, 1fr)', gap: 8 }}>
        {SUPPORTED_LANGUAGES.map((code) => (
          <Button
            key={code}
            variant="choice"
            feedback
            chosen={selection === code}
            onPress={() => choose(code)}
          >
            <span lang={code} style={{ fontSize: typography.size.label }}>
              {t(`appLanguageOption.${code}`)}
            </span>
          </Button>
        ))}
      </div>
      {update.isError && (
        <Hint color={theme.colors.danger} opacity={1}>
          {t('appLanguageCard.saveFailed')}
        </Hint>
      )}
    </SheetScroll>
  );
}
