// The local learning service for tests: the real korvel-service of the test build on a free
// loopback port with a database in a temporary folder, and a learner signed in through its
// registration page and token endpoint. Everything it starts it stops again by PID.
import { spawn } from "node:child_process";
import { createHash, randomBytes } from "node:crypto";
import { once } from "node:events";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

const repo = resolve(fileURLToPath(new URL("../..", import.meta.url)));
export const serviceExecutable = join(
  process.env.KORVEL_BUILD_DIR ?? join(repo, "build-test"),
  "service/korvel-service",
);

/** Starts the service; `browserOrigins` are the page origins it lets call it. */
export async function startLocalService({ browserOrigins = [] } = {}) {
  const dataDir = await mkdtemp(join(tmpdir(), "korvel-service-"));
  const args = ["--port", "0", "--data-dir", dataDir];
  for (const origin of browserOrigins) args.push("--browser-origin", origin);
  const child = spawn(serviceExecutable, args, {
    stdio: ["ignore", "pipe", "pipe"],
  });
  // Standard error is passed on, and its lines are kept for `waitForLog`.
  const logLines = [];
  const logWaiters = new Set();
  createInterface({ input: child.stderr }).on("line", (line) => {
    process.stderr.write(`${line}\n`);
    logLines.push(line);
    for (const waiter of logWaiters) waiter(line);
  });
  const lines = createInterface({ input: child.stdout });
  const [firstLine] = await Promise.race([
    once(lines, "line"),
    once(child, "exit").then(([code]) => {
      throw new Error(`korvel-service ended at start with status ${code}`);
    }),
  ]);
  const address = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(
    firstLine,
  )?.[1];
  if (!address) throw new Error(`korvel-service said: ${firstLine}`);
  return {
    address,
    /** Resolves with the first line of standard error that matches `pattern`. */
    waitForLog(pattern) {
      const seen = logLines.find((line) => pattern.test(line));
      if (seen) return Promise.resolve(seen);
      return new Promise((resolve) => {
        const waiter = (line) => {
          if (!pattern.test(line)) return;
          logWaiters.delete(waiter);
          resolve(line);
        };
        logWaiters.add(waiter);
      });
    },
    async stop() {
      if (child.exitCode === null) {
        child.kill("SIGTERM");
        await once(child, "exit");
      }
      await rm(dataDir, { recursive: true, force: true });
    },
  };
}

const base64url = (bytes) => Buffer.from(bytes).toString("base64url");

/** Registers a new learner and gives their access token. */
export async function signInNewLearner(
  address,
  username = `learner${randomBytes(4).toString("hex")}`,
) {
  const verifier = base64url(randomBytes(48));
  const realm = `${address}/realms/korvel/protocol/openid-connect`;
  const form = new URLSearchParams({
    client_id: "korvel-mobile",
    redirect_uri: "korvel://callback",
    response_type: "code",
    scope: "openid profile email offline_access",
    state: "e2e-state",
    code_challenge: base64url(createHash("sha256").update(verifier).digest()),
    code_challenge_method: "S256",
    email: `${username}@example.org`,
    username,
    givenName: "Test",
    familyName: "Learner",
    password: "correct horse battery",
    passwordConfirmation: "correct horse battery",
  });
  const registered = await fetch(`${realm}/registrations`, {
    method: "POST",
    body: form,
    redirect: "manual",
  });
  const location = registered.headers.get("location");
  const code = location && new URL(location).searchParams.get("code");
  if (!code)
    throw new Error(
      `registration answered ${registered.status}: ${await registered.text()}`,
    );
  const tokens = await fetch(`${realm}/token`, {
    method: "POST",
    body: new URLSearchParams({
      grant_type: "authorization_code",
      code,
      redirect_uri: "korvel://callback",
      client_id: "korvel-mobile",
      code_verifier: verifier,
    }),
  });
  if (!tokens.ok)
    throw new Error(
      `token exchange answered ${tokens.status}: ${await tokens.text()}`,
    );
  return (await tokens.json()).access_token;
}
