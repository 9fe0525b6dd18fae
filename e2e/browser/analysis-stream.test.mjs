// The analysis stream end to end: the front end's hook in Chromium against the real local
// service, which analyses words from the lexical data installed on this machine.
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { extname, join } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { build } from "vite";
import { signInNewLearner, startLocalService } from "./local-service.mjs";

const pageSource = fileURLToPath(
  new URL("./analysis-stream-page/", import.meta.url),
);
const contentTypes = { ".html": "text/html", ".js": "text/javascript" };

let outDir;
let pageServer;
let pageOrigin;
let service;
let browser;
let page;

before(async () => {
  outDir = await mkdtemp(join(tmpdir(), "korvel-analysis-page-"));
  await build({
    root: pageSource,
    configFile: false,
    logLevel: "error",
    build: { outDir, emptyOutDir: true },
  });
  pageServer = createServer(async (request, response) => {
    const { pathname } = new URL(request.url, "http://page");
    const file = pathname === "/" ? "index.html" : pathname.slice(1);
    try {
      const content = await readFile(join(outDir, file));
      response.writeHead(200, {
        "Content-Type":
          contentTypes[extname(file)] ?? "application/octet-stream",
      });
      response.end(content);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => pageServer.listen(0, "127.0.0.1", resolve));
  pageOrigin = `http://127.0.0.1:${pageServer.address().port}`;

  service = await startLocalService({ browserOrigins: [pageOrigin] });
  const token = await signInNewLearner(service.address);
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? "/usr/bin/chromium",
  });
  page = await browser.newPage();
  await page.goto(
    `${pageOrigin}/?service=${encodeURIComponent(service.address)}&token=${encodeURIComponent(token)}`,
  );
  await page.waitForFunction(() => document.title === "ready");
});

after(async () => {
  await browser?.close();
  await service?.stop();
  await new Promise((resolve) => pageServer?.close(resolve));
  if (outDir) await rm(outDir, { recursive: true, force: true });
});

const run = (body) => page.evaluate((b) => window.analysisStream.run(b), body);

test("a word streams its first look and then its whole analysis", async () => {
  const { outcome, observed } = await run({
    word: "running",
    selectedText: "She was running to the station.",
  });
  assert.equal(outcome.failure, undefined);
  assert.equal(outcome.value.lemma, "run");
  assert.equal(outcome.value.partOfSpeech, "verb");
  assert.ok(outcome.value.definition.length > 0);

  // The first look came as a partial result of its own (it stays after the final one); the
  // service answers so fast that both may reach the screen in one render.
  const last = observed.at(-1);
  assert.equal(last.partial.lemma, "run");
  assert.equal(last.partial.ipa, outcome.value.ipa);
  assert.equal(last.partial.definition, undefined);
  assert.equal(last.isStreaming, false);
  assert.deepEqual(last.data, outcome.value);
  assert.ok(
    observed.some((s) => s.isStreaming),
    JSON.stringify(observed),
  );
});

test("an unknown word ends the run with the service error and no fallback", async () => {
  const { outcome, observed } = await run({
    word: "qwxzzy",
    selectedText: "It said qwxzzy.",
  });
  assert.equal(outcome.failure.errorCode, "analysis.word.unknown");
  assert.equal(observed.at(-1).error.errorCode, "analysis.word.unknown");
  assert.equal(observed.at(-1).isStreaming, false);
});
