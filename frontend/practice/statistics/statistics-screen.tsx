// The statistics tab: where the words come from, how well the learner answers, how the bank
// spreads over the levels, and the sent duels. Sources, contexts and levels open the word bank
// filtered to them; a duel opens its practice.
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { TABLET_PAGE_TOP_PADDING, useTheme, useThemeLayout } from '../../foundation/design-system';
import { STATISTICS_TOUR_CODE, STATISTICS_TOUR_STEPS } from '../../foundation/design-system/help-guide-tours';
import { PuzzlePiece, PuzzleStage } from '../../foundation/design-system/puzzle-stage';
import { HelpGuideTour, useHelpGuide } from '../../foundation/help-guide/help-guide';
import { TAB_BAR_HEIGHT } from '../../foundation/navigation/tab-metrics';
import { useExerciseStats, useSentChallenges } from '../../foundation/resources/practice/practice-queries';
import {
  useVocabularyContextLabel,
  useVocabularyStats,
} from '../../foundation/resources/words/words-queries';
import { useVocabularyFilterStore } from '../../foundation/stores/vocabulary-filter-store';

type FilterStore = ReturnType<typeof useVocabularyFilterStore.getState>;
import { toDuelRow } from '../challenges/duel-rows';
import { LevelCard, OriginCard, QualityCard, SummaryRow } from './statistics-cards';
import { StatisticsDuelsCard } from './statistics-duels-card';
import { cefrBands, contextEntries } from './statistics-figures';
import { routeTo } from '../../foundation/navigation/addresses';

export function StatisticsScreen() {
  const theme = useTheme();
  const layout = useThemeLayout();
  const navigate = useNavigate();
  const guide = useHelpGuide(STATISTICS_TOUR_CODE);
  const { ref: scrollRef, onScroll: followScroll } = guide.scrollProps;
  const boardRef = guide.register('rates');
  const { i18n } = useTranslation();
  const words = useVocabularyStats();
  const exercises = useExerciseStats();
  const sent = useSentChallenges();
  const contextLabel = useVocabularyContextLabel();

  const contexts = contextEntries(words.data?.contextDistribution, (code) => contextLabel(code));
  const bands = cefrBands(words.data?.cefrDistribution);
  const duelRows = (sent.data?.challenges ?? []).map(toDuelRow);

  /** Opens the word bank with nothing but one filter set. */
  const openWordBank = (apply: (filters: FilterStore) => void) => {
    const filters = useVocabularyFilterStore.getState();
    filters.reset();
    apply(useVocabularyFilterStore.getState());
    navigate(routeTo.wordBank());
  };

  // Wide windows share the page between the cards; narrow ones stack them at their own height.
  const cardStyle = layout.isTablet ? { flex: 1 } : undefined;
  const origin = (
    <OriginCard
      stats={words.data}
      contexts={contexts}
      onOpenSource={(platform) => openWordBank((filters) => filters.setSource({ platform, title: '' }))}
      // "other" stands for every context folded into it, so it filters by all of them.
      onOpenContext={(entry) =>
        openWordBank((filters) => entry.codes.forEach((code) => filters.addContextTag(code)))
      }
      style={cardStyle}
    />
  );
  const quality = <QualityCard stats={exercises.data} style={cardStyle} />;
  const level = (
    <LevelCard
      bands={bands}
      learnerTitle={words.data?.learnerTitle}
      onOpenLevel={(band) => openWordBank((filters) => filters.toggleCefrLevel(band.level))}
      style={cardStyle}
    />
  );
  const duels = (
    <StatisticsDuelsCard
      rows={duelRows}
      isLoading={sent.isPending}
      onOpenDuel={(row) => navigate(routeTo.practiceSession(row.sourceExerciseSessionId))}
      onSend={() => navigate(routeTo.practices())}
      style={cardStyle}
    />
  );
  const wide = layout.isTablet;
  const top = wide ? TABLET_PAGE_TOP_PADDING : 12;

  return (
    <PuzzleStage ready={!words.isPending}>
      <div
        data-testid="statistics"
        lang={i18n.language}
        ref={scrollRef}
        onScroll={followScroll}
        style={{
          flex: 1,
          minHeight: 0,
          overflowY: wide ? 'hidden' : 'auto',
          overflowX: 'hidden',
          backgroundColor: theme.colors.background,
          color: theme.colors.ink,
          fontFamily: theme.fonts.base,
          padding: `${top}px 16px ${TAB_BAR_HEIGHT + top}px`,
          boxSizing: 'border-box',
          display: 'flex',
          flexDirection: 'column',
        }}
      >
        <PuzzlePiece index={0} style={{ flex: 1, minHeight: 0, display: 'flex', flexDirection: 'column' }}>
          <div
            ref={boardRef}
            style={{ flex: 1, minHeight: 0, display: 'flex', flexDirection: 'column', gap: wide ? 14 : 12 }}
          >
            <SummaryRow stats={words.data} />
            {wide ? (
              <>
                <div style={{ flex: 1.35, minHeight: 0, display: 'flex', gap: 14 }}>
                  {origin}
                  {quality}
                </div>
                <div style={{ flex: 1, minHeight: 0, display: 'flex', gap: 14 }}>
                  {level}
                  {duels}
                </div>
              </>
            ) : (
              <>
                {origin}
                {quality}
                {level}
                {duels}
              </>
            )}
          </div>
        </PuzzlePiece>
      </div>
      <HelpGuideTour guide={guide} tour="statistics" steps={STATISTICS_TOUR_STEPS} />
    </PuzzleStage>
  );
}
