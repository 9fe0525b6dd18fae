// The wide layout's identity panel: avatar, name, profile switch, identity rows, help guide and
// sign-out.
import { useTranslation } from 'react-i18next';
import { AvatarBadge, Button, useTheme } from '../../foundation/design-system';
import { useFittedFontSize } from '../../foundation/design-system/interaction';
import { toCssStyle } from '../../foundation/theme/css-style';
import { HelpGuideSwitch } from './help-guide-switch';
import { ProfileSwitchButton } from './profile-switch-button';

export interface IdentityRow {
  key: 'email' | 'ip' | 'device' | 'target' | 'native';
  label: string;
  value: string;
  /** Copies the value, opens a sheet, or nothing. */
  onPress?: () => void;
}

export interface IdentityPanelProps {
  initial: string;
  name: string;
  unreadCount: number;
  onNotificationsPress: () => void;
  hasMultipleProfiles: boolean;
  switchLabel: string;
  onProfilesPress: () => void;
  rows: readonly IdentityRow[];
  copiedRow: IdentityRow['key'] | null;
  onSignOutPress: () => void;
}

export function IdentityPanel(props: IdentityPanelProps) {
  const { t, i18n } = useTranslation('profile');
  const theme = useTheme();
  const { fontSize: nameSize, onLayout: nameBox } = useFittedFontSize(props.name, { size: 24, minSize: 14 });
  return (
    <section
      data-testid="identity-panel"
      style={{
        marginTop: 20,
        boxSizing: 'border-box',
        borderRadius: 24,
        border: `0.5px solid ${theme.colors.inkFaint}`,
        backgroundColor: theme.colors.background,
        padding: '26px 20px',
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        ...toCssStyle(theme.cardShadow(theme.colors.shadow, 5, 0.9)),
      }}
    >
      <AvatarBadge
        letter={props.initial}
        badgeSize={96}
        fontSize={68}
        relief="cut"
        notificationCount={props.unreadCount}
        onNotificationPress={props.onNotificationsPress}
      />
      <strong
        ref={nameBox}
        style={{
          display: 'block',
          alignSelf: 'stretch',
          marginTop: 14,
          textAlign: 'center',
          fontSize: nameSize,
          fontWeight: 900,
          whiteSpace: 'nowrap',
          overflow: 'hidden',
          textOverflow: 'ellipsis',
        }}
      >
        {props.name}
      </strong>
      <ProfileSwitchButton
        onPress={props.onProfilesPress}
        hasMultipleProfiles={props.hasMultipleProfiles}
        label={props.switchLabel}
      />
      <IdentityRows rows={props.rows} copiedRow={props.copiedRow} />
      <div style={{ alignSelf: 'stretch', marginTop: 14 }}>
        <HelpGuideSwitch compact />
      </div>
      <Button
        onPress={props.onSignOutPress}
        style={{
          marginTop: 18,
          display: 'flex',
          alignItems: 'center',
          gap: 8,
          padding: 4,
          fontFamily: theme.fonts.base,
          fontSize: 11,
          fontWeight: 700,
          letterSpacing: 1,
          color: theme.colors.inkMuted,
        }}
      >
        <i aria-hidden className="fa-solid fa-arrow-right-from-bracket" />
        {t('accountCard.actions.signOut.label').toLocaleUpperCase(i18n.language)}
      </Button>
    </section>
  );
}

function IdentityRows({
  rows,
  copiedRow,
}: {
  rows: readonly IdentityRow[];
  copiedRow: IdentityRow['key'] | null;
}) {
  const { t, i18n } = useTranslation('profile');
  const theme = useTheme();
  return (
    <dl style={{ alignSelf: 'stretch', margin: '10px 0 0' }}>
      {rows.map((row, index) => {
        const value = copiedRow === row.key ? t('identity.copied') : row.value;
        const valueStyle = {
          display: 'block',
          marginTop: 3,
          fontSize: 11,
          fontWeight: 700,
          whiteSpace: 'nowrap' as const,
          overflow: 'hidden',
          textOverflow: 'ellipsis',
          color: theme.colors.ink,
        };
        return (
          <div
            key={row.key}
            data-identity-row={row.key}
            style={{
              padding: '9px 0',
              borderTop: index === 0 ? undefined : `0.5px solid ${theme.colors.borderFaint}`,
            }}
          >
            <dt style={{ fontSize: 9, letterSpacing: 1.2, color: theme.colors.inkMuted }}>
              {row.label.toLocaleUpperCase(i18n.language)}
            </dt>
            <dd style={{ margin: 0, minWidth: 0 }}>
              {row.onPress ? (
                <Button
                  onPress={row.onPress}
                  style={{
                    ...valueStyle,
                    width: '100%',
                    textAlign: 'left',
                    fontFamily: theme.fonts.base,
                  }}
                >
                  {value}
                </Button>
              ) : (
                <span style={valueStyle}>{value}</span>
              )}
            </dd>
          </div>
        );
      })}
    </dl>
  );
}
