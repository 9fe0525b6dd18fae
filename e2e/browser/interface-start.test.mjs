// The built interface in headless Chromium: it starts, speaks the browser's language, wears
// the stored appearance, and lays out its navigation by the window's width.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { signedInStorage, startBrowserHarness } from './support/browser-harness.mjs';

let harness;
before(async () => {
  harness = await startBrowserHarness();
});
after(async () => {
  await harness?.close();
});

/** A service that knows a signed-in, onboarded learner, and notes the languages asked for. */
function onboardedService(languages = []) {
  return (request) => {
    languages.push(request.headers()['accept-language']);
    const path = new URL(request.url()).pathname;
    // Onboarded, and no help-guide tour over the screens.
    if (path === '/v1/preferences')
      return { body: { data: { onboardingCompletedAt: '2026-01-01T00:00:00Z', helpGuideEnabled: false } } };
    return undefined;
  };
}

/**
 * How many pixels of two PNG screenshots of one size differ by more than edge smoothing does
 * (a channel by more than 8 of 255), counted in `page`.
 */
function differingPixels(page, first, second) {
  return page.evaluate(
    async ([a, b]) => {
      const load = (base64) =>
        new Promise((resolve, reject) => {
          const image = new Image();
          image.onload = () => resolve(image);
          image.onerror = reject;
          image.src = `data:image/png;base64,${base64}`;
        });
      const [imageA, imageB] = await Promise.all([load(a), load(b)]);
      const canvas = new OffscreenCanvas(imageA.width, imageA.height);
      const context = canvas.getContext('2d');
      const pixelsOf = (image) => {
        context.clearRect(0, 0, canvas.width, canvas.height);
        context.drawImage(image, 0, 0);
        return context.getImageData(0, 0, canvas.width, canvas.height).data;
      };
      const pixelsA = pixelsOf(imageA);
      const pixelsB = pixelsOf(imageB);
      let differing = 0;
      for (let i = 0; i < pixelsA.length; i += 4) {
        const most = Math.max(
          Math.abs(pixelsA[i] - pixelsB[i]),
          Math.abs(pixelsA[i + 1] - pixelsB[i + 1]),
          Math.abs(pixelsA[i + 2] - pixelsB[i + 2]),
        );
        if (most > 8) differing += 1;
      }
      return differing;
    },
    [first.toString('base64'), second.toString('base64')],
  );
}

const pageLanguage = (page) => page.evaluate(() => document.documentElement.lang);
const isDark = (page) => page.evaluate(() => document.documentElement.classList.contains('dark'));
const background = (page) =>
  page.locator('[data-page-container]').evaluate((element) => getComputedStyle(element).backgroundColor);

describe('start of the interface', () => {
  it('loads the sign-in address and shows its English text without a page error', async () => {
    const page = await harness.openPage('/login');
    await page.getByRole('heading', { name: 'Sign in' }).waitFor();
    assert.deepEqual(
      page.problems.filter((problem) => problem.startsWith('uncaught')),
      [],
    );
    await harness.screenshot(page, 'login-americana-dark');
  });

  for (const { locale, language } of [
    { locale: 'pt-BR', language: 'pt' },
    { locale: 'de-DE', language: 'de' },
    { locale: 'nl-NL', language: 'en' },
  ]) {
    it(`a browser preferring ${locale} gets the interface in "${language}", and the service hears it`, async () => {
      const languages = [];
      const page = await harness.openPage('/', {
        locale,
        storage: signedInStorage(),
        api: onboardedService(languages),
      });
      await page.locator('[data-testid="home"]').waitFor();
      assert.equal(await pageLanguage(page), language);
      assert.ok(languages.length > 0, 'the page asked the service');
      assert.ok(
        languages.every((value) => value === language),
        `Accept-Language ${languages}`,
      );
    });
  }

  it('a pinned language wins over the browser', async () => {
    const page = await harness.openPage('/login', {
      locale: 'de-DE',
      storage: { '@korvel/app-language': 'ja' },
    });
    await page.getByRole('heading').first().waitFor();
    assert.equal(await pageLanguage(page), 'ja');
  });

  for (const { mode, colorScheme, dark, palette, ground } of [
    { mode: null, colorScheme: 'light', dark: true, palette: null, ground: 'rgb(26, 26, 26)' },
    { mode: 'light', colorScheme: 'dark', dark: false, palette: 'terra', ground: 'rgb(211, 199, 173)' },
    { mode: 'system', colorScheme: 'dark', dark: true, palette: 'damson', ground: 'rgb(34, 26, 36)' },
    { mode: 'system', colorScheme: 'light', dark: false, palette: 'palladian', ground: 'rgb(238, 233, 223)' },
  ]) {
    it(`mode ${mode ?? '(none stored)'} under a ${colorScheme} platform draws ${palette ?? 'americana'} ${dark ? 'dark' : 'light'}`, async () => {
      const storage = {};
      if (mode) storage['korvel.theme.mode'] = mode;
      if (palette) storage['korvel.theme.palette'] = palette;
      const page = await harness.openPage('/login', { colorScheme, storage });
      await page.getByRole('heading', { name: 'Sign in' }).waitFor();
      assert.equal(await isDark(page), dark);
      assert.equal(await background(page), ground);
      if (palette === 'terra') await harness.screenshot(page, 'login-terra-light');
    });
  }
});

