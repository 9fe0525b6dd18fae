// The local learning service for end-to-end tests: started on a loopback port of its own with
// a database in a folder the test owns, stopped (and started again) by the test.
//
//   const service = await startLocalService({ dataDir, browserOrigins: [pageOrigin] });
//   const learner = await registerLearner(service.url, 'ada');
//   await service.stop();
//   const again = await startLocalService({ dataDir, port: service.port });
import { spawn } from 'node:child_process';
import { createHash, randomBytes } from 'node:crypto';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const repoRoot = fileURLToPath(new URL('../..', import.meta.url));
const buildDir = resolve(process.env.KORVEL_BUILD_DIR ?? join(repoRoot, 'build-test'));
export const serviceBinary = join(buildDir, 'service', 'korvel-service');

/**
 * Starts korvel-service on 127.0.0.1 (`port` 0: any free port) with its database in `dataDir`;
 * resolves once it listens. `extraArgs` go on its command line as they stand
 * (`['--access-token-seconds', '3']`). `stop()` ends it with SIGTERM and waits for it to exit.
 */
export async function startLocalService({ dataDir, port = 0, browserOrigins = [], extraArgs = [] }) {
  const args = ['--port', String(port), '--data-dir', dataDir, ...extraArgs];
  for (const origin of browserOrigins) args.push('--browser-origin', origin);
  const child = spawn(serviceBinary, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  // Standard error is passed on; its lines are kept for waitForLog().
  const logLines = [];
  const logWaiters = new Set();
  createInterface({ input: child.stderr }).on('line', (line) => {
    process.stderr.write(`${line}\n`);
    logLines.push(line);
    for (const waiter of logWaiters) waiter(line);
  });
  const exited = new Promise((done) => child.once('exit', (code, signal) => done({ code, signal })));
  const listening = await new Promise((done, fail) => {
    const lines = createInterface({ input: child.stdout });
    lines.once('line', (line) => {
      const match = /listening on (http:\/\/127\.0\.0\.1:(\d+))/.exec(line);
      if (match) done({ url: match[1], port: Number(match[2]) });
      else fail(new Error(`korvel-service said: ${line}`));
    });
    exited.then(({ code }) => fail(new Error(`korvel-service ended with status ${code} before listening`)));
  });
  return {
    ...listening,
    pid: child.pid,
    /** Resolves once the process has ended, however it ended. */
    stopped: exited,
    /** Resolves with the first line of standard error that matches `pattern`. */
    waitForLog(pattern) {
      const seen = logLines.find((line) => pattern.test(line));
      if (seen) return Promise.resolve(seen);
      return new Promise((done) => {
        const waiter = (line) => {
          if (!pattern.test(line)) return;
          logWaiters.delete(waiter);
          done(line);
        };
        logWaiters.add(waiter);
      });
    },
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      return exited;
    },
  };
}

const base64url = (buffer) => buffer.toString('base64url');

/**
 * Posts the learner's form to an identity-server page (the registration or the sign-in page)
 * with a PKCE authorization request, and exchanges the code it answers with; gives the tokens.
 */
async function authorizeWithForm(serviceUrl, page, fields) {
  const verifier = base64url(randomBytes(48));
  const realm = `${serviceUrl}/realms/korvel/protocol/openid-connect`;
  const redirectUri = 'korvel://callback';
  const form = new URLSearchParams({
    client_id: 'korvel-mobile',
    redirect_uri: redirectUri,
    response_type: 'code',
    scope: 'openid profile email offline_access',
    state: 'e2e-state',
    code_challenge: base64url(createHash('sha256').update(verifier).digest()),
    code_challenge_method: 'S256',
    ...fields,
  });
  const answered = await fetch(`${realm}/${page}`, {
    method: 'POST',
    body: form,
    redirect: 'manual',
  });
  const code = new URL(answered.headers.get('location') ?? 'korvel://callback').searchParams.get('code');
  if (!code) throw new Error(`${page} for ${fields.username} failed with status ${answered.status}`);
  const tokens = await fetch(`${realm}/token`, {
    method: 'POST',
    body: new URLSearchParams({
      grant_type: 'authorization_code',
      code,
      redirect_uri: redirectUri,
      client_id: 'korvel-mobile',
      code_verifier: verifier,
    }),
  }).then((answer) => answer.json());
  if (!tokens.access_token) throw new Error(`no tokens for ${fields.username}: ${JSON.stringify(tokens)}`);
  return tokens;
}

/** Registers a learner on the identity server's registration page; gives their tokens. */
export function registerLearner(serviceUrl, username, password = 'correct horse battery') {
  return authorizeWithForm(serviceUrl, 'registrations', {
    email: `${username}@example.org`,
    username,
    givenName: username,
    familyName: 'Tester',
    password,
    passwordConfirmation: password,
  });
}

/** Signs a learner in on the identity server's sign-in page (a new session); gives its tokens. */
export function signInLearner(serviceUrl, username, password = 'correct horse battery') {
  return authorizeWithForm(serviceUrl, 'auth', { username, password });
}

/** Asks the identity server for new tokens with a refresh token; gives the answer's status. */
export async function refreshStatus(serviceUrl, refreshToken) {
  const answer = await fetch(`${serviceUrl}/realms/korvel/protocol/openid-connect/token`, {
    method: 'POST',
    body: new URLSearchParams({
      grant_type: 'refresh_token',
      refresh_token: refreshToken,
      client_id: 'korvel-mobile',
    }),
  });
  return answer.status;
}

/** Local-storage entries that sign the page in with these tokens. */
export function sessionStorageEntries(tokens) {
  return {
    korvel_access_token: tokens.access_token,
    korvel_refresh_token: tokens.refresh_token,
    korvel_expires_at: String(Date.now() + tokens.expires_in * 1000),
  };
}

/** The learner's word bank as the service lists it: `{ data, pagination }`. */
export async function savedWords(serviceUrl, tokens) {
  const answer = await fetch(`${serviceUrl}/v1/user-vocabularies`, {
    headers: { Authorization: `Bearer ${tokens.access_token}` },
  });
  if (answer.status !== 200) throw new Error(`listing the word bank answered ${answer.status}`);
  return answer.json();
}

/**
 * A /v1/ call as the learner: resolves with the answer's JSON (undefined for no body), rejects
 * with the status and body of a refusal.
 */
export async function callService(serviceUrl, tokens, method, path, body) {
  const answer = await fetch(`${serviceUrl}${path}`, {
    method,
    headers: { Authorization: `Bearer ${tokens.access_token}`, 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await answer.text();
  if (!answer.ok) throw new Error(`${method} ${path} answered ${answer.status}: ${text}`);
  return text ? JSON.parse(text) : undefined;
}
