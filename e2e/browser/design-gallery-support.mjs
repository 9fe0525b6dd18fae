// Builds the design gallery once per test file, serves it on a loopback port and opens it in
// Debian's headless Chromium. Built, a page of the gallery loads a few bundles; from Vite's dev
// server it loaded every module of the design system one by one, at every page the tests open.
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { chromium } from 'playwright-core';
import { startStaticServer } from './support/browser-harness.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));

export async function startGallery() {
  const outDir = await mkdtemp(join(tmpdir(), 'korvel-gallery-'));
  await build({
    configFile: `${root}/frontend/vite.config.ts`,
    logLevel: 'error',
    build: {
      outDir,
      emptyOutDir: true,
      minify: false,
      rollupOptions: { input: `${root}/frontend/design-gallery/index.html` },
    },
  });
  const server = await startStaticServer(outDir, join(outDir, 'design-gallery', 'index.html'));
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
    args: ['--font-render-hinting=none', '--disable-lcd-text'],
  });
  return {
    url: (query = '') => `${server.url}/design-gallery/index.html${query}`,
    browser,
    async close() {
      await browser.close();
      await server.close();
      await rm(outDir, { recursive: true, force: true });
    },
  };
}

/** A page of the gallery in one scheme, with motion reduced so every drawing is at rest. */
export async function openGallery(gallery, { scheme = 'dark', query = '', width = 1280 } = {}) {
  const context = await gallery.browser.newContext({
    viewport: { width, height: 900 },
    deviceScaleFactor: 1,
    reducedMotion: 'reduce',
  });
  const page = await context.newPage();
  await page.goto(gallery.url(`?scheme=${scheme}${query}`));
  await page.waitForSelector('[data-gallery-item]');
  await page.evaluate(() => document.fonts.ready);
  return page;
}

/**
 * Share of pixels that differ between two PNG images by more than `threshold` in any
 * channel; 1 when their sizes differ. The comparison runs in the page's own canvas.
 */
export async function pngDifference(page, actual, reference, threshold = 48) {
  return page.evaluate(
    async ({ a, b, threshold }) => {
      const load = async (base64) =>
        createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
      const [imgA, imgB] = await Promise.all([load(a), load(b)]);
      if (imgA.width !== imgB.width || imgA.height !== imgB.height) return 1;
      const pixels = (img) => {
        const canvas = new OffscreenCanvas(img.width, img.height);
        const context = canvas.getContext('2d');
        context.drawImage(img, 0, 0);
        return context.getImageData(0, 0, img.width, img.height).data;
      };
      const [pa, pb] = [pixels(imgA), pixels(imgB)];
      let differing = 0;
      for (let i = 0; i < pa.length; i += 4) {
        if (
          Math.abs(pa[i] - pb[i]) > threshold ||
          Math.abs(pa[i + 1] - pb[i + 1]) > threshold ||
          Math.abs(pa[i + 2] - pb[i + 2]) > threshold ||
          Math.abs(pa[i + 3] - pb[i + 3]) > threshold
        )
          differing += 1;
      }
      return differing / (pa.length / 4);
    },
    {
      a: actual.toString('base64'),
      b: reference.toString('base64'),
      threshold,
    },
  );
}

/**
 * Whether a press `distance` px outside the control's drawn box, midway along `side`, lands on
 * the control: the browser's own hit test at that point finds the control or something inside it.
 */
export async function pressReaches(control, side, distance) {
  return control.evaluate(
    (element, { side, distance }) => {
      const box = element.getBoundingClientRect();
      const middleX = box.left + box.width / 2;
      const middleY = box.top + box.height / 2;
      const [x, y] = {
        left: [box.left - distance, middleY],
        right: [box.right + distance, middleY],
        top: [middleX, box.top - distance],
        bottom: [middleX, box.bottom + distance],
      }[side];
      const hit = document.elementFromPoint(x, y);
      return hit !== null && element.contains(hit);
    },
    { side, distance },
  );
}

/** Fails unless presses reach `control` up to `reach` px beyond each of `sides`, and no further. */
export async function assertHitArea(control, reach, sides, name) {
  await control.scrollIntoViewIfNeeded();
  for (const side of sides) {
    assert.equal(await pressReaches(control, side, reach - 1), true, `${name}: ${reach - 1} px ${side}`);
    assert.equal(await pressReaches(control, side, reach + 1), false, `${name}: ${reach + 1} px ${side}`);
  }
}
