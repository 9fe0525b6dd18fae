// Records a new system-wide capture shortcut from the next key combination pressed.
import { useCallback, useEffect, useRef, useState } from 'react';
import {
  getCaptureShortcut,
  resumeCaptureShortcut,
  setCaptureShortcut,
  supportsGlobalShortcut,
  suspendCaptureShortcut,
} from '../../../bridge/host-commands';
import { isDesktopShell, isLinuxShell } from '../../../bridge/desktop-shell';
import { prettyShortcut } from '../../../bridge/pretty-shortcut';
import { readShortcutKey } from './shortcut-keys';

type RecorderStatus = 'idle' | 'saved' | 'error';

export interface CaptureShortcutRecorder {
  /** Display form of the shortcut in effect; null until known. */
  keys: string | null;
  isRecording: boolean;
  /** Whether the desktop session lets the program hold a system-wide shortcut. */
  isSupported: boolean;
  status: RecorderStatus;
  start: () => void;
  cancel: () => void;
  toggle: () => void;
}

export function useCaptureShortcutRecorder(): CaptureShortcutRecorder {
  const [desktop] = useState(isDesktopShell);
  const [keys, setKeys] = useState<string | null>(null);
  const [isRecording, setIsRecording] = useState(false);
  const [isSupported, setIsSupported] = useState(true);
  const [status, setStatus] = useState<RecorderStatus>('idle');
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    if (desktop) {
      void getCaptureShortcut().then((shortcut) => {
        if (mounted.current && shortcut) setKeys(prettyShortcut(shortcut));
      });
      void supportsGlobalShortcut().then((supported) => {
        if (mounted.current) setIsSupported(supported);
      });
    }
    return () => {
      mounted.current = false;
    };
  }, [desktop]);

  useEffect(() => {
    if (!isRecording) return;
    // The shortcut in effect must not open the capture panel while the new one is pressed.
    if (desktop) void suspendCaptureShortcut();
    const linux = isLinuxShell();
    const onKeyDown = (event: KeyboardEvent) => {
      const outcome = readShortcutKey(event, { linux });
      if (outcome.kind === 'ignore') return;
      event.preventDefault();
      event.stopImmediatePropagation();
      if (outcome.kind === 'accept') {
        const { accelerator } = outcome;
        // Sent before recording ends, so the host takes the new shortcut before it resumes.
        void setCaptureShortcut(accelerator).then((saved) => {
          if (!mounted.current) return;
          setStatus(saved ? 'saved' : 'error');
          if (saved) setKeys(prettyShortcut(accelerator));
        });
      }
      setIsRecording(false);
    };
    // A page that goes away while recording must not leave the shortcut suspended.
    const onPageHide = () => {
      if (desktop) void resumeCaptureShortcut();
    };
    // Capture phase on the window: the recorder sees each press before the page's handlers.
    window.addEventListener('keydown', onKeyDown, true);
    window.addEventListener('pagehide', onPageHide);
    return () => {
      window.removeEventListener('keydown', onKeyDown, true);
      window.removeEventListener('pagehide', onPageHide);
      if (desktop) void resumeCaptureShortcut();
    };
  }, [isRecording, desktop]);

  const start = useCallback(() => {
    setStatus('idle');
    setIsRecording(true);
  }, []);
  const cancel = useCallback(() => setIsRecording(false), []);
  const toggle = useCallback(() => {
    setStatus('idle');
    setIsRecording((recording) => !recording);
  }, []);

  return { keys, isRecording, isSupported, status, start, cancel, toggle };
}
