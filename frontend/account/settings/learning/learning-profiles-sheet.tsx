// The languages the learner studies: switch to another one, or start a new one.
import { useTranslation } from 'react-i18next';
import { Button, typography, useTheme } from '../../../foundation/design-system';
import { Icon } from '../../../foundation/design-system/icon';
import { Spinner } from '../../../foundation/design-system/spinner';
import {
  useLearningProfiles,
  useSwitchLearningProfileMutation,
} from '../../../foundation/resources/account/learning-profiles';
import { useOnboardingOptions } from '../../../foundation/resources/account/onboarding';
import { useLanguageName } from '../../onboarding/onboarding-steps';
import { GroupHeading, Hint, SheetScroll, SheetTitle, RadioDot } from '../settings-parts';

/** The flag shown beside each language (regional-indicator pairs). */
const LANGUAGE_FLAGS: Readonly<Record<string, string>> = {
  en: '🇬🇧',
  tr: '🇹🇷',
  de: '🇩🇪',
  es: '🇪🇸',
  fr: '🇫🇷',
  it: '🇮🇹',
  ja: '🇯🇵',
  pt: '🇵🇹',
  ru: '🇷🇺',
  zh: '🇨🇳',
};

export function LearningProfilesSheet({ onSwitched }: { onSwitched: () => void }) {
  const { t } = useTranslation('profile');
  return (
    <SheetScroll testId="learning-profiles-sheet">
      <SheetTitle>{t('profiles.title')}</SheetTitle>
      <Hint>{t('profiles.caption')}</Hint>
      <LearningProfileList onSwitched={onSwitched} />
    </SheetScroll>
  );
}

export function LearningProfileList({ onSwitched }: { onSwitched: () => void }) {
  const { t } = useTranslation('profile');
  const profiles = useLearningProfiles();
  const options = useOnboardingOptions();
  const switchProfile = useSwitchLearningProfileMutation();

  if (profiles.isPending) return <Spinner label={t('profiles.title')} />;
  const list = profiles.data ?? [];
  const active = list.find((profile) => profile.isDefault);
  const started = new Set(list.map((profile) => profile.targetLanguage));
  const addable = (options.data?.targetLanguages ?? []).filter((option) => !started.has(option.code));
  const busy = switchProfile.isPending;

  const press = (language: string) => {
    if (language === active?.targetLanguage) {
      onSwitched();
      return;
    }
    switchProfile.mutate(language, { onSuccess: () => onSwitched() });
  };

  return (
    <div>
      <TileGrid>
        {list.map((profile) => (
          <LanguageTile
            key={profile.id}
            language={profile.targetLanguage}
            marker={profile.isDefault ? 'active' : 'inactive'}
            parked={Boolean(profile.archivedAt)}
            disabled={busy}
            onPress={() => press(profile.targetLanguage)}
          />
        ))}
      </TileGrid>
      {addable.length > 0 && (
        <>
          <GroupHeading>{t('profiles.addSectionTitle').toUpperCase()}</GroupHeading>
          <TileGrid>
            {addable.map((option) => (
              <LanguageTile
                key={option.code}
                language={option.code}
                marker="add"
                parked={false}
                disabled={busy}
                onPress={() => press(option.code)}
              />
            ))}
          </TileGrid>
        </>
      )}
    </div>
  );
}

function TileGrid({ children }: { children: React.ReactNode }) {
  return (
    <div style={{ display: 'grid', gridTemplateColumns: 'repeat(3, 1fr)', gap: 10, marginTop: 12 }}>
      {children}
    </div>
  );
}

function LanguageTile({
  language,
  marker,
  parked,
  disabled,
  onPress,
}: {
  language: string;
  marker: 'active' | 'inactive' | 'add';
  parked: boolean;
  disabled: boolean;
  onPress: () => void;
}) {
  const { t } = useTranslation('profile');
  const languageName = useLanguageName();
  const theme = useTheme();
  const active = marker === 'active';
  return (
    <Button
      variant="tile"
      feedback
      chosen={active}
      // The tile that starts another language is an action, not a choice that is on or off.
      aria-pressed={marker === 'add' ? undefined : active}
      disabled={disabled}
      onPress={onPress}
      style={{ position: 'relative', minHeight: 76, opacity: disabled ? 0.6 : 1 }}
    >
      <span aria-hidden style={{ position: 'absolute', top: 8, right: 10, fontSize: 18 }}>
        {LANGUAGE_FLAGS[language] ?? ''}
      </span>
      {marker === 'add' ? (
        <Icon name="plus" size={12} color={theme.colors.ink} style={{ opacity: 0.7 }} />
      ) : (
        <RadioDot filled={active} />
      )}
      <span style={{ display: 'flex', flexDirection: 'column', gap: 2 }}>
        <span style={{ fontSize: typography.size.label, fontWeight: active ? 700 : 400 }}>
          {languageName(language)}
        </span>
        {parked && (
          <span style={{ fontSize: typography.size.micro, color: theme.colors.warning }}>
            {t('profiles.archived')}
          </span>
        )}
      </span>
    </Button>
  );
}
