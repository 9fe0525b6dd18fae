// The help-guide switch: off hides every screen's tour; on again resets the finished tours so
// each shows once more.
import { useTranslation } from 'react-i18next';
import { Button, EngravedSwitch, EngravedWell, useTheme } from '../../foundation/design-system';
import { useHelpGuideSessionStore } from '../../foundation/design-system/help-guide-tours';
import { useTapFeedback } from '../../foundation/design-system/interaction';
import { usePreferences, useUpdatePreferenceMutation } from '../../foundation/resources/account/preferences';

export function HelpGuideSwitch({ compact = false }: { compact?: boolean }) {
  const { t, i18n } = useTranslation('profile');
  const theme = useTheme();
  const tap = useTapFeedback();
  const preferences = usePreferences();
  const update = useUpdatePreferenceMutation();
  const clearSkipped = useHelpGuideSessionStore((state) => state.clearSkipped);
  const on = preferences.data?.helpGuideEnabled !== false;
  const label = t(compact ? 'accountCard.helpGuide.compactLabel' : 'accountCard.helpGuide.label');

  const toggle = () => {
    tap();
    if (on) {
      update.mutate({ helpGuideEnabled: false });
    } else {
      clearSkipped();
      update.mutate({ helpGuideEnabled: true, completedTours: [] });
    }
  };

  const common = {
    type: 'button' as const,
    role: 'switch',
    'aria-checked': on,
    'aria-label': label,
    onClick: toggle,
  };
  const base = {
    display: 'flex',
    alignItems: 'center',
    width: '100%',
    padding: 0,
    border: 'none',
    background: 'none',
    cursor: 'pointer',
    textAlign: 'left' as const,
    color: theme.colors.ink,
    fontFamily: theme.fonts.base,
  };

  if (compact) {
    return (
      <Button {...common} style={{ ...base, gap: 8, paddingTop: 4, paddingBottom: 4 }}>
        <i
          aria-hidden
          className="fa-solid fa-circle-question"
          style={{ fontSize: 11, opacity: on ? 0.8 : 0.5 }}
        />
        <span style={{ flex: 1, fontSize: 11, letterSpacing: 2, opacity: on ? 1 : 0.5 }}>
          {label.toLocaleUpperCase(i18n.language)}
        </span>
        <EngravedSwitch on={on} width={36} height={20} knobSize={14} />
      </Button>
    );
  }
  return (
    <Button {...common} style={{ ...base, gap: 12 }}>
      <EngravedWell size={36} radius={18}>
        <i
          aria-hidden
          className="fa-solid fa-circle-question"
          style={{ fontSize: 16, color: theme.colors.ink }}
        />
      </EngravedWell>
      <span style={{ flex: 1, minWidth: 0, display: 'flex', flexDirection: 'column', gap: 3 }}>
        <span style={{ fontSize: 14, fontWeight: 700, opacity: on ? 1 : 0.45 }}>{label}</span>
        <span style={{ fontSize: 11, color: theme.colors.inkMuted, lineHeight: 1.4 }}>
          {t('accountCard.helpGuide.description')}
        </span>
      </span>
      <EngravedSwitch on={on} />
    </Button>
  );
}
