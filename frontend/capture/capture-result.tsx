// The analysis of a word: its heading and the learner's look-up sections as tabs.
import { useState, type CSSProperties, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { LexiconAnalysis } from '../foundation/analysis/analysis-types';
import { Button, useTheme } from '../foundation/design-system';
import { useLearningLanguages } from '../foundation/resources/account/preferences';
import { useLookupSections, type LookupSection } from './lookup-sections';

type Layout = 'page' | 'panel';

export type ActiveSection = readonly [LookupSection, (section: LookupSection) => void];

interface CaptureResultProps {
  analysis: Partial<LexiconAnalysis>;
  word?: string;
  /** Whose translation the translation tab shows; the learner's native language by default. */
  translationLanguage?: string | null;
  /** The panel quotes and shortens; the page numbers every example. */
  layout?: Layout;
  /** The tab, when it must outlive this view (the panel keeps it while words are picked again). */
  activeSection?: ActiveSection;
}

/**
 * The open look-up section: the first one at the start, and the first again whenever the
 * open one leaves the learner's preference.
 */
export function useActiveSection(): ActiveSection {
  const sections = useLookupSections();
  const [chosen, setChosen] = useState<LookupSection>(sections[0]!);
  // Forgotten at once, so that the section coming back later does not open again.
  if (!sections.includes(chosen)) setChosen(sections[0]!);
  return [sections.includes(chosen) ? chosen : sections[0]!, setChosen] as const;
}

export function CaptureResult({
  analysis,
  word,
  translationLanguage,
  layout = 'page',
  activeSection,
}: CaptureResultProps) {
  const theme = useTheme();
  const { t, i18n } = useTranslation('share');
  const sections = useLookupSections();
  const ownSection = useActiveSection();
  const [active, setActive] = activeSection ?? ownSection;
  const { nativeLanguage } = useLearningLanguages();
  const heading = word || analysis.lemma || '';

  return (
    <div data-testid="capture-result" style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
      <div
        style={{
          display: 'flex',
          alignItems: 'baseline',
          gap: 10,
          flexWrap: 'wrap',
        }}
      >
        <span
          data-testid="capture-result-word"
          style={{
            fontSize: layout === 'panel' ? 24 : 26,
            fontWeight: layout === 'panel' ? 700 : 900,
            textShadow: layout === 'panel' ? `0 1.5px 0 ${theme.colors.ink}73` : undefined,
          }}
        >
          {heading}
        </span>
        {analysis.ipa && <span style={{ opacity: 0.7 }}>{analysis.ipa}</span>}
        {analysis.cefrLevel && (
          <span
            style={{
              fontSize: 11,
              fontWeight: 700,
              padding: '2px 6px',
              borderRadius: 4,
              backgroundColor: theme.accentAt(0).fill,
              color: theme.accentAt(0).ink,
            }}
          >
            {analysis.cefrLevel.toLocaleUpperCase(i18n.language)}
          </span>
        )}
      </div>
      <div style={{ display: 'flex', gap: 12 }}>
        <div
          role="tablist"
          style={{
            width: 128,
            flexShrink: 0,
            display: 'flex',
            flexDirection: 'column',
            gap: 6,
          }}
        >
          {sections.map((section) => (
            <Button
              key={section}
              role="tab"
              aria-selected={section === active}
              onPress={() => setActive(section)}
              style={{
                font: 'inherit',
                fontSize: 11,
                fontWeight: 700,
                textAlign: 'left',
                padding: '4px 10px',
                borderRadius: 999,
                backgroundColor: section === active ? theme.colors.danger : 'transparent',
                color: section === active ? theme.inkOn(theme.colors.danger) : theme.colors.ink,
                opacity: section === active || layout === 'panel' ? 1 : 0.45,
              }}
            >
              {t(`result.tabs.${section}`).toLocaleUpperCase(i18n.language)}
            </Button>
          ))}
        </div>
        <div
          role="tabpanel"
          style={{
            flex: 1,
            minWidth: 0,
            minHeight: layout === 'panel' ? 104 : 110,
          }}
        >
          <SectionContent
            section={active}
            analysis={analysis}
            translationLanguage={translationLanguage === undefined ? nativeLanguage : translationLanguage}
            layout={layout}
          />
        </div>
      </div>
    </div>
  );
}

interface SectionContentProps {
  section: LookupSection;
  analysis: Partial<LexiconAnalysis>;
  translationLanguage?: string | null;
  layout: Layout;
}

function SectionContent({ section, analysis, translationLanguage, layout }: SectionContentProps): ReactNode {
  const theme = useTheme();
  const { t } = useTranslation('share');
  const empty = (key: `result.${'noTranslation' | 'noExamples' | 'noSynonyms' | 'noOpposites'}`) => (
    <p style={{ margin: 0, opacity: 0.6 }}>{t(key)}</p>
  );
  const chipStyle = (filled = false): CSSProperties => ({
    display: 'inline-block',
    fontSize: 12,
    padding: '2px 8px',
    marginRight: 6,
    marginBottom: 6,
    borderRadius: 999,
    border: `1px solid ${theme.colors.inkFaint}`,
    backgroundColor: filled ? theme.accentAt(0).fill : 'transparent',
    color: filled ? theme.accentAt(0).ink : theme.colors.ink,
  });

  switch (section) {
    case 'definition':
      return <p style={{ margin: 0 }}>{analysis.definition}</p>;
    case 'translation': {
      const entry = translationLanguage ? analysis.translations?.[translationLanguage] : undefined;
      return (
        <div>
          {entry?.translation ? (
            <p style={{ margin: 0 }}>{layout === 'panel' ? `"${entry.translation}"` : entry.translation}</p>
          ) : (
            empty('result.noTranslation')
          )}
          {entry?.definition && (
            <p style={{ margin: '6px 0 0', fontSize: 12, opacity: 0.7 }}>{entry.definition}</p>
          )}
        </div>
      );
    }
    case 'examples': {
      const examples = analysis.examples ?? [];
      if (examples.length === 0) return empty('result.noExamples');
      if (layout === 'panel') {
        return (
          <div>
            {examples.slice(0, 3).map((example, index) => (
              <p
                key={index}
                data-testid="capture-example"
                style={{
                  margin: 0,
                  padding: '4px 0',
                  fontStyle: 'italic',
                  borderTop: index > 0 ? `0.5px solid ${theme.colors.inkFaint}` : undefined,
                }}
              >
                {`"${example}"`}
              </p>
            ))}
          </div>
        );
      }
      return (
        <ol style={{ margin: 0, padding: 0, listStyle: 'none' }}>
          {examples.map((example, index) => (
            <li key={index} data-testid="capture-example" style={{ marginBottom: 4 }}>
              <span style={{ color: theme.colors.danger, marginRight: 6 }}>{`${index + 1}.`}</span>
              {example}
            </li>
          ))}
        </ol>
      );
    }
    case 'synonyms':
    case 'opposites': {
      const words = analysis[section] ?? [];
      if (words.length === 0)
        return empty(section === 'synonyms' ? 'result.noSynonyms' : 'result.noOpposites');
      return (
        <div>
          {words.map((item) => (
            <span key={item} style={chipStyle()}>
              {item}
            </span>
          ))}
        </div>
      );
    }
    case 'formality': {
      const formal = analysis.formal === true;
      const informal = analysis.informal === true;
      let sentence: `result.formality.${'neither' | 'both' | 'formalOnly' | 'informalOnly'}` =
        'result.formality.neither';
      if (formal && informal) sentence = 'result.formality.both';
      else if (formal) sentence = 'result.formality.formalOnly';
      else if (informal) sentence = 'result.formality.informalOnly';
      return (
        <div>
          <span style={chipStyle(formal)}>{t('result.formality.formal')}</span>
          <span style={chipStyle(informal)}>{t('result.formality.informal')}</span>
          <p style={{ margin: '6px 0 0' }}>{t(sentence)}</p>
        </div>
      );
    }
  }
}
