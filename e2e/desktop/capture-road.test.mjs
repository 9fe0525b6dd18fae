// The whole capture road in the real program, for a learner whose onboarding is done, against
// the local learning service: a passage copied with xclip and the shortcut pressed bring up the
// panel with its words; a word clicked and LOOK UP stream its analysis; SAVE stores it with its
// passage; with the service stopped a save is queued and reaches the service once it is back.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { callService, savedWords, startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';
import {
  PANEL_STATE_SCRIPT,
  afterwards,
  bringUpPanel,
  clickAt,
  lookUp,
  panelState,
} from './capture-panel-driver.mjs';
import { waitForShownPanel } from './capture-support.mjs';
import { settledPicture, startDesktop, waitFor } from './harness.mjs';
import { signedInStartScript } from './signed-in-pages.mjs';

const PASSAGE = 'Winning took a persistent effort. It finally paid off after years of hard work.';
const screenshots = path.join(process.env.KORVEL_BUILD_DIR ?? 'build-test', 'results', 'screenshots');

let workDir;
let service;

before(async () => {
  workDir = await mkdtemp(path.join(tmpdir(), 'korvel-capture-road-'));
  service = await startLocalService({ dataDir: path.join(workDir, 'data') });
});

after(async () => {
  await service?.stop();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

// The main window reports where its word-bank tab is, the words its list shows and home's
// count of saved words with today's words.
const MAIN_WORDS_SCRIPT = `
  if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'main') return;
  let last = '';
  const describe = () => {
    const tab = document.querySelector('[role="tab"][aria-label="Vocabulary"]');
    const r = tab?.getBoundingClientRect();
    const state = {
      path: location.pathname,
      tab: r && r.width > 0 ? { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) } : null,
      words: [...document.querySelectorAll('[data-word-id] [role="button"]')].map((row) => row.textContent),
      homeTotal: document.querySelector('[data-testid="word-total"]')?.textContent ?? null,
      todayWords: [...document.querySelectorAll('[data-testid="today-word"]')].map((word) => word.textContent),
    };
    const json = JSON.stringify(state);
    if (json !== last) {
      last = json;
      report(state);
    }
  };
  new MutationObserver(describe).observe(document, { subtree: true, childList: true, attributes: true });
  describe();
`;

function mainState(program, accept, what) {
  return waitFor(
    () =>
      program
        .allReports()
        .filter((entry) => entry.window === 'main')
        .map((entry) => entry.value)
        .reverse()
        .find((state) => state && !state.scriptError && accept(state)),
    { timeout: 30000, what },
  );
}

async function savedLemmasAndPassages(tokens) {
  const { data } = await savedWords(service.url, tokens);
  return data.map((entry) => [entry.vocabulary.lemma, entry.vocabulary.sourceText]);
}

test(
  'capture, look up and save in the real panel; a save made offline reaches the service later',
  { timeout: 480000 },
  async (t) => {
    const { tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery');
    // The home tab's help-guide tour would lie over the tab the test presses.
    await callService(service.url, tokens, 'PATCH', '/v1/preferences', {
      helpGuideEnabled: false,
    });
    const desktop = await startDesktop(t);
    const program = desktop.launch({
      startScript: signedInStartScript(service.url, tokens),
      script: `await Promise.all([(async () => { ${PANEL_STATE_SCRIPT} })(), (async () => { ${MAIN_WORDS_SCRIPT} })()]);`,
    });
    // The panel's page is created hidden a few seconds after start-up.
    await panelState(program, () => true, "the panel's page");

    const captured = await bringUpPanel(desktop, program, PASSAGE);
    assert.deepEqual(
      captured.words.map((w) => w.text),
      [
        'Winning',
        'took',
        'a',
        'persistent',
        'effort',
        'It',
        'finally',
        'paid',
        'off',
        'after',
        'years',
        'of',
        'hard',
        'work',
      ],
    );

    const analysed = await lookUp(desktop, program, 'effort');
    assert.equal(analysed.word, 'effort');
    await mkdir(screenshots, { recursive: true });
    await settledPicture(
      (file) => desktop.screenshot(file),
      path.join(screenshots, 'capture-road-analysis.png'),
      { tolerance: 5000 },
    );

    await afterwards(
      program,
      () => clickAt(desktop, analysed.save.at),
      (s) => s.save?.text.includes('SAVED TO KORVEL'),
      'the word saved',
    );
    // The word's own sentence of the passage is stored with it.
    assert.deepEqual(await savedLemmasAndPassages(tokens), [['effort', 'Winning took a persistent effort.']]);

    // The main window, on home all along, counts the word saved in the panel at once.
    await mainState(
      program,
      (state) => state.homeTotal?.trim() === '1' && state.todayWords.some((text) => text.includes('effort')),
      "home's counts moved by the panel's save",
    );
    await settledPicture(
      (file) => desktop.screenshot(file),
      path.join(screenshots, 'capture-road-home.png'),
      { tolerance: 5000 },
    );

    // Back to the words: the window comes down to the shorter panel (with its 2 px border), and
    // no empty part of it stays under the panel.
    const tall = await waitForShownPanel(desktop.env);
    const picking = await afterwards(
      program,
      () => clickAt(desktop, analysed.action.at),
      (s) => s.mode === 'capture' && s.words.length > 0,
      'the words again',
    );
    assert.ok(
      picking.height < tall.height - 40,
      `the words (${picking.height} px) are lower than the analysis`,
    );
    const fitted = await waitFor(
      async () => {
        const shown = await waitForShownPanel(desktop.env);
        return Math.abs(shown.height - Math.max(120, picking.height + 2)) <= 1 ? shown : null;
      },
      { what: `the panel's window down to ${picking.height + 2} px` },
    );
    assert.equal(fitted.width, 680);
    await settledPicture(
      (file) => desktop.screenshot(file),
      path.join(screenshots, 'capture-panel-after-back.png'),
      { tolerance: 5000 },
    );

    // The saved word is in the main window's word bank.
    const home = await mainState(program, (state) => state.tab, 'the word-bank tab');
    const main = await desktop.windowGeometry('Korvel');
    await desktop.x11(
      'xdotool',
      'mousemove',
      String(main.x + home.tab.x),
      String(main.y + home.tab.y),
      'click',
      '1',
    );
    await mainState(
      program,
      (state) => state.path === '/vocabularys' && state.words.some((text) => text.startsWith('effort')),
      'the saved word in the word bank',
    );
    // The page has the word before the screen shows it. The panel's badge and the detail's
    // placeholders go on pulsing: a few thousand pixels of the screen's two million.
    await settledPicture(
      (file) => desktop.screenshot(file),
      path.join(screenshots, 'capture-road-word-bank.png'),
      {
        tolerance: 5000,
      },
    );

    // Offline: the save is kept in the queue.
    const second = await lookUp(desktop, program, 'hard', 'work');
    const { port } = service;
    await service.stop();
    const queued = await afterwards(
      program,
      () => clickAt(desktop, second.save.at),
      (s) => s.save?.text.includes('PENDING SYNC'),
      'the save queued',
    );
    assert.ok(queued.offline, 'the panel says the learner is offline');
    assert.equal(queued.queued, 1);
    await desktop.screenshot(path.join(screenshots, 'capture-road-queued.png'));

    // Back online: the next time the panel comes up its page drains the queue.
    service = await startLocalService({
      dataDir: path.join(workDir, 'data'),
      port,
    });
    await afterwards(
      program,
      () => clickAt(desktop, queued.close),
      (s) => s.visible === 'hidden',
      'the panel hidden',
    );
    await bringUpPanel(desktop, program, 'Another day, another word.');
    await waitFor(
      async () => (await savedLemmasAndPassages(tokens)).some(([lemma]) => lemma === 'hard work'),
      { what: 'the queued word in the service' },
    );
    const words = await savedLemmasAndPassages(tokens);
    words.sort(([a], [b]) => a.localeCompare(b));
    assert.deepEqual(words, [
      ['effort', 'Winning took a persistent effort.'],
      ['hard work', 'It finally paid off after years of hard work.'],
    ]);
  },
);
