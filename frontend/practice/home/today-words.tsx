// The words saved today with the way into quick practice: a strip with a rotating line and a
// dial on narrow windows, a card with the list and a bar on wide ones.
import { AnimatePresence, motion } from 'motion/react';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import {
  AvatarBadge,
  Button,
  localizePartOfSpeech,
  useReducedMotion,
  useTheme,
} from '../../foundation/design-system';
import type { TodayVocabularyItem } from '../../foundation/resources/words/words-records';
import { useMeasuredHeight } from '../use-measured-height';
import { useElementWidth } from '../../foundation/design-system/use-element-width';
import { QUICK_PRACTICE_TARGET, STRIP_TEXT, quickRemaining, stripTextSize } from './home-figures';
import { TypewriterText } from './typewriter-text';
import { usePageVisible } from './use-page-visible';
import { upperCase } from '../text-case';

const EASE = [0.22, 1, 0.36, 1] as const;
const ROTATE_MS = 2600;

const ENGLISH_SHORT: Record<string, string> = {
  adjective: 'ADJ',
  adverb: 'ADV',
  preposition: 'PREP',
  conjunction: 'CONJ',
  interjection: 'INTJ',
  pronoun: 'PRON',
  determiner: 'DET',
};

/** The part of speech as the today card shows it. */
function todayPartOfSpeech(
  word: Pick<TodayVocabularyItem, 'partOfSpeech' | 'language'>,
  interfaceLanguage: string,
): string {
  const pos = word.partOfSpeech ?? '';
  if (!word.language || word.language.toLowerCase().startsWith('en'))
    return ENGLISH_SHORT[pos.toLowerCase()] ?? pos;
  return localizePartOfSpeech(interfaceLanguage, pos) ?? pos;
}

interface TodayProps {
  words: readonly TodayVocabularyItem[];
  motivations: readonly string[];
  onOpenWord: (id: string) => void;
  onQuickPractice: () => void;
}

/** The narrow strip: today's count, one rotating entry, and the quick-practice dial. */
export function TodayStrip({ words, motivations, onOpenWord, onQuickPractice }: TodayProps) {
  const { t, i18n } = useTranslation('dashboard');
  const theme = useTheme();
  const reduced = useReducedMotion();
  const visible = usePageVisible();
  const entries =
    words.length > 0 ? words.map((word) => word.lemma) : [t('topSection.emptyToday.none'), ...motivations];
  const [index, setIndex] = useState(0);
  const [entryCount, setEntryCount] = useState(entries.length);
  if (entryCount !== entries.length) {
    setEntryCount(entries.length);
    setIndex(0);
  }
  // Rotates while the tab shows; a hidden window keeps its entry until it is seen again.
  useEffect(() => {
    if (!visible || entries.length < 2) return;
    const timer = window.setInterval(() => setIndex((current) => (current + 1) % entries.length), ROTATE_MS);
    return () => window.clearInterval(timer);
  }, [entries.length, visible]);
  const shown = entries[index % entries.length] ?? '';
  const word = words[index % Math.max(words.length, 1)];
  const remaining = quickRemaining(words.length);
  const dark = theme.scheme === 'dark';
  const [entryWidth, setEntryWidth] = useState<number>();
  const entryRef = useElementWidth<HTMLDivElement>(setEntryWidth);

  return (
    <div
      data-testid="today-strip"
      style={{ display: 'flex', alignItems: 'center', gap: 14, marginBottom: -20 }}
    >
      <AvatarBadge letter={String(words.length)} badgeSize={60} fontSize={40} relief="raised" />
      <div style={{ flex: 1, minWidth: 0 }}>
        <div
          style={{
            fontSize: 14,
            fontWeight: 500,
            letterSpacing: 3,
            color: dark ? '#999999' : theme.colors.inkMuted,
          }}
        >
          {t('topSection.addedToday')}
        </div>
        <div ref={entryRef} style={{ height: 30, position: 'relative', overflow: 'hidden' }}>
          <AnimatePresence initial={false} mode="wait">
            <motion.div
              key={`${index}-${shown}`}
              initial={reduced ? false : { opacity: 0, y: 8 }}
              animate={{ opacity: 1, y: 0, transition: { duration: 0.65, ease: EASE } }}
              exit={reduced ? undefined : { opacity: 0, y: -8, transition: { duration: 0.55, ease: EASE } }}
              style={{ position: 'absolute', inset: 0 }}
            >
              <Button
                disabled={words.length === 0}
                onPress={() => word && onOpenWord(word.id)}
                style={{
                  width: '100%',
                  height: '100%',
                  textAlign: 'left',
                  whiteSpace: 'nowrap',
                  overflow: 'hidden',
                  textOverflow: 'ellipsis',
                  color: theme.colors.ink,
                  fontFamily: theme.fonts.base,
                  ...(words.length > 0
                    ? { fontSize: 21, fontWeight: 900, letterSpacing: 3 }
                    : {
                        fontSize: stripTextSize(shown, entryWidth),
                        fontWeight: 700,
                        letterSpacing: STRIP_TEXT.letterSpacing,
                      }),
                }}
              >
                {shown}
              </Button>
            </motion.div>
          </AnimatePresence>
        </div>
      </div>
      <QuickStartDial
        remaining={remaining}
        onPress={onQuickPractice}
        label={upperCase(t('topSection.quickStartLabel'), i18n.language)}
        more={t('topSection.more')}
      />
    </div>
  );
}

