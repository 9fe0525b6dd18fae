// The word's five section cards as a stack: one in front, the others behind it showing their
// titles. A card behind comes to the front when pressed; dragging the front card up or down
// or turning the mouse wheel over the stack goes to the next or previous card.
import '@fortawesome/fontawesome-free/css/brands.min.css';
import { useEffect, useLayoutEffect, useMemo, useRef, useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { openExternalUrl } from '../../bridge/external-links';
import { Button, typography, useTheme } from '../../foundation/design-system';
import { Icon } from '../../foundation/design-system/icon';
import { hitArea } from '../../foundation/design-system/hit-area';
import { SkeletonText, useTapFeedback } from '../../foundation/design-system/interaction';
import { copyToClipboard } from '../../foundation/share/share-links';
import { LeitnerChart } from './leitner-chart';
import { CardStackFrame, FrontCard, stackCardStyle, useCardStack } from './card-stack';
import {
  buildSections,
  FIRST_FRONT,
  MIN_FRONT_HEIGHT,
  SECTION_COUNT,
  translationCaption,
  type CaptureNote,
  type ChartReview,
  type SectionCard,
  type SectionInput,
  type WordReportIssue,
} from './word-detail-model';

interface WordLogView {
  reviews: readonly ChartReview[];
  nextDueAt: string | null;
  missCount: number;
  currentBox: number;
}

export interface WordSectionStackProps extends SectionInput {
  /** Upper-cased already. */
  metadataText: string;
  wordLog: WordLogView | null;
  captureNote: CaptureNote | null;
  onPressReport: (issue: WordReportIssue) => void;
  showBack?: boolean;
  onBack?: () => void;
  onDragActiveChange?: (active: boolean) => void;
}

const COPIED_MS = 1400;
const HAIRLINES: CSSProperties[] = [
  { height: 1, backgroundColor: 'rgba(0,0,0,0.18)' },
  { height: 1, backgroundColor: 'rgba(255,255,255,0.07)' },
];

function Hairlines() {
  return (
    <div aria-hidden style={{ margin: '10px 0' }}>
      {HAIRLINES.map((style, i) => (
        <div key={i} style={style} />
      ))}
    </div>
  );
}

export function WordSectionStack(props: WordSectionStackProps) {
  const theme = useTheme();
  const { t } = useTranslation('vocabulary');
  const tap = useTapFeedback();
  const { onDragActiveChange } = props;

  const sections = useMemo(
    () =>
      buildSections({
        definition: props.definition,
        translation: props.translation,
        translationDefinition: props.translationDefinition,
        sourceText: props.sourceText,
        examples: props.examples,
        synonyms: props.synonyms,
        opposites: props.opposites,
      }),
    [
      props.definition,
      props.translation,
      props.translationDefinition,
      props.sourceText,
      props.examples,
      props.synonyms,
      props.opposites,
    ],
  );
  const stack = useCardStack({
    count: SECTION_COUNT,
    firstFront: FIRST_FRONT,
    minFront: MIN_FRONT_HEIGHT,
    dragThreshold: 5,
    spring: { stiffness: 90, damping: 7 },
    reportedDrags: 'all',
    onDragActiveChange,
  });
  const { front } = stack;
  const [copied, setCopied] = useState<string | null>(null);
  const [revealed, setRevealed] = useState<string | null>(null);

  const copiedTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (copiedTimer.current) clearTimeout(copiedTimer.current);
    },
    [],
  );

  const copy = async (section: SectionCard) => {
    if (!section.copyText) return;
    tap();
    // "Copied" only once the clipboard took the text.
    if (!(await copyToClipboard(section.copyText))) return;
    if (copiedTimer.current) clearTimeout(copiedTimer.current);
    setCopied(section.key);
    copiedTimer.current = setTimeout(() => setCopied(null), COPIED_MS);
  };

  const colourOf = (section: SectionCard) =>
    section.colour === 'danger'
      ? { fill: theme.colors.danger, ink: theme.inkOn(theme.colors.danger) }
      : theme.accentAt(section.colour);

  return (
    <div
      data-testid="section-stack"
      data-front={sections[front]!.key}
      style={{ fontFamily: theme.fonts.base }}
    >
      <CardStackFrame stack={stack}>
        {stack.order.map((index, n) => {
          const section = sections[index]!;
          const { fill, ink } = colourOf(section);
          const isFront = index === front;
          const cardStyle = stackCardStyle(stack, index, n, {
            fill,
            ink,
            padding: '16px 18px',
            border: `0.5px solid ${theme.colors.border}`,
            boxShadow: `0 4px 0 ${theme.colors.shadow}`,
          });
          const footer = {
            section,
            ink,
            captureNote: props.captureNote,
            metadataText: props.metadataText,
            onPressReport: props.onPressReport,
          };
          const title = copied === section.key ? t('detail.copied') : t(section.titleKey);
          const header = (
            <div
              style={{
                display: 'flex',
                alignItems: 'center',
                gap: 8,
                minHeight: 24,
              }}
            >
              <span
                style={{
                  flex: 1,
                  fontSize: typography.size.caption,
                  fontWeight: 900,
                  letterSpacing: typography.tracking.wider,
                }}
              >
                {title}
              </span>
              {isFront && section.copyText && (
                <Button
                  aria-label={t('detail.copy')}
                  onPress={(event) => {
                    event.stopPropagation();
                    void copy(section);
                  }}
                  style={{
                    padding: 4,
                    color: ink,
                    opacity: 0.7,
                  }}
                >
                  <Icon name={copied === section.key ? 'check' : 'copy'} size={13} color={ink} />
                </Button>
              )}
            </div>
          );
          if (!isFront) {
            return (
              <div
                key={section.key}
                data-section={section.key}
                role="button"
                tabIndex={0}
                aria-label={t(section.titleKey)}
                onClick={() => stack.setFront(index)}
                onKeyDown={(event) => {
                  if (event.key === 'Enter' || event.key === ' ') {
                    event.preventDefault();
                    stack.setFront(index);
                  }
                }}
                {...stack.hoverHandlers(index)}
                style={cardStyle}
              >
                <div style={{ opacity: 0.55 }}>
                  {header}
                  <Hairlines />
                  <SectionFooter {...footer} isFront={false} />
                </div>
              </div>
            );
          }
          return (
            <FrontCard key={section.key} stack={stack} data-section={section.key} style={cardStyle}>
              {header}
              <Hairlines />
              <div style={{ marginTop: 12, fontSize: typography.size.body }}>
                <SectionBody
                  section={section}
                  ink={ink}
                  wordLog={props.wordLog}
                  caption={
                    section.key === 'definition'
                      ? translationCaption(props.translation, props.translationDefinition)
                      : null
                  }
                  isRevealed={revealed === section.key}
                  onToggleReveal={() => setRevealed((key) => (key === section.key ? null : section.key))}
                />
              </div>
              <Hairlines />
              <SectionFooter {...footer} isFront={true} />
            </FrontCard>
          );
        })}
      </CardStackFrame>
      {props.showBack !== false && (
        <Button
          onPress={props.onBack}
          style={{
            display: 'block',
            width: '100%',
            height: 34,
            marginBottom: 12,
            color: theme.colors.inkMuted,
            fontFamily: theme.fonts.base,
            fontSize: typography.size.label,
          }}
        >
          {t('detail.back')}
        </Button>
      )}
    </div>
  );
}

