// Every front-end test starts here.
import { format } from 'node:util';
import { afterAll, afterEach } from 'vitest';

// How long findBy* and waitFor keep looking before they give up: a ceiling for a condition
// that never comes true, not a pause. The library's 1 s is too little on a loaded machine.
// Only tests with a DOM use the library; the logic tests in plain Node do not load it.
if (typeof document !== 'undefined') {
  const { configure } = await import('@testing-library/react');
  configure({ asyncUtilTimeout: 30_000 });
}

// A browser marks a cancelled animation's `finished` promise as handled before rejecting it;
// happy-dom does not, so cancelling an animation nobody awaits (the overlays' exits) would end a
// run with an unhandled AbortError.
if (typeof Animation !== 'undefined') {
  const cancel = Animation.prototype.cancel;
  Animation.prototype.cancel = function cancelHandled(this: Animation) {
    this.finished.catch(() => {});
    cancel.call(this);
  };
}

// The tests answer every request themselves (`fakeService` and its kind stub `fetch`). A request
// made after its test took the stub away (a screen's query still starting as the test ends) would
// reach a learning service running on this machine: it fails here as an offline request would.
const { API_URL } = await import('./foundation/config');
const machineFetch = globalThis.fetch;
globalThis.fetch = (input: RequestInfo | URL, init?: RequestInit) => {
  const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
  if (url.startsWith(API_URL)) return Promise.reject(new TypeError(`No test answers ${url}`));
  return machineFetch(input, init);
};

// A warning or error on the console fails the test that printed it: it is a fault, or the test
// expects it and says so by replacing the method (`vi.spyOn(console, 'warn').mockImplementation`),
// which keeps it out of the log too. What is printed still shows, so the failure can be read.
// After each test the recording methods are put back, in place of any the test left behind.
const levels = ['warn', 'error'] as const;
const printed: string[] = [];
const recorders = Object.fromEntries(
  levels.map((level) => {
    const print = console[level].bind(console);
    return [
      level,
      (...values: unknown[]) => {
        printed.push(`console.${level}: ${format(...values)}`);
        print(...values);
      },
    ];
  }),
) as Record<(typeof levels)[number], (...values: unknown[]) => void>;
const putBackRecorders = () => levels.forEach((level) => (console[level] = recorders[level]));
putBackRecorders();

function failOnPrinted(when: string) {
  if (printed.length === 0) return;
  const lines = printed.splice(0);
  throw new Error(`${when} printed what no test expects:\n${lines.join('\n')}`);
}

afterEach(() => {
  putBackRecorders();
  failOnPrinted('The test');
});
afterAll(() => failOnPrinted('The file, after its last test,'));
