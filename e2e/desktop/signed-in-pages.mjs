// Pages of the real program signed in as a learner of the test's local service: a start script
// (harness `launch({ startScript })`) that puts the learner's session into the shared storage
// once and sends the front end's requests, built for the service's usual address, to the
// test's service instead.
import { sessionStorageEntries } from '../support/local-service.mjs';

// Where the built front end looks for the service.
export const BUILT_SERVICE_URL = 'http://127.0.0.1:8787';

export function signedInStartScript(serviceUrl, tokens) {
  return `
    const entries = ${JSON.stringify(sessionStorageEntries(tokens))};
    if (localStorage.getItem('e2e-seeded') !== '1') {
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
      localStorage.setItem('e2e-seeded', '1');
    }
    ${serviceStartScript(serviceUrl)}
  `;
}

/**
 * A start script that sends the page's requests for the service's usual address to the test's
 * service instead (start that service with `--public-url` of the usual address, so that its
 * identity server names the issuer the front end was built with).
 */
export function serviceStartScript(serviceUrl) {
  return `{
    const from = ${JSON.stringify(BUILT_SERVICE_URL)};
    const to = ${JSON.stringify(serviceUrl)};
    const moved = (url) => (url.startsWith(from) ? to + url.slice(from.length) : url);
    const realFetch = window.fetch.bind(window);
    window.fetch = async (input, init) => {
      if (!(input instanceof Request)) return realFetch(moved(String(input)), init);
      const url = moved(input.url);
      if (url === input.url) return realFetch(input, init);
      const body = ['GET', 'HEAD'].includes(input.method) ? undefined : await input.arrayBuffer();
      const { method, headers, signal, credentials, cache, redirect } = input;
      return realFetch(new Request(url, { method, headers, body, signal, credentials, cache, redirect }), init);
    };
  }`;
}
