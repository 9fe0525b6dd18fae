// Single instance, links from later starts, the permission list and the shell
// opener, on the real executable with a private session bus.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { QUIET_MS, startDesktop, waitFor } from './harness.mjs';

// Every page listens for links and reports each one with the window that got it.
const listenForLinks = `
  await hostBridge.event.listen('deep-link://new-url', (event) => report({ links: event.payload }));
  report('listening');`;

async function mainWindowMapped(desktop) {
  return (await desktop.windowGeometry('Korvel')).mapped;
}

test('a second start hands over, ends with 0 at once and brings the main window back', async (t) => {
  const desktop = await startDesktop(t);
  const first = desktop.launch({
    script: `${listenForLinks}
      await hostBridge.window.getCurrentWindow().hide();
      report('hidden');`,
  });
  await first.reports(2);
  await waitFor(async () => !(await mainWindowMapped(desktop)), {
    what: 'the main window to hide',
  });

  const second = desktop.launch();
  const started = Date.now();
  const ended = await second.exited();
  assert.deepEqual({ code: ended.code, signal: ended.signal }, { code: 0, signal: null });
  // At once: it hands over and ends without waiting for a window or page of its own, which
  // take seconds on a loaded machine; the bound leaves room for the load itself.
  assert.ok(Date.now() - started < 15000, 'the second start ended at once');
  await waitFor(() => mainWindowMapped(desktop), {
    what: 'the main window to come back',
  });
  // The capture panel's page (created a few seconds in) listens too; the main window's count.
  const mainReports = first.allReports().filter((entry) => entry.window === 'main');
  assert.equal(mainReports.length, 2, 'a start without a link sends no event');
});

test('only a single korvel link after the program path reaches the pages', async (t) => {
  const desktop = await startDesktop(t);
  // Here each event also reports the link the page can ask for afterwards. Every window that
  // exists gets each link (the capture panel's page comes a few seconds after start-up); what
  // the main window got is what counts.
  const first = desktop.launch({
    script: `
      await hostBridge.event.listen('deep-link://new-url', async (event) =>
        report({ links: event.payload, current: await hostBridge.deepLink.getCurrent() }));
      report('listening');`,
  });
  const toMain = () =>
    first
      .allReports()
      .filter((entry) => entry.window === 'main' && entry.value !== 'listening')
      .map((entry) => entry.value);
  await waitFor(() => first.allReports().some((entry) => entry.window === 'main'), {
    what: 'the main window listening',
  });

  const startWith = async (...args) => {
    const ended = await desktop.launch({ args }).exited();
    assert.equal(ended.code, 0, `a start with ${JSON.stringify(args)} ends with 0`);
  };
  await startWith('korvel://callback?code=x&state=y');
  await waitFor(() => toMain().length === 1, { what: 'the first link in the main window' });
  // None of these sends anything; the marker link after them must be the next event.
  await startWith('korvel://callback?code=x&state=y', '--and-more');
  await startWith('https://example.com/callback?code=x');
  await startWith('not a link');
  await startWith('korvel://marker');
  await waitFor(() => toMain().length >= 2, { what: 'the marker link in the main window' });

  assert.deepEqual(toMain(), [
    { links: ['korvel://callback?code=x&state=y'], current: ['korvel://callback?code=x&state=y'] },
    { links: ['korvel://marker'], current: ['korvel://marker'] },
  ]);
});

// A link opened from a terminal or a session without a display reaches the
// running copy all the same: the hand-over happens before the display is needed.
test('a second start without a display still hands its link over and ends with 0', async (t) => {
  const desktop = await startDesktop(t);
  const first = desktop.launch({ script: listenForLinks });
  await first.reports(1);

  const second = desktop.launch({
    args: ['korvel://callback?code=z&state=w'],
    extraEnv: { DISPLAY: undefined },
  });
  const ended = await second.exited();
  assert.deepEqual(
    { code: ended.code, signal: ended.signal, stderr: ended.stderr },
    { code: 0, signal: null, stderr: '' },
  );
  const event = await waitFor(
    () => first.allReports().find((entry) => entry.window === 'main' && entry.value?.links),
    { what: 'the link in the main window' },
  );
  assert.deepEqual(event.value, { links: ['korvel://callback?code=z&state=w'] });
});

