// Pages of the real program signed in as a learner of the test's local service: a start script
// (harness `launch({ startScript })`) that puts the learner's session into the shared storage
// once and sends the front end's requests, built for the service's usual address, to the
// test's service instead.
import { sessionStorageEntries } from '../support/local-service.mjs';
import { BUILT_SERVICE_URL, serviceStartScript } from './harness.mjs';

export { BUILT_SERVICE_URL, serviceStartScript };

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
