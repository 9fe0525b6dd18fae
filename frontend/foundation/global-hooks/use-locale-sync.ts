// The interface language follows the learner's language preference.
import { useEffect } from 'react';
import { writePinnedLanguage } from '../i18n/language-pin';
import {
  resolveDeviceLocale,
  resolveSupportedInterfaceLocale,
  type LanguagePin,
} from '../i18n/locale-resolution';
import { useLocaleStore } from '../i18n/locale-store';
import { changeLanguage } from '../i18n/runtime';
import { SUPPORTED_LANGUAGES } from '../i18n/supported-languages';
import { publishExtensionStrings } from './share-extension-bridge';
import { useProfileLanguages, useSignedInPreferences } from './signed-in-reads';

export interface LanguageChoice {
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

// One run at a time in this window: a run that starts while one is in progress is skipped.
let running = false;

/** Applies the learner's language choice, unless a run of this window is in progress. */
export async function runLanguageSync(choice: LanguageChoice): Promise<void> {
  if (running) return;
  running = true;
  try {
    await applyLanguageChoice(choice);
  } catch {
    // The interface keeps its language; the next change of the preferences tries again.
  } finally {
    running = false;
  }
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
