// The greeting card and the numbers card of the home tab, in their narrow and wide forms.
import { useTranslation } from 'react-i18next';
import {
  EngravedArcLabel,
  EngravedLabel,
  EngravedProgressRing,
  WeekRibbon,
  WeeklyProgressDays,
  useTheme,
} from '../../foundation/design-system';
import { PressableCard } from '../../foundation/design-system/interaction';
import { toCssStyle } from '../../foundation/theme/css-style';
import type { PracticeNumbers, WeekFigures } from './home-figures';
import { upperCase } from '../text-case';

export interface OverviewProps {
  greeting: string;
  nameLine: string;
  level: string | undefined;
  week: WeekFigures;
  getDayLabel: (code: string) => string;
  onPress: () => void;
  wide: boolean;
  now: Date;
}

/** The greeting, the learner's level and the week's practice days. */
export function OverviewCard({
  greeting,
  nameLine,
  level,
  week,
  getDayLabel,
  onPress,
  wide,
  now,
}: OverviewProps) {
  const theme = useTheme();
  const { i18n } = useTranslation();
  const locale = i18n.language;
  const dark = theme.scheme === 'dark';
  const textColor = dark ? theme.colors.background : theme.colors.ink;
  const ground = wide && dark ? '#EEE8CE' : wide ? theme.colors.background : theme.plate.fill;
  const greetingSize = wide ? 52 : 30;
  const date = new Intl.DateTimeFormat(locale, { weekday: 'long', day: 'numeric', month: 'long' }).format(
    now,
  );
  return (
    <PressableCard onPress={onPress} accessibilityLabel={`${greeting} ${nameLine}`} style={{ width: '100%' }}>
      {(lift) => (
        <div
          data-testid="overview-card"
          style={{
            position: 'relative',
            overflow: 'hidden',
            borderRadius: 20,
            padding: wide ? '22px 26px 24px' : '20px 16px',
            backgroundColor: ground,
            color: textColor,
            border: dark ? undefined : `1px solid ${theme.colors.inkFaint}`,
            ...(wide && !dark ? toCssStyle(theme.cardShadow(theme.colors.shadow, 6, 0.9)) : {}),
            ...lift(),
          }}
        >
          <div style={{ display: 'flex', minHeight: wide ? 156 : undefined, flexDirection: 'column' }}>
            <div style={{ paddingRight: level ? (wide ? 150 : 98) : 0 }}>
              <EngravedLabel
                text={greeting}
                fontSize={greetingSize}
                minScale={0.6}
                color={textColor}
                opacity={0.75}
                fontWeight="900"
              />
              <EngravedLabel
                text={nameLine}
                fontSize={wide ? Math.max(20, greetingSize - 4) : Math.max(18, greetingSize - 6)}
                color={textColor}
                opacity={0.75}
                fontWeight="900"
              />
            </div>
            {level && (
              <span
                data-testid="learner-level"
                style={{
                  position: 'absolute',
                  top: wide ? 18 : 14,
                  right: wide ? -28 : -18,
                  fontSize: wide ? 120 : 72,
                  lineHeight: 1,
                  fontWeight: 900,
                  color: textColor,
                  opacity: 0.7,
                  ...toCssStyle(theme.engrave()),
                }}
              >
                {upperCase(level, locale)}
              </span>
            )}
            {wide ? (
              <div
                style={{
                  marginTop: 'auto',
                  display: 'flex',
                  alignItems: 'flex-end',
                  justifyContent: 'space-between',
                  gap: 16,
                }}
              >
                <span style={{ fontSize: 11, fontWeight: 800, letterSpacing: 2.5, opacity: 0.55 }}>
                  {upperCase(date, locale)}
                </span>
                <WeekRibbon
                  paper={textColor}
                  activeDays={week.activeDays}
                  dayProgress={week.dayProgress}
                  todayLabel={week.todayLabel}
                  getLabel={getDayLabel}
                />
              </div>
            ) : (
              <WeeklyProgressDays
                activeDays={week.activeDays}
                dayProgress={week.dayProgress}
                todayLabel={week.todayLabel}
                getLabel={getDayLabel}
                baseRingColor={dark ? theme.colors.ink : theme.plate.fill}
                textColor={textColor}
              />
            )}
          </div>
        </div>
      )}
    </PressableCard>
  );
}

/** A number sized by its digits: 1, 2, 3 or more. */
const sizeByDigits = (value: number, sizes: readonly [number, number, number]) =>
  sizes[Math.min(String(value).length, 3) - 1]!;

