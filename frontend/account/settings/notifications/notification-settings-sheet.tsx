// Which notifications the service sends, with the reminder schedule and the capture digest.
import { useTranslation } from 'react-i18next';
import { PracticeTimePicker } from '../../practice-time/practice-time-picker';
import {
  usePreferences,
  useUpdatePreferenceMutation,
  type Preferences,
} from '../../../foundation/resources/account/preferences';
import {
  ChoiceButton,
  GroupHeading,
  SettingRow,
  SettingsCard,
  SheetScroll,
  SheetTitle,
  SwitchControl,
  useAdoptedOnce,
} from '../settings-parts';

type ToggleField =
  | 'practiceRemindersEnabled'
  | 'captureNotificationsEnabled'
  | 'lockScreenPracticeEnabled'
  | 'levelUpEnabled'
  | 'weeklyReportEnabled'
  | 'systemAnnouncementsEnabled';

const TOGGLES: readonly {
  field: ToggleField;
  icon: string;
  text:
    | 'practiceReminders'
    | 'browserCapture'
    | 'lockScreenPractice'
    | 'levelUp'
    | 'weeklyReport'
    | 'systemAnnouncements';
}[] = [
  { field: 'practiceRemindersEnabled', icon: 'dumbbell', text: 'practiceReminders' },
  { field: 'captureNotificationsEnabled', icon: 'puzzle-piece', text: 'browserCapture' },
  { field: 'lockScreenPracticeEnabled', icon: 'mobile-screen', text: 'lockScreenPractice' },
  { field: 'levelUpEnabled', icon: 'trophy', text: 'levelUp' },
  { field: 'weeklyReportEnabled', icon: 'chart-simple', text: 'weeklyReport' },
  { field: 'systemAnnouncementsEnabled', icon: 'circle-info', text: 'systemAnnouncements' },
];

const FREQUENCIES = ['daily', 'every2days', 'weekly'] as const;
const DIGEST_MINUTES = [0, 10, 20, 30, 40, 50, 60] as const;
const LOUDNESS = ['active', 'passive'] as const;

interface NotificationSettings extends Record<ToggleField, boolean> {
  reminderFrequency: (typeof FREQUENCIES)[number];
  practiceTime: string | null;
  captureDigestMinutes: number;
  captureNotificationLoudness: (typeof LOUDNESS)[number];
}

const DEFAULTS: NotificationSettings = {
  practiceRemindersEnabled: true,
  captureNotificationsEnabled: true,
  lockScreenPracticeEnabled: false,
  levelUpEnabled: true,
  weeklyReportEnabled: false,
  systemAnnouncementsEnabled: false,
  reminderFrequency: 'daily',
  practiceTime: null,
  captureDigestMinutes: 30,
  captureNotificationLoudness: 'active',
};

function adopt(server: Preferences): NotificationSettings {
  const taken = Object.fromEntries(
    Object.keys(DEFAULTS).flatMap((name) => {
      const value = server[name as keyof Preferences];
      // Only the practice time has a meaning for null (no reminder time chosen).
      return value === undefined || (value === null && name !== 'practiceTime') ? [] : [[name, value]];
    }),
  );
  return { ...DEFAULTS, ...taken };
}

export function NotificationSettingsSheet() {
  const { t } = useTranslation('profile');
  const { data: preferences } = usePreferences();
  const update = useUpdatePreferenceMutation();
  const [settings, setSettings] = useAdoptedOnce(DEFAULTS, preferences, adopt);

  const change = <K extends keyof NotificationSettings>(name: K, value: NotificationSettings[K]) => {
    setSettings({ ...settings, [name]: value });
    update.mutate({ [name]: value } as Partial<Preferences>);
  };

  return (
    <SheetScroll testId="notification-settings-sheet" bottom={140}>
      <SheetTitle>{t('notificationPreferenceCard.sectionTitle')}</SheetTitle>
      <SettingsCard>
        {TOGGLES.map(({ field, icon, text }) => {
          const on = settings[field];
          const label = t(`notificationPreferenceCard.toggles.${text}.label`);
          return (
            <SettingRow
              key={field}
              icon={icon}
              label={label}
              description={t(`notificationPreferenceCard.toggles.${text}.description`)}
              active={on}
              control={<SwitchControl label={label} on={on} onToggle={() => change(field, !on)} />}
            >
              {field === 'practiceRemindersEnabled' && on && (
                <Indented>
                  <GroupHeading>{t('notificationPreferenceCard.reminderFrequency')}</GroupHeading>
                  <ChoiceRow>
                    {FREQUENCIES.map((frequency) => (
                      <ChoiceButton
                        key={frequency}
                        chosen={settings.reminderFrequency === frequency}
                        onChoose={() => change('reminderFrequency', frequency)}
                      >
                        {t(`notificationPreferenceCard.frequencies.${frequency}`)}
                      </ChoiceButton>
                    ))}
                  </ChoiceRow>
                  <GroupHeading>{t('learningCard.practiceSchedule')}</GroupHeading>
                  <PracticeTimePicker
                    value={settings.practiceTime}
                    onChange={(time) => change('practiceTime', time)}
                  />
                </Indented>
              )}
              {field === 'captureNotificationsEnabled' && on && (
                <Indented>
                  <GroupHeading>{t('notificationPreferenceCard.captureDigest')}</GroupHeading>
                  <ChoiceRow scroll>
                    {DIGEST_MINUTES.map((minutes) => (
                      <ChoiceButton
                        key={minutes}
                        chosen={settings.captureDigestMinutes === minutes}
                        onChoose={() => change('captureDigestMinutes', minutes)}
                      >
                        {minutes === 0
                          ? t('notificationPreferenceCard.captureDigestInstant')
                          : t('notificationPreferenceCard.captureDigestMinutes', { count: minutes })}
                      </ChoiceButton>
                    ))}
                  </ChoiceRow>
                  <GroupHeading>{t('notificationPreferenceCard.captureLoudness')}</GroupHeading>
                  <ChoiceRow>
                    {LOUDNESS.map((loudness) => (
                      <ChoiceButton
                        key={loudness}
                        chosen={settings.captureNotificationLoudness === loudness}
                        onChoose={() => change('captureNotificationLoudness', loudness)}
                      >
                        {t(`notificationPreferenceCard.loudness.${loudness}`)}
                      </ChoiceButton>
                    ))}
                  </ChoiceRow>
                </Indented>
              )}
            </SettingRow>
          );
        })}
      </SettingsCard>
    </SheetScroll>
  );
}

function Indented({ children }: { children: React.ReactNode }) {
  return <div style={{ paddingLeft: 48, paddingBottom: 6 }}>{children}</div>;
}

function ChoiceRow({ children, scroll = false }: { children: React.ReactNode; scroll?: boolean }) {
  return (
    <div
      style={{
        display: 'flex',
        gap: 8,
        ...(scroll ? { overflowX: 'auto', scrollbarWidth: 'none', paddingBottom: 2 } : { flexWrap: 'wrap' }),
      }}
    >
      {children}
    </div>
  );
}
