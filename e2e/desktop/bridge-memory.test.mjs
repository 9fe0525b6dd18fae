// Bridge calls under valgrind: every call's reply is released exactly as often
// as it was taken. (A call once released the reply one time too many, and
// WebKit then read freed memory after every call; the sanitizer build cannot
// see that read, which happens inside WebKit.)
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import { startDesktop } from './harness.mjs';

// Under valgrind the program starts some ten times slower than it does alone,
// and more on a busy machine: the waits below are long on purpose.
const suppressions = path.join(path.dirname(fileURLToPath(import.meta.url)), 'valgrind-libraries.supp');

test(
  'bridge calls answered now, answered with an error and answered later touch no freed memory',
  { timeout: 600000 },
  async (t) => {
    const desktop = await startDesktop(t);
    const program = desktop.launch({
      page: '__test__/probe.html',
      under: [
        'valgrind',
        '--undef-value-errors=no',
        '--leak-check=no',
        '--error-exitcode=99',
        `--suppressions=${suppressions}`,
        '--num-callers=30',
      ],
      script: `
      if (hostBridge.webviewWindow.getCurrentWebviewWindow().label !== 'main') return;
      const answers = [];
      for (let i = 0; i < 3; i += 1) answers.push(await outcome(hostBridge.core.invoke('is_autostart_enabled')));
      answers.push(await outcome(hostBridge.core.invoke('no_such_command')));
      // Answered from the task runtime, after the reply to the message has gone.
      answers.push(await outcome(hostBridge.core.invoke('start_web_auth', { url: 'https://id.example/authorize' })));
      // A page asset, also served from the task runtime.
      answers.push((await fetch('/__test__/probe.html')).status);
      report(answers);
      await hostBridge.window.getCurrentWindow().close();`,
    });
    const [answers] = await program.reports(1, { timeout: 400000 });
    assert.deepEqual(answers, [
      { ok: true },
      { ok: true },
      { ok: true },
      { error: 'Command no_such_command not found' },
      { error: 'web-auth-unsupported' },
      200,
    ]);
    const ended = await program.exited({ timeout: 150000 });
    const errors = ended.stderr
      .split('\n')
      .filter((line) => /^==\d+== /.test(line))
      .join('\n');
    assert.match(errors, /ERROR SUMMARY: 0 errors/, errors);
    assert.deepEqual({ code: ended.code, signal: ended.signal }, { code: 0, signal: null });
  },
);
