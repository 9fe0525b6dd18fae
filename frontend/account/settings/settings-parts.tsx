// The pieces every settings sheet is built from: the scroll area, headings, rows with a switch,
// choice buttons and the once-per-opening adoption of a server value.
import { useState, type CSSProperties, type ReactNode } from 'react';
import { Button, EngravedSwitch, EngravedWell, typography, useTheme } from '../../foundation/design-system';
import { Icon } from '../../foundation/design-system/icon';
import { useTapFeedback } from '../../foundation/design-system/interaction';
import { toCssStyle } from '../../foundation/theme/css-style';

/**
 * A local copy of a setting that takes the server's value once, when it first arrives after
 * the sheet opened; later changes of the cached value leave the learner's choice alone.
 */
export function useAdoptedOnce<T, S>(
  initial: T,
  server: S | undefined,
  adopt: (server: S) => T,
): [T, (next: T) => void] {
  const [value, setValue] = useState(initial);
  const [adopted, setAdopted] = useState(false);
  if (!adopted && server !== undefined) {
    setAdopted(true);
    setValue(adopt(server));
  }
  return [value, setValue];
}

export function SheetScroll({
  children,
  bottom = 40,
  testId,
}: {
  children: ReactNode;
  bottom?: number;
  testId?: string;
}) {
  const theme = useTheme();
  return (
    <div
      data-testid={testId}
      style={{
        padding: `20px 16px ${bottom}px`,
        fontFamily: theme.fonts.base,
        color: theme.colors.ink,
        boxSizing: 'border-box',
      }}
    >
      {children}
    </div>
  );
}

export function SheetTitle({ children }: { children: ReactNode }) {
  return <h2 style={{ margin: '0 0 12px', fontSize: typography.size.title, fontWeight: 900 }}>{children}</h2>;
}

/** A small upper-case heading over a group of controls. */
export function GroupHeading({ children, style }: { children: ReactNode; style?: CSSProperties }) {
  const theme = useTheme();
  return (
    <div
      role="heading"
      aria-level={3}
      style={{
        margin: '20px 0 10px',
        fontSize: typography.size.micro,
        fontWeight: 700,
        letterSpacing: typography.tracking.wider,
        textTransform: 'uppercase',
        color: theme.colors.ink,
        opacity: theme.scheme === 'dark' ? 0.45 : 0.7,
        ...toCssStyle(theme.emboss()),
        ...style,
      }}
    >
      {children}
    </div>
  );
}

export function Hint({
  children,
  color,
  opacity = 0.55,
}: {
  children: ReactNode;
  color?: string;
  opacity?: number;
}) {
  const theme = useTheme();
  return (
    <div
      style={{
        fontSize: typography.size.caption,
        lineHeight: '18px',
        color: color ?? theme.colors.ink,
        opacity,
        margin: '4px 0 8px',
      }}
    >
      {children}
    </div>
  );
}

export function DashedRule() {
  const theme = useTheme();
  return <hr style={{ border: 0, borderTop: `1px dashed ${theme.colors.inkFaint}`, margin: '20px 0' }} />;
}

/** The raised card that groups setting rows. */
export function SettingsCard({ children }: { children: ReactNode }) {
  const theme = useTheme();
  return (
    <div
      style={{
        ...toCssStyle(theme.cardSurface(4)),
        borderRadius: 14,
        padding: '4px 12px',
        display: 'flex',
        flexDirection: 'column',
      }}
    >
      {children}
    </div>
  );
}

/** A setting's row: icon well, label and description, and its control at the right. */
export function SettingRow({
  icon,
  label,
  description,
  active,
  control,
  children,
}: {
  icon: string;
  label: string;
  description: string;
  active: boolean;
  control: ReactNode;
  /** What shows under the row (a message, or the setting's own options). */
  children?: ReactNode;
}) {
  const theme = useTheme();
  return (
    <div style={{ padding: '10px 0', borderBottom: `0.5px solid ${theme.colors.borderFaint}` }}>
      <div style={{ display: 'flex', alignItems: 'center', gap: 12 }}>
        <EngravedWell size={36} radius={10}>
          <Icon name={icon} size={15} color={theme.colors.ink} style={{ opacity: active ? 0.85 : 0.45 }} />
        </EngravedWell>
        <div style={{ flex: 1, minWidth: 0 }}>
          <div
            style={{
              fontSize: typography.size.label,
              fontWeight: active ? 500 : 400,
              opacity: active ? 1 : 0.45,
            }}
          >
            {label}
          </div>
          <div style={{ fontSize: typography.size.caption, opacity: 0.5, lineHeight: '16px', marginTop: 2 }}>
            {description}
          </div>
        </div>
        <div style={{ flexShrink: 0 }}>{control}</div>
      </div>
      {children}
    </div>
  );
}

/** The round marker of a tile: filled while chosen. */
export function RadioDot({ filled, dim = false }: { filled: boolean; dim?: boolean }) {
  const theme = useTheme();
  return (
    <span
      aria-hidden
      style={{
        width: 12,
        height: 12,
        borderRadius: '50%',
        boxSizing: 'border-box',
        border: `1.5px solid ${theme.colors.ink}`,
        backgroundColor: filled ? theme.colors.ink : 'transparent',
        opacity: dim ? 0.5 : 1,
      }}
    />
  );
}

/** The engraved switch as a control a person can press and a screen reader can read. */
export function SwitchControl({
  label,
  on,
  onToggle,
  disabled = false,
  hint,
}: {
  label: string;
  on: boolean;
  onToggle: () => void;
  disabled?: boolean;
  /** Said when the switch is locked. */
  hint?: string;
}) {
  const tap = useTapFeedback();
  return (
    <Button
      role="switch"
      aria-checked={on}
      aria-label={label}
      aria-description={hint}
      title={hint}
      disabled={disabled}
      onPress={() => {
        tap();
        onToggle();
      }}
      style={{
        cursor: disabled ? 'default' : 'pointer',
        opacity: disabled ? 0.5 : 1,
      }}
    >
      <EngravedSwitch on={on} />
    </Button>
  );
}

/** One choice among a few: raised and bold when chosen, sunken and faint otherwise. */
export function ChoiceButton({
  chosen,
  onChoose,
  children,
  disabled = false,
  style,
}: {
  chosen: boolean;
  onChoose: () => void;
  children: ReactNode;
  disabled?: boolean;
  style?: CSSProperties;
}) {
  const theme = useTheme();
  return (
    <Button
      feedback
      aria-pressed={chosen}
      disabled={disabled}
      onPress={onChoose}
      style={{
        flex: '0 0 auto',
        padding: '8px 12px',
        borderRadius: 10,
        borderStyle: 'solid',
        borderWidth: chosen ? 0.5 : 0.2,
        borderColor: chosen ? theme.colors.inkFaint : theme.colors.borderFaint,
        backgroundColor: chosen ? theme.colors.backgroundRaised : theme.colors.backgroundSunken,
        color: theme.colors.ink,
        fontFamily: theme.fonts.base,
        fontSize: typography.size.caption,
        fontWeight: chosen ? 700 : 400,
        ...style,
      }}
    >
      <span style={{ opacity: chosen ? 1 : 0.35 }}>{children}</span>
    </Button>
  );
}
