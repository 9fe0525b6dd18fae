// The wrong answers of the run that has just finished (or of a duel), each with the learner's
// answer beside the correct one.
import type { CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate, useSearchParams } from 'react-router';
import { Button, contentColumnStyle, typography } from '../../foundation/design-system';
import { usePracticeStore, type PracticeMistake } from '../../foundation/stores/practice-store';
import { useTheme } from '../../foundation/theme/theme-provider';
import {
  answerTileStyle,
  Caption,
  feedbackPanelStyle,
  questionCardStyle,
} from '../exercises/exercise-styles';
import { BackArrow } from '../back-arrow';
import { useBackFromPractice } from '../runner/practice-navigation';
import { routeTo } from '../../foundation/navigation/addresses';

export function MistakesScreen() {
  const theme = useTheme();
  const { t, i18n } = useTranslation('practices');
  const navigate = useNavigate();
  const back = useBackFromPractice();
  const [params] = useSearchParams();
  const mistakes = usePracticeStore((state) => state.lastRunMistakes);
  const title = params.get('title') || t('mistakes.title');

  let count: string;
  if (mistakes.length === 0) count = t('mistakes.noMistakes');
  else if (mistakes.length === 1) count = t('mistakes.countOne', { count: 1 });
  else count = t('mistakes.countOther', { count: mistakes.length });

  const bottomButton = (background: string, color: string): CSSProperties => ({
    flex: 1,
    padding: '16px 0',
    borderRadius: 16,
    backgroundColor: background,
    color,
    border: `0.35px solid ${theme.colors.inkFaint}`,
    fontFamily: theme.fonts.base,
    fontWeight: typography.weight.black,
    letterSpacing: typography.tracking.wider,
    cursor: 'pointer',
  });
  const accent = theme.accentAt(3);

  return (
    <div
      data-testid="mistakes-screen"
      style={{
        flex: 1,
        minHeight: 0,
        overflowY: 'auto',
        padding: '24px 20px 160px',
        backgroundColor: theme.colors.background,
        color: theme.colors.ink,
        fontFamily: theme.fonts.base,
      }}
    >
      <div style={contentColumnStyle}>
        <header style={{ display: 'flex', alignItems: 'center', gap: 14, marginBottom: 24 }}>
          <BackArrow label={t('mistakes.backToResults')} onPress={back} />
          <div>
            <h1
              style={{
                margin: 0,
                fontSize: typography.size.caption,
                letterSpacing: typography.tracking.widest,
                opacity: 0.6,
              }}
            >
              {title.toLocaleUpperCase(i18n.language)}
            </h1>
            <div data-testid="mistakes-count" style={{ marginTop: 4, fontWeight: typography.weight.bold }}>
              {count}
            </div>
          </div>
        </header>
        {mistakes.length === 0 ? (
          <section style={questionCardStyle(theme)}>
            <div style={{ fontSize: typography.size.title, fontWeight: typography.weight.black }}>
              {t('mistakes.perfectRun.title')}
            </div>
            <p style={{ margin: '8px 0 0', opacity: 0.7 }}>{t('mistakes.perfectRun.body')}</p>
          </section>
        ) : (
          <ol
            style={{
              listStyle: 'none',
              margin: 0,
              padding: 0,
              display: 'flex',
              flexDirection: 'column',
              gap: 16,
            }}
          >
            {mistakes.map((mistake, index) => (
              <MistakeCard key={`${mistake.questionIndex}-${index}`} mistake={mistake} />
            ))}
          </ol>
        )}
      </div>
      <div style={{ position: 'fixed', left: 20, right: 20, bottom: 30 }}>
        <div style={{ ...contentColumnStyle, display: 'flex', gap: 12 }}>
          <Button onPress={back} style={bottomButton(accent.fill, accent.ink)}>
            {t('mistakes.backToResults')}
          </Button>
          <Button
            onPress={() => navigate(routeTo.practices(), { replace: true })}
            style={bottomButton(theme.colors.background, theme.colors.ink)}
          >
            {t('mistakes.backToPractices')}
          </Button>
        </div>
      </div>
    </div>
  );
}

function MistakeCard({ mistake }: { mistake: PracticeMistake }) {
  const theme = useTheme();
  const { t } = useTranslation('practices');
  const tile = (state: 'wrong' | 'correct'): CSSProperties => ({
    ...answerTileStyle(theme, state, false),
    marginTop: 8,
    padding: '12px 14px',
    borderRadius: 14,
    fontWeight: typography.weight.bold,
    whiteSpace: 'pre-line',
    overflowWrap: 'anywhere',
  });
  return (
    <li data-testid="mistake" style={questionCardStyle(theme)}>
      <Caption>{t('mistakes.questionLabel', { number: mistake.questionIndex + 1 })}</Caption>
      <p
        dir="auto"
        style={{
          margin: '10px 0 0',
          fontSize: typography.size.body,
          lineHeight: '28px',
          whiteSpace: 'pre-line',
        }}
      >
        {mistake.question}
      </p>
      {mistake.sentence && (
        <p dir="auto" style={{ margin: '6px 0 0', opacity: 0.85 }}>
          {mistake.sentence}
        </p>
      )}
      <hr style={{ margin: '16px 0', border: 'none', borderTop: `0.5px solid ${theme.colors.inkFaint}` }} />
      <div style={{ display: 'flex', gap: 12 }}>
        <div style={{ flex: 1, minWidth: 0 }}>
          <Caption>{t('mistakes.yourAnswer')}</Caption>
          <div dir="auto" data-testid="your-answer" style={tile('wrong')}>
            {mistake.selectedText}
          </div>
        </div>
        <div style={{ flex: 1, minWidth: 0 }}>
          <Caption>{t('mistakes.correctAnswer')}</Caption>
          <div dir="auto" data-testid="correct-answer" style={tile('correct')}>
            {mistake.correctText}
          </div>
        </div>
      </div>
      {mistake.explanation && (
        <div style={{ ...feedbackPanelStyle(theme), display: 'flex', gap: 12 }}>
          <i
            aria-hidden
            className="fa-solid fa-lightbulb"
            style={{ color: theme.colors.warning, marginTop: 2 }}
          />
          <div>
            <Caption>{t('mistakes.explanation')}</Caption>
            <p dir="auto" style={{ margin: '6px 0 0' }}>
              {mistake.explanation}
            </p>
          </div>
        </div>
      )}
    </li>
  );
}
