// The question of each onboarding step below its title.
import { useTranslation } from 'react-i18next';
import {
  resolveOnboardingOptionLabel,
  type OnboardingOption as Option,
} from '../../foundation/resources/account/onboarding';
import { toCssStyle } from '../../foundation/theme/css-style';
import { PALETTE_KEYS } from '../../foundation/theme/palette-types';
import { PALETTES } from '../../foundation/theme/palettes';
import { useTheme } from '../../foundation/theme/theme-provider';
import { PracticeTimePicker } from '../practice-time/practice-time-picker';
import { DAILY_GOALS } from './onboarding-answers';
import { OnboardingOption } from './onboarding-option';
import { Button } from '../../foundation/design-system';

const column = { display: 'flex', flexDirection: 'column', gap: 10 } as const;

/** The interface text of an option's code, else the service's label. */
export function useOptionLabel() {
  const { t, i18n } = useTranslation('onboarding');
  return (option: Option) =>
    resolveOnboardingOptionLabel(option, i18n.resolvedLanguage ?? i18n.language, (code) =>
      i18n.exists(`onboarding:options.${code}`) ? t(`options.${code}` as 'options.business') : null,
    );
}

export function useLanguageName() {
  const { t, i18n } = useTranslation('profile');
  return (code: string) =>
    i18n.exists(`profile:language.${code}`) ? t(`language.${code}` as 'language.en') : code;
}

export function LanguageChoice({
  languages,
  chosen,
  onChoose,
  note,
}: {
  languages: readonly Option[];
  chosen: string | null;
  onChoose: (code: string) => void;
  note?: string;
}) {
  const theme = useTheme();
  const languageName = useLanguageName();
  return (
    <div style={column}>
      {languages.map((language) => (
        <OnboardingOption
          key={language.code}
          label={languageName(language.code)}
          selected={chosen === language.code}
          onPress={() => onChoose(language.code)}
        />
      ))}
      {note && (
        <p
          style={{
            margin: '8px 0 0',
            fontSize: 13,
            lineHeight: '19px',
            color: theme.colors.inkMuted,
          }}
        >
          {note}
        </p>
      )}
    </div>
  );
}

export function MultipleChoice({
  options,
  chosen,
  cap,
  onToggle,
  metaOf,
}: {
  options: readonly Option[];
  chosen: readonly string[];
  cap: number;
  onToggle: (code: string) => void;
  metaOf?: (position: number) => string;
}) {
  const label = useOptionLabel();
  const full = chosen.length >= cap;
  return (
    <div style={column}>
      {options.map((option) => {
        const position = chosen.indexOf(option.code);
        return (
          <OnboardingOption
            key={option.code}
            label={label(option)}
            meta={position >= 0 ? metaOf?.(position) : undefined}
            selected={position >= 0}
            disabled={full && position < 0}
            onPress={() => onToggle(option.code)}
          />
        );
      })}
    </div>
  );
}

export function ExamField({ value, onChange }: { value: string; onChange: (text: string) => void }) {
  const theme = useTheme();
  const { t } = useTranslation('onboarding');
  return (
    <label
      style={{
        display: 'flex',
        flexDirection: 'column',
        gap: 8,
        marginTop: 16,
      }}
    >
      <span
        style={{
          fontSize: 11,
          fontWeight: 800,
          letterSpacing: 1.6,
          color: theme.colors.inkMuted,
        }}
      >
        {t('purpose.examTitle')}
      </span>
      <input
        value={value}
        placeholder={t('purpose.examPlaceholder')}
        autoCapitalize="characters"
        onChange={(event) => onChange(event.target.value.toUpperCase())}
        style={{
          padding: '12px 14px',
          borderRadius: 12,
          border: `1px solid ${theme.colors.inkFaint}`,
          backgroundColor: theme.colors.backgroundSunken,
          color: theme.colors.ink,
          fontFamily: theme.fonts.base,
          fontSize: 15,
        }}
      />
    </label>
  );
}