function ChartFrame({ ink, log }: { ink: string; log: WordLogView }) {
  const [width, setWidth] = useState(0);
  const ref = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const measure = () => setWidth(element.clientWidth);
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return (
    <div ref={ref} style={{ width: '100%' }}>
      {width > 0 && <LeitnerChart reviews={log.reviews} nextDueAt={log.nextDueAt} ink={ink} width={width} />}
    </div>
  );
}

interface SectionFooterProps {
  section: SectionCard;
  ink: string;
  isFront: boolean;
  captureNote: CaptureNote | null;
  metadataText: string;
  onPressReport: (issue: WordReportIssue) => void;
}

/** Where the word was saved (the logbook) or the word's metadata, and the report flag. */
function SectionFooter({
  section,
  ink,
  isFront,
  captureNote,
  metadataText,
  onPressReport,
}: SectionFooterProps) {
  const { t } = useTranslation('vocabulary');
  const note = section.key === 'logbook' ? captureNote : null;
  const reach = hitArea(10);
  return (
    <div
      style={{
        display: 'flex',
        alignItems: 'center',
        gap: 8,
        fontSize: typography.size.caption,
        color: ink,
      }}
    >
      <div
        style={{
          flex: 1,
          minWidth: 0,
          display: 'flex',
          alignItems: 'center',
          gap: 6,
          opacity: 0.75,
        }}
      >
        {section.key === 'logbook' ? (
          note && (
            <>
              <i aria-hidden className={`${note.brand ? 'fa-brands' : 'fa-solid'} fa-${note.icon}`} />
              {note.link && isFront ? (
                <a
                  href={note.link}
                  onClick={(event) => {
                    event.preventDefault();
                    event.stopPropagation();
                    void openExternalUrl(note.link!);
                  }}
                  style={{
                    color: ink,
                    overflow: 'hidden',
                    textOverflow: 'ellipsis',
                    whiteSpace: 'nowrap',
                  }}
                >
                  {note.label ?? t('detail.log.savedInApp')}{' '}
                  <i aria-hidden className="fa-solid fa-arrow-up-right-from-square" style={{ fontSize: 9 }} />
                </a>
              ) : (
                <span
                  style={{
                    overflow: 'hidden',
                    textOverflow: 'ellipsis',
                    whiteSpace: 'nowrap',
                  }}
                >
                  {note.label ?? t('detail.log.savedInApp')}
                </span>
              )}
              {note.date && <span>· {note.date.toUpperCase()}</span>}
            </>
          )
        ) : (
          <span
            style={{
              letterSpacing: typography.tracking.wide,
              fontWeight: 700,
            }}
          >
            {metadataText}
          </span>
        )}
      </div>
      {section.reportIssue && isFront && (
        <Button
          aria-label={t('detail.report')}
          className={reach.className}
          onPress={(event) => {
            event.stopPropagation();
            onPressReport(section.reportIssue!);
          }}
          style={{
            ...reach.style,
            padding: 4,
            color: ink,
            opacity: 0.6,
          }}
        >
          <Icon name="flag" size={13} color={ink} />
        </Button>
      )}
    </div>
  );
}

