// A learner of the local service for the analysis benches: the service of the build is started
// with a database of its own, a learner signed in, and the analysis streams asked the way the
// program asks them.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

process.env.KORVEL_BUILD_DIR ??= fileURLToPath(new URL('../../build', import.meta.url));
const { registerLearner, startLocalService } = await import('../../e2e/support/local-service.mjs');

// The learner's languages: the one studied (its learning profile) and the native one.
export function learnerSession(url, token) {
  let current = '';
  return {
    async use(target, native) {
      const wanted = `${target}/${native}`;
      if (wanted === current) return;
      const response = await fetch(`${url}/v1/preferences`, {
        method: 'PATCH',
        headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
        body: JSON.stringify({ targetLanguage: target, nativeLanguage: native }),
      });
      if (!response.ok)
        throw new Error(`cannot set languages ${wanted}: ${response.status} ${await response.text()}`);
      current = wanted;
    },
    // The `final` event of an analysis stream, or the `error` event's body as { error }.
    async stream(path, body, native) {
      const response = await fetch(`${url}${path}`, {
        method: 'POST',
        headers: {
          'Content-Type': 'application/json',
          Accept: 'text/event-stream',
          'Accept-Language': native,
          Authorization: `Bearer ${token}`,
        },
        body: JSON.stringify(body),
      });
      const text = await response.text();
      if (!response.ok) return { error: `${response.status} ${text.slice(0, 200)}` };
      for (const frame of text.split('\n\n')) {
        const event = /^event: (.*)$/mu.exec(frame)?.[1];
        const data = frame
          .split('\n')
          .filter((line) => line.startsWith('data:'))
          .map((line) => line.slice(5).trimStart())
          .join('\n');
        if (event === 'final') return JSON.parse(data);
        if (event === 'error') return { error: JSON.parse(data).message };
      }
      return { error: `no final event: ${text.slice(0, 200)}` };
    },
  };
}

// Runs `work(session, service)` against a fresh service, which is stopped afterwards.
export async function withLearner(work) {
  const dataDir = await mkdtemp(join(tmpdir(), 'korvel-quality-'));
  const service = await startLocalService({ dataDir });
  try {
    const { access_token: token } = await registerLearner(service.url, 'quality');
    return await work(learnerSession(service.url, token), service);
  } finally {
    await service.stop();
    await rm(dataDir, { recursive: true, force: true });
  }
}
