// The interface language follows the learner's language preference.
import { useEffect } from 'react';
import { writePinnedLanguage } from '../i18n/language-pin';
import { resolveDeviceLocale, resolveSupportedInterfaceLocale, type LanguagePin } from '../i18n/locale-resolution';
import { useLocaleStore } from '../i18n/locale-store';
import { changeLanguage } from '../i18n/runtime';
import { SUPPORTED_LANGUAGES } from '../i18n/supported-languages';
import { publishExtensionStrings } from './share-extension-bridge';
import { useProfileLanguages, useSignedInPreferences } from './signed-in-reads';

interface LanguageChoice {
  appLanguage: string;
  nativeLanguage?: string | null;
  targetLanguage?: string | null;
  profileLanguages: readonly string[];
}

let lastPublished: string | null = null;

async function applyLanguageChoice(choice: LanguageChoice): Promise<void> {
  const resolved = resolveSupportedInterfaceLocale(
    {
      appLanguage: choice.appLanguage,
      deviceLocale: resolveDeviceLocale(),
      nativeLanguage: choice.nativeLanguage,
      targetLanguage: choice.targetLanguage,
    },
    SUPPORTED_LANGUAGES,
  );
  const pin: LanguagePin = choice.appLanguage && choice.appLanguage !== 'system' ? resolved : 'system';
  const locale = useLocaleStore.getState();
  if (locale.pinned !== pin) {
    await writePinnedLanguage(pin);
    useLocaleStore.getState().setPinned(pin);
  }
  if (useLocaleStore.getState().resolved !== resolved) await changeLanguage(resolved);
  const published = JSON.stringify([resolved, choice.profileLanguages]);
  if (published !== lastPublished) {
    publishExtensionStrings(choice.profileLanguages);
    lastPublished = published;
  }
}

// One run at a time in this window. A change that arrives during a run is applied after it,
// so the interface always ends in the language of the latest preferences.
let running = false;
let pending: LanguageChoice | null = null;

async function runLanguageSync(choice: LanguageChoice): Promise<void> {
  if (running) {
    pending = choice;
    return;
  }
  running = true;
  let next: LanguageChoice | null = choice;
  while (next) {
    try {
      await applyLanguageChoice(next);
    } catch {
      // The interface keeps its language; the next change of the preferences tries again.
    }
    next = pending;
    pending = null;
  }
  running = false;
}

/** Pins and switches the interface language that the signed-in learner's preferences ask for. */
export function useLocaleSync(): void {
  const preferences = useSignedInPreferences();
  const profileLanguages = useProfileLanguages();
  const appLanguage = preferences?.appLanguage;
  const nativeLanguage = preferences?.nativeLanguage;
  const targetLanguage = preferences?.targetLanguage;
  // The effect runs again when the set of languages changes, not when the list is rebuilt.
  const profileKey = profileLanguages.join(',');

  useEffect(() => {
    if (!appLanguage) return;
    const languages = profileKey ? profileKey.split(',') : [];
    void runLanguageSync({ appLanguage, nativeLanguage, targetLanguage, profileLanguages: languages });
  }, [appLanguage, nativeLanguage, targetLanguage, profileKey]);
}
