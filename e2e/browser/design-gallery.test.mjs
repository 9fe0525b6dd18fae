// The design gallery in headless Chromium: every component state against its reference
// picture, in both schemes. UPDATE_DESIGN_REFERENCES=1 rewrites the references.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { openGallery, pngDifference, startGallery } from './design-gallery-support.mjs';

const referenceDir = fileURLToPath(new URL('./design-gallery-reference/', import.meta.url));
const updating = process.env.UPDATE_DESIGN_REFERENCES === '1';
// Anti-aliasing may move a little between runs; a changed drawing moves far more.
const TOLERANCE = 0.01;

let gallery;
before(async () => {
  gallery = await startGallery();
});
after(async () => {
  await gallery?.close();
});

for (const scheme of ['dark', 'light']) {
  describe(`design gallery, ${scheme} scheme`, () => {
    it('draws every component state like its reference', async () => {
      const page = await openGallery(gallery, { scheme });
      const names = await page.$$eval('[data-gallery-item]', (items) =>
        items.map((i) => i.dataset.galleryItem),
      );
      assert.ok(names.length > 40, `only ${names.length} gallery items`);
      const mismatches = [];
      mkdirSync(`${referenceDir}${scheme}`, { recursive: true });
      for (const name of names) {
        const shot = await page
          .locator(`[data-gallery-item="${name}"]`)
          .screenshot({ animations: 'disabled' });
        const file = `${referenceDir}${scheme}/${name}.png`;
        if (updating || !existsSync(file)) {
          writeFileSync(file, shot);
          continue;
        }
        const difference = await pngDifference(page, shot, readFileSync(file));
        if (difference > TOLERANCE) {
          writeFileSync(`${file}.actual.png`, shot);
          mismatches.push(`${name}: ${(difference * 100).toFixed(2)} % of pixels differ`);
        }
      }
      assert.deepEqual(mismatches, []);
      await page.context().close();
    });

    it('never gives two definitions on the page the same id', async () => {
      const page = await openGallery(gallery, { scheme });
      const duplicates = await page.evaluate(() => {
        const seen = new Map();
        for (const element of document.querySelectorAll('svg [id]'))
          seen.set(element.id, (seen.get(element.id) ?? 0) + 1);
        return [...seen].filter(([, count]) => count > 1).map(([id]) => id);
      });
      assert.deepEqual(duplicates, []);
      await page.context().close();
    });
  });
}

describe('engraved drawings beside hidden copies', () => {
  // Shared ids would make the visible drawing use the hidden one's filter, which does not draw.
  it('keep their own inner shadow when an identical drawing before them is hidden', async () => {
    const page = await openGallery(gallery, { scheme: 'light' });
    const twin = (which) => page.locator(`[data-gallery-item="hidden-twin"] [data-twin="${which}"]`);
    const before = await twin('second').screenshot();
    await twin('first').evaluate((element) => {
      element.style.display = 'none';
    });
    const afterHiding = await twin('second').screenshot();
    assert.ok((await pngDifference(page, afterHiding, before)) < 0.002);
    await page.context().close();
  });
});

describe('engraved text stays findable', () => {
  it('finds a cut-short label by its whole text', async () => {
    const page = await openGallery(gallery, { scheme: 'dark' });
    const label = page
      .locator('[data-gallery-item="label-cut"]')
      .getByText('VOCABULARY NOTEBOOK!', { exact: true });
    assert.equal(await label.count(), 1);
    const drawn = await page.locator('[data-gallery-item="label-cut"] svg text').textContent();
    assert.match(drawn, /…$/);
    await page.context().close();
  });
});
