// The desktop program's own settings: launch at login, the hiding side rail and the
// system-wide lookup shortcut.
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { isAutostartEnabled, setAutostartEnabled } from '../../../bridge/host-commands';
import { Button, radii, typography, useTheme } from '../../../foundation/design-system';
import { useTapFeedback } from '../../../foundation/design-system/interaction';
import { useDesktopChromeStore } from '../../../foundation/desktop-chrome/desktop-chrome-store';
import { Hint, SettingRow, SettingsCard, SheetScroll, SheetTitle, SwitchControl } from '../settings-parts';
import { useCaptureShortcutRecorder, type CaptureShortcutRecorder } from './use-capture-shortcut-recorder';

function useLaunchAtLogin() {
  const [on, setOn] = useState(false);
  const [failed, setFailed] = useState(false);
  const open = useRef(true);

  useEffect(() => {
    open.current = true;
    void isAutostartEnabled().then((enabled) => {
      if (open.current) setOn(enabled);
    });
    return () => {
      open.current = false;
    };
  }, []);

  const toggle = async () => {
    const wanted = !on;
    setOn(wanted);
    setFailed(false);
    const changed = await setAutostartEnabled(wanted);
    const readBack = await isAutostartEnabled();
    if (!open.current) return;
    setOn(readBack);
    setFailed(!changed || readBack !== wanted);
  };
  return { on, failed, toggle };
}

export function DesktopSettingsSheet() {
  const { t } = useTranslation('profile');
  const theme = useTheme();
  const launch = useLaunchAtLogin();
  const railAutoHide = useDesktopChromeStore((state) => state.railAutoHide);
  const setRailAutoHide = useDesktopChromeStore((state) => state.setRailAutoHide);
  const recorder = useCaptureShortcutRecorder();

  return (
    <SheetScroll testId="desktop-settings-sheet">
      <SheetTitle>{t('desktopCard.sectionTitle')}</SheetTitle>
      <SettingsCard>
        <SettingRow
          icon="power-off"
          label={t('desktopCard.launchAtLogin.label')}
          description={t('desktopCard.launchAtLogin.description')}
          active={launch.on}
          control={
            <SwitchControl
              label={t('desktopCard.launchAtLogin.label')}
              on={launch.on}
              onToggle={() => void launch.toggle()}
            />
          }
        >
          {launch.failed && <Hint color={theme.colors.danger}>{t('desktopCard.launchAtLogin.error')}</Hint>}
        </SettingRow>
        <SettingRow
          icon="table-columns"
          label={t('desktopCard.railAutoHide.label')}
          description={t('desktopCard.railAutoHide.description')}
          active={railAutoHide}
          control={
            <SwitchControl
              label={t('desktopCard.railAutoHide.label')}
              on={railAutoHide}
              onToggle={() => void setRailAutoHide(!railAutoHide)}
            />
          }
        />
        <SettingRow
          icon="keyboard"
          label={t('desktopCard.shortcut.label')}
          description={t('desktopCard.shortcut.description')}
          active={!recorder.isRecording}
          control={<ShortcutButton recorder={recorder} />}
        >
          <ShortcutMessage recorder={recorder} />
        </SettingRow>
      </SettingsCard>
    </SheetScroll>
  );
}

function ShortcutButton({ recorder }: { recorder: CaptureShortcutRecorder }) {
  const { t } = useTranslation('profile');
  const tap = useTapFeedback();
  const recording = recorder.isRecording;
  return (
    <Button
      variant="chip"
      chosen={recording}
      aria-label={`${t('desktopCard.shortcut.label')}: ${recording ? t('desktopCard.shortcut.listening') : (recorder.keys ?? '—')}`}
      onPress={() => {
        tap();
        recorder.toggle();
      }}
      style={{
        minWidth: 74,
        justifyContent: 'center',
        borderRadius: radii.pill,
        fontSize: typography.size.label,
        fontWeight: typography.weight.bold,
      }}
    >
      <span style={{ opacity: recording ? 0.5 : 1 }}>
        {recording ? t('desktopCard.shortcut.listening') : (recorder.keys ?? '—')}
      </span>
    </Button>
  );
}

function ShortcutMessage({ recorder }: { recorder: CaptureShortcutRecorder }) {
  const { t } = useTranslation('profile');
  const theme = useTheme();
  if (!recorder.isSupported) return <Hint>{t('desktopCard.shortcut.unsupported')}</Hint>;
  if (recorder.isRecording) return <Hint opacity={0.4}>{t('desktopCard.shortcut.recording')}</Hint>;
  if (recorder.status === 'error')
    return (
      <Hint color={theme.colors.danger} opacity={0.85}>
        {t('desktopCard.shortcut.error')}
      </Hint>
    );
  return null;
}
