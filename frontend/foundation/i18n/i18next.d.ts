// Types every `t` call against the English texts: English holds every key, so a key
// that is not in these files is a compile error in every language.
import 'i18next';
import type auth from '../../translations/en/auth.json';
import type common from '../../translations/en/common.json';
import type dashboard from '../../translations/en/dashboard.json';
import type errors from '../../translations/en/errors.json';
import type onboarding from '../../translations/en/onboarding.json';
import type practices from '../../translations/en/practices.json';
import type profile from '../../translations/en/profile.json';
import type share from '../../translations/en/share.json';
import type dialogues from '../../translations/en/dialogues.json';
import type phrasebook from '../../translations/en/phrasebook.json';
import type statistics from '../../translations/en/statistics.json';
import type vocabulary from '../../translations/en/vocabulary.json';

declare module 'i18next' {
  interface CustomTypeOptions {
    defaultNS: 'common';
    // A default value does not excuse a missing key.
    strictKeyChecks: true;
    resources: {
      auth: typeof auth;
      common: typeof common;
      dashboard: typeof dashboard;
      errors: typeof errors;
      onboarding: typeof onboarding;
      practices: typeof practices;
      profile: typeof profile;
      share: typeof share;
      dialogues: typeof dialogues;
      phrasebook: typeof phrasebook;
      statistics: typeof statistics;
      vocabulary: typeof vocabulary;
    };
  }
}