describe('launch splash', () => {
  it('shows the mark and the wordmark over the starting page, then leaves by itself', async () => {
    // Its timer stands still until the splash has been seen: on a busy machine the page
    // may otherwise come up only after the splash has already gone.
    const page = await harness.openPage('/login', { keepSplash: true, pausedTimers: true });
    const splash = page.getByRole('button', { name: 'Korvel', exact: true });
    await splash.waitFor();
    await page.clock.resume();
    await page.waitForTimeout(450);
    await harness.screenshot(page, 'launch-splash');
    await splash.waitFor({ state: 'detached', timeout: 3000 });
    await page.getByRole('heading', { name: 'Sign in' }).waitFor();
  });

  it("is drawn by the page's document before any script has run, as its own first frame", async () => {
    // The splash's animations held at their start and its timer standing still, so its first
    // frame stays on the screen: on a busy machine the splash would otherwise have left by
    // itself, 1,050 ms after it came, before the picture is taken.
    const animationsAtStart = () => {
      const animate = Element.prototype.animate;
      Element.prototype.animate = function (...args) {
        const animation = animate.apply(this, args);
        animation.pause();
        animation.currentTime = 0;
        return animation;
      };
    };
    for (const brandMark of [undefined, 'split-crimson-indigo', 'sage']) {
      const storage = brandMark ? { 'korvel.theme.brandMark': brandMark } : {};
      const documentOnly = await harness.openPage('/login', { storage, documentOnly: true });
      const drawnByDocument = await documentOnly.screenshot();
      const page = await harness.openPage('/login', {
        storage,
        keepSplash: true,
        pausedTimers: true,
        initScript: animationsAtStart,
      });
      await page.locator('[data-launch-splash]').waitFor();
      await page.waitForFunction(() => document.getAnimations().length >= 5);
      const splash = await page.screenshot();
      assert.equal(
        await differingPixels(page, drawnByDocument, splash),
        0,
        `mark ${brandMark ?? '(default)'}`,
      );
      await harness.screenshot(documentOnly, `launch-splash-first-frame-${brandMark ?? 'default'}`);
    }
  });

  it('ends at a press', async () => {
    // Its timer stands still, so the splash cannot leave by itself before the press lands.
    const page = await harness.openPage('/login', { keepSplash: true, pausedTimers: true });
    const splash = page.getByRole('button', { name: 'Korvel', exact: true });
    await splash.click();
    assert.equal(await splash.count(), 0);
  });
});

