// The helper that prepares signed-in test accounts, run against the real local service.
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { startLocalService } from '../support/local-service.mjs';
import { createOnboardedLearner } from '../support/onboarded-learner.mjs';

test('an onboarded learner reads completed onboarding and an active profile', async (t) => {
  const dataDir = await mkdtemp(join(tmpdir(), 'korvel-onboarded-'));
  const service = await startLocalService({ dataDir });
  t.after(async () => {
    await service.stop();
    await rm(dataDir, { recursive: true, force: true });
  });

  const { tokens, preferences } = await createOnboardedLearner(service.url, 'ada', 'correct horse battery');
  assert.match(preferences.onboardingCompletedAt, /^\d{4}-\d\d-\d\dT/);
  const read = async (path) => {
    const answer = await fetch(`${service.url}${path}`, {
      headers: { Authorization: `Bearer ${tokens.access_token}` },
    });
    assert.equal(answer.status, 200, path);
    return (await answer.json()).data;
  };
  assert.equal((await read('/v1/preferences')).onboardingCompletedAt, preferences.onboardingCompletedAt);
  const profiles = await read('/v1/preferences/profiles');
  assert.deepEqual(
    profiles.map((profile) => [profile.targetLanguage, profile.isDefault]),
    [['en', true]],
  );
});
