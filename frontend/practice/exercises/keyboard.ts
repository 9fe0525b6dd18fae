// Key presses on the whole page for the exercise views: number keys pick options, letters play
// the letter games. Presses typed into a field, or held with Meta, Control or Alt, are not ours.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';

const LETTER = /^\p{L}$/u;
const TILE_FLASH_MS = 140;

function isTypingTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return (
    target.isContentEditable || target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement
  );
}

/**
 * Calls `onKey` for the page's key presses while `enabled`; when it answers true the key's
 * default action is suppressed.
 */
export function usePageKeyDown(enabled: boolean, onKey: (event: KeyboardEvent) => boolean) {
  const latest = useRef(onKey);
  // Layout effects: the listener is in place as soon as the view is on screen, so a key
  // pressed the moment an item appears is not lost.
  useLayoutEffect(() => {
    latest.current = onKey;
  });
  useLayoutEffect(() => {
    if (!enabled) return;
    const listener = (event: KeyboardEvent) => {
      if (event.metaKey || event.ctrlKey || event.altKey || isTypingTarget(event.target)) return;
      if (latest.current(event)) event.preventDefault();
    };
    window.addEventListener('keydown', listener);
    return () => window.removeEventListener('keydown', listener);
  }, [enabled]);
}

/** Letters (in lower case) and Backspace/Delete from the physical keyboard. */
export function useLetterKeyDown({
  onLetter,
  onBackspace,
  enabled,
}: {
  onLetter: (letter: string) => void;
  onBackspace?: () => void;
  enabled: boolean;
}) {
  usePageKeyDown(enabled, (event) => {
    if (event.key === 'Backspace' || event.key === 'Delete') {
      onBackspace?.();
      return true;
    }
    if (!LETTER.test(event.key)) return false;
    onLetter(event.key.toLowerCase());
    return true;
  });
}

/** Marks one tile as flashed for a moment; a new flash replaces the previous one. */
export function useTileFlash<Key>() {
  const [flashed, setFlashed] = useState<Key | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  const flash = (key: Key) => {
    clearTimeout(timer.current);
    setFlashed(key);
    timer.current = setTimeout(() => setFlashed(null), TILE_FLASH_MS);
  };
  return { flash, flashed };
}