describe('navigation by window width', () => {
  for (const { width, rail } of [
    { width: 699, rail: false },
    { width: 700, rail: true },
    { width: 1280, rail: true },
  ]) {
    it(`a ${width} px window shows the ${rail ? 'side rail' : 'floating tab bar'}`, async () => {
      const page = await harness.openPage('/statistics', {
        width,
        height: 800,
        storage: signedInStorage({ name: 'Ada' }),
        api: onboardedService(),
      });
      await page.getByTestId('statistics').waitFor();
      const tabs = page.getByRole('tablist');
      await tabs.waitFor();
      const box = await tabs.boundingBox();
      if (rail) {
        assert.equal(box.width, 84);
        assert.equal(box.x, 0);
        assert.equal(await page.getByRole('tab', { name: 'Profile' }).textContent(), 'A');
      } else {
        const margin = Math.max(0.026 * width, (width - 480) / 2);
        assert.ok(Math.abs(box.x - margin) < 0.5, `bar x ${box.x}`);
        assert.ok(Math.abs(box.y - (800 - 71)) < 0.5, `bar y ${box.y}`);
        assert.equal(box.height, 56);
      }
      assert.equal(await page.getByRole('tab', { name: 'Statistics' }).getAttribute('aria-selected'), 'true');
      await harness.screenshot(page, `statistics-${width}`);
    });
  }

  it('a statistics summary tile grows its value by 3 px under the pointer', async () => {
    const page = await harness.openPage('/statistics', {
      width: 1280,
      storage: signedInStorage(),
      api: onboardedService(),
    });
    const tile = page.getByTestId('summary-tile').first();
    await tile.waitFor();
    // The size eases over 120 ms: wait for where it settles. A loaded machine can hold the page's
    // frames back for seconds, so the wait is long, and a miss says where the size stood.
    const valueSize = () =>
      getComputedStyle(document.querySelector('[data-testid="summary-tile"]').firstElementChild).fontSize;
    const settlesAt = async (size) => {
      try {
        await page.waitForFunction(`(${valueSize})() === ${JSON.stringify(size)}`, null, { timeout: 20000 });
      } catch (error) {
        const seen = await page.evaluate(valueSize).catch(() => 'unknown');
        throw new Error(`the tile's value stood at ${seen}, not ${size}`, { cause: error });
      }
    };
    await settlesAt('27px');
    await tile.hover();
    await settlesAt('30px');
    await page.mouse.move(0, 0);
    await settlesAt('27px');
  });

  it('a tab press navigates, and the page reloads at that address', async () => {
    const page = await harness.openPage('/statistics', {
      width: 699,
      storage: signedInStorage(),
      api: onboardedService(),
    });
    await page.getByRole('tab', { name: 'Practices' }).click();
    await page.locator('[data-testid="practice-board"]').waitFor();
    assert.equal(new URL(page.url()).pathname, '/practices');
    await page.reload();
    await page.locator('[data-testid="practice-board"]').waitFor();
    assert.equal(await page.getByRole('tab', { name: 'Practices' }).getAttribute('aria-selected'), 'true');
  });

  it('a signed-out learner at a signed-in address lands on sign-in', async () => {
    const page = await harness.openPage('/vocabularys', { api: onboardedService() });
    await page.getByRole('heading', { name: 'Sign in' }).waitFor();
    assert.equal(new URL(page.url()).pathname, '/login');
  });
});

describe('auto-hiding rail of the desktop main window', () => {
  // The page believes it runs in the desktop main window: a host bridge naming the window "main".
  const pretendDesktopMain = () => {
    globalThis.hostBridge = {
      core: { invoke: async () => null },
      event: { listen: async () => () => {} },
      webviewWindow: { getCurrentWebviewWindow: () => ({ label: 'main' }) },
    };
  };
  const railShift = (page) =>
    page
      .locator('[data-rail="auto-hide"]')
      .evaluate((element) => new DOMMatrix(getComputedStyle(element).transform).m41);

  it('lies under the page until the pointer comes over the window, and the page joins it square', async () => {
    const page = await harness.openPage('/statistics', {
      width: 1280,
      storage: { ...signedInStorage(), 'korvel.desktop.railAutoHide': 'true' },
      api: onboardedService(),
      initScript: pretendDesktopMain,
    });
    await page.getByTestId('statistics').waitFor();
    // Only the root's auto-hiding rail shows; the signed-in area leaves its fixed rail out.
    assert.equal(await page.locator('[data-rail]').count(), 1);
    assert.equal(await railShift(page), 84);
    const corners = await page
      .locator('[data-page-container]')
      .evaluate((element) => [
        getComputedStyle(element).borderTopLeftRadius,
        getComputedStyle(element).borderTopRightRadius,
      ]);
    assert.deepEqual(corners, ['0px', '12px']);

    await page.mouse.move(640, 400);
    await page.waitForFunction(
      () => new DOMMatrix(getComputedStyle(document.querySelector('[data-rail]')).transform).m41 === 0,
    );
    await harness.screenshot(page, 'desktop-main-rail-shown');
  });

  it('stays away on the sign-in screens and in narrow windows', async () => {
    for (const { path, width, screen } of [
      { path: '/login', width: 1280, screen: (page) => page.getByRole('heading', { name: 'Sign in' }) },
      { path: '/statistics', width: 699, screen: (page) => page.getByTestId('statistics') },
    ]) {
      const page = await harness.openPage(path, {
        width,
        storage: { ...(path === '/login' ? {} : signedInStorage()), 'korvel.desktop.railAutoHide': 'true' },
        api: onboardedService(),
        initScript: pretendDesktopMain,
      });
      await screen(page).waitFor();
      assert.equal(await page.locator('[data-rail]').count(), 0, `${path} at ${width} px`);
    }
  });
});
