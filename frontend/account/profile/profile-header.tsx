// The narrow layout's header: the learner's name, the profile switch and the sign-out icon.
import { useTranslation } from 'react-i18next';
import { Button, useTheme } from '../../foundation/design-system';
import { useFittedFontSize } from '../../foundation/design-system/interaction';
import { toCssStyle } from '../../foundation/theme/css-style';

export interface ProfileHeaderProps {
  name: string;
  onProfilesPress: () => void;
  currentProfileCode?: string;
  hasMultipleProfiles: boolean;
  onSignOutPress: () => void;
  switchLabel: string;
}

export function ProfileHeader({
  name,
  onProfilesPress,
  currentProfileCode,
  onSignOutPress,
  switchLabel,
}: ProfileHeaderProps) {
  const { t } = useTranslation('profile');
  const theme = useTheme();
  const { fontSize: nameSize, onLayout: nameBox } = useFittedFontSize(name, {
    size: 33,
    minSize: 18,
    tracking: 3,
  });
  const ink = theme.colors.ink;
  return (
    <div style={{ flex: 1, minWidth: 0, display: 'flex', alignItems: 'flex-start', gap: 8 }}>
      <div style={{ flex: 1, minWidth: 0 }}>
        <strong
          ref={nameBox}
          style={{
            display: 'block',
            fontSize: nameSize,
            fontWeight: 900,
            letterSpacing: 3,
            whiteSpace: 'nowrap',
            overflow: 'hidden',
            textOverflow: 'ellipsis',
            ...toCssStyle(theme.emboss()),
          }}
        >
          {name}
        </strong>
        <Button
          variant="outline"
          onPress={onProfilesPress}
          style={{
            marginTop: 8,
            display: 'inline-flex',
            alignItems: 'center',
            gap: 6,
            borderWidth: 0.75,
            color: ink,
          }}
        >
          <i aria-hidden className="fa-solid fa-right-left" />
          <span>{switchLabel}</span>
          {currentProfileCode && (
            <>
              <span aria-hidden style={{ width: 1, height: 10, backgroundColor: ink, opacity: 0.4 }} />
              <span>{currentProfileCode}</span>
            </>
          )}
        </Button>
      </div>
      <Button
        onPress={onSignOutPress}
        aria-label={t('accountCard.actions.signOut.label')}
        style={{ padding: 4, color: ink }}
      >
        <i aria-hidden className="fa-solid fa-arrow-right-from-bracket" style={{ fontSize: 24 }} />
      </Button>
    </div>
  );
}
