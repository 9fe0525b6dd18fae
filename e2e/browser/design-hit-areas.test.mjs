// Small filter controls catch presses a few px beyond the box they draw, and no further.
import { after, before, describe, it } from 'node:test';
import { assertHitArea, openGallery, startGallery } from './design-gallery-support.mjs';

let gallery;
before(async () => {
  gallery = await startGallery();
});
after(async () => {
  await gallery?.close();
});

const item = (name) => `[data-gallery-item="${name}"]`;

// [what, selector, reach in px, sides with room around the control]
const CONTROLS = [
  ['token chip', `${item('filter-rail')} button:has-text("STRONG")`, 4, ['top', 'bottom']],
  ['rail reset chip', `${item('filter-rail')} [aria-label="Reset filters"]`, 4, ['top', 'bottom']],
  ['bar search chip', `${item('filter-bar')} [aria-label="Search"]`, 4, ['top', 'bottom', 'right']],
  ['search close button', `${item('filter-rail-search')} [aria-label="Close search"]`, 8, ['right']],
  ['summary', `${item('filter-stamp')} [aria-label="Filters"]`, 8, ['top', 'left']],
  ['summary reset icon', `${item('filter-stamp')} [aria-label="Reset filters"]`, 10, ['top', 'right']],
  ['active-token pill', `${item('filter-stamp')} [aria-label="NEW"]`, 6, ['left', 'bottom']],
  [
    'tag remove mark',
    `${item('context-tag-input')} [aria-label="Remove finance"]`,
    8,
    ['top', 'right', 'bottom'],
  ],
];

describe('hit areas of the filter controls', () => {
  it('reach exactly their extension beyond the drawn box', async () => {
    const page = await openGallery(gallery, { scheme: 'light' });
    for (const [name, selector, reach, sides] of CONTROLS) {
      await assertHitArea(page.locator(selector), reach, sides, name);
    }
    // The popover opens under its button, which ends the page: room below lets the button scroll
    // to the top, so the whole card shows.
    const opener = page.getByRole('button', { name: 'Open filter popover' });
    await opener.evaluate((element) => {
      document.body.style.paddingBottom = '900px';
      element.scrollIntoView({ block: 'start' });
    });
    await opener.click();
    const popoverReset = page.locator('[data-popover-overlay] button', { hasText: 'RESET' });
    await popoverReset.waitFor();
    await assertHitArea(popoverReset, 8, ['left', 'bottom'], 'popover reset text');
    await page.context().close();
  });
});
