// The home tab: a greeting, today's words with the way into quick practice, the week, the
// numbers of the word bank and the schedule, and the bank by context and level.
import { useCallback, useMemo, useRef, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useAuth } from '../../foundation/auth/use-auth';
import { useTheme, useThemeLayout } from '../../foundation/design-system';
import { HelpGuideTour, useHelpGuide } from '../../foundation/help-guide/help-guide';
import {
  HOME_TOUR_CODE,
  HOME_TOUR_STEPS,
  type TourStep,
} from '../../foundation/design-system/help-guide-tours';
import { toGreetingCase } from '../../foundation/design-system/interaction';
import { pageColumnStyle, useWindowSize } from '../../foundation/design-system/layout-metrics';
import { PuzzlePiece, PuzzleStage } from '../../foundation/design-system/puzzle-stage';
import { usePullToRefresh } from '../../foundation/design-system/pull-to-refresh';
import { useExerciseStats, useMotivations } from '../../foundation/resources/practice/practice-queries';
import {
  useTodayVocabulary,
  useVocabularyContextLabel,
  useVocabularyStats,
} from '../../foundation/resources/words/words-queries';
import { ContextSection, LevelsSection } from './bank-breakdown';
import { NumbersCard, OverviewCard } from './home-cards';
import {
  buildWeekdayLabeller,
  practiceNumbers,
  resolveGreetingKey,
  topContexts,
  topLevels,
  weekFigures,
} from './home-figures';
import { TodayCard, TodayStrip } from './today-words';
import { buildWordRoute, routeTo } from '../../foundation/navigation/addresses';

