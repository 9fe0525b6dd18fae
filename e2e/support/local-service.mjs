// Starts the local learning service and identity server for an end-to-end test: its own
// database in a temporary folder, any free port on 127.0.0.1, stopped again by stop().
import { spawn } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const repoRoot = fileURLToPath(new URL('../..', import.meta.url));
const buildDir = resolve(process.env.KORVEL_BUILD_DIR ?? join(repoRoot, 'build-test'));
export const SERVICE_BINARY = join(buildDir, 'service', 'korvel-service');

/**
 * Starts the service. `browserOrigins` are the page origins besides the desktop windows' that
 * may call it and receive sign-in answers at their "/callback"; `extraArgs` go on the command
 * line as they stand. Gives { url, issuer, stop }.
 */
export async function startLocalService({ browserOrigins = [], extraArgs = [] } = {}) {
  const dataDir = await mkdtemp(join(tmpdir(), 'korvel-service-'));
  const args = ['--port', '0', '--db', join(dataDir, 'korvel.db')];
  for (const origin of browserOrigins) args.push('--browser-origin', origin);
  const child = spawn(SERVICE_BINARY, [...args, ...extraArgs], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const exited = new Promise((done) => child.once('exit', done));

  const url = await new Promise((done, fail) => {
    const lines = createInterface({ input: child.stdout });
    lines.once('line', (line) => {
      const match = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(line);
      if (match) done(match[1]);
      else fail(new Error(`unexpected first line of the service: ${line}`));
    });
    child.once('error', fail);
    child.once('exit', (code) => fail(new Error(`the service ended at start with status ${code}`)));
  });

  return {
    url,
    issuer: `${url}/realms/korvel`,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      await exited;
      await rm(dataDir, { recursive: true, force: true });
    },
  };
}
