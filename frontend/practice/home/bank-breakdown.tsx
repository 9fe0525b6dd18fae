// The word bank by context and by level: tiles that open the word bank filtered to them, or a
// card that shows how to save words while there are none.
import { useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { oneLineStyle, SectionTitle, useTheme } from '../../foundation/design-system';
import { PressableCard } from '../../foundation/design-system/interaction';
import { SaveWordsVideoModal } from '../../foundation/design-system/save-words-video';
import { useLearningLanguages } from '../../foundation/resources/account/preferences';
import { toCssStyle } from '../../foundation/theme/css-style';
import { resolveContextIcon, type ContextTile, type LevelTile } from './home-figures';

function useAccentTone(index: number) {
  const theme = useTheme();
  return theme.cardTone(theme.accentAt(index).fill);
}

/** A section without words yet: its message and the way to the how-to video. */
function EmptySectionCard({ accent, height, message }: { accent: number; height: number; message: string }) {
  const { t } = useTranslation('dashboard');
  const tone = useAccentTone(accent);
  const [open, setOpen] = useState(false);
  const { targetLanguage } = useLearningLanguages();
  return (
    <>
      <PressableCard onPress={() => setOpen(true)} style={{ width: '100%' }} accessibilityLabel={message}>
        {(lift) => (
          <div
            style={{
              height,
              boxSizing: 'border-box',
              borderRadius: 20,
              display: 'flex',
              flexDirection: 'column',
              alignItems: 'center',
              justifyContent: 'center',
              padding: '0 28px',
              color: tone.textColor,
              ...toCssStyle(tone.surface),
              ...lift(),
            }}
          >
            {height >= 140 && (
              <i
                aria-hidden
                className="fa-solid fa-play"
                style={{ fontSize: 44, opacity: 0.32, marginBottom: 12 }}
              />
            )}
            <span style={{ fontSize: 12, fontWeight: 500, opacity: 0.8, textAlign: 'center' }}>
              {message}
            </span>
            <span
              style={{ marginTop: height >= 140 ? 12 : 6, fontSize: 10, fontWeight: 900, letterSpacing: 1 }}
            >
              {t('sectionEmpty.action')}
            </span>
          </div>
        )}
      </PressableCard>
      <SaveWordsVideoModal visible={open} onClose={() => setOpen(false)} language={targetLanguage} />
    </>
  );
}

const tileText = (size: number): CSSProperties => ({
  fontSize: size,
  fontWeight: 900,
  lineHeight: 1.1,
  ...oneLineStyle,
  maxWidth: '98%',
});

function ContextTileView({
  tile,
  height,
  iconSize,
  labelSize,
  share,
  featured = false,
  onOpen,
  style,
}: {
  tile: ContextTile | undefined;
  height: number;
  iconSize: number;
  labelSize: number;
  /** Wide tiles: the icon faint behind the text, the text and the share at the bottom. */
  share?: number;
  featured?: boolean;
  onOpen: (code: string) => void;
  style?: CSSProperties;
}) {
  const wide = share !== undefined || (!tile && featured);
  const tone = useAccentTone(0);
  const theme = useTheme();
  return (
    <PressableCard
      onPress={tile ? () => onOpen(tile.code) : undefined}
      disabled={!tile}
      accessibilityLabel={tile?.label ?? '—'}
      style={{ minWidth: 0, ...style }}
    >
      {(lift) => (
        <div
          data-testid={tile ? 'context-tile' : undefined}
          style={{
            position: 'relative',
            overflow: 'hidden',
            height,
            boxSizing: 'border-box',
            borderRadius: wide ? 18 : 20,
            padding: wide ? 14 : 12,
            display: 'flex',
            flexDirection: 'column',
            alignItems: wide ? 'flex-start' : 'center',
            justifyContent: wide ? 'flex-end' : 'center',
            gap: 6,
            color: tone.textColor,
            ...toCssStyle(tone.surface),
            ...lift(),
          }}
        >
          {tile && iconSize > 0 && (
            <i
              aria-hidden
              className={`fa-solid fa-${resolveContextIcon(tile.code)}`}
              style={
                wide
                  ? {
                      position: 'absolute',
                      fontSize: iconSize,
                      opacity: 0.14,
                      ...(featured
                        ? { top: '50%', left: '50%', transform: 'translate(-50%, -60%)' }
                        : { top: 10, right: 10 }),
                    }
                  : { fontSize: iconSize, opacity: 0.85, ...toCssStyle(theme.engrave()) }
              }
            />
          )}
          <span style={{ ...tileText(labelSize), opacity: tile ? 1 : 0.5 }}>{tile?.label ?? '—'}</span>
          {tile && share !== undefined && (
            <span style={{ fontSize: 11, fontWeight: 800, letterSpacing: 1.5, opacity: 0.7 }}>
              {tile.count} · %{share}
            </span>
          )}
        </div>
      )}
    </PressableCard>
  );
}

export function ContextSection({
  contexts,
  wide,
  onOpen,
}: {
  contexts: readonly ContextTile[];
  wide: boolean;
  onOpen: (code: string) => void;
}) {
  const { t, i18n } = useTranslation('dashboard');
  const sum = contexts.reduce((total, tile) => total + tile.count, 0) || 1;
  const share = (tile: ContextTile | undefined) =>
    wide && tile ? Math.round((tile.count / sum) * 100) : undefined;
  const tile = (i: number) => contexts[i];
  let body;
  if (contexts.length === 0) {
    body = (
      <EmptySectionCard accent={wide ? 4 : 0} height={wide ? 238 : 200} message={t('contextSection.empty')} />
    );
  } else if (wide) {
    body = (
      <div style={{ display: 'flex', gap: 14 }}>
        <ContextTileView
          tile={tile(0)}
          height={238}
          iconSize={110}
          labelSize={22}
          share={share(tile(0))}
          featured
          onOpen={onOpen}
          style={{ flex: 1.15 }}
        />
        <div style={{ flex: 2, display: 'flex', flexDirection: 'column', gap: 14 }}>
          <div style={{ display: 'flex', gap: 14 }}>
            <ContextTileView
              tile={tile(1)}
              height={112}
              iconSize={56}
              labelSize={17}
              share={share(tile(1))}
              onOpen={onOpen}
              style={{ flex: 1 }}
            />
            <ContextTileView
              tile={tile(2)}
              height={112}
              iconSize={56}
              labelSize={17}
              share={share(tile(2))}
              onOpen={onOpen}
              style={{ flex: 1 }}
            />
          </div>
          <ContextTileView
            tile={tile(3)}
            height={112}
            iconSize={56}
            labelSize={17}
            share={share(tile(3))}
            onOpen={onOpen}
          />
        </div>
      </div>
    );
  } else {
    body = (
      <div style={{ display: 'flex', gap: 12 }}>
        <ContextTileView
          tile={tile(0)}
          height={200}
          iconSize={100}
          labelSize={20}
          onOpen={onOpen}
          style={{ flex: 1 }}
        />
        <div style={{ flex: 1, display: 'flex', flexDirection: 'column', gap: 12, minWidth: 0 }}>
          <ContextTileView tile={tile(1)} height={80} iconSize={0} labelSize={30} onOpen={onOpen} />
          <div style={{ display: 'flex', gap: 12 }}>
            <ContextTileView
              tile={tile(2)}
              height={108}
              iconSize={30}
              labelSize={12}
              onOpen={onOpen}
              style={{ flex: 1 }}
            />
            <ContextTileView
              tile={tile(3)}
              height={108}
              iconSize={30}
              labelSize={12}
              onOpen={onOpen}
              style={{ flex: 1 }}
            />
          </div>
        </div>
      </div>
    );
  }
  return (
    <section data-testid="context-section">
      <SectionTitle title={t('contextSection.title')} locale={i18n.language} showLine={false} gapBelow={12} />
      {body}
    </section>
  );
}

function LevelTileView({
  tile,
  height,
  wide,
  onOpen,
  style,
}: {
  tile: LevelTile;
  height: number;
  wide: boolean;
  onOpen: (code: string) => void;
  style?: CSSProperties;
}) {
  const tone = useAccentTone(3);
  const theme = useTheme();
  const { t, i18n } = useTranslation('statistics');
  return (
    <PressableCard
      onPress={() => onOpen(tile.code)}
      accessibilityLabel={tile.code}
      style={{ minWidth: 0, ...style }}
    >
      {(lift) => (
        <div
          data-testid="level-tile"
          style={{
            position: 'relative',
            height,
            boxSizing: 'border-box',
            borderRadius: wide ? 18 : 20,
            padding: 16,
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
            color: tone.textColor,
            ...toCssStyle(tone.surface),
            ...lift(),
          }}
        >
          <span
            style={{
              fontSize: Math.min(height * 0.55, 76),
              fontWeight: 900,
              lineHeight: 1,
              ...toCssStyle(theme.engrave()),
            }}
          >
            {tile.code}
          </span>
          {wide && (
            <span
              style={{
                position: 'absolute',
                right: 14,
                bottom: 12,
                fontSize: 12,
                fontWeight: 800,
                letterSpacing: 2,
                opacity: 0.65,
              }}
            >
              {tile.count} {t('vocabulary.words').toLocaleUpperCase(i18n.language)}
            </span>
          )}
        </div>
      )}
    </PressableCard>
  );
}

/** Columns of the wide levels section: the first ones hold one tall tile, the rest two short ones. */
export function levelColumns(count: number): number[] {
  if (count <= 0) return [];
  if (count === 1) return [1];
  const columns = Math.max(2, Math.ceil(count / 2));
  const single = 2 * columns - count;
  return Array.from({ length: columns }, (_, i) => (i < single ? 1 : 2));
}

export function LevelsSection({
  levels,
  wide,
  onOpen,
}: {
  levels: readonly LevelTile[];
  wide: boolean;
  onOpen: (code: string) => void;
}) {
  const { t, i18n } = useTranslation('dashboard');
  let body;
  if (levels.length === 0) {
    body = <EmptySectionCard accent={3} height={wide ? 238 : 100} message={t('levelSection.empty')} />;
  } else if (wide) {
    const columns = levelColumns(levels.length);
    const starts = columns.map((_, column) => columns.slice(0, column).reduce((sum, size) => sum + size, 0));
    body = (
      <div style={{ display: 'flex', gap: 14 }}>
        {columns.map((size, column) => {
          const tiles = levels.slice(starts[column], starts[column]! + size);
          return (
            <div
              key={column}
              style={{ flex: 1, display: 'flex', flexDirection: 'column', gap: 14, minWidth: 0 }}
            >
              {tiles.map((tile) => (
                <LevelTileView
                  key={tile.code}
                  tile={tile}
                  height={size === 1 ? 238 : 112}
                  wide
                  onOpen={onOpen}
                />
              ))}
            </div>
          );
        })}
      </div>
    );
  } else {
    const weights = [1.55, 0.95, 0.95];
    body = (
      <div style={{ display: 'flex', gap: 12 }}>
        {levels.slice(0, 3).map((tile, i) => (
          <LevelTileView
            key={tile.code}
            tile={tile}
            height={100}
            wide={false}
            onOpen={onOpen}
            style={{ flex: weights[i] }}
          />
        ))}
      </div>
    );
  }
  return (
    <section data-testid="levels-section">
      <SectionTitle title={t('levelSection.title')} locale={i18n.language} showLine={!wide} gapBelow={12} />
      {body}
    </section>
  );
}
