// The scanner route. This build has no camera module: it says so and leads back, where the
// code is typed instead.
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { Button, useTheme } from '../../foundation/design-system';
import { PairingPage } from './pairing-screen';
import { routeTo } from '../../foundation/navigation/addresses';

export function PairingScanner() {
  const { t, i18n } = useTranslation('profile');
  const theme = useTheme();
  const navigate = useNavigate();
  const back = () => {
    // The router numbers its history entries; 0 is the first page of this window.
    const index = (window.history.state as { idx?: number } | null)?.idx ?? 0;
    if (index > 0) void navigate(-1);
    else void navigate(routeTo.profile({ sheet: 'capture' }), { replace: true });
  };
  return (
    <PairingPage>
      <div style={{ display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 18 }}>
        <i aria-hidden className="fa-solid fa-camera" style={{ fontSize: 36, opacity: 0.3 }} />
        <p style={{ margin: 0, maxWidth: 320, fontSize: 14, lineHeight: 1.6 }}>
          {t('captureCard.scan.unavailable')}
        </p>
        <Button
          onPress={back}
          style={{
            padding: '10px 20px',
            borderRadius: 12,
            border: `1px solid ${theme.colors.ink}`,
            color: theme.colors.ink,
            fontFamily: theme.fonts.base,
            fontWeight: 900,
            letterSpacing: 1.5,
          }}
        >
          {t('captureCard.scan.back').toLocaleUpperCase(i18n.language)}
        </Button>
      </div>
    </PairingPage>
  );
}