test('pages get only the platform commands the permission list grants', async (t) => {
  const desktop = await startDesktop(t);
  const program = desktop.launch({
    script: `
      const core = hostBridge.core;
      report({
        save: await outcome(core.invoke('plugin:dialog|save', {})),
        open: await outcome(core.invoke('plugin:dialog|open', {})),
        readClipboard: await outcome(core.invoke('plugin:clipboard-manager|read_text', {})),
        enableAutostart: await outcome(core.invoke('plugin:autostart|enable', {})),
        showWindow: await outcome(core.invoke('plugin:window|show', { label: 'main' })),
        name: await outcome(core.invoke('plugin:app|name')),
        currentLink: await outcome(hostBridge.deepLink.getCurrent()),
        visible: await outcome(core.invoke('plugin:window|is_visible', { label: 'main' })),
      });`,
  });
  const [answers] = await program.reports(1);
  assert.deepEqual(answers, {
    save: { error: 'Command plugin:dialog|save not allowed by ACL' },
    open: { error: 'Command plugin:dialog|open not allowed by ACL' },
    readClipboard: {
      error: 'Command plugin:clipboard-manager|read_text not allowed by ACL',
    },
    enableAutostart: {
      error: 'Command plugin:autostart|enable not allowed by ACL',
    },
    showWindow: { error: 'Command plugin:window|show not allowed by ACL' },
    name: { ok: 'Korvel' },
    currentLink: { ok: null },
    visible: { ok: true },
  });
});

test('the shell opener hands web addresses to the default browser and refuses others', async (t) => {
  const desktop = await startDesktop(t);
  const browserOpened = await desktop.installFakeBrowser();
  const program = desktop.launch({
    page: '__test__/probe.html',
    script: `
      report({
        file: await outcome(hostBridge.shell.open('file:///etc/passwd')),
        script: await outcome(hostBridge.shell.open('javascript:alert(1)')),
        web: await outcome(hostBridge.shell.open('https://example.com/welcome?from=korvel')),
      });`,
  });
  const [answers] = await program.reports(1);
  assert.match(answers.file.error, /file:\/\/\/etc\/passwd/);
  assert.match(answers.script.error, /javascript:alert\(1\)/);
  assert.deepEqual(answers.web, { ok: null });
  const opened = await waitFor(async () => (await browserOpened()).length > 0 && browserOpened(), {
    what: 'the fake browser',
  });
  assert.deepEqual(await opened, ['https://example.com/welcome?from=korvel']);
});

test('pages stay on the app: a followed web link goes to the browser, other navigations are refused', async (t) => {
  const desktop = await startDesktop(t);
  const browserOpened = await desktop.installFakeBrowser();
  const program = desktop.launch({
    page: '__test__/probe.html',
    // Only the main window acts: the capture panel's page, made a few seconds later, would follow the link too.
    script: `
      if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'main') return;
      const link = document.createElement('a');
      link.href = 'https://example.com/followed';
      document.body.append(link);
      link.click();
      location.href = 'file:///etc/hostname';
      // Each refused navigation gets the quiet window in which the page must stay.
      await new Promise((resolve) => setTimeout(resolve, ${QUIET_MS}));
      location.href = 'http://example.com/by-script';
      await new Promise((resolve) => setTimeout(resolve, ${QUIET_MS}));
      report(location.href);`,
  });
  assert.deepEqual(await program.reports(1), ['korvel-app://localhost/__test__/probe.html']);
  const opened = await waitFor(async () => (await browserOpened()).length > 0 && browserOpened(), {
    what: 'the fake browser',
  });
  assert.deepEqual(await opened, ['https://example.com/followed']);
  assert.equal(program.allReports().length, 1, 'the page was never replaced');
});

test('without a session bus every start runs on its own', async (t) => {
  const desktop = await startDesktop(t, { bus: false });
  // A bus address that leads nowhere: GIO then starts no bus of its own either.
  const noBus = { DBUS_SESSION_BUS_ADDRESS: `unix:path=${desktop.home}/no-bus` };
  const first = desktop.launch({
    page: '__test__/probe.html',
    script: `report('first')`,
    extraEnv: noBus,
  });
  assert.deepEqual(await first.reports(1), ['first']);
  const second = desktop.launch({
    page: '__test__/probe.html',
    script: `report('second')`,
    extraEnv: noBus,
  });
  assert.deepEqual(await second.reports(1), ['second']);
});
