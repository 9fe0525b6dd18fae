// The desktop's dark or light preference reaches the pages: the program reads
// the desktop portal's colour scheme on the session bus and follows its changes.
// A small portal of the test's own stands in for the desktop's.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import dbus from 'dbus-next';
import { startDesktop, waitFor } from './harness.mjs';

const { Message, Variant } = dbus;
const portalPath = '/org/freedesktop/portal/desktop';
const settingsInterface = 'org.freedesktop.portal.Settings';

// Serves org.freedesktop.appearance color-scheme (0 none, 1 dark, 2 light).
// `readOne: false` makes it an older portal that knows only Read.
async function startFakePortal(env, { scheme, readOne = true }) {
  const bus = dbus.sessionBus({ busAddress: env.DBUS_SESSION_BUS_ADDRESS });
  bus.on('error', () => {});
  const state = { scheme, reads: [] };
  bus.addMethodHandler((msg) => {
    if (msg.path !== portalPath || msg.interface !== settingsInterface) return false;
    const [space, key] = msg.body;
    const known = space === 'org.freedesktop.appearance' && key === 'color-scheme';
    state.reads.push(msg.member);
    if (msg.member === 'ReadOne' && readOne && known) {
      bus.send(Message.newMethodReturn(msg, 'v', [new Variant('u', state.scheme)]));
    } else if (msg.member === 'Read' && known) {
      // Read answers the value wrapped in one more variant.
      bus.send(Message.newMethodReturn(msg, 'v', [new Variant('v', new Variant('u', state.scheme))]));
    } else if (!known && (msg.member === 'Read' || msg.member === 'ReadOne')) {
      bus.send(Message.newError(msg, 'org.freedesktop.portal.Error.NotFound', 'no such setting'));
    } else {
      bus.send(Message.newError(msg, 'org.freedesktop.DBus.Error.UnknownMethod', `no ${msg.member}`));
    }
    return true;
  });
  await bus.requestName('org.freedesktop.portal.Desktop', dbus.NameFlag.DO_NOT_QUEUE);
  return {
    state,
    change(next) {
      state.scheme = next;
      bus.send(
        Message.newSignal(portalPath, settingsInterface, 'SettingChanged', 'ssv', [
          'org.freedesktop.appearance',
          'color-scheme',
          new Variant('u', next),
        ]),
      );
    },
    close: () => bus.disconnect(),
  };
}

// Every page reports its preferred colour scheme at load and at every change.
const reportScheme = `
  const query = matchMedia('(prefers-color-scheme: dark)');
  const scheme = () => (query.matches ? 'dark' : 'light');
  report(scheme());
  query.addEventListener('change', () => report(scheme()));`;

const mainReports = (program) =>
  program
    .allReports()
    .filter((entry) => entry.window === 'main')
    .map((entry) => entry.value);

test('pages follow the desktop portal colour scheme, dark and light, as it changes', async (t) => {
  const desktop = await startDesktop(t);
  const portal = await startFakePortal(desktop.env, { scheme: 1 });
  t.after(() => portal.close());
  const program = desktop.launch({ page: '__test__/probe.html', script: reportScheme });

  await waitFor(() => mainReports(program).includes('dark'), { what: 'the page to prefer dark' });
  assert.deepEqual(portal.state.reads, ['ReadOne']);

  portal.change(2);
  await waitFor(() => mainReports(program).at(-1) === 'light', { what: 'the page to follow to light' });
  portal.change(1);
  await waitFor(() => mainReports(program).at(-1) === 'dark', { what: 'the page to follow to dark' });
});

test('an older portal that knows only Read is read all the same', async (t) => {
  const desktop = await startDesktop(t);
  const portal = await startFakePortal(desktop.env, { scheme: 1, readOne: false });
  t.after(() => portal.close());
  const program = desktop.launch({ page: '__test__/probe.html', script: reportScheme });
  await waitFor(() => mainReports(program).includes('dark'), { what: 'the page to prefer dark' });
  assert.deepEqual(portal.state.reads, ['ReadOne', 'Read']);
});
