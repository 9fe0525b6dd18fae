import '../../foundation/design-system/icon-font';
import '@fortawesome/fontawesome-free/css/brands.min.css';
import { useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { toCssStyle } from '../../foundation/theme/css-style';
import { useTheme } from '../../foundation/theme/theme-provider';
import { Button } from '../../foundation/design-system';

/** The social sign-in providers of the identity server, in the order they are offered. */
const IDENTITY_PROVIDERS = [
  { alias: 'google', icon: 'fa-google', label: 'Google', accentSlot: 7 },
  { alias: 'apple', icon: 'fa-apple', label: 'Apple', accentSlot: 6 },
  { alias: 'twitter', icon: 'fa-x-twitter', label: 'X', accentSlot: 0 },
] as const;

type Provider = (typeof IDENTITY_PROVIDERS)[number];

export interface IdentityProviderButtonsProps {
  disabled: boolean;
  onSelect: (alias: string) => void;
  maxWidth?: number;
  variant?: 'ladder' | 'row';
}

const PRESS_DEPTH = 5;

export function IdentityProviderButtons({
  disabled,
  onSelect,
  maxWidth,
  variant = 'ladder',
}: IdentityProviderButtonsProps) {
  const theme = useTheme();
  const { t } = useTranslation('auth');
  const caption: CSSProperties = {
    fontFamily: theme.fonts.base,
    fontSize: 10,
    letterSpacing: 1.8,
    color: theme.colors.inkFaint,
  };

  if (variant === 'row') {
    return (
      <div style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
        <span style={caption}>{t('login.orContinueWith')}</span>
        <div style={{ display: 'flex', gap: 16 }}>
          {IDENTITY_PROVIDERS.map((provider) => (
            <ProviderButton
              key={provider.alias}
              provider={provider}
              compact
              disabled={disabled}
              onSelect={onSelect}
            />
          ))}
        </div>
      </div>
    );
  }

  return (
    <div
      style={{
        position: 'relative',
        width: '100%',
        maxWidth,
        boxSizing: 'border-box',
        padding: '24px 0 6px',
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        gap: 18,
      }}
    >
      {/* The rail the buttons hang from. */}
      <div
        aria-hidden
        style={{
          position: 'absolute',
          top: 0,
          bottom: 24,
          left: '50%',
          display: 'flex',
        }}
      >
        <div style={{ width: 3, backgroundColor: theme.colors.inkFaint }} />
        <div style={{ width: 2, backgroundColor: theme.colors.shadow }} />
      </div>
      <span
        style={{
          ...caption,
          position: 'relative',
          backgroundColor: theme.colors.background,
          padding: '2px 8px',
        }}
      >
        {t('login.orContinueWith')}
      </span>
      {IDENTITY_PROVIDERS.map((provider) => (
        <ProviderButton key={provider.alias} provider={provider} disabled={disabled} onSelect={onSelect} />
      ))}
    </div>
  );
}

function ProviderButton({
  provider,
  compact = false,
  disabled,
  onSelect,
}: {
  provider: Provider;
  compact?: boolean;
  disabled: boolean;
  onSelect: (alias: string) => void;
}) {
  const theme = useTheme();
  const { t } = useTranslation('auth');
  const [pressed, setPressed] = useState(false);
  const accent = theme.accentAt(provider.accentSlot);
  const lifted = pressed && !disabled;
  // Hovering fills the button with the accent; its icon and texts then take the accent's ink.
  const hoverInk = disabled ? undefined : 'group-hover:text-(--provider-hover-ink)!';

  const style: CSSProperties = {
    position: 'relative',
    boxSizing: 'border-box',
    border: `2px solid ${accent.fill}`,
    borderRadius: 14,
    backgroundColor: theme.colors.background,
    ['--provider-hover-ink' as string]: accent.ink,
    opacity: disabled ? 0.55 : 1,
    fontFamily: theme.fonts.base,
    transform: lifted ? `translateY(${PRESS_DEPTH}px)` : undefined,
    ...(lifted ? {} : toCssStyle(theme.plateShadow(accent.fill))),
    ...(compact
      ? {
          width: 54,
          height: 54,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          padding: 0,
        }
      : {
          width: '82%',
          padding: '12px 18px',
          display: 'flex',
          alignItems: 'center',
          gap: 12,
          textAlign: 'left',
        }),
  };

  return (
    <Button
      ownFeedback
      aria-label={compact ? provider.label : `${t('login.continueWith')} ${provider.label}`}
      disabled={disabled}
      className="group"
      hoverFill={accent.fill}
      style={style}
      onPress={() => onSelect(provider.alias)}
      onPointerLeave={() => setPressed(false)}
      onPointerDown={() => setPressed(true)}
      onPointerUp={() => setPressed(false)}
    >
      <i
        aria-hidden
        className={`fa-brands ${provider.icon} ${hoverInk ?? ''}`}
        style={{
          fontSize: compact ? 20 : 19,
          width: compact ? undefined : 24,
          textAlign: 'center',
          color: accent.fill,
        }}
      />
      {!compact && (
        <span style={{ display: 'flex', flexDirection: 'column' }}>
          <span className={hoverInk} style={{ fontSize: 9, color: theme.colors.ink, opacity: 0.7 }}>
            {t('login.continueWith').toUpperCase()}
          </span>
          <span className={hoverInk} style={{ fontSize: 15, fontWeight: 900, color: theme.colors.ink }}>
            {provider.label}
          </span>
        </span>
      )}
    </Button>
  );
}
