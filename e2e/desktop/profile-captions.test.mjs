// The profile tiles' captions in French in the real program's web view: a caption is one line
// cut with an ellipsis, and its box must not cut the accents off its capitals (DÉMARRAGE,
// RÉSULTAT), which reach above the font's ascent.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { callService, startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';
import { buildDir, settledPicture, startDesktop, waitFor } from './harness.mjs';
import { signedInStartScript } from './signed-in-pages.mjs';

// The main window goes to the profile tab and reports, for each tile's line that clips and
// holds an accented capital, where its box's clip begins and where the highest ink of its
// text does: the line's baseline less the text's own ascent, measured in its font.
const CAPTIONS_SCRIPT = `
  if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'main') return;
  if (location.pathname !== '/profile') {
    location.href = '/profile';
    return;
  }
  for (;;) {
    const shown = [...document.querySelectorAll('[data-tile] span')].some((span) => span.textContent === 'SECTIONS DU RÉSULTAT');
    if (shown && !document.querySelector('[data-launch-splash]')) break;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  await document.fonts.ready;
  const pen = document.createElement('canvas').getContext('2d');
  report([...document.querySelectorAll('[data-tile] span')]
    .filter((span) => getComputedStyle(span).overflow === 'hidden' && /[ÀÂÉÈÊËÎÏÔÙÛÇ]/.test(span.textContent))
    .map((span) => {
      const style = getComputedStyle(span);
      pen.font = style.fontWeight + ' ' + style.fontSize + ' ' + style.fontFamily;
      const metrics = pen.measureText(span.textContent);
      const range = document.createRange();
      range.selectNodeContents(span);
      const baseline = range.getBoundingClientRect().top + metrics.fontBoundingBoxAscent;
      return {
        text: span.textContent,
        clipTop: span.getBoundingClientRect().top + parseFloat(style.borderTopWidth),
        inkTop: baseline - metrics.actualBoundingBoxAscent,
      };
    }));
`;

const screenshots = path.join(buildDir, 'results', 'screenshots');

let workDir;
let service;

before(async () => {
  workDir = await mkdtemp(path.join(tmpdir(), 'korvel-profile-captions-'));
  service = await startLocalService({ dataDir: path.join(workDir, 'data') });
});

after(async () => {
  await service?.stop();
  if (workDir) await rm(workDir, { recursive: true, force: true });
});

test("the profile tiles' captions keep the accents over French capitals", { timeout: 180000 }, async (t) => {
  const { tokens } = await createOnboardedLearner(service.url, 'elise', 'correct horse battery');
  await callService(service.url, tokens, 'PATCH', '/v1/preferences', {
    helpGuideEnabled: false,
    appLanguage: 'fr',
  });
  const desktop = await startDesktop(t);
  const program = desktop.launch({
    startScript: signedInStartScript(service.url, tokens),
    script: CAPTIONS_SCRIPT,
  });
  const lines = await waitFor(() => program.allReports().find((entry) => Array.isArray(entry.value))?.value, {
    what: "the profile tiles' captions",
  });
  await mkdir(screenshots, { recursive: true });
  await settledPicture(
    (file) => desktop.screenshot(file),
    path.join(screenshots, 'profile-captions-french.png'),
  );
  assert.ok(
    lines.some((line) => line.text === 'SECTIONS DU RÉSULTAT'),
    JSON.stringify(lines),
  );
  for (const line of lines) assert.ok(line.inkTop >= line.clipTop, `the accents of "${line.text}" are cut`);
});
