// A learner whose onboarding is complete, made through the service's own calls: registered on
// the identity server's page, then onboarded with POST /v1/onboarding. Tests use it to reach
// the signed-in screens directly; from a shell it prepares an account for `make run`:
//
//   node e2e/support/onboarded-learner.mjs [service URL] [user name] [password]
import { registerLearner } from './local-service.mjs';

/** The onboarding answers a learner of English with German as the native language gives. */
export const ONBOARDING_ANSWERS = {
  country: 'DE',
  nativeLanguage: 'de',
  targetLanguage: 'en',
  learningPurposes: ['reading'],
  proficiencyLevel: 'b1',
  leaderboardOptIn: false,
  timezone: 'Europe/Berlin',
  colorPalette: 'americana',
};

/** Completes onboarding for signed-in tokens; gives the preferences record. */
export async function completeOnboarding(serviceUrl, tokens, answers = {}) {
  const answer = await fetch(`${serviceUrl}/v1/onboarding`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${tokens.access_token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ ...ONBOARDING_ANSWERS, ...answers }),
  });
  const body = await answer.json();
  if (!answer.ok) throw new Error(`onboarding failed with status ${answer.status}: ${JSON.stringify(body)}`);
  return body.data;
}

/** Registers `username` and completes their onboarding; gives their tokens and preferences. */
export async function createOnboardedLearner(serviceUrl, username, password, answers = {}) {
  const tokens = await registerLearner(serviceUrl, username, password);
  const preferences = await completeOnboarding(serviceUrl, tokens, answers);
  return { tokens, preferences };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [serviceUrl = 'http://127.0.0.1:8787', username = 'learner', password = 'correct horse battery'] =
    process.argv.slice(2);
  const { preferences } = await createOnboardedLearner(serviceUrl, username, password);
  console.log(`${username} (password "${password}") is onboarded, learning ${preferences.targetLanguage}.`);
}
