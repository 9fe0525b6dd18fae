// The gallery's sheet, drawer and action menu driven in headless Chromium.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openGallery, startGallery } from './design-gallery-support.mjs';

let gallery;
before(async () => {
  gallery = await startGallery();
});
after(async () => {
  await gallery?.close();
});

/** The top of the sheet's panel, in px from the top of the window. */
const sheetTop = (page) =>
  page.locator('[data-sheet-index]').evaluate((element) => element.getBoundingClientRect().top);
const settle = (page) => page.waitForTimeout(700);

describe('bottom sheet', () => {
  it('is not there before it is first opened, snaps to its first point and keeps focus inside', async () => {
    const page = await openGallery(gallery, { scheme: 'dark' });
    assert.equal(await page.locator('[data-sheet-index]').count(), 0);
    await page.getByRole('button', { name: 'Open sheet' }).click();
    const sheet = page.getByRole('dialog', { name: 'Word details' });
    await sheet.waitFor();
    await settle(page);
    // First snap point: 55 % of the 900 px window is showing.
    assert.ok(Math.abs((await sheetTop(page)) - 900 * 0.45) < 4, `sheet top ${await sheetTop(page)}`);
    for (let i = 0; i < 6; i += 1) {
      await page.keyboard.press('Tab');
      assert.equal(await sheet.evaluate((element) => element.contains(document.activeElement)), true);
    }
    await page.screenshot({ path: `${process.env.KORVEL_BUILD_DIR ?? '/tmp'}/design-sheet-open.png` });
    await page.context().close();
  });

  it('closes by Escape and by the scrim, and opens again', async () => {
    const page = await openGallery(gallery, { scheme: 'light' });
    const open = () => page.getByRole('button', { name: 'Open sheet' }).click();
    const dialog = page.getByRole('dialog', { name: 'Word details' });
    await open();
    await dialog.waitFor();
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'hidden' });

    await open();
    await dialog.waitFor();
    await settle(page);
    await page.mouse.click(640, 100); // on the scrim, above the sheet
    await dialog.waitFor({ state: 'hidden' });
    await open();
    await dialog.waitFor();
    await page.context().close();
  });

  it('snaps to its first point again when the window is resized', async () => {
    const page = await openGallery(gallery, { scheme: 'dark' });
    await page.getByRole('button', { name: 'Open sheet' }).click();
    await page.getByRole('dialog').waitFor();
    await settle(page);
    await page.setViewportSize({ width: 1000, height: 600 });
    await settle(page);
    assert.ok(Math.abs((await sheetTop(page)) - 600 * 0.45) < 4, `sheet top ${await sheetTop(page)}`);
    await page.context().close();
  });
});

describe('action menu', () => {
  it('closes before running a destructive item, drawn in the danger colour', async () => {
    const page = await openGallery(gallery, { scheme: 'light' });
    await page.getByRole('button', { name: 'Open menu' }).click();
    const remove = page.getByRole('menuitem', { name: 'Delete' });
    const [danger, edit] = await Promise.all([
      remove.evaluate((element) => getComputedStyle(element).color),
      page.getByRole('menuitem', { name: 'Edit' }).evaluate((element) => getComputedStyle(element).color),
    ]);
    assert.notEqual(danger, edit);
    await remove.click();
    await page.getByRole('menu').waitFor({ state: 'hidden' });
    assert.equal(await page.locator('output').textContent(), 'chosen: delete');

    await page.getByRole('button', { name: 'Open menu' }).click();
    await page.keyboard.press('Escape');
    await page.getByRole('menu').waitFor({ state: 'hidden' });
    await page.context().close();
  });
});

describe('notification drawer', () => {
  it('slides in, and a short drag springs back while a long one closes it', async () => {
    const page = await openGallery(gallery, { scheme: 'dark' });
    await page.getByRole('button', { name: 'Open drawer' }).click();
    const panel = page.getByRole('dialog');
    await settle(page);
    const box = await panel.boundingBox();
    assert.ok(Math.abs(box.x + box.width - 1280) < 2, `panel right edge ${box.x + box.width}`);

    const drag = async (distance) => {
      await page.mouse.move(box.x + 40, 400);
      await page.mouse.down();
      for (let step = 1; step <= 10; step += 1)
        await page.mouse.move(box.x + 40 + (distance * step) / 10, 400);
      await page.mouse.up();
      await settle(page);
    };
    await drag(1280 * 0.15);
    assert.ok(Math.abs((await panel.boundingBox()).x - box.x) < 2);
    await drag(1280 * 0.25);
    await panel.waitFor({ state: 'detached' });
    await page.context().close();
  });
});

describe('filter popover and sheet', () => {
  it('places the popover under its button, toggles tokens and closes on the empty overlay', async () => {
    const page = await openGallery(gallery, { scheme: 'light' });
    const button = page.getByRole('button', { name: 'Open filter popover' });
    await button.scrollIntoViewIfNeeded();
    const anchor = await button.boundingBox();
    await button.click();
    const card = page.locator('[data-popover-overlay] [role="dialog"]');
    const box = await card.boundingBox();
    assert.ok(Math.abs(box.y - (anchor.y + anchor.height + 8)) < 2, `card top ${box.y}`);
    assert.ok(Math.abs(box.x - Math.max(12, Math.min(anchor.x, 1280 - 340 - 12))) < 2, `card left ${box.x}`);
    const strong = card.getByRole('button', { name: /^STRONG/ });
    assert.equal(await strong.getAttribute('aria-pressed'), 'false');
    await strong.click();
    assert.equal(await strong.getAttribute('aria-pressed'), 'true');
    await page.mouse.click(5, 5);
    await card.waitFor({ state: 'detached' });
    await page.context().close();
  });

  it('disables the sheet reset while nothing is active', async () => {
    const page = await openGallery(gallery, { scheme: 'dark' });
    await page.getByRole('button', { name: 'Open filter sheet' }).click();
    const sheet = page.getByRole('dialog', { name: 'FILTERS' });
    await sheet.waitFor();
    const reset = sheet.getByRole('button', { name: 'RESET' });
    assert.equal(await reset.isEnabled(), true);
    await reset.click();
    assert.equal(await reset.isDisabled(), true);
    await sheet.getByRole('button', { name: 'DONE' }).click();
    await sheet.waitFor({ state: 'hidden' });
    await page.context().close();
  });
});
