// The capture sheet: connect a browser extension by the code it shows, and list or disconnect
import '@fortawesome/fontawesome-free/css/brands.min.css';
// the connected browsers.
import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { isDesktopShell } from '../../bridge/desktop-shell';
import { confirmAction } from '../../bridge/native-dialogs';
import { Button, useTheme } from '../../foundation/design-system';
import { Spinner } from '../../foundation/design-system/spinner';
import {
  useCaptureKeys,
  useClaimPairingMutation,
  useRevokeCaptureKeyMutation,
  type CaptureKey,
} from '../../foundation/resources/account/capture-keys';
import { toCssStyle } from '../../foundation/theme/css-style';
import { tint } from '../devices/device-kinds';
import { formatRelativeTime } from '../devices/session-time';
import { EndButton, SheetEmpty } from '../devices/sheet-states';
import { browserIcon, isCompletePairingCode } from './capture-key-look';
import { routeTo } from '../../foundation/navigation/addresses';

export function CaptureKeysSheet() {
  const { t } = useTranslation('profile');
  const theme = useTheme();
  const navigate = useNavigate();
  const desktop = isDesktopShell();
  const keys = useCaptureKeys();
  const claim = useClaimPairingMutation();
  const revoke = useRevokeCaptureKeyMutation();
  const [code, setCode] = useState('');
  const [failed, setFailed] = useState(false);
  const accent = theme.accentAt(4).fill;
  const complete = isCompletePairingCode(code);
  const canConnect = complete && !claim.isPending;

  const connect = (event?: FormEvent) => {
    event?.preventDefault();
    const typed = code.trim();
    if (!canConnect || typed === '') return;
    setFailed(false);
    claim.mutate(typed, {
      onSuccess: () => setCode(''),
      onError: () => setFailed(true),
    });
  };

  const disconnect = (key: CaptureKey) =>
    confirmAction({
      title: t('captureCard.revokeAlert.title'),
      message: t('captureCard.revokeAlert.message', { label: key.label }),
      confirmLabel: t('captureCard.revokeAlert.confirm'),
      cancelLabel: t('captureCard.revokeAlert.cancel'),
      onConfirm: () => revoke.mutate(key.id),
    });

  const shownKeys = (keys.data ?? []).filter((key) => !key.revokedAt);
  const muted = { fontSize: 12, lineHeight: 1.5, color: theme.colors.inkMuted };

  return (
    <div
      data-testid="capture-sheet"
      style={{ padding: '20px 16px 40px', color: theme.colors.ink, fontFamily: theme.fonts.base }}
    >
      <h2 style={{ margin: '0 0 14px', fontSize: 20, fontWeight: 900, ...toCssStyle(theme.emboss()) }}>
        {t('captureCard.title')}
      </h2>
      <div style={{ borderRadius: 18, padding: 16, ...toCssStyle(theme.cardSurface(4)) }}>
        <p style={{ margin: 0, fontSize: 13, lineHeight: 1.5 }}>
          {t(desktop ? 'captureCard.howToDesktop' : 'captureCard.howTo')}
        </p>
        <p style={{ margin: '6px 0 0', ...muted }}>
          {t(desktop ? 'captureCard.howToHintDesktop' : 'captureCard.howToHint')}
        </p>
        {!desktop && (
          <Button
            onPress={() => void navigate(routeTo.pairScan())}
            style={{
              marginTop: 12,
              display: 'inline-flex',
              alignItems: 'center',
              gap: 8,
              padding: '8px 14px',
              borderRadius: 12,
              border: `1.5px solid ${accent}`,
              color: theme.colors.ink,
              fontFamily: theme.fonts.base,
              fontWeight: 700,
            }}
          >
            <i aria-hidden className="fa-solid fa-qrcode" />
            {t('captureCard.scanCta')}
          </Button>
        )}
      </div>

      <form onSubmit={connect} style={{ marginTop: 20 }}>
        <label htmlFor="pairing-code" style={{ display: 'block', marginBottom: 8, ...muted }}>
          {t(desktop ? 'captureCard.typeIt' : 'captureCard.orTypeIt')}
        </label>
        <div style={{ display: 'flex', gap: 10 }}>
          <input
            id="pairing-code"
            value={code}
            onChange={(event) => {
              setCode(event.target.value);
              setFailed(false);
            }}
            placeholder={t('captureCard.codePlaceholder')}
            autoCapitalize="characters"
            autoCorrect="off"
            autoComplete="off"
            spellCheck={false}
            aria-invalid={failed || undefined}
            aria-describedby={failed ? 'pairing-code-failed' : undefined}
            style={{
              flex: 1,
              minWidth: 0,
              padding: '10px 14px',
              borderRadius: 12,
              border: `1px solid ${failed ? theme.colors.danger : theme.colors.inkFaint}`,
              backgroundColor: theme.colors.backgroundSunken,
              color: theme.colors.ink,
              fontFamily: theme.fonts.base,
              fontSize: 18,
              fontWeight: 700,
              letterSpacing: 4,
              textTransform: 'uppercase',
              outline: 'none',
            }}
          />
          <Button
            type="submit"
            disabled={!canConnect}
            style={{
              display: 'inline-flex',
              alignItems: 'center',
              gap: 8,
              padding: '0 18px',
              borderRadius: 12,
              border: `1.5px solid ${complete ? accent : theme.colors.inkFaint}`,
              backgroundColor: theme.colors.background,
              color: theme.colors.ink,
              fontFamily: theme.fonts.base,
              fontWeight: 900,
              letterSpacing: 1,
              cursor: canConnect ? 'pointer' : 'default',
              opacity: claim.isPending ? 0.45 : complete ? 1 : 0.6,
              ...(complete && !claim.isPending ? toCssStyle(theme.plateShadow(theme.plate.shadow)) : {}),
            }}
          >
            {claim.isPending && <Spinner size={14} />}
            {t('captureCard.connect')}
          </Button>
        </div>
        {failed && (
          <p
            id="pairing-code-failed"
            role="alert"
            style={{ margin: '8px 0 0', fontSize: 12, color: theme.colors.danger }}
          >
            {t('captureCard.codeFailed')}
          </p>
        )}
      </form>

      <div style={{ marginTop: 26 }}>
        {keys.isPending ? (
          <div style={{ display: 'flex', justifyContent: 'center', padding: 24 }}>
            <Spinner size={20} />
          </div>
        ) : shownKeys.length > 0 ? (
          <>
            <h3
              style={{
                margin: '0 0 10px',
                fontSize: 11,
                fontWeight: 900,
                letterSpacing: 1.5,
                color: theme.colors.inkMuted,
              }}
            >
              {t('captureCard.connectedHeading')}
            </h3>
            <ul
              style={{
                listStyle: 'none',
                margin: 0,
                padding: 0,
                display: 'flex',
                flexDirection: 'column',
                gap: 10,
              }}
            >
              {shownKeys.map((key) => (
                <CaptureKeyRow
                  key={key.id}
                  captureKey={key}
                  accent={accent}
                  disconnecting={revoke.isPending}
                  onDisconnect={() => disconnect(key)}
                />
              ))}
            </ul>
          </>
        ) : (
          <SheetEmpty icon="window-maximize" text={t('captureCard.empty')} />
        )}
      </div>
    </div>
  );
}

