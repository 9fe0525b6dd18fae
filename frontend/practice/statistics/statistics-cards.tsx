// The cards of the statistics tab: the summary tiles, where the words come from, the quality
// of the answers over time and by type, and the spread over the levels.
import { useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { describeCaptureSource } from '../../foundation/capture-sources';
import { Button, typography, useTheme } from '../../foundation/design-system';
import { useElementWidth } from '../../foundation/design-system/use-element-width';
import type { ExerciseStats } from '../../foundation/resources/practice/practice-records';
import type { VocabularyStats } from '../../foundation/resources/words/words-records';
import { toCssStyle } from '../../foundation/theme/css-style';
import { upperCase } from '../text-case';
import { StatCard } from './stat-card';
import {
  barShare,
  QUALITY_GUIDES,
  QUALITY_HEIGHT,
  QUALITY_WIDTH,
  qualityRuns,
  strongestAndWeakest,
  type CefrBand,
  type ContextEntry,
} from './statistics-figures';

const MAX_SOURCES = 5;

function SummaryTile({ value, label, accent }: { value: string; label: string; accent: boolean }) {
  const theme = useTheme();
  const layoutWide = typeof window !== 'undefined' && window.innerWidth >= 700;
  const size = layoutWide ? 27 : 22;
  // The value grows by 3 px while the pointer is over the tile.
  return (
    <div
      data-testid="summary-tile"
      className="group"
      style={{
        flex: 1,
        minWidth: 0,
        borderRadius: 16,
        padding: '16px 8px 13px',
        textAlign: 'center',
        ...toCssStyle(theme.cardSurface()),
      }}
    >
      <div
        className="group-hover:text-(length:--tile-hover-size)!"
        style={{
          fontSize: size,
          ['--tile-hover-size' as string]: `${size + 3}px`,
          fontWeight: 900,
          color: accent ? theme.accentAt(0).fill : theme.colors.ink,
          transition: 'font-size 120ms',
          ...toCssStyle(theme.engrave()),
        }}
      >
        {value}
      </div>
      <div
        style={{
          marginTop: 4,
          fontSize: 8.5,
          fontWeight: 700,
          letterSpacing: 2,
          color: theme.colors.inkMuted,
        }}
      >
        {label}
      </div>
    </div>
  );
}

export function SummaryRow({ stats }: { stats: VocabularyStats | undefined }) {
  const { t, i18n } = useTranslation('statistics');
  const locale = i18n.language;
  const tiles = [
    { key: 'words', value: String(stats?.totalWords ?? 0), accent: false },
    { key: 'thisWeek', value: `+${stats?.addedThisWeek ?? 0}`, accent: true },
    { key: 'thisMonth', value: `+${stats?.addedThisMonth ?? 0}`, accent: true },
    { key: 'avgPerDay', value: (stats?.avgPerDay ?? 0).toFixed(1), accent: false },
  ] as const;
  return (
    <div style={{ display: 'flex', gap: 12 }}>
      {tiles.map((tile) => (
        <SummaryTile
          key={tile.key}
          value={tile.value}
          accent={tile.accent}
          label={upperCase(t(`summary.${tile.key}`), locale)}
        />
      ))}
    </div>
  );
}

/** A row that leads into the word bank; sunken while hovered. */
function PressRow({
  label,
  onPress,
  style,
  children,
}: {
  label: string;
  onPress: () => void;
  style?: CSSProperties;
  children: React.ReactNode;
}) {
  const theme = useTheme();
  return (
    <Button
      aria-label={label}
      onPress={onPress}
      hoverFill={theme.colors.backgroundSunken}
      className="active:opacity-60"
      style={{
        display: 'flex',
        alignItems: 'center',
        width: '100%',
        color: theme.colors.ink,
        font: 'inherit',
        textAlign: 'left',
        ...style,
      }}
    >
      {children}
    </Button>
  );
}

export function OriginCard({
  stats,
  contexts,
  onOpenSource,
  onOpenContext,
  style,
}: {
  stats: VocabularyStats | undefined;
  contexts: readonly ContextEntry[];
  onOpenSource: (platform: string) => void;
  onOpenContext: (entry: ContextEntry) => void;
  style?: CSSProperties;
}) {
  const { t, i18n } = useTranslation('statistics');
  const theme = useTheme();
  const sources = (stats?.sourceDistribution ?? []).slice(0, MAX_SOURCES);
  const largest = Math.max(0, ...sources.map((source) => source.count));
  return (
    <StatCard title={upperCase(t('origin.title'), i18n.language)} style={style} testId="origin-card">
      {sources.length === 0 ? (
        <p style={{ margin: 0, fontSize: typography.size.caption, opacity: 0.7 }}>{t('origin.empty')}</p>
      ) : (
        <div style={{ display: 'flex', flexDirection: 'column' }}>
          {sources.map((source, index) => {
            const name = describeCaptureSource({ sourcePlatform: source.platform }) ?? source.platform;
            const colour = theme.accentAt(index).fill;
            return (
              <PressRow
                key={source.platform}
                label={name}
                onPress={() => onOpenSource(source.platform)}
                style={{ gap: 9, padding: '7px 6px', borderRadius: 8 }}
              >
                <span
                  aria-hidden
                  style={{
                    width: 22,
                    height: 22,
                    borderRadius: 7,
                    flexShrink: 0,
                    backgroundColor: colour,
                    color: theme.inkOn(colour),
                    display: 'flex',
                    alignItems: 'center',
                    justifyContent: 'center',
                    fontSize: 11,
                    fontWeight: 900,
                  }}
                >
                  {upperCase(Array.from(name)[0] ?? '?', i18n.language)}
                </span>
                <span
                  style={{
                    width: 78,
                    flexShrink: 0,
                    fontSize: 11.5,
                    whiteSpace: 'nowrap',
                    overflow: 'hidden',
                    textOverflow: 'ellipsis',
                  }}
                >
                  {name}
                </span>
                <span
                  aria-hidden
                  style={{
                    flex: 1,
                    height: 4,
                    borderRadius: 2,
                    backgroundColor: theme.colors.backgroundSunken,
                    overflow: 'hidden',
                  }}
                >
                  <span
                    data-testid="origin-bar"
                    style={{
                      display: 'block',
                      height: '100%',
                      width: `${barShare(source.count, largest) * 100}%`,
                      backgroundColor: colour,
                    }}
                  />
                </span>
                <span style={{ width: 34, textAlign: 'right', fontSize: 12, fontWeight: 900 }}>
                  {source.count}
                </span>
                <i aria-hidden className="fa-solid fa-chevron-right" style={{ fontSize: 10, opacity: 0.5 }} />
              </PressRow>
            );
          })}
        </div>
      )}
      {sources.length > 0 && contexts.length > 0 && (
        <div aria-hidden style={{ margin: '12px 0' }}>
          <div style={{ height: 1, backgroundColor: theme.colors.ink, opacity: 0.16 }} />
          <div style={{ height: 1, backgroundColor: theme.colors.inkFaint, opacity: 0.5 }} />
        </div>
      )}
      {contexts.length > 0 && (
        <div style={{ display: 'flex', flexWrap: 'wrap', gap: 8, marginTop: sources.length === 0 ? 12 : 0 }}>
          {contexts.map((entry) => {
            const colour = theme.accentAt(entry.accentIndex).fill;
            return (
              <Button
                key={entry.code}
                data-testid="context-chip"
                onPress={() => onOpenContext(entry)}
                className="group"
                style={{
                  display: 'flex',
                  gap: 6,
                  alignItems: 'center',
                  borderRadius: 4,
                  padding: '5px 11px',
                  backgroundColor: colour,
                  color: theme.inkOn(colour),
                  font: 'inherit',
                }}
              >
                <span className="text-[11px] group-hover:text-[12.5px]" style={{ fontWeight: 700 }}>
                  #{entry.label}
                </span>
                <span className="text-[11px] group-hover:text-[12.5px]" style={{ fontWeight: 900 }}>
                  {entry.count}
                </span>
              </Button>
            );
          })}
        </div>
      )}
    </StatCard>
  );
}

function QualityCurve({ trend }: { trend: ExerciseStats['accuracyTrend'] }) {
  const { t } = useTranslation('statistics');
  const theme = useTheme();
  const [width, setWidth] = useState(0);
  const runs = qualityRuns(trend);
  const last = runs.at(-1)?.at(-1);
  // Measured once there is a curve to draw: the statistics may arrive after the first render.
  const ref = useElementWidth<HTMLDivElement>(setWidth, last !== undefined);
  if (!last) {
    return (
      <p data-testid="quality-empty" style={{ margin: 0, fontSize: typography.size.caption, opacity: 0.7 }}>
        {t('quality.empty')}
      </p>
    );
  }
  // On wide windows the card has the height its row gives it: the curve takes what the lists
  // under it leave, drawn smaller rather than over the card below.
  return (
    <div ref={ref} style={{ width: '100%', flex: '0 1 auto', minHeight: 0, display: 'flex' }}>
      {width > 0 && (
        <svg
          data-testid="quality-curve"
          width={width}
          height={(width * QUALITY_HEIGHT) / QUALITY_WIDTH}
          style={{ display: 'block', maxHeight: '100%' }}
          viewBox={`0 0 ${QUALITY_WIDTH} ${QUALITY_HEIGHT}`}
          role="img"
          aria-label={t('quality.title')}
        >
          {QUALITY_GUIDES.map((y) => (
            <line key={y} x1={30} x2={322} y1={y} y2={y} stroke={theme.colors.ink} strokeOpacity={0.09} />
          ))}
          {runs.map((run, index) =>
            run.length > 1 ? (
              <polyline
                key={index}
                points={run.map((point) => `${point.x},${point.y}`).join(' ')}
                fill="none"
                stroke={theme.accentAt(0).fill}
                strokeWidth={2}
                strokeLinejoin="round"
                strokeLinecap="round"
              />
            ) : null,
          )}
          <circle
            cx={last.x}
            cy={last.y}
            r={4}
            fill={theme.accentAt(0).fill}
            stroke={theme.colors.background}
            strokeWidth={2}
          />
        </svg>
      )}
    </div>
  );
}

export function QualityCard({ stats, style }: { stats: ExerciseStats | undefined; style?: CSSProperties }) {
  const { t, i18n } = useTranslation('statistics');
  const theme = useTheme();
  const typeLabel = (type: string) =>
    t(`successRate.types.${type}` as 'successRate.types.Flashcard', { defaultValue: type });
  const { strongest, weakest } = strongestAndWeakest(stats?.accuracyByType ?? [], typeLabel);
  const column = (title: string, rows: typeof strongest, colour: string, testId: string) => (
    <div data-testid={testId} style={{ flex: 1, minWidth: 0 }}>
      <div style={{ fontSize: 10, fontWeight: 900, letterSpacing: 1.5, marginBottom: 6 }}>
        {upperCase(title, i18n.language)}
      </div>
      {rows.map((row) => (
        <div
          key={row.type}
          style={{ display: 'flex', justifyContent: 'space-between', gap: 8, fontSize: 11 }}
        >
          <span
            style={{
              color: theme.colors.inkMuted,
              whiteSpace: 'nowrap',
              overflow: 'hidden',
              textOverflow: 'ellipsis',
            }}
          >
            {row.label}
          </span>
          <span style={{ fontWeight: 900, color: colour }}>{row.rate}%</span>
        </div>
      ))}
    </div>
  );
  return (
    <StatCard
      title={upperCase(t('quality.title'), i18n.language)}
      style={style}
      testId="quality-card"
      trailing={
        <span
          data-testid="overall-accuracy"
          style={{ fontSize: typography.size.caption, fontWeight: 900, ...toCssStyle(theme.engrave()) }}
        >
          {Math.round(stats?.overallAccuracy ?? 0)}%
        </span>
      }
    >
      <QualityCurve trend={stats?.accuracyTrend ?? []} />
      {strongest.length > 0 && (
        <div style={{ display: 'flex', gap: 18, marginTop: 12, flexShrink: 0 }}>
          {column(t('quality.strongest'), strongest, theme.colors.positive, 'strongest')}
          {column(t('quality.weakest'), weakest, theme.colors.warning, 'weakest')}
        </div>
      )}
    </StatCard>
  );
}

export function LevelCard({
  bands,
  learnerTitle,
  onOpenLevel,
  style,
}: {
  bands: readonly CefrBand[];
  learnerTitle: VocabularyStats['learnerTitle'] | undefined;
  onOpenLevel: (band: CefrBand) => void;
  style?: CSSProperties;
}) {
  const { t, i18n } = useTranslation('statistics');
  const theme = useTheme();
  const total = bands.reduce((sum, band) => sum + band.count, 0);
  return (
    <StatCard title={upperCase(t('level.title'), i18n.language)} style={style} testId="level-card">
      {total === 0 ? (
        <p style={{ margin: '0 0 10px', fontSize: typography.size.caption, opacity: 0.7 }}>
          {t('level.empty')}
        </p>
      ) : (
        <div
          data-testid="level-bar"
          style={{ display: 'flex', gap: 2, height: 14, borderRadius: 7, overflow: 'hidden' }}
        >
          {bands
            .filter((band) => band.count > 0)
            .map((band) => (
              <span
                key={band.level}
                style={{ flex: band.count, backgroundColor: theme.accentAt(band.accentIndex).fill }}
              />
            ))}
        </div>
      )}
      <div style={{ display: 'flex', gap: 6, marginTop: 10 }}>
        {bands.map((band) => {
          const colour = theme.accentAt(band.accentIndex).fill;
          return (
            <Button
              key={band.level}
              data-testid="level-button"
              aria-label={`${band.label} · ${band.count}`}
              onPress={() => onOpenLevel(band)}
              className={band.count > 0 ? 'group' : 'group opacity-35 hover:opacity-70'}
              style={{
                flex: 1,
                minWidth: 0,
                borderRadius: 9,
                padding: '5px 0',
                backgroundColor: colour,
                color: theme.inkOn(colour),
                font: 'inherit',
                display: 'flex',
                flexDirection: 'column',
                alignItems: 'center',
              }}
            >
              <span className="text-[11px] group-hover:text-[12.5px]" style={{ fontWeight: 900 }}>
                {band.label}
              </span>
              <span
                className="text-[9px] group-hover:text-[10.5px]"
                style={{ fontWeight: 700, opacity: 0.75 }}
              >
                {band.count}
              </span>
            </Button>
          );
        })}
      </div>
      {learnerTitle && (
        <p style={{ margin: '12px 0 0', fontSize: 10, color: theme.colors.inkFaint }}>
          {t('level.titleNote', {
            title: learnerTitle.code,
            level: String(learnerTitle.cefrLevel).toUpperCase(),
          })}
        </p>
      )}
    </StatCard>
  );
}