function QuickStartDial({
  remaining,
  onPress,
  label,
  more,
}: {
  remaining: number;
  onPress: () => void;
  label: string;
  more: string;
}) {
  const theme = useTheme();
  const ready = remaining === 0;
  const letters = Array.from(label);
  const step = 0.15;
  const sweep = Math.max((130 * Math.PI) / 180, (letters.length - 1) * step);
  const first = (5 * Math.PI) / 180 - sweep / 2;
  const share = Math.min(Math.max((QUICK_PRACTICE_TARGET - remaining) / QUICK_PRACTICE_TARGET, 0), 1);
  const circumference = 2 * Math.PI * 27;
  return (
    <Button
      data-testid="quick-start"
      aria-label={label}
      disabled={!ready}
      onPress={onPress}
      style={{
        position: 'relative',
        width: 96,
        height: 96,
        cursor: ready ? 'pointer' : 'default',
        flexShrink: 0,
      }}
    >
      <svg
        width={96}
        height={96}
        viewBox="-48 -48 96 96"
        aria-hidden
        style={{ position: 'absolute', inset: 0 }}
      >
        {letters.map((letter, i) => {
          const angle = first + i * step;
          const x = 40 * Math.sin(angle);
          const y = -40 * Math.cos(angle);
          return (
            <text
              key={i}
              x={x}
              y={y}
              fontSize={10}
              fontWeight={900}
              fontFamily={theme.fonts.base}
              textAnchor="middle"
              dominantBaseline="middle"
              fill={ready ? theme.colors.ink : '#999'}
              transform={`rotate(${(angle * 180) / Math.PI} ${x} ${y})`}
            >
              {letter}
            </text>
          );
        })}
        <circle r={34} fill={theme.colors.background} stroke={theme.colors.inkFaint} strokeWidth={1} />
        <circle r={29} fill="none" stroke="rgba(0,0,0,0.45)" strokeWidth={5} />
        <circle r={27} fill="none" stroke={theme.colors.inkFaint} strokeWidth={4} />
        <circle
          r={27}
          fill="none"
          stroke={theme.colors.warning}
          strokeWidth={4}
          strokeLinecap="round"
          strokeDasharray={circumference}
          strokeDashoffset={circumference * (1 - share)}
          transform="rotate(-90)"
        />
      </svg>
      <span
        style={{
          position: 'absolute',
          inset: 0,
          display: 'flex',
          flexDirection: 'column',
          alignItems: 'center',
          justifyContent: 'center',
          color: theme.colors.ink,
          fontFamily: theme.fonts.base,
        }}
      >
        {ready ? (
          <i aria-hidden className="fa-solid fa-bolt" style={{ fontSize: 20 }} />
        ) : (
          <>
            <span style={{ fontSize: 14, fontWeight: 900 }}>+{remaining}</span>
            <span style={{ fontSize: 10, fontWeight: 700 }}>{more}</span>
          </>
        )}
      </span>
    </Button>
  );
}