export function LevelChoice({
  levels,
  chosen,
  onChoose,
  belowThreshold,
  acknowledged,
  onAcknowledge,
  languageName,
}: {
  levels: readonly Option[];
  chosen: string | null;
  onChoose: (code: string) => void;
  belowThreshold: boolean;
  acknowledged: boolean;
  onAcknowledge: (value: boolean) => void;
  languageName: string;
}) {
  const theme = useTheme();
  const { t, i18n } = useTranslation('onboarding');
  const { colors } = theme;
  return (
    <div style={column}>
      {levels.map((level) => (
        <OnboardingOption
          key={level.code}
          label={level.code.toUpperCase()}
          meta={
            i18n.exists(`onboarding:level.levels.${level.code}`)
              ? t(`level.levels.${level.code}` as 'level.levels.a1')
              : undefined
          }
          selected={chosen === level.code}
          onPress={() => onChoose(level.code)}
        />
      ))}
      {belowThreshold && (
        <div
          data-testid="level-warning"
          style={{
            marginTop: 8,
            padding: 16,
            borderRadius: 12,
            border: `1.5px solid ${colors.warning}`,
            display: 'flex',
            flexDirection: 'column',
            gap: 8,
          }}
        >
          <strong style={{ fontSize: 14 }}>{t('level.warning.title')}</strong>
          <p
            style={{
              margin: 0,
              fontSize: 13,
              lineHeight: '19px',
              color: colors.inkMuted,
            }}
          >
            {t('level.warning.body', { language: languageName })}
          </p>
          <label
            style={{
              display: 'flex',
              gap: 10,
              alignItems: 'center',
              fontSize: 13,
              cursor: 'pointer',
            }}
          >
            <input
              type="checkbox"
              checked={acknowledged}
              onChange={(event) => onAcknowledge(event.target.checked)}
            />
            {t('level.warning.confirm')}
          </label>
        </div>
      )}
    </div>
  );
}

export function RhythmChoice({
  goal,
  onGoal,
  time,
  onTime,
}: {
  goal: number | null;
  onGoal: (words: number) => void;
  time: string | null;
  onTime: (time: string) => void;
}) {
  const theme = useTheme();
  const { t } = useTranslation('onboarding');
  const heading = {
    fontSize: 11,
    fontWeight: 800,
    letterSpacing: 1.6,
    color: theme.colors.inkMuted,
    margin: '0 0 10px',
  } as const;
  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 22 }}>
      <section>
        <h2 style={heading}>{t('rhythm.goalTitle')}</h2>
        <div style={{ display: 'grid', gridTemplateColumns: '1fr 1fr', gap: 10 }}>
          {DAILY_GOALS.map((words) => (
            <OnboardingOption
              key={words}
              label={t('rhythm.goalWords', { count: words })}
              selected={goal === words}
              onPress={() => onGoal(words)}
            />
          ))}
        </div>
      </section>
      <section>
        <h2 style={heading}>{t('rhythm.reminderTitle')}</h2>
        <div
          style={{
            ...toCssStyle(theme.cardSurface(5)),
            borderRadius: 12,
            padding: 16,
          }}
        >
          <PracticeTimePicker value={time} onChange={onTime} />
        </div>
      </section>
    </div>
  );
}

export function PaletteChoice({ chosen, onChoose }: { chosen: string; onChoose: (key: string) => void }) {
  const theme = useTheme();
  const { t } = useTranslation('profile');
  return (
    <div
      style={{
        display: 'grid',
        gridTemplateColumns: 'repeat(3, 1fr)',
        gap: 10,
      }}
    >
      {PALETTE_KEYS.map((key) => {
        const scheme = PALETTES[key][theme.scheme];
        const selected = key === chosen;
        return (
          <Button
            key={key}
            aria-pressed={selected}
            onPress={() => onChoose(key)}
            style={{
              padding: 12,
              borderRadius: 12,
              backgroundColor: scheme.background,
              border: selected ? `2px solid ${theme.colors.ink}` : `0.5px solid ${theme.colors.inkFaint}`,
              display: 'flex',
              flexDirection: 'column',
              gap: 10,
              alignItems: 'flex-start',
              fontFamily: theme.fonts.base,
            }}
          >
            <span style={{ display: 'flex', gap: 4 }}>
              {scheme.accents.slice(0, 4).map((accent, index) => (
                <span
                  key={index}
                  style={{
                    width: 12,
                    height: 12,
                    borderRadius: 3,
                    backgroundColor: accent.fill,
                  }}
                />
              ))}
            </span>
            <span style={{ fontSize: 13, fontWeight: 700, color: scheme.ink }}>
              {t(`themeCard.palettes.${key}`)}
            </span>
          </Button>
        );
      })}
    </div>
  );
}