interface CaptureKeyRowProps {
  captureKey: CaptureKey;
  accent: string;
  disconnecting: boolean;
  onDisconnect: () => void;
}

function CaptureKeyRow({ captureKey, accent, disconnecting, onDisconnect }: CaptureKeyRowProps) {
  const { t } = useTranslation('profile');
  const theme = useTheme();
  const icon = browserIcon(captureKey.label);
  return (
    <li
      data-capture-key={captureKey.id}
      style={{
        display: 'flex',
        alignItems: 'center',
        gap: 12,
        padding: 12,
        borderRadius: 16,
        border: `0.5px solid ${theme.colors.inkFaint}`,
      }}
    >
      <span
        aria-hidden
        style={{
          width: 44,
          height: 44,
          flexShrink: 0,
          boxSizing: 'border-box',
          borderRadius: 12,
          backgroundColor: tint(accent, 0x22),
          border: `1px solid ${tint(accent, 0x44)}`,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
        }}
      >
        <i
          className={`fa-${icon.family} fa-${icon.name}`}
          style={{ fontSize: 20, color: theme.onGround(accent) }}
        />
      </span>
      <span style={{ flex: 1, minWidth: 0 }}>
        <span
          style={{
            display: 'block',
            fontSize: 14,
            fontWeight: 700,
            whiteSpace: 'nowrap',
            overflow: 'hidden',
            textOverflow: 'ellipsis',
          }}
        >
          {captureKey.label}
        </span>
        <span style={{ display: 'block', marginTop: 3, fontSize: 11, color: theme.colors.inkMuted }}>
          {captureKey.lastUsedAt
            ? t('captureCard.lastUsed', { when: formatRelativeTime(captureKey.lastUsedAt, t) })
            : t('captureCard.neverUsed')}
        </span>
      </span>
      <EndButton
        label={t('captureCard.revokeAlert.confirm')}
        disabled={disconnecting}
        onPress={onDisconnect}
      />
    </li>
  );
}
