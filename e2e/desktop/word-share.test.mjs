// Sharing a saved word in the real program, against the local learning service: the share
// button of the word's page puts the link on the clipboard, says "Link copied" in a native
// notice, and hands the story image's address to the default browser (a fake one of the test);
// the address answers a PNG of the story's size that is not blank.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { callService, startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';
import { startDesktop, waitFor } from './harness.mjs';
import { signedInStartScript } from './signed-in-pages.mjs';

const run = promisify(execFile);
const screenshots = path.join(process.env.KORVEL_BUILD_DIR ?? 'build-test', 'results', 'screenshots');

let workDir;
let service;

before(async () => {
  workDir = await mkdtemp(path.join(tmpdir(), 'korvel-word-share-'));
  service = await startLocalService({ dataDir: path.join(workDir, 'data') });
});

after(async () => {
  await service?.stop();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

// The main window goes to the word's page once, then reports where its share button is.
const shareButtonScript = (wordId) => `
  if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'main') return;
  if (location.pathname !== '/vocabulary/${wordId}') {
    location.href = '/vocabulary/${wordId}';
    return;
  }
  let last = '';
  const describe = () => {
    const button = document.querySelector('[data-testid="word-header"] button[aria-label="SHARE"]');
    const r = button?.getBoundingClientRect();
    const at = r && r.width > 0 ? { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) } : null;
    const splash = !!document.querySelector('[data-launch-splash]');
    const json = JSON.stringify({ at, splash });
    if (json !== last) {
      last = json;
      report({ at, splash });
    }
  };
  new MutationObserver(describe).observe(document, { subtree: true, childList: true, attributes: true });
  describe();
`;

test('sharing a word copies its link, says so and opens its story image in the browser', async (t) => {
  const { tokens } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery');
  const call = (method, route, body) => callService(service.url, tokens, method, route, body);
  await call('PATCH', '/v1/preferences', { helpGuideEnabled: false });
  const { data: word } = await call('POST', '/v1/vocabularies', {
    language: 'ru',
    lemma: 'река',
    partOfSpeech: 'noun',
    ipa: 'rʲɪˈka',
    definition: 'a large natural stream of water',
    sourceText: 'Мы гуляли вдоль реки до темноты.',
  });

  const desktop = await startDesktop(t);
  const browserOpened = await desktop.installFakeBrowser();
  const program = desktop.launch({
    startScript: signedInStartScript(service.url, tokens),
    script: shareButtonScript(word.id),
  });
  const shown = await waitFor(
    () =>
      program
        .allReports()
        .map((entry) => entry.value)
        .reverse()
        .find((state) => state?.at && !state.splash),
    { timeout: 60000, what: "the share button of the word's page" },
  );
  const main = await desktop.windowGeometry('Korvel');
  await desktop.x11(
    'xdotool',
    'mousemove',
    String(main.x + shown.at.x),
    String(main.y + shown.at.y),
    'click',
    '1',
  );

  // The notice: a native dialog titled "Link copied".
  const notice = await waitFor(
    async () =>
      (
        await desktop.x11('xdotool', 'search', '--onlyvisible', '--name', '^Link copied$').catch(() => '')
      ).trim(),
    { timeout: 30000, what: 'the "Link copied" notice' },
  );
  await mkdir(screenshots, { recursive: true });
  await desktop.screenshot(path.join(screenshots, 'desktop-word-share.png'));

  // The clipboard holds the share link; the browser was given its story image.
  const clipboard = (await desktop.x11('xclip', '-selection', 'clipboard', '-o')).trim();
  assert.match(clipboard, /^http:\/\/127\.0\.0\.1:\d+\/share\/[A-Za-z0-9_-]{32}$/);
  const opened = await waitFor(async () => (await browserOpened()).length > 0 && browserOpened(), {
    timeout: 30000,
    what: 'the fake browser',
  });
  assert.deepEqual(await opened, [`${clipboard}/story.png`]);
  await desktop.x11('xdotool', 'windowfocus', '--sync', notice.split('\n')[0], 'key', 'Return');

  // The address answers the story image: a PNG of 1080 x 1920 with more than one colour.
  const answer = await fetch(`${clipboard}/story.png`);
  assert.equal(answer.status, 200);
  assert.equal(answer.headers.get('content-type'), 'image/png');
  const file = path.join(workDir, 'story.png');
  await writeFile(file, Buffer.from(await answer.arrayBuffer()));
  const { stdout } = await run('identify', ['-format', '%m %w %h %k', file]);
  const [format, width, height, colours] = stdout.trim().split(' ');
  assert.deepEqual([format, width, height], ['PNG', '1080', '1920']);
  assert.ok(Number(colours) > 50, `the story image has ${colours} colours`);
});
