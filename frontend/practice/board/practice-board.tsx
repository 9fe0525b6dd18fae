// The board's layout: one scrolling column on narrow windows; on wide ones the reckoning over
// the schedule and the bank, with the duel section in a column at the right.
import { useCallback, useRef, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import {
  SectionTitle,
  TABLET_PAGE_TOP_PADDING,
  useTheme,
  useThemeLayout,
} from '../../foundation/design-system';
import type { HelpGuide } from '../../foundation/help-guide/help-guide';
import { PuzzlePiece, PuzzleStage } from '../../foundation/design-system/puzzle-stage';
import { usePullToRefresh } from '../../foundation/design-system/pull-to-refresh';
import { TAB_BAR_HEIGHT } from '../../foundation/navigation/tab-metrics';
import type {
  ExerciseSession,
  ExerciseStats,
  PracticeWords,
} from '../../foundation/resources/practice/practice-records';
import { ChallengeCard } from '../challenges/challenge-card';
import { DuelsCard } from '../challenges/duels-card';
import { BankStandingCard } from './bank-standing-card';
import type { PracticeBand, ReckoningFigures } from './board-figures';
import { PhrasesRow } from './phrases-row';
import { ReckoningCard } from './reckoning-card';
import { ScheduleCard } from './schedule-card';

export interface PracticeBoardProps {
  figures: ReckoningFigures;
  stats: ExerciseStats | undefined;
  schedule: readonly (PracticeWords | undefined)[];
  scheduleLoading: boolean;
  samples: Readonly<Partial<Record<PracticeBand, PracticeWords>>>;
  latestSession: ExerciseSession | undefined;
  isStartingPractice: boolean;
  onPressPractice: () => void;
  onOpenBankGroup: (band: PracticeBand, label: string) => void;
  onOpenBank: () => void;
  onOpenPhrases: () => void;
  /** The learner's saved phrases; unknown until the list has loaded. */
  phraseCount: number | undefined;
  boardRef?: (element: Element | null) => void;
  scrollProps?: HelpGuide['scrollProps'];
}

interface TitledProps {
  title: string;
  children: ReactNode;
  fill?: boolean;
  /** Between the title and its card: the gap of the column the section stands in. */
  gap?: number;
}

function Titled({ title, children, fill, gap = 12 }: TitledProps) {
  const { i18n } = useTranslation();
  return (
    <div style={{ display: 'flex', flexDirection: 'column', flex: fill ? 1 : undefined, minHeight: 0 }}>
      <div style={{ marginTop: 8 }}>
        <SectionTitle title={title} locale={i18n.language} gapBelow={0} />
      </div>
      <div
        style={{
          marginTop: gap,
          display: 'flex',
          flexDirection: 'column',
          flex: fill ? 1 : undefined,
          minHeight: 0,
        }}
      >
        {children}
      </div>
    </div>
  );
}

export function PracticeBoard({ boardRef, scrollProps, ...props }: PracticeBoardProps) {
  const { t } = useTranslation('practices');
  const { t: phraseText } = useTranslation('phrasebook');
  const theme = useTheme();
  const layout = useThemeLayout();
  const isWide = layout.isTablet;
  const topPadding = isWide ? TABLET_PAGE_TOP_PADDING : 12;
  const scroller = useRef<HTMLDivElement | null>(null);
  const guideRef = scrollProps?.ref;
  const scrollerRef = useCallback(
    (element: HTMLDivElement | null) => {
      scroller.current = element;
      guideRef?.(element);
    },
    [guideRef],
  );
  // Wide windows do not scroll, so only narrow ones refresh by pulling.
  const pull = usePullToRefresh(scroller, !isWide);

  const reckoning = (
    <ReckoningCard
      figures={props.figures}
      weeklyProgress={props.stats?.weeklyProgress}
      activeDays={props.stats?.activeDaysThisWeek ?? []}
      isWide={isWide}
      isStarting={props.isStartingPractice}
      onPressPractice={props.onPressPractice}
    />
  );
  const schedule = <ScheduleCard groups={props.schedule} isLoading={props.scheduleLoading} />;
  const bank = (
    <BankStandingCard
      stats={props.stats}
      samples={props.samples}
      onOpenBankGroup={props.onOpenBankGroup}
      onOpenBank={props.onOpenBank}
    />
  );
  const phrases = <PhrasesRow count={props.phraseCount} onPress={props.onOpenPhrases} />;
  const challenge = <ChallengeCard latestSession={props.latestSession} />;

  const content = isWide ? (
    <div style={{ display: 'flex', gap: 16, flex: 1, minHeight: 0 }}>
      <div style={{ flex: 1, display: 'flex', flexDirection: 'column', gap: 16, minWidth: 0, minHeight: 0 }}>
        {reckoning}
        <div style={{ display: 'flex', gap: 16, flex: 1, minHeight: 0 }}>
          <div
            style={{ flex: 1, display: 'flex', flexDirection: 'column', gap: 12, minWidth: 0, minHeight: 0 }}
          >
            <Titled title={t('board.section.schedule')} fill>
              {schedule}
            </Titled>
          </div>
          <div style={{ flex: 1, display: 'flex', flexDirection: 'column', gap: 12, minWidth: 0 }}>
            <Titled title={t('board.section.bank')}>{bank}</Titled>
            <Titled title={phraseText('title')}>{phrases}</Titled>
          </div>
        </div>
      </div>
      <div
        style={{ width: 300, flexShrink: 0, display: 'flex', flexDirection: 'column', gap: 16, minHeight: 0 }}
      >
        <Titled title={t('board.section.challenge')} gap={16}>
          {challenge}
        </Titled>
        <Titled title={t('board.section.duels')} gap={16} fill>
          <DuelsCard style={{ flex: 1 }} />
        </Titled>
      </div>
    </div>
  ) : (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
      {reckoning}
      <Titled title={t('board.section.schedule')}>{schedule}</Titled>
      <Titled title={t('board.section.bank')}>{bank}</Titled>
      <Titled title={phraseText('title')}>{phrases}</Titled>
      <Titled title={t('board.section.challenge')}>{challenge}</Titled>
      <Titled title={t('board.section.duels')}>
        <DuelsCard />
      </Titled>
    </div>
  );

  return (
    <PuzzleStage>
      <div
        data-testid="practice-board"
        ref={scrollerRef}
        onScroll={scrollProps?.onScroll}
        style={{
          flex: 1,
          minHeight: 0,
          overflowY: isWide ? 'hidden' : 'auto',
          overflowX: 'hidden',
          display: 'flex',
          flexDirection: 'column',
          backgroundColor: theme.colors.background,
          fontFamily: theme.fonts.base,
          color: theme.colors.ink,
          padding: `${topPadding}px 16px ${isWide ? topPadding : TAB_BAR_HEIGHT + topPadding + 24}px`,
          boxSizing: 'border-box',
        }}
      >
        {pull.indicator}
        <PuzzlePiece
          index={0}
          style={{ flex: isWide ? 1 : undefined, display: 'flex', flexDirection: 'column', minHeight: 0 }}
        >
          <div ref={boardRef} style={{ flex: 1, display: 'flex', flexDirection: 'column', minHeight: 0 }}>
            {content}
          </div>
        </PuzzlePiece>
      </div>
    </PuzzleStage>
  );
}
