// What a look-up puts in front of the learner first, and how see-through its panel is.
import { useTranslation } from 'react-i18next';
import { LOOKUP_SECTIONS, type LookupSection } from '../../../capture';
import {
  LOOKUP_GLASS_LEVELS,
  SHEET_GLASS,
  typography,
  useTheme,
  withGlassAlpha,
  type LookupGlassLevel,
} from '../../../foundation/design-system';
import {
  usePreferences,
  useUpdatePreferenceMutation,
  type Preferences,
} from '../../../foundation/resources/account/preferences';
import {
  ChoiceButton,
  GroupHeading,
  Hint,
  SettingRow,
  SettingsCard,
  SheetScroll,
  SheetTitle,
  SwitchControl,
  useAdoptedOnce,
} from '../settings-parts';

const SECTION_ICONS: Readonly<Record<LookupSection, string>> = {
  definition: 'book-open',
  translation: 'language',
  examples: 'quote-left',
  synonyms: 'equals',
  opposites: 'not-equal',
  formality: 'user-tie',
};

const DEFAULT_SECTIONS: readonly LookupSection[] = ['definition', 'translation', 'examples'];
const DEFAULT_GLASS: LookupGlassLevel = 'frosted';

/** Sections turned on, in their fixed order; flipping the last one on is refused. */
export function flipLookupSection(
  enabled: readonly LookupSection[],
  section: LookupSection,
): LookupSection[] {
  const on = enabled.includes(section);
  if (on && enabled.length === 1) return [...enabled];
  return LOOKUP_SECTIONS.filter((key) => (key === section ? !on : enabled.includes(key)));
}

const adoptSections = (server: Preferences): readonly LookupSection[] => {
  const stored = LOOKUP_SECTIONS.filter((key) => server.lookupSections?.includes(key));
  return stored.length > 0 ? stored : DEFAULT_SECTIONS;
};

export function LookupSettingsSheet() {
  const { t } = useTranslation('profile');
  const theme = useTheme();
  const { data: preferences } = usePreferences();
  const update = useUpdatePreferenceMutation();
  const [sections, setSections] = useAdoptedOnce(DEFAULT_SECTIONS, preferences, adoptSections);
  const [glass, setGlass] = useAdoptedOnce<LookupGlassLevel, Preferences>(
    DEFAULT_GLASS,
    preferences,
    (server) => server.lookupGlass ?? DEFAULT_GLASS,
  );
  const paper = theme.scheme === 'light';
  const shownGlass = paper ? 'solid' : glass;

  const flip = (section: LookupSection) => {
    const next = flipLookupSection(sections, section);
    if (next.length === sections.length && next.every((key, index) => key === sections[index])) return;
    setSections(next);
    update.mutate({ lookupSections: next });
  };

  return (
    <SheetScroll testId="lookup-settings-sheet" bottom={140}>
      <SheetTitle>{t('lookupCard.sectionTitle')}</SheetTitle>
      <Hint>{t('lookupCard.intro')}</Hint>
      <SettingsCard>
        {LOOKUP_SECTIONS.map((section) => {
          const on = sections.includes(section);
          const locked = on && sections.length === 1;
          const label = t(`lookupCard.sections.${section}.label`);
          return (
            <SettingRow
              key={section}
              icon={SECTION_ICONS[section]}
              label={label}
              description={t(`lookupCard.sections.${section}.description`)}
              active={on}
              control={
                <SwitchControl
                  label={label}
                  on={on}
                  disabled={locked}
                  hint={locked ? t('lookupCard.lastSectionHint') : undefined}
                  onToggle={() => flip(section)}
                />
              }
            />
          );
        })}
      </SettingsCard>

      <GroupHeading>{t('lookupCard.glass.sectionTitle')}</GroupHeading>
      <Hint>{paper ? t('lookupCard.glass.paperOnly') : t('lookupCard.glass.intro')}</Hint>
      <div style={{ display: 'flex', gap: 8 }}>
        {LOOKUP_GLASS_LEVELS.map((level) => (
          <ChoiceButton
            key={level}
            chosen={shownGlass === level}
            disabled={paper}
            onChoose={() => {
              setGlass(level);
              update.mutate({ lookupGlass: level });
            }}
            style={{ flex: 1, padding: 6 }}
          >
            <GlassPreview level={level} />
            <span style={{ display: 'block', marginTop: 6, fontSize: typography.size.micro }}>
              {t(`lookupCard.glass.levels.${level}.label`)}
            </span>
          </ChoiceButton>
        ))}
      </div>
    </SheetScroll>
  );
}

const TEXT_BAR_WIDTHS = [92, 74, 88, 61, 85, 70, 45];

/** Lines of text behind a panel of this glass: crisp through clear glass, soft through blur. */
function GlassPreview({ level }: { level: LookupGlassLevel }) {
  const theme = useTheme();
  const preset = SHEET_GLASS[level];
  const soft = preset.blur > 0;
  return (
    <span
      aria-hidden
      style={{ position: 'relative', display: 'block', height: 44, borderRadius: 6, overflow: 'hidden' }}
    >
      <span
        style={{
          position: 'absolute',
          inset: 4,
          display: 'flex',
          flexDirection: 'column',
          justifyContent: 'space-between',
        }}
      >
        {TEXT_BAR_WIDTHS.map((width, index) => (
          <span
            key={index}
            style={{
              width: `${width}%`,
              height: soft ? 5 : 2,
              borderRadius: 1,
              backgroundColor: theme.colors.ink,
              opacity: soft ? 0.16 : 0.35,
            }}
          />
        ))}
      </span>
      <span
        style={{
          position: 'absolute',
          left: 0,
          right: 0,
          top: 0,
          height: 15,
          backgroundColor: withGlassAlpha(theme.colors.background, preset.head),
        }}
      />
      <span
        style={{
          position: 'absolute',
          left: 0,
          right: 0,
          bottom: 0,
          height: 29,
          backgroundColor: withGlassAlpha(theme.colors.background, preset.body[2]),
        }}
      />
    </span>
  );
}
