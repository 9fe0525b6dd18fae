// The word bank's export in the real program, end to end: the learner's words, selected in the
// word bank and exported as CSV, are written through GTK's save dialog byte for byte.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { callService, startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';
import { startDesktop, waitFor } from './harness.mjs';
import { pressKeys, saveDialog } from './save-dialog.mjs';
import { signedInStartScript } from './signed-in-pages.mjs';

const screenshots = path.join(process.env.KORVEL_BUILD_DIR ?? 'build-test', 'results', 'screenshots');

let workDir;
let service;

before(async () => {
  workDir = await mkdtemp(path.join(tmpdir(), 'korvel-export-save-'));
  service = await startLocalService({ dataDir: path.join(workDir, 'data') });
});

after(async () => {
  await service?.stop();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

// The main window goes to the word bank once, selects every word and exports them as CSV.
const exportScript = `
  if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'main') return;
  if (location.pathname !== '/vocabularys') {
    location.href = '/vocabularys';
    return;
  }
  const until = async (find) => {
    for (;;) {
      const found = find();
      if (found) return found;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  };
  const button = (name, within = document) =>
    [...within.querySelectorAll('button')].find((b) => (b.getAttribute('aria-label') ?? b.textContent) === name || b.textContent.startsWith(name));
  (await until(() => button('SELECT'))).click();
  (await until(() => button('SELECT ALL'))).click();
  (await until(() => button('EXPORT'))).click();
  const sheet = await until(() => document.querySelector('[data-testid="export-sheet"]'));
  report('exporting');
  (await until(() => button('CSV', sheet))).click();
  await until(() => !document.querySelector('[data-testid="export-sheet"]'));
  report('closed');
`;

test('the word bank exports its selected words as CSV through the save dialog', async (t) => {
  const { tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery');
  const call = (method, route, body) => callService(service.url, tokens, method, route, body);
  await call('PATCH', '/v1/preferences', { helpGuideEnabled: false });
  for (const word of [
    { lemma: 'river', definition: 'a large stream, flowing', sourceText: 'We walked along the river.' },
    { lemma: 'say "hi"', definition: 'greet', sourceText: '=1+1' },
  ]) {
    await call('POST', '/v1/vocabularies', {
      language: 'en',
      partOfSpeech: 'noun',
      cefrLevel: 'a2',
      ...word,
    });
  }

  const desktop = await startDesktop(t);
  // This desktop names no documents folder: the dialog starts in the home folder, not in the
  // folder the program was started from.
  const folder = desktop.home;
  const started = path.join(desktop.home, 'checkout');
  await mkdir(started);
  const program = desktop.launch({
    cwd: started,
    startScript: signedInStartScript(service.url, tokens),
    script: exportScript,
  });
  const dialog = await saveDialog(desktop, program);
  await program.reports(1);
  await mkdir(screenshots, { recursive: true });
  await desktop.screenshot(path.join(screenshots, 'word-export-desktop.png'));
  await pressKeys(desktop, dialog, 'Return');
  await waitFor(() => program.allReports().some((entry) => entry.value === 'closed'), {
    what: 'the sheet to close',
  });
  const [name, ...others] = (await readdir(folder)).filter((file) => file.startsWith('korvel-export'));
  assert.match(name, /^korvel-export-\d+\.csv$/);
  assert.deepEqual(others, []);
  assert.deepEqual(await readdir(started), []);
  assert.equal(
    await readFile(path.join(folder, name), 'utf8'),
    'Word,Definition,Context,CEFR Level,Example\n' +
      `"say ""hi""",greet,,A2,'=1+1\n` +
      'river,"a large stream, flowing",,A2,We walked along the river.',
  );
});
