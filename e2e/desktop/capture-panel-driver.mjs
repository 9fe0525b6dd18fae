// Driving the capture view in the real panel with the pointer, as a learner does: the
// panel's page reports what it shows each time that changes, and the helpers below wait
// for the state an action leads to.
import assert from 'node:assert/strict';
import { copyText, pressKeys, waitForShownPanel } from './capture-support.mjs';
import { waitFor } from './harness.mjs';

// Once loaded, the panel's page reports what it shows each time that changes: the words with
// their places in the page, the action button, the mode, the analysed word and the save bar.
export const PANEL_STATE_SCRIPT = `
  if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'capture') return;
  const place = (element) => {
    if (!element) return null;
    const r = element.getBoundingClientRect();
    return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };
  };
  const text = (selector) => document.querySelector(selector)?.textContent ?? null;
  let last = '';
  const describe = () => {
    const panel = document.querySelector('[data-testid="capture-panel"]');
    const action = document.querySelector('[data-testid="capture-action"]');
    const save = document.querySelector('[data-testid="capture-save"]');
    const state = {
      text: new URLSearchParams(location.search).get('text'),
      visible: document.visibilityState,
      mode: panel?.dataset.mode ?? null,
      height: panel ? Math.round(panel.getBoundingClientRect().height) : null,
      words: [...document.querySelectorAll('[data-testid="token-picker"] button')].map((button) => ({
        text: button.textContent,
        at: place(button),
      })),
      action: action ? { text: action.textContent, disabled: action.disabled, at: place(action) } : null,
      word: text('[data-testid="capture-result-word"]'),
      // Ready once the final result is in: the idle label then pulses.
      save: save ? { text: save.textContent, ready: !save.disabled && !!save.querySelector('.capture-save-pulse'), at: place(save) } : null,
      footer: text('[data-testid="capture-footer"]'),
      close: place(document.querySelector('[data-testid="capture-close"]')),
      offline: /You're offline/.test(panel?.textContent ?? ''),
      queued: JSON.parse(localStorage.getItem('@korvel/pending-vocabularies') ?? '[]').length,
    };
    const json = JSON.stringify(state);
    if (json !== last) {
      last = json;
      report(state);
    }
  };
  let scheduled = false;
  const schedule = () => {
    if (scheduled) return;
    scheduled = true;
    setTimeout(() => {
      scheduled = false;
      describe();
    }, 30);
  };
  new MutationObserver(schedule).observe(document, {
    subtree: true,
    childList: true,
    attributes: true,
    characterData: true,
  });
  document.addEventListener('visibilitychange', schedule);
  describe();
`;

// The newest state the panel reported that satisfies `accept`, among the reports from the
// `since`th on.
export function panelState(program, accept, what, since = 0) {
  return waitFor(
    () =>
      program
        .allReports()
        .slice(since)
        .filter((entry) => entry.window === 'capture')
        .map((entry) => entry.value)
        .reverse()
        .find((state) => state && !state.scriptError && accept(state)),
    { timeout: 30000, what },
  );
}

// A real click of the pointer at a place of the panel's page (the panel's window is looked up
// each time: it may have moved or grown since).
export async function clickAt(desktop, at) {
  // The window follows the page's height a little later than the page reports it.
  const panel = await waitFor(
    async () => {
      const shown = await waitForShownPanel(desktop.env);
      return at.x < shown.width && at.y < shown.height && shown;
    },
    { what: "the panel's window to reach the place" },
  );
  await desktop.x11('xdotool', 'mousemove', String(panel.x + at.x), String(panel.y + at.y), 'click', '1');
}

export async function bringUpPanel(desktop, program, text) {
  await copyText(desktop.env, text);
  await pressKeys(desktop.env, 'ctrl+shift+v');
  // Once, on a machine far over its cores, a press brought no panel in a minute. A learner
  // presses again; so does this road, saying so, and a second loss still fails it.
  const shown = await waitForShownPanel(desktop.env, { timeout: 20000 }).catch(() => null);
  if (!shown) {
    console.log('capture panel driver: no panel 20 s after the shortcut; pressing it again');
    await pressKeys(desktop.env, 'ctrl+shift+v');
    await waitForShownPanel(desktop.env);
  }
  return panelState(
    program,
    (state) => state.text === text && state.words.length > 0,
    'the words of the copied text',
  );
}

// Does `act`, then waits for a state the panel reports after it that satisfies `accept`.
export async function afterwards(program, act, accept, what) {
  const since = program.allReports().length;
  await act();
  return panelState(program, accept, what, since);
}

// Picks `words` with the pointer (after going back from a shown analysis), then LOOK UP;
// waits for the analysis with its save button.
export async function lookUp(desktop, program, ...words) {
  let state = await panelState(program, (s) => s.action, 'the action button');
  if (state.mode === 'result')
    state = await afterwards(
      program,
      () => clickAt(desktop, state.action.at),
      (s) => s.mode === 'capture' && s.words.length > 0,
      'the words again',
    );
  for (const [index, word] of words.entries()) {
    const { at } = state.words.find((w) => w.text === word);
    state = await afterwards(
      program,
      () => clickAt(desktop, at),
      (s) => s.footer === `${index + 1} / 3`,
      `"${word}" picked`,
    );
  }
  assert.ok(!state.action.disabled && state.action.text.includes('LOOK UP'));
  return afterwards(
    program,
    () => clickAt(desktop, state.action.at),
    (s) => s.mode === 'result' && s.word === words.join(' ') && s.save?.ready,
    `the analysis of "${words.join(' ')}"`,
  );
}
