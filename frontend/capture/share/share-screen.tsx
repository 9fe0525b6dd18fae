// The route /share: a text shared into the program, shown in the capture analyzer.
import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { Navigate, useNavigate, useSearchParams } from 'react-router';
import { useAuth } from '../../foundation/auth/use-auth';
import { Button, useTheme } from '../../foundation/design-system';
import { Icon } from '../../foundation/design-system/icon';
import { AnalyzerPage } from '../analyzer-page';
import { CaptureAnalyzer } from '../capture-analyzer';
import { webSourceUrl } from '../save-payload';
import { routeTo } from '../../foundation/navigation/addresses';

export function ShareScreen() {
  const theme = useTheme();
  const { t } = useTranslation('share');
  const { t: tCommon } = useTranslation('common');
  const { user, isLoading } = useAuth();
  const [params] = useSearchParams();
  const navigate = useNavigate();
  const close = useCallback(() => {
    if (window.history.length > 1) void navigate(-1);
    else void navigate(routeTo.home(), { replace: true });
  }, [navigate]);

  if (isLoading) return null;
  if (!user) return <Navigate to={routeTo.login()} replace />;

  const text = params.get('text')?.trim() ?? '';
  const word = params.get('word') ?? '';
  const sourceUrl = webSourceUrl(params.get('url'));

  const closeButton = (
    <Button
      aria-label={tCommon('close')}
      onPress={close}
      style={{
        width: 36,
        height: 36,
        opacity: 0.6,
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
      }}
    >
      <Icon name="xmark" size={18} color={theme.colors.ink} />
    </Button>
  );

  return (
    <AnalyzerPage trailing={closeButton}>
      {text ? (
        <CaptureAnalyzer
          key={text}
          sourceText={text}
          sourceUrl={sourceUrl}
          {...(word.trim() ? { initialWord: word } : {})}
        />
      ) : (
        <p style={{ margin: 'auto', padding: 16, textAlign: 'center', opacity: 0.6 }}>{t('noTextShared')}</p>
      )}
    </AnalyzerPage>
  );
}
