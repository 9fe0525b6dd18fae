import { useCallback, useState, type CSSProperties, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router';
import { useAuthSession } from '../../foundation/auth/use-auth-session';
import {
  CONTENT_MAX_WIDTH,
  TABLET_MIN_WIDTH,
  TABLET_PAGE_TOP_PADDING,
  useWindowSize,
} from '../../foundation/design-system/layout-metrics';
import { useFittedFontSize } from '../../foundation/design-system/interaction';
import { Spinner } from '../../foundation/design-system/spinner';
import { useElementWidth } from '../../foundation/design-system/use-element-width';
import { toCssStyle } from '../../foundation/theme/css-style';
import { useTheme } from '../../foundation/theme/theme-provider';
import { BrandHangman } from '../brand-intro/brand-hangman';
import { BrandIntro } from '../brand-intro/brand-intro';
import { IdentityProviderButtons } from './identity-provider-buttons';
import { signInFailureMessage } from './sign-in-failure';
import { Button } from '../../foundation/design-system';
import { routeTo } from '../../foundation/navigation/addresses';

type Mode = 'login' | 'register';

const CARD_MAX_WIDTH = 560;

/** The wide layout needs a wide window that is also wider than tall. */
export function isWideSignInLayout(width: number, height: number): boolean {
  return width >= TABLET_MIN_WIDTH && width > height;
}

/** The widths the two labels of the sign-in switch link get, shared by their lengths. */
export function switchLabelWidths(linkWidth: number, first: string, second: string): [number, number] {
  const available = Math.max(linkWidth - 24 - 6, 1);
  const total = first.length + second.length || 1;
  const share = (text: string) => Math.max(Math.floor((available * text.length) / total), 1);
  return [share(first), share(second)];
}

export function LoginScreen() {
  return <SignInScreen mode="login" />;
}

export function RegisterScreen() {
  return <SignInScreen mode="register" />;
}

/** Starts the identity server's sign-in and shows what went wrong. */
function useSignInAction(mode: Mode) {
  const { t } = useTranslation('auth');
  const { t: errorTexts } = useTranslation('errors');
  const session = useAuthSession();
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<string | null>(null);
  const fallback = mode === 'login' ? t('errors.loginFailed') : t('errors.registerFailed');

  const run = useCallback(
    async (provider?: string) => {
      setMessage(null);
      setBusy(true);
      try {
        if (provider) await session.loginWithProvider(provider);
        else if (mode === 'login') await session.login();
        else await session.register();
      } catch (failure) {
        setMessage(signInFailureMessage(failure, fallback, errorTexts));
      } finally {
        setBusy(false);
      }
    },
    [session, mode, fallback, errorTexts],
  );

  // Each new failure of a sign-in is shown once. Before the screen can sign in at all (the
  // identity server not reached yet) the buttons stay disabled and nothing is said.
  const { error, isReady } = session;
  const [shownError, setShownError] = useState(error);
  if (error !== shownError) {
    setShownError(error);
    if (error && isReady) setMessage(signInFailureMessage(error, fallback, errorTexts));
  }

  return { ready: session.isReady, busy, message, run };
}

function SignInScreen({ mode }: { mode: Mode }) {
  const theme = useTheme();
  const { width, height } = useWindowSize();
  const isTablet = width >= TABLET_MIN_WIDTH;
  const action = useSignInAction(mode);
  const providers = (variant: 'ladder' | 'row', maxWidth?: number) => (
    <IdentityProviderButtons
      disabled={!action.ready || action.busy}
      onSelect={(alias) => void action.run(alias)}
      maxWidth={maxWidth}
      variant={variant}
    />
  );
  const card = <SignInCard mode={mode} action={action} wide={isWideSignInLayout(width, height)} />;
  const page: CSSProperties = {
    flex: 1,
    minHeight: '100%',
    display: 'flex',
    backgroundColor: theme.colors.background,
    fontFamily: theme.fonts.base,
  };

  if (!isWideSignInLayout(width, height)) {
    return (
      <main
        data-testid={`${mode}-screen`}
        data-layout="narrow"
        style={{ ...page, alignItems: 'flex-start', overflowY: 'auto' }}
      >
        <div
          style={{
            width: '100%',
            maxWidth: CONTENT_MAX_WIDTH,
            margin: '0 auto',
            boxSizing: 'border-box',
            padding: `${isTablet ? TABLET_PAGE_TOP_PADDING + 40 : 80}px ${isTablet ? 40 : 20}px 40px`,
            display: 'flex',
            flexDirection: 'column',
            alignItems: 'center',
          }}
        >
          <BrandIntro compact />
          <div style={{ height: 28 }} />
          {card}
          {providers('ladder')}
          {isTablet && (
            <div style={{ marginTop: 40 }}>
              <BrandHangman />
            </div>
          )}
        </div>
      </main>
    );
  }

  const centred = (children: ReactNode) => (
    <div
      style={{
        flex: 1,
        minWidth: 0,
        overflowY: 'auto',
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        padding: 40,
      }}
    >
      {children}
    </div>
  );

  return (
    <main data-testid={`${mode}-screen`} data-layout="wide" style={page}>
      {mode === 'login' ? (
        <>
          <BrandIntro />
          {centred(
            <div
              style={{
                width: '100%',
                maxWidth: CARD_MAX_WIDTH,
                display: 'flex',
                flexDirection: 'column',
                alignItems: 'center',
              }}
            >
              {card}
              {providers('ladder', CARD_MAX_WIDTH)}
            </div>,
          )}
        </>
      ) : (
        <>
          <BrandIntro socialSlot={providers('row')} />
          {centred(card)}
        </>
      )}
    </main>
  );
}

interface SignInAction {
  ready: boolean;
  busy: boolean;
  message: string | null;
  run: (provider?: string) => Promise<void>;
}

function SignInCard({ mode, action, wide }: { mode: Mode; action: SignInAction; wide: boolean }) {
  const theme = useTheme();
  const { t } = useTranslation('auth');
  const navigate = useNavigate();
  // Registration opened on its own has no sign-in screen behind it to go back to.
  const canGoBack = useLocation().key !== 'default';
  const leave = () => {
    if (mode === 'login') void navigate(routeTo.register());
    else if (canGoBack) void navigate(-1);
    else void navigate(routeTo.login(), { replace: true });
  };
  const { colors } = theme;
  const enabled = action.ready && !action.busy;
  const ground = enabled ? (mode === 'login' ? colors.danger : colors.warning) : colors.backgroundSunken;
  const label = mode === 'login' ? t('login.action') : t('register.action');
  const { fontSize: labelSize, onLayout: labelBox } = useFittedFontSize(label, {
    size: 15,
    minSize: 9,
    tracking: 2,
  });

  return (
    <section
      aria-labelledby={`${mode}-title`}
      style={{
        width: '100%',
        maxWidth: wide ? CARD_MAX_WIDTH : undefined,
        boxSizing: 'border-box',
        backgroundColor: colors.background,
        border: `0.5px solid ${colors.inkFaint}`,
        borderRadius: 24,
        padding: 34,
        ...toCssStyle(theme.cardShadow(colors.shadow, 6)),
      }}
    >
      <div
        style={{
          display: 'flex',
          alignItems: 'center',
          gap: 12,
          marginBottom: 18,
        }}
      >
        <h1
          id={`${mode}-title`}
          style={{
            margin: 0,
            fontSize: 13,
            letterSpacing: 2.6,
            color: colors.inkMuted,
            fontWeight: 900,
            textTransform: 'uppercase',
          }}
        >
          {mode === 'login' ? t('login.title') : t('register.eyebrow')}
        </h1>
        <div
          style={{
            flex: 1,
            height: 1,
            backgroundColor: colors.ink,
            opacity: 0.15,
          }}
        />
      </div>
      <p
        style={{
          margin: 0,
          fontSize: 16,
          fontWeight: 500,
          color: colors.ink,
          opacity: 0.8,
        }}
      >
        {mode === 'login' ? t('login.subtitle') : t('register.subtitle')}
      </p>
      <p
        style={{
          margin: '12px 0 22px',
          fontSize: 13,
          lineHeight: '19px',
          color: colors.ink,
          opacity: 0.45,
          ...toCssStyle(theme.engrave()),
        }}
      >
        {mode === 'login' ? t('login.providerNotice') : t('register.providerNotice')}
      </p>
      {action.message && (
        <div
          role="alert"
          style={{
            marginBottom: 16,
            padding: '10px 14px',
            borderRadius: 12,
            backgroundColor: colors.backgroundSunken,
            border: '0.6px solid rgba(158,42,43,0.35)',
            fontSize: 12,
            lineHeight: '17px',
            color: colors.ink,
          }}
        >
          {action.message}
        </div>
      )}
      <Button
        ref={labelBox}
        disabled={!enabled}
        aria-busy={action.busy}
        onPress={() => void action.run()}
        style={{
          width: '100%',
          boxSizing: 'border-box',
          borderRadius: 14,
          padding: '16px 20px',
          backgroundColor: ground,
          color: theme.inkOn(ground),
          cursor: enabled ? 'pointer' : 'default',
          fontFamily: theme.fonts.base,
          minHeight: 52,
        }}
      >
        {action.busy ? (
          <Spinner label={label} />
        ) : (
          <span
            style={{
              fontSize: labelSize,
              letterSpacing: 2,
              fontWeight: 900,
              whiteSpace: 'nowrap',
            }}
          >
            {label}
          </span>
        )}
      </Button>
      <SwitchLink mode={mode} onPress={leave} />
    </section>
  );
}

function SwitchLink({ mode, onPress }: { mode: Mode; onPress: () => void }) {
  const theme = useTheme();
  const { t } = useTranslation('auth');
  const [width, setWidth] = useState<number | null>(null);
  const ref = useElementWidth<HTMLButtonElement>((measured) => setWidth(Math.round(measured)));
  const first = (mode === 'login' ? t('login.noAccount') : t('register.haveAccount')).toUpperCase();
  const second = (mode === 'login' ? t('login.createAccount') : t('register.signIn')).toUpperCase();
  const widths = mode === 'login' && width !== null ? switchLabelWidths(width, first, second) : null;
  const label = (color: string, maxWidth?: number): CSSProperties => ({
    color,
    maxWidth,
    overflow: 'hidden',
    textOverflow: 'ellipsis',
    whiteSpace: widths ? 'nowrap' : 'normal',
  });
  return (
    <Button
      ref={ref}
      onPress={onPress}
      style={{
        marginTop: 18,
        width: '100%',
        display: 'flex',
        justifyContent: 'center',
        gap: 6,
        fontFamily: theme.fonts.base,
        fontSize: 11,
        letterSpacing: 1.6,
        fontWeight: 900,
      }}
    >
      <span style={label(theme.colors.inkFaint, widths?.[0])}>{first}</span>
      <span style={label(theme.colors.inkMuted, widths?.[1])}>{second}</span>
    </Button>
  );
}
