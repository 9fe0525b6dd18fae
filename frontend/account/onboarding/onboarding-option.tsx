import '../../foundation/design-system/icon-font';
import { toCssStyle } from '../../foundation/theme/css-style';
import { useTheme } from '../../foundation/theme/theme-provider';
import { Button } from '../../foundation/design-system';

export interface OnboardingOptionProps {
  label: string;
  meta?: string;
  leading?: string;
  selected: boolean;
  disabled?: boolean;
  onPress: () => void;
}

/** One answer row of an onboarding step. */
export function OnboardingOption({
  label,
  meta,
  leading,
  selected,
  disabled = false,
  onPress,
}: OnboardingOptionProps) {
  const theme = useTheme();
  const { colors } = theme;
  return (
    <Button
      aria-pressed={selected}
      disabled={disabled && !selected}
      onPress={onPress}
      style={{
        ...toCssStyle(theme.cardSurface(5, selected)),
        width: '100%',
        minHeight: 54,
        boxSizing: 'border-box',
        padding: '12px 16px',
        borderRadius: 12,
        display: 'flex',
        alignItems: 'center',
        gap: 12,
        textAlign: 'left',
        ...(selected ? { borderWidth: 1.5, borderColor: colors.ink } : {}),
        opacity: disabled && !selected ? 0.4 : 1,
        cursor: disabled && !selected ? 'default' : 'pointer',
        fontFamily: theme.fonts.base,
        color: colors.ink,
      }}
    >
      {leading && (
        <span aria-hidden style={{ fontSize: 20 }}>
          {leading}
        </span>
      )}
      <span
        style={{
          flex: 1,
          minWidth: 0,
          display: 'flex',
          flexDirection: 'column',
          gap: 2,
        }}
      >
        <span style={{ fontSize: 15, fontWeight: selected ? 700 : 500 }}>{label}</span>
        {meta && <span style={{ fontSize: 12, color: colors.inkMuted }}>{meta}</span>}
      </span>
      {selected && (
        <i aria-hidden className="fa-solid fa-check" style={{ fontSize: 14, color: colors.ink }} />
      )}
    </Button>
  );
}