/** The wide card: today's words newest first, as many as fit, and the quick-practice bar. */
export function TodayCard({ words, motivations, onOpenWord, onQuickPractice }: TodayProps) {
  const { t, i18n } = useTranslation('dashboard');
  const theme = useTheme();
  const locale = i18n.language;
  const { ref, height } = useMeasuredHeight();
  const fit = height === undefined ? 3 : Math.max(Math.floor(height / 34), 1);
  const shown = words.slice(0, fit);
  const hidden = words.length - shown.length;
  const count = words.length;
  const ready = count >= QUICK_PRACTICE_TARGET;
  const caption = upperCase(t('topSection.addedToday'), locale) + (count > 0 ? ` · ${count}` : '');
  return (
    <div
      data-testid="today-card"
      style={{
        flex: 1,
        minHeight: 244,
        boxSizing: 'border-box',
        display: 'flex',
        flexDirection: 'column',
        borderRadius: 20,
        padding: 16,
        color: theme.colors.ink,
        backgroundColor: theme.colors.background,
        border: `0.25px solid ${theme.colors.ink}33`,
        ...{ boxShadow: `0 5px 0 ${theme.colors.shadow}` },
      }}
    >
      <span style={{ fontSize: 10, fontWeight: 800, letterSpacing: 2.2 }}>{caption}</span>
      <div ref={ref} style={{ flex: 1, minHeight: 34, overflow: 'hidden', marginTop: 8 }}>
        {count === 0 ? (
          // Contained: each letter the typewriter types or deletes would otherwise lay out and
          // repaint the whole home screen below the header, some ten times a second.
          <div
            style={{
              height: '100%',
              contain: 'strict',
              display: 'flex',
              flexDirection: 'column',
              justifyContent: 'center',
              alignItems: 'center',
              gap: 10,
            }}
          >
            <span style={{ fontSize: 13, fontWeight: 700, opacity: 0.7 }}>
              {t('topSection.emptyToday.none')}
            </span>
            {motivations.length > 0 && (
              <span
                style={{
                  fontSize: 15,
                  fontStyle: 'italic',
                  fontWeight: 700,
                  opacity: 0.8,
                  textAlign: 'center',
                  maxWidth: '100%',
                }}
              >
                <TypewriterText phrases={motivations} />
              </span>
            )}
          </div>
        ) : (
          shown.map((word, i) => {
            const meta = [todayPartOfSpeech(word, locale), word.cefrLevel ?? ''].filter(Boolean).join(' · ');
            return (
              <Button
                key={word.id}
                data-testid="today-word"
                onPress={() => onOpenWord(word.id)}
                style={{
                  display: 'flex',
                  alignItems: 'center',
                  width: '100%',
                  height: 34,
                  borderBottom: `1px dashed ${theme.colors.inkFaint}`,
                  color: 'inherit',
                  fontFamily: theme.fonts.base,
                  textAlign: 'left',
                }}
              >
                <span
                  style={{
                    flex: 1,
                    minWidth: 0,
                    fontSize: 16,
                    fontWeight: 900,
                    whiteSpace: 'pre',
                    overflow: 'hidden',
                    textOverflow: 'ellipsis',
                  }}
                >
                  {word.lemma}
                  {i === shown.length - 1 && hidden > 0 ? `  +${hidden}` : ''}
                </span>
                <span style={{ fontSize: 12, fontWeight: 700, opacity: 0.55 }}>
                  {upperCase(meta, locale)}
                </span>
              </Button>
            );
          })
        )}
      </div>
      <Button
        data-testid="quick-start"
        disabled={!ready}
        onPress={onQuickPractice}
        style={{
          position: 'relative',
          marginTop: 12,
          height: 38,
          borderRadius: 12,
          overflow: 'hidden',
          backgroundColor: `${theme.colors.ink}0F`,
          color: theme.colors.ink,
          fontFamily: theme.fonts.base,
          fontSize: 11,
          fontWeight: 900,
          letterSpacing: 3,
          cursor: ready ? 'pointer' : 'default',
        }}
      >
        <motion.span
          aria-hidden
          initial={false}
          animate={{ width: `${(Math.min(count, QUICK_PRACTICE_TARGET) / QUICK_PRACTICE_TARGET) * 100}%` }}
          transition={{ duration: 0.35, ease: [0.33, 1, 0.68, 1] }}
          style={{
            position: 'absolute',
            left: 0,
            top: 0,
            bottom: 0,
            backgroundColor: `${theme.colors.ink}33`,
          }}
        />
        <span style={{ position: 'relative' }}>
          {ready ? (
            <>
              <i aria-hidden className="fa-solid fa-bolt" style={{ marginRight: 8 }} />
              {upperCase(t('topSection.quickStartLabel'), locale)} →
            </>
          ) : (
            `${t('topSection.quickStartLabel')} · ${t('topSection.quickPractice.more', { count: quickRemaining(count) })}`
          )}
        </span>
      </Button>
    </div>
  );
}
