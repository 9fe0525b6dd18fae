// The gallery's profile tour in headless Chromium, against a stand-in for the service's
// preference calls: it runs once and records its completion through the service.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { waitFor } from '../desktop/harness.mjs';
import { assertHitArea, openGallery, startGallery } from './design-gallery-support.mjs';

let gallery;
before(async () => {
  gallery = await startGallery();
});
after(async () => {
  await gallery?.close();
});

/** Resolves once `writes` holds `count` entries (a write is sent after the card has gone). */
const untilWritten = (writes, count) =>
  waitFor(() => writes.length >= count, { what: `${count} write(s) of the tour's end` });

/** Answers the preference calls from one record; returns the paths of the writes it saw. */
async function fakePreferences(context, preferences) {
  const writes = [];
  const cors = {
    'access-control-allow-origin': '*',
    'access-control-allow-methods': 'GET, POST, PATCH, OPTIONS',
    'access-control-allow-headers': '*',
  };
  await context.route(/\/v1\/(preferences|onboarding\/tours\/[^/?]+)$/, async (route) => {
    const request = route.request();
    if (request.method() === 'OPTIONS') return route.fulfill({ status: 204, headers: cors });
    const path = new URL(request.url()).pathname;
    if (request.method() === 'POST') {
      writes.push(path);
      preferences.completedTours = [...preferences.completedTours, decodeURIComponent(path.split('/').pop())];
    } else if (request.method() === 'PATCH') {
      writes.push(path);
      Object.assign(preferences, JSON.parse(request.postData() ?? '{}'));
    }
    return route.fulfill({
      status: 200,
      headers: cors,
      contentType: 'application/json',
      body: JSON.stringify({ data: preferences }),
    });
  });
  return writes;
}

const finished = () => ({
  onboardingCompletedAt: '2026-12-01T10:00:00Z',
  helpGuideEnabled: true,
  completedTours: [],
});

describe('spotlight tour', () => {
  it('walks its measured steps, records completion once and does not come back', async () => {
    const page = await openGallery(gallery, { scheme: 'light', reducedMotion: true });
    const context = page.context();
    const preferences = finished();
    const writes = await fakePreferences(context, preferences);
    await page.reload();
    const card = page.locator('[data-spotlight] [role="dialog"]');
    await card.waitFor();
    // Only the three steps with targets are shown, starting at the first.
    assert.equal(await page.locator('[data-spotlight-dots] span').count(), 3);
    assert.match(await card.textContent(), /Profile/i);
    await page.screenshot({ path: `${process.env.KORVEL_BUILD_DIR ?? '/tmp'}/design-tour-step.png` });
    const next = page.getByRole('button', { name: 'Next' });
    // The card's buttons catch presses beyond what they draw: the circles 10 px, the links 12 px.
    await assertHitArea(next, 10, ['top', 'right', 'bottom'], 'next button');
    await assertHitArea(page.getByRole('button', { name: 'Back' }), 10, ['left', 'top'], 'back button');
    await assertHitArea(page.getByRole('button', { name: 'Skip all' }), 12, ['left', 'bottom'], 'skip all');
    await assertHitArea(page.getByRole('button', { name: "Don't show again" }), 12, ['right'], 'never');
    await next.click();
    await next.click();
    assert.equal(await next.textContent(), '✓');
    await next.click();
    await page.locator('[data-spotlight]').waitFor({ state: 'detached' });
    await untilWritten(writes, 1);
    assert.deepEqual(writes, ['/v1/onboarding/tours/profile-v2']);

    await page.reload();
    await page.locator('[data-gallery-item="tour-targets"]').waitFor();
    await page.waitForTimeout(800);
    assert.equal(await page.locator('[data-spotlight]').count(), 0);
    await context.close();
  });

  it('switches the guide off with the never link, and hides for the window with skip all', async () => {
    const page = await openGallery(gallery, { scheme: 'dark' });
    const preferences = finished();
    const writes = await fakePreferences(page.context(), preferences);
    await page.reload();
    await page.getByRole('button', { name: 'Skip all' }).click();
    await page.locator('[data-spotlight]').waitFor({ state: 'detached' });
    assert.deepEqual(writes, []);

    await page.reload();
    await page.getByRole('button', { name: "Don't show again" }).click();
    await page.locator('[data-spotlight]').waitFor({ state: 'detached' });
    await untilWritten(writes, 1);
    assert.deepEqual(writes, ['/v1/preferences']);
    assert.equal(preferences.helpGuideEnabled, false);
    await page.reload();
    await page.locator('[data-gallery-item="tour-targets"]').waitFor();
    await page.waitForTimeout(800);
    assert.equal(await page.locator('[data-spotlight]').count(), 0);
    await page.context().close();
  });
});
