// Screenshots of the capture page for sentences learners bring, against the real local service:
// each sentence opened on /capture with its word picked, analysed, and the result shown.
//
//   KORVEL_BUILD_DIR=$PWD/build-test node bench/analysis-quality/capture-shots.mjs <folder>
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startLocalService } from '../../e2e/support/local-service.mjs';
import { createOnboardedLearner } from '../../e2e/support/onboarded-learner.mjs';
import { launchBrowser, openSignedInPage, startStaticServer } from '../../e2e/browser/support/browser-harness.mjs';

const shots = [
  { name: 'hand', target: 'en', native: 'fr', text: 'Could you give me a hand with these boxes?', word: 'hand' },
  { name: 'ring', target: 'en', native: 'es', text: 'Give me a ring when you arrive.', word: 'ring' },
  { name: 'trunk', target: 'en', native: 'fr', text: 'Put the bags in the trunk of the car.', word: 'trunk' },
  { name: 'gaerten', target: 'de', native: 'en', text: 'Die Gärten sind im Sommer sehr schön.', word: 'Gärten' },
  { name: 'stand-auf', target: 'de', native: 'en', text: 'Er stand heute sehr früh auf.', word: 'stand' },
  { name: 'interest', target: 'en', native: 'es', text: 'The loan carries interest of five percent a year.', word: 'interest' },
];

const folder = process.argv[2] ?? '/work/notes/shots/66';
await mkdir(folder, { recursive: true });
const workDir = await mkdtemp(join(tmpdir(), 'korvel-capture-shots-'));
const pages = await startStaticServer();
const service = await startLocalService({ dataDir: join(workDir, 'data'), browserOrigins: [pages.url] });
const browser = await launchBrowser();
try {
  for (const [index, shot] of shots.entries()) {
    const { tokens } = await createOnboardedLearner(service.url, `learner${index}`, 'correct horse battery', {
      targetLanguage: shot.target,
      nativeLanguage: shot.native,
    });
    const search = new URLSearchParams({ text: shot.text });
    const { context, page } = await openSignedInPage(browser, `${pages.url}/capture?${search}`, {
      serviceUrl: service.url,
      tokens,
      viewport: { width: 900, height: 900 },
      colorScheme: 'dark',
    });
    const token = (text) =>
      page.locator('[data-testid="token-picker"] button', { hasText: new RegExp(`^${text}$`) });
    await token(shot.word).waitFor();
    // Only the wanted word picked.
    for (const button of await page.locator('[data-testid="token-picker"] button[aria-pressed="true"]').all())
      await button.click();
    await token(shot.word).click();
    await page.click('[data-testid="capture-action"]');
    await page.waitForSelector('[data-testid="capture-save"]');
    await page.waitForFunction(() =>
      document.querySelector('[data-testid="capture-result"] [role="tabpanel"]')?.textContent?.trim(),
    );
    await page.screenshot({ path: join(folder, `capture-${shot.name}.png`) });
    await context.close();
  }
} finally {
  await browser.close();
  await service.stop();
  await pages.close();
  await rm(workDir, { recursive: true, force: true });
}
