import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { AppBottomSheet } from '../design-system/sheets';
import { radii } from '../theme/scales';
import { useTheme } from '../theme/theme-provider';
import { useShareCardPickerStore } from './share-card-picker-store';
import { Button } from '../design-system/button';

const SNAP_POINTS = ['38%'];

/** The sheet that answers `pickShareCardVariant`; `ShareCardPicker` loads it when first asked. */
export default function ShareCardSheet() {
  const theme = useTheme();
  const { t } = useTranslation();
  const request = useShareCardPickerStore((state) => state.request);
  const settle = useShareCardPickerStore((state) => state.settle);

  return (
    <AppBottomSheet
      visible={request !== null}
      onClose={() => settle(null)}
      snapPoints={SNAP_POINTS}
      label={t('shareCard.title')}
    >
      <div style={{ padding: '18px 20px 18px', fontFamily: theme.fonts.base, color: theme.colors.ink }}>
        <h2 style={{ margin: 0, fontSize: 16, fontWeight: 900, letterSpacing: 1 }}>{t('shareCard.title')}</h2>
        <p style={{ margin: '6px 0 0', fontSize: 13, color: theme.colors.inkMuted }}>
          {t('shareCard.subtitle')}
        </p>
        <svg width={220} height={8} aria-hidden="true" style={{ display: 'block', margin: '12px 0 14px' }}>
          <line
            x1={0}
            y1={4}
            x2={220}
            y2={4}
            stroke={theme.colors.inkFaint}
            strokeWidth={2}
            strokeDasharray="4 3"
          />
        </svg>
        {request && (
          <div style={{ display: 'flex', gap: 10 }}>
            {request.variants.map((variant) => (
              <VariantTile
                key={variant}
                variant={variant}
                current={variant === request.current}
                previewUrl={previewUrl(request.previewBaseUrl, variant)}
                onPick={() => settle(variant)}
              />
            ))}
          </div>
        )}
      </div>
    </AppBottomSheet>
  );
}

function previewUrl(base: string, variant: string): string {
  const url = new URL(base, window.location.href);
  url.searchParams.set('variant', variant);
  return url.toString();
}

interface VariantTileProps {
  variant: string;
  current: boolean;
  previewUrl: string;
  onPick: () => void;
}

function VariantTile({ variant, current, previewUrl, onPick }: VariantTileProps) {
  const theme = useTheme();
  const { t } = useTranslation();
  const [image, setImage] = useState<'loading' | 'loaded' | 'failed'>('loading');
  const label = t(`shareCard.variant.${variant}` as 'shareCard.variant.V1');
  return (
    <Button aria-label={label} aria-pressed={current} onPress={onPick} style={{ flex: 1, minWidth: 0 }}>
      <div
        style={{
          position: 'relative',
          aspectRatio: '40 / 21',
          borderRadius: radii.card,
          overflow: 'hidden',
          backgroundColor: theme.colors.backgroundSunken,
          border: current ? `2px solid ${theme.colors.warning}` : `1px solid ${theme.colors.borderFaint}`,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
        }}
      >
        {image !== 'failed' && (
          <img
            src={previewUrl}
            alt=""
            onLoad={() => setImage('loaded')}
            onError={() => setImage('failed')}
            style={{ position: 'absolute', inset: 0, width: '100%', height: '100%', objectFit: 'cover' }}
          />
        )}
        {image === 'loading' && (
          <span role="progressbar" className="animate-spin" style={spinnerStyle(theme.colors.inkMuted)} />
        )}
        {image === 'failed' && (
          <span
            style={{
              fontSize: 28,
              fontWeight: 900,
              color: theme.colors.inkFaint,
              fontFamily: theme.fonts.base,
            }}
          >
            {variant}
          </span>
        )}
      </div>
      <div
        style={{
          marginTop: 8,
          fontFamily: theme.fonts.base,
          fontSize: 12,
          color: theme.colors.ink,
          opacity: current ? 0.75 : 0.4,
          whiteSpace: 'nowrap',
          overflow: 'hidden',
          textOverflow: 'ellipsis',
        }}
      >
        {label}
      </div>
    </Button>
  );
}

function spinnerStyle(color: string) {
  return {
    width: 18,
    height: 18,
    borderRadius: 9,
    border: `2px solid ${color}`,
    borderTopColor: 'transparent',
  };
}