export function HomeScreen() {
  const { t, i18n } = useTranslation('dashboard');
  const theme = useTheme();
  const layout = useThemeLayout();
  const size = useWindowSize();
  const wide = layout.isTablet;
  const navigate = useNavigate();
  const { user } = useAuth();
  const locale = i18n.language;
  const guide = useHelpGuide(HOME_TOUR_CODE);
  const { ref: guideScrollRef, onScroll: followScroll } = guide.scrollProps;
  const scroller = useRef<HTMLDivElement | null>(null);
  const scrollRef = useCallback(
    (element: HTMLDivElement | null) => {
      scroller.current = element;
      guideScrollRef(element);
    },
    [guideScrollRef],
  );
  const pull = usePullToRefresh(scroller);

  const vocabulary = useVocabularyStats();
  const practice = useExerciseStats();
  const today = useTodayVocabulary();
  const motivations = useMotivations(locale);
  const contextLabel = useVocabularyContextLabel();

  const now = new Date();
  const name = user?.name ? toGreetingCase(user.name, locale) : t('overview.defaultName');
  const level = vocabulary.data ? (vocabulary.data.vocabularyLevel ?? '—') : undefined;
  const numbers = practiceNumbers(practice.data);
  const week = weekFigures(practice.data, now);
  const getDayLabel = useMemo(() => buildWeekdayLabeller(locale), [locale]);
  const todayWords = today.data ?? [];
  const lines = useMemo(() => {
    const fromService = (motivations.data ?? []).map((entry) => entry.text).filter(Boolean);
    return fromService.length > 0
      ? fromService
      : [
          t('topSection.emptyToday.consistency'),
          t('topSection.emptyToday.readDaily'),
          t('topSection.emptyToday.everyPage'),
        ];
  }, [motivations.data, t]);
  const contexts = topContexts(vocabulary.data, contextLabel);
  const levels = topLevels(vocabulary.data, 3);
  const hasWords = (vocabulary.data?.totalWords ?? 0) > 0;
  const ready = !vocabulary.isPending && !practice.isPending && !today.isPending;

  const openWord = useCallback(
    (id: string) => navigate(buildWordRoute(wide, { attachmentId: id })),
    [navigate, wide],
  );
  const quickPractice = useCallback(() => navigate(routeTo.quickPractice()), [navigate]);
  const openContext = useCallback(
    (code: string) => navigate(routeTo.wordBank({ context: code })),
    [navigate],
  );
  const openLevel = useCallback(
    (code: string) => navigate(routeTo.wordBank({ cefrLevel: code.toLowerCase() })),
    [navigate],
  );

  const overview = (
    <OverviewCard
      greeting={t(resolveGreetingKey(now))}
      nameLine={t('overview.greeting', { name })}
      level={level}
      week={week}
      getDayLabel={getDayLabel}
      onPress={() => navigate(routeTo.statistics())}
      wide={wide}
      now={now}
    />
  );
  const numbersCard = (
    <NumbersCard
      words={vocabulary.data?.totalWords ?? 0}
      numbers={numbers}
      onOpenWords={() => navigate(routeTo.wordBank())}
      onOpenPractices={() => navigate(routeTo.practices())}
      wide={wide}
    />
  );
  const todayProps = {
    words: todayWords,
    motivations: lines,
    onOpenWord: openWord,
    onQuickPractice: quickPractice,
  };
  const contextSection = <ContextSection contexts={contexts} wide={wide} onOpen={openContext} />;
  const levelsSection = <LevelsSection levels={levels} wide={wide} onOpen={openLevel} />;
  const target = (key: string, node: ReactNode) => <div ref={guide.register(key)}>{node}</div>;

  let content;
  if (wide) {
    const gap = size.height < 1024 ? 20 : 24;
    const todayCard = (
      <div ref={guide.register('capture')} style={{ flex: 1, display: 'flex' }}>
        <TodayCard {...todayProps} />
      </div>
    );
    const top =
      size.width > size.height ? (
        <div style={{ display: 'flex', gap: 16 }}>
          <div style={{ flex: 2, display: 'flex', flexDirection: 'column', gap, minWidth: 0 }}>
            {target('overview', overview)}
            {target('stats', numbersCard)}
          </div>
          <div style={{ flex: 1.25, display: 'flex', minWidth: 0 }}>{todayCard}</div>
        </div>
      ) : (
        <>
          {target('overview', overview)}
          <div style={{ display: 'flex', gap: 16, marginTop: gap }}>
            <div style={{ flex: 2, minWidth: 0 }}>{target('stats', numbersCard)}</div>
            <div style={{ flex: 1.25, display: 'flex', minWidth: 0 }}>{todayCard}</div>
          </div>
        </>
      );
    content = (
      <>
        <PuzzlePiece index={0}>{top}</PuzzlePiece>
        <PuzzlePiece index={1} style={{ marginTop: 16 }}>
          <div style={{ display: 'flex', gap: 16 }}>
            <div ref={guide.register('context')} style={{ flex: 2, minWidth: 0 }}>
              {contextSection}
            </div>
            <div ref={guide.register('levels')} style={{ flex: 1.25, minWidth: 0 }}>
              {levelsSection}
            </div>
          </div>
        </PuzzlePiece>
      </>
    );
  } else {
    content = (
      <>
        <PuzzlePiece index={0}>{target('capture', <TodayStrip {...todayProps} />)}</PuzzlePiece>
        <PuzzlePiece index={1} style={{ marginTop: 40 }}>
          {target('overview', overview)}
        </PuzzlePiece>
        <PuzzlePiece index={2} style={{ marginTop: 20 }}>
          {target('stats', numbersCard)}
        </PuzzlePiece>
        <PuzzlePiece index={3} style={{ marginTop: 20 }}>
          {target('context', contextSection)}
        </PuzzlePiece>
        <PuzzlePiece index={4} style={{ marginTop: 20 }}>
          {target('levels', levelsSection)}
        </PuzzlePiece>
      </>
    );
  }

  const steps: readonly TourStep[] = HOME_TOUR_STEPS.map((step) =>
    !hasWords && (step === 'context' || step === 'levels') ? { key: step, copy: `${step}Empty` } : step,
  );

  return (
    <PuzzleStage ready={ready}>
      <div
        data-testid="home"
        ref={scrollRef}
        onScroll={followScroll}
        style={{
          flex: 1,
          minHeight: 0,
          overflowY: 'auto',
          // The sections fly in from the sides; they never widen the page.
          overflowX: 'hidden',
          backgroundColor: theme.colors.background,
          color: theme.colors.ink,
          fontFamily: theme.fonts.base,
        }}
      >
        {pull.indicator}
        <div style={pageColumnStyle(layout)}>{content}</div>
      </div>
      <HelpGuideTour guide={guide} tour="home" steps={steps} />
    </PuzzleStage>
  );
}
