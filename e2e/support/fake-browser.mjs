// A fake default web browser for desktop tests: a desktop entry in the test's own XDG data
// folder, made the default for web and mail links, that records every address it is given.
import { chmod, mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';

const SCHEMES = ['http', 'https', 'mailto'];

/**
 * Installs the fake browser for the desktop whose environment is `env` (its XDG_DATA_HOME and
 * XDG_CONFIG_HOME). `opened()` gives the addresses it was started with, in order.
 */
export async function installFakeBrowser(env) {
  const applications = join(env.XDG_DATA_HOME, 'applications');
  const record = join(env.HOME, 'fake-browser-opened.txt');
  const program = join(env.HOME, 'fake-browser');
  await mkdir(applications, { recursive: true });
  await mkdir(env.XDG_CONFIG_HOME, { recursive: true });
  await writeFile(program, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${record}'\n`);
  await chmod(program, 0o755);
  await writeFile(
    join(applications, 'fake-browser.desktop'),
    [
      '[Desktop Entry]',
      'Type=Application',
      'Name=Fake Browser',
      `Exec=${program} %u`,
      'NoDisplay=true',
      `MimeType=${SCHEMES.map((scheme) => `x-scheme-handler/${scheme};`).join('')}`,
      '',
    ].join('\n'),
  );
  await writeFile(
    join(env.XDG_CONFIG_HOME, 'mimeapps.list'),
    ['[Default Applications]', ...SCHEMES.map((scheme) => `x-scheme-handler/${scheme}=fake-browser.desktop`), ''].join('\n'),
  );
  return {
    async opened() {
      const text = await readFile(record, 'utf8').catch(() => '');
      return text.split('\n').filter(Boolean);
    },
  };
}
