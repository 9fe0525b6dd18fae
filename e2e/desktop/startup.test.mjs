// Start-up and the ways the program ends, on the real executable.
import assert from 'node:assert/strict';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { spawn } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { startDesktop, executable } from './harness.mjs';

const resultsDir = path.join(process.env.KORVEL_BUILD_DIR ?? 'build-test', 'results');

test('a first start maps the main window, serves bridge calls and settles launch at login', async (t) => {
  const desktop = await startDesktop(t);
  const program = desktop.launch({
    script: `
      const core = hostBridge.core;
      report({
        autostart: await outcome(core.invoke('is_autostart_enabled')),
        unknown: await outcome(core.invoke('no_such_command')),
        wrongCase: await outcome(core.invoke('Is_autostart_enabled')),
        missingKey: await outcome(core.invoke('set_app_icon', {})),
        wrongKind: await outcome(core.invoke('set_autostart_enabled', { enabled: 'yes' })),
        unknownMark: await outcome(core.invoke('set_app_icon', { mark: 'Ink' })),
        icon: await outcome(core.invoke('set_app_icon', { mark: 'split-sage-amber' })),
        focus: await outcome(core.invoke('focus_main_window', { unused: 1 })),
        webAuth: await outcome(core.invoke('start_web_auth', { url: 'https://id.example/authorize' })),
      });`,
  });
  const [answers] = await program.reports(1);
  assert.deepEqual(answers, {
    autostart: { ok: true },
    unknown: { error: 'Command no_such_command not found' },
    wrongCase: { error: 'Command Is_autostart_enabled not found' },
    missingKey: {
      error: 'invalid args `mark` for command `set_app_icon`: command set_app_icon missing required key mark',
    },
    wrongKind: {
      error:
        'invalid args `enabled` for command `set_autostart_enabled`: invalid type: string "yes", expected a boolean',
    },
    unknownMark: { error: 'unknown brand mark: Ink' },
    icon: { ok: null },
    focus: { ok: null },
    webAuth: { error: 'web-auth-unsupported' },
  });

  const main = await desktop.windowGeometry('Korvel');
  assert.equal(main.mapped, true);
  await desktop.screenshot(path.join(resultsDir, 'desktop-first-start.png'));

  const settings = await readFile(
    path.join(desktop.home, '.config/app.korvel.desktop/desktop-settings.json'),
    'utf8',
  );
  assert.equal(settings, '{"autostartConfigured":true}');
  const entry = await readFile(path.join(desktop.home, '.config/autostart/Korvel.desktop'), 'utf8');
  assert.equal(
    entry,
    [
      '[Desktop Entry]',
      'Type=Application',
      'Version=1.0',
      'Name=Korvel',
      'Comment=Korvelstartup script',
      `Exec=${executable} `,
      'StartupNotify=false',
      'Terminal=false',
    ].join('\n'),
  );
});

test('closing the main window ends the program with status 0', async (t) => {
  const desktop = await startDesktop(t);
  const program = desktop.launch({
    page: '__test__/probe.html',
    script: `report('ready'); await hostBridge.window.getCurrentWindow().close();`,
  });
  await program.reports(1);
  const ended = await program.exited();
  assert.deepEqual({ code: ended.code, signal: ended.signal }, { code: 0, signal: null });
});

test('without a display the program ends with status 101 and says why', async (t) => {
  const desktop = await startDesktop(t, { bus: false });
  const env = { ...desktop.env };
  delete env.DISPLAY;
  const child = spawn(executable, [], {
    env,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (chunk) => (stderr += chunk));
  const [code] = await new Promise((resolve) => child.on('exit', (...end) => resolve(end)));
  assert.equal(code, 101);
  assert.match(stderr, /^error while running korvel desktop: .+\n$/);
});

test('a desktop that refuses the link handler gets one line and the program starts all the same', async (t) => {
  const desktop = await startDesktop(t);
  // The folder of desktop entries is a file: the handler's entry cannot be written.
  await mkdir(desktop.env.XDG_DATA_HOME, { recursive: true });
  await writeFile(path.join(desktop.env.XDG_DATA_HOME, 'applications'), 'in the way');
  const program = desktop.launch({
    script: `report(await hostBridge.core.invoke('is_autostart_enabled'))`,
  });
  assert.deepEqual(await program.reports(1), [true]);
  const lines = program.stderr.filter((line) => line.includes('korvel:// scheme handler'));
  assert.equal(lines.length, 1);
  assert.match(lines[0], /^could not register the korvel:\/\/ scheme handler: .+/);
});
