// The pairing route: claims the code of a browser extension's link for the signed-in learner,
// or keeps it until the learner has signed in.
import { useEffect, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate, useParams } from 'react-router';
import { useAuthStore } from '../../foundation/auth/auth-store';
import { Button, useTheme } from '../../foundation/design-system';
import { Spinner } from '../../foundation/design-system/spinner';
import { toCssStyle } from '../../foundation/theme/css-style';
import { claimPairingCode, type PairingOutcome } from './claim-pairing';
import { forgetPendingPairing, rememberPendingPairing } from './pending-pairing';
import { routeTo } from '../../foundation/navigation/addresses';

type PairingState = { kind: 'claiming' } | { kind: 'signedOut' } | PairingOutcome;

export function PairingScreen() {
  const { t } = useTranslation('profile');
  const navigate = useNavigate();
  const { code } = useParams();
  const isAuthenticated = useAuthStore((state) => state.isAuthenticated);
  const isLoading = useAuthStore((state) => state.isLoading);
  // The outcome of the last claim, with the code it was for.
  const [claimed, setClaimed] = useState<{ code: string; outcome: PairingOutcome } | null>(null);

  useEffect(() => {
    if (!code || isLoading) return;
    if (!isAuthenticated) {
      rememberPendingPairing(code);
      return;
    }
    forgetPendingPairing();
    let current = true;
    void claimPairingCode(code).then((outcome) => {
      if (current) setClaimed({ code, outcome });
    });
    return () => {
      current = false;
    };
  }, [code, isAuthenticated, isLoading]);

  let state: PairingState = { kind: 'claiming' };
  if (code && !isLoading) {
    if (!isAuthenticated) state = { kind: 'signedOut' };
    else if (claimed?.code === code) state = claimed.outcome;
  }

  const go = (to: string) => void navigate(to, { replace: true });
  let body: ReactNode;
  switch (state.kind) {
    case 'claiming':
      body = (
        <div
          role="status"
          style={{ display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 14 }}
        >
          <Spinner size={26} label={t('browserPairing.connecting')} />
          {t('browserPairing.connecting')}
        </div>
      );
      break;
    case 'done':
      body = (
        <Outcome
          title={t('browserPairing.connected')}
          text={t('browserPairing.connectedBody', { label: state.label })}
          action={t('browserPairing.done')}
          icon="check"
          onPress={() => go(routeTo.home())}
        />
      );
      break;
    case 'signedOut':
      body = (
        <Outcome
          title={t('browserPairing.signIn')}
          text={t('browserPairing.signInBody')}
          action={t('browserPairing.signInCta')}
          icon="arrow-right-to-bracket"
          onPress={() => go(routeTo.login())}
        />
      );
      break;
    case 'refused':
      body =
        state.reason === 'gone' ? (
          <Outcome
            title={t('browserPairing.failed')}
            text={t('browserPairing.expiredBody')}
            action={t('browserPairing.scanAgain')}
            icon="qrcode"
            onPress={() => go(routeTo.pairScan())}
          />
        ) : (
          <Outcome
            title={t('browserPairing.failed')}
            text={t('browserPairing.failedBody')}
            action={t('browserPairing.done')}
            icon="check"
            onPress={() => go(routeTo.home())}
          />
        );
      break;
  }
  return <PairingPage>{body}</PairingPage>;
}

/** The centred page of the pairing and scanner routes. */
export function PairingPage({ children }: { children: ReactNode }) {
  const theme = useTheme();
  return (
    <main
      data-testid="pairing"
      style={{
        flex: 1,
        minHeight: '100%',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        padding: 24,
        boxSizing: 'border-box',
        textAlign: 'center',
        backgroundColor: theme.colors.background,
        color: theme.colors.ink,
        fontFamily: theme.fonts.base,
      }}
    >
      {children}
    </main>
  );
}

interface OutcomeProps {
  title: string;
  text: string;
  action: string;
  icon: string;
  onPress: () => void;
}

/** A title, a short text and the one way on. */
function Outcome({ title, text, action, icon, onPress }: OutcomeProps) {
  const theme = useTheme();
  return (
    <div style={{ display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 14 }}>
      <h1 style={{ margin: 0, fontSize: 22, fontWeight: 900, ...toCssStyle(theme.emboss()) }}>{title}</h1>
      <p style={{ margin: 0, maxWidth: 320, fontSize: 13, lineHeight: 1.6, color: theme.colors.inkMuted }}>
        {text}
      </p>
      <PlateButton label={action} icon={icon} onPress={onPress} />
    </div>
  );
}

function PlateButton({ label, icon, onPress }: { label: string; icon: string; onPress: () => void }) {
  const theme = useTheme();
  const [pressed, setPressed] = useState(false);
  return (
    <Button
      ownFeedback
      onPress={onPress}
      onPointerDown={() => setPressed(true)}
      onPointerUp={() => setPressed(false)}
      onPointerLeave={() => setPressed(false)}
      style={{
        marginTop: 8,
        display: 'inline-flex',
        alignItems: 'center',
        gap: 10,
        padding: '12px 22px',
        borderRadius: 14,
        border: `1.5px solid ${theme.accentAt(4).fill}`,
        backgroundColor: theme.colors.background,
        color: theme.colors.ink,
        fontFamily: theme.fonts.base,
        fontSize: 14,
        fontWeight: 900,
        letterSpacing: 1,
        transform: pressed ? 'translateY(4px)' : undefined,
        ...(pressed ? {} : toCssStyle(theme.plateShadow(theme.plate.shadow))),
      }}
    >
      <i aria-hidden className={`fa-solid fa-${icon}`} />
      {label}
    </Button>
  );
}