function DropCapTitle({ text, fontSize, color }: { text: string; fontSize: number; color: string }) {
  return (
    <EngravedLabel
      variant="dropCap"
      text={text}
      fontSize={fontSize}
      color={color}
      fontWeight="900"
      dropCapStyle={{ gap: /^[VPTWY]/.test(text) ? -1 : 2.5 }}
    />
  );
}

export interface NumbersCardProps {
  words: number;
  numbers: PracticeNumbers;
  onOpenWords: () => void;
  onOpenPractices: () => void;
  wide: boolean;
}

/** The words saved, and the words due with the settled share of the schedule. */
export function NumbersCard({ words, numbers, onOpenWords, onOpenPractices, wide }: NumbersCardProps) {
  const { t, i18n } = useTranslation('dashboard');
  const theme = useTheme();
  const height = wide ? 244 : 176;
  const warning = theme.cardTone(theme.colors.warning);
  const danger = theme.cardTone(theme.colors.danger);
  const card = (tone: typeof warning) => ({
    height,
    boxSizing: 'border-box' as const,
    borderRadius: 20,
    padding: wide ? 18 : 16,
    display: 'flex',
    flexDirection: 'column' as const,
    justifyContent: 'space-between',
    color: tone.textColor,
    ...toCssStyle(tone.surface),
  });
  return (
    <div style={{ display: 'flex', gap: wide ? 16 : 12 }} data-testid="numbers-card">
      <PressableCard
        onPress={onOpenWords}
        style={{ flex: 1, minWidth: 0 }}
        accessibilityLabel={t(wide ? 'statistics.vocabCardFull' : 'statistics.vocabCard')}
      >
        {(lift) => (
          <div style={{ ...card(warning), ...lift() }}>
            <span
              data-testid="word-total"
              style={{
                fontSize: sizeByDigits(words, wide ? [96, 78, 52] : [48, 43, 36]),
                fontWeight: 900,
                lineHeight: 1,
                ...toCssStyle(theme.engrave()),
              }}
            >
              {words}
            </span>
            <DropCapTitle
              text={t(wide ? 'statistics.vocabCardFull' : 'statistics.vocabCard')}
              fontSize={wide ? 31 : 22}
              color={warning.textColor}
            />
          </div>
        )}
      </PressableCard>
      <PressableCard
        onPress={onOpenPractices}
        style={{ flex: wide ? 1 : 1.37, minWidth: 0 }}
        accessibilityLabel={t('statistics.practicesCard')}
      >
        {(lift) => (
          <div style={{ ...card(danger), position: 'relative', ...lift() }}>
            <div style={{ display: 'flex', flexDirection: 'column', alignItems: 'flex-start' }}>
              <span
                data-testid="due-total"
                style={{
                  fontSize: sizeByDigits(numbers.due, wide ? [68, 58, 42] : [48, 43, 36]),
                  fontWeight: 900,
                  lineHeight: 1,
                  ...toCssStyle(theme.engrave()),
                }}
              >
                {numbers.due}
              </span>
              <span style={{ fontSize: wide ? 14 : 12, fontWeight: 900, letterSpacing: 1.5 }}>
                {t('statistics.due')}
              </span>
            </div>
            <div
              style={{ position: 'absolute', top: 8, right: 8, width: 100, height: 100 }}
              data-testid="settled-ring"
              data-percent={numbers.settledPercent}
            >
              <EngravedProgressRing
                progress={numbers.settledPercent}
                size={100}
                radius={35}
                strokeWidth={7}
                progressColor={danger.textColor}
              />
              <span
                style={{
                  position: 'absolute',
                  inset: 0,
                  display: 'flex',
                  alignItems: 'center',
                  justifyContent: 'center',
                  fontSize: 20,
                  fontWeight: 900,
                }}
              >
                {numbers.settled}
              </span>
              <div style={{ position: 'absolute', inset: 0 }}>
                <EngravedArcLabel
                  text={upperCase(t('statistics.settled'), i18n.language)}
                  size={100}
                  radius={52}
                  fontSize={10}
                  color={danger.textColor}
                  rotationDeg={47}
                />
              </div>
            </div>
            <DropCapTitle
              text={t('statistics.practicesCard')}
              fontSize={wide ? 31 : 22}
              color={danger.textColor}
            />
          </div>
        )}
      </PressableCard>
    </div>
  );
}