interface SectionBodyProps {
  section: SectionCard;
  ink: string;
  wordLog: WordLogView | null;
  /** The translation shown under the definition once revealed. */
  caption: string | null;
  isRevealed: boolean;
  onToggleReveal: () => void;
}

function SectionBody({ section, ink, wordLog, caption, isRevealed, onToggleReveal }: SectionBodyProps) {
  const { t } = useTranslation('vocabulary');
  if (section.key === 'logbook') {
    const log = wordLog;
    if (!log || log.reviews.length === 0) {
      return <p style={{ margin: 0, lineHeight: '22px' }}>{t('detail.log.empty')}</p>;
    }
    return (
      <>
        <ChartFrame ink={ink} log={log} />
        <p
          style={{
            margin: '8px 0 0',
            fontSize: typography.size.caption,
            fontWeight: 700,
          }}
        >
          {t('detail.log.summary', {
            count: log.reviews.length,
            misses: log.missCount,
            box: log.currentBox,
          })}
        </p>
      </>
    );
  }
  return (
    <>
      {section.rows.length > 0 ? (
        section.rows.map((row) => (
          <p key={row.mark} dir="auto" style={{ margin: '0 0 6px', lineHeight: '24px' }}>
            <span aria-hidden style={{ fontWeight: 900, marginRight: 8 }}>
              {row.mark}
            </span>
            {row.text}
          </p>
        ))
      ) : (
        <p dir="auto" style={{ margin: 0, lineHeight: '24px', whiteSpace: 'pre-wrap' }}>
          {section.body}
        </p>
      )}
      {caption && (
        <Button
          aria-label={t('detail.reveal')}
          aria-expanded={isRevealed}
          onPress={(event) => {
            event.stopPropagation();
            onToggleReveal();
          }}
          style={{
            display: 'block',
            marginTop: 14,
            color: ink,
            textAlign: 'start',
            font: 'inherit',
          }}
        >
          {isRevealed ? (
            <span dir="auto" style={{ fontStyle: 'italic', opacity: 0.85 }}>
              {caption}
            </span>
          ) : (
            <SkeletonText text={caption} color={ink} style={{ fontSize: typography.size.label }} />
          )}
        </Button>
      )}
    </>
  );
}
