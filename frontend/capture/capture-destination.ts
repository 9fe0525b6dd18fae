// Which learning profile a captured word goes into, and whether the text's language can be
// learned at all.
import { useCallback, useEffect, useMemo } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import {
  useLearningProfiles,
  useSwitchLearningProfileMutation,
  type LearningProfile,
} from '../foundation/resources/account/learning-profiles';
import { useOnboardingOptions } from '../foundation/resources/account/onboarding';
import {
  detectCaptureLanguage,
  detectTextLanguage,
  OTHER_LANGUAGE,
  type CaptureLanguage,
} from './language-detection';
import { accountKeys } from '../foundation/resources/account/account-keys';

type CaptureState = 'ready' | 'addable' | 'unsupported';

export interface CaptureDestination {
  profile: LearningProfile | null;
  targetLanguage: string | null;
  /** One of the ten languages, or null when unknown or outside them. */
  textLanguage: CaptureLanguage | null;
  captureState: CaptureState;
  stateLanguage: CaptureLanguage | null;
  /** Adds the text's language when it is addable; `onResolved` gets the profile it goes to now. */
  resolveState: (onResolved?: (profile: LearningProfile | null) => void) => void;
  isResolvingState: boolean;
  canChange: boolean;
}

/** The decisions of a destination that depend only on the text, the profiles and the offer. */
export function chooseDestination(
  sourceText: string,
  profiles: readonly LearningProfile[] | undefined,
  offeredLanguages: readonly string[],
): Pick<
  CaptureDestination,
  'profile' | 'targetLanguage' | 'textLanguage' | 'captureState' | 'stateLanguage' | 'canChange'
> {
  const active = (profiles ?? []).filter((profile) => !profile.archivedAt);
  const detected = detectCaptureLanguage(
    sourceText,
    active.map((profile) => profile.targetLanguage),
  );
  const profile =
    active.find((candidate) => detected !== null && candidate.targetLanguage === detected) ??
    active.find((candidate) => candidate.isDefault) ??
    active[0] ??
    null;

  const detectedText = detectTextLanguage(sourceText);
  const textLanguage = detectedText === OTHER_LANGUAGE ? null : detectedText;
  let captureState: CaptureState;
  if (detectedText === OTHER_LANGUAGE) captureState = 'unsupported';
  else if (textLanguage === null) captureState = 'ready';
  else if (active.some((candidate) => candidate.targetLanguage === textLanguage)) captureState = 'ready';
  else if (offeredLanguages.length === 0 || offeredLanguages.includes(textLanguage)) captureState = 'addable';
  else captureState = 'unsupported';

  return {
    profile,
    targetLanguage: profile?.targetLanguage ?? null,
    textLanguage,
    captureState,
    stateLanguage: captureState === 'ready' ? null : textLanguage,
    canChange: active.length > 1,
  };
}

export function useCaptureDestination(sourceText: string): CaptureDestination {
  const profilesQuery = useLearningProfiles();
  const { data: options } = useOnboardingOptions();
  const switchProfile = useSwitchLearningProfileMutation();
  const { refetch } = profilesQuery;

  // A request already on its way for the new text is joined, not cancelled and sent again.
  useEffect(() => {
    if (sourceText.trim()) void refetch({ cancelRefetch: false });
  }, [sourceText, refetch]);

  const offered = useMemo(() => options?.targetLanguages.map((option) => option.code) ?? [], [options]);
  const chosen = chooseDestination(sourceText, profilesQuery.data, offered);
  const { captureState, textLanguage } = chosen;
  const { mutate } = switchProfile;

  const queryClient = useQueryClient();
  const resolveState = useCallback(
    (onResolved?: (profile: LearningProfile | null) => void) => {
      if (captureState !== 'addable' || !textLanguage) return;
      mutate(textLanguage, {
        // The switch has fetched the profiles again; this render's profile is the old one.
        onSuccess: () => {
          const profiles = queryClient.getQueryData<LearningProfile[]>(accountKeys.learningProfiles);
          onResolved?.(chooseDestination(sourceText, profiles, offered).profile);
        },
      });
    },
    [captureState, textLanguage, mutate, queryClient, sourceText, offered],
  );

  return { ...chosen, resolveState, isResolvingState: switchProfile.isPending };
}
