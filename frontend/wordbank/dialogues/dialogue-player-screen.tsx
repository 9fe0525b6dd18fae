// The route dialogue/[id]: a written dialogue played aloud turn by turn, the turns around the
// current one, a saved word's meaning or the whole script in the side panel.
import { useEffect, useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate, useParams } from 'react-router';
import { Button, radii, typography, useTheme, useThemeLayout } from '../../foundation/design-system';
import { desktopChromeClearance } from '../../foundation/desktop-chrome/desktop-window-controls';
import { Icon } from '../../foundation/design-system/icon';
import { SPEECH_LOCALES, type SpeechLanguage } from '../../foundation/design-system/speech';
import {
  useDialogue,
  useMarkDialogueHeardMutation,
  type Dialogue,
  type DialogueSpan,
  type DialogueTurn,
} from '../../foundation/resources/dialogues/dialogues';
import { toCssStyle } from '../../foundation/theme/css-style';
import { Spinner } from '../../foundation/design-system/spinner';
import { upperCaseFor } from '../word-list/word-bank-row';
import { formatClock } from './dialogue-model';
import { DialogueScriptSheet } from './dialogue-script-sheet';
import { DialogueSpanPanel } from './dialogue-span-panel';
import { SpanText } from './span-text';
import { useDialoguePlayer } from './use-dialogue-player';
import { routeTo } from '../../foundation/navigation/addresses';

type SidePanel = { kind: 'script' } | { kind: 'span'; span: DialogueSpan; turn: DialogueTurn } | null;

function speechLanguageOf(code: string): SpeechLanguage {
  const base = code.toLowerCase().split(/[-_]/)[0] ?? '';
  return (base in SPEECH_LOCALES ? base : 'en') as SpeechLanguage;
}

/** Opacity of a turn `d` places after (positive) or before (negative) the current one. */
function turnOpacity(d: number): number {
  if (d === 0) return 1;
  return d < 0 ? Math.max(0.68 + 0.17 * d, 0.26) : Math.max(0.4 + 0.11 * d, 0.18);
}

export function DialoguePlayerScreen() {
  const { id } = useParams<{ id: string }>();
  const theme = useTheme();
  const { t } = useTranslation('dialogues');
  const dialogue = useDialogue(id);
  if (dialogue.isPending) {
    return (
      <div style={{ flex: 1, display: 'flex', alignItems: 'center', justifyContent: 'center' }}>
        <Spinner size={28} color={theme.colors.inkMuted} />
      </div>
    );
  }
  if (!dialogue.data) {
    return (
      <div
        style={{
          flex: 1,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          color: theme.colors.inkMuted,
        }}
      >
        {t('player.notFound')}
      </div>
    );
  }
  return <DialoguePlayer dialogue={dialogue.data} />;
}

function DialoguePlayer({ dialogue }: { dialogue: Dialogue }) {
  const theme = useTheme();
  const { isTablet } = useThemeLayout();
  const navigate = useNavigate();
  const { t, i18n } = useTranslation('dialogues');
  const markHeard = useMarkDialogueHeardMutation();
  const language = speechLanguageOf(dialogue.targetLanguage);
  const player = useDialoguePlayer(dialogue.turns, language, () => markHeard.mutate(dialogue.id));
  const [panel, setPanel] = useState<SidePanel>(null);
  const upper = (text: string) => upperCaseFor(text, i18n.language);

  const { pause } = player;
  useEffect(() => {
    if (panel) pause();
  }, [panel, pause]);

  const openInBank = (span: DialogueSpan) =>
    void navigate(span.kind === 'phrase' ? routeTo.phrase(span.refId) : routeTo.word(span.refId));

  const sidePanel = panel && (
    <div
      data-testid="side-panel"
      style={
        isTablet
          ? {
              width: 400,
              flexShrink: 0,
              paddingLeft: 24,
              paddingTop: desktopChromeClearance(),
              borderLeft: `0.5px solid ${theme.colors.borderFaint}`,
            }
          : {
              position: 'fixed',
              inset: 0,
              display: 'flex',
              zIndex: 20,
            }
      }
    >
      {!isTablet && (
        <Button
          aria-label={t('definition.close')}
          onPress={() => setPanel(null)}
          style={{ width: 48, flexShrink: 0, background: 'rgba(0,0,0,0.25)' }}
        />
      )}
      <div
        style={
          isTablet
            ? { height: '100%' }
            : {
                flex: 1,
                minWidth: 0,
                backgroundColor: theme.colors.backgroundSunken,
                padding: `${12 + desktopChromeClearance()}px 16px 16px`,
              }
        }
      >
        {panel.kind === 'script' ? (
          <DialogueScriptSheet dialogue={dialogue} onClose={() => setPanel(null)} />
        ) : (
          <DialogueSpanPanel
            span={panel.span}
            turn={panel.turn}
            language={language}
            onClose={() => setPanel(null)}
            onOpenInBank={() => openInBank(panel.span)}
          />
        )}
      </div>
    </div>
  );

  return (
    <div
      data-testid="dialogue-player"
      style={{
        flex: 1,
        minHeight: 0,
        display: 'flex',
        justifyContent: 'center',
        backgroundColor: theme.colors.background,
        fontFamily: theme.fonts.base,
        color: theme.colors.ink,
      }}
    >
      <div
        style={{
          width: '100%',
          maxWidth: 1480,
          display: 'flex',
          gap: isTablet ? 28 : 0,
          padding: isTablet ? '24px 32px 12px' : '12px 16px 12px',
          boxSizing: 'border-box',
        }}
      >
        <div style={{ flex: 1, minWidth: 0, display: 'flex', flexDirection: 'column' }}>
          <div
            style={{
              display: 'flex',
              alignItems: 'center',
              gap: 12,
              paddingBottom: 14,
              borderBottom: `0.5px solid ${theme.colors.borderFaint}`,
            }}
          >
            <Button
              aria-label={t('script.close')}
              onPress={() => void navigate(-1)}
              style={{
                ...toCssStyle(theme.cardSurface(2)),
                width: 44,
                height: 44,
                flexShrink: 0,
                borderRadius: radii.chip,
              }}
            >
              <Icon name="chevron-left" size={16} color={theme.colors.ink} />
            </Button>
            <div style={{ minWidth: 0 }}>
              <div
                style={{
                  fontSize: typography.size.title,
                  whiteSpace: 'nowrap',
                  overflow: 'hidden',
                  textOverflow: 'ellipsis',
                  ...toCssStyle(theme.emboss()),
                }}
              >
                {dialogue.title}
              </div>
              <div
                style={{ fontSize: typography.size.micro, color: theme.colors.inkMuted, letterSpacing: 1 }}
              >
                {upper(`#${dialogue.context} · ${t('list.turns', { count: dialogue.turnCount })}`)}
              </div>
            </div>
          </div>
          {dialogue.status === 'pending' ? (
            <div
              style={{
                flex: 1,
                display: 'flex',
                flexDirection: 'column',
                alignItems: 'center',
                justifyContent: 'center',
                gap: 10,
                textAlign: 'center',
                color: theme.colors.inkMuted,
              }}
            >
              <Spinner size={28} color={theme.colors.warning} />
              <div>{t('player.preparing')}</div>
              <div style={{ height: 8 }} />
              <div style={{ fontSize: typography.size.caption }}>{t('player.preparingHint')}</div>
            </div>
          ) : dialogue.status === 'failed' ? (
            <div
              style={{
                flex: 1,
                display: 'flex',
                alignItems: 'center',
                justifyContent: 'center',
                color: theme.colors.inkMuted,
              }}
            >
              {t('player.failed')}
            </div>
          ) : (
            <>
              <DialogueTranscript
                turns={dialogue.turns}
                index={player.index}
                onPressSpan={(span, turn) => setPanel({ kind: 'span', span, turn })}
              />
              <div style={{ display: 'flex', alignItems: 'center', gap: 10, margin: '8px 0' }}>
                <Icon name="play" size={10} color={theme.colors.warning} />
                <div style={{ flex: 1, height: 0.5, backgroundColor: theme.colors.inkFaint }} />
                <Button
                  aria-label={t('player.script')}
                  onPress={() => setPanel({ kind: 'script' })}
                  style={{
                    width: 46,
                    height: 46,
                    borderRadius: 23,
                    border: `0.5px solid ${theme.colors.inkFaint}`,
                  }}
                >
                  <Icon name="file-lines" size={17} color={theme.colors.ink} />
                </Button>
              </div>
              {!player.isSupported && (
                <div
                  style={{ fontSize: typography.size.caption, color: theme.colors.inkMuted, marginBottom: 8 }}
                >
                  {t('player.unsupported')}
                </div>
              )}
              <DialogueControls player={player} turnCount={dialogue.turns.length} />
            </>
          )}
        </div>
        {sidePanel}
      </div>
    </div>
  );
}

function DialogueTranscript({
  turns,
  index,
  onPressSpan,
}: {
  turns: readonly DialogueTurn[];
  index: number;
  onPressSpan: (span: DialogueSpan, turn: DialogueTurn) => void;
}) {
  const theme = useTheme();
  const { isTablet } = useThemeLayout();
  const { i18n } = useTranslation();
  const shown = turns.slice(Math.max(0, index - 3), index + 3);
  const fadeHeight = isTablet ? 96 : 72;
  return (
    <div style={{ flex: 1, minHeight: 0, position: 'relative', overflow: 'hidden' }}>
      <div
        data-testid="transcript"
        style={{
          position: 'absolute',
          inset: 0,
          display: 'flex',
          flexDirection: 'column',
          justifyContent: 'flex-end',
          gap: isTablet ? 18 : 14,
          padding: isTablet ? '0 8px' : 0,
        }}
      >
        {shown.map((turn) => {
          const d = turn.ordinal - index;
          const current = d === 0;
          const learner = turn.speaker === 'learner';
          const free = isTablet ? 120 : 36;
          return (
            <div
              key={turn.ordinal}
              data-current={current || undefined}
              style={{
                opacity: turnOpacity(d),
                textAlign: learner ? 'left' : 'right',
                paddingRight: learner ? free : 0,
                paddingLeft: learner ? 0 : free,
              }}
            >
              <div
                style={{
                  fontSize: typography.size.micro,
                  letterSpacing: typography.tracking.widest,
                  color: current ? theme.colors.inkMuted : theme.colors.inkFaint,
                  marginBottom: current ? 6 : 3,
                }}
              >
                {upperCaseFor(turn.speakerLabel, i18n.language)}
              </div>
              <SpanText
                text={turn.text}
                spans={turn.spans}
                color={current ? theme.colors.ink : theme.colors.inkMuted}
                style={{
                  fontSize: current ? (isTablet ? 28 : 21) : isTablet ? 17 : 15,
                  lineHeight: current ? 1.44 : 1.5,
                }}
                onPressSpan={current ? (span) => onPressSpan(span, turn) : undefined}
              />
            </div>
          );
        })}
      </div>
      <div
        style={{ position: 'absolute', top: 0, left: 0, right: 0, height: fadeHeight, pointerEvents: 'none' }}
      >
        {[1, 5 / 6, 4 / 6, 3 / 6, 2 / 6, 1 / 6].map((opacity) => (
          <div
            key={opacity}
            style={{ height: fadeHeight / 6, backgroundColor: theme.colors.background, opacity }}
          />
        ))}
      </div>
    </div>
  );
}

type Player = ReturnType<typeof useDialoguePlayer>;

function DialogueControls({ player, turnCount }: { player: Player; turnCount: number }) {
  const theme = useTheme();
  const { isTablet } = useThemeLayout();
  const { t } = useTranslation('dialogues');
  const total = Math.max(turnCount, 1);
  const clock = t('player.clock', {
    turn: Math.min(player.index + 1, total),
    total,
    elapsed: formatClock(player.elapsedSeconds),
    duration: formatClock(player.totalSeconds),
  });
  const speedText = `${player.speed.toFixed(2).replace(/0$/, '')}×`;
  const clockStyle: CSSProperties = {
    fontSize: typography.size.micro,
    letterSpacing: typography.tracking.wider,
    color: theme.colors.inkMuted,
  };
  const square: CSSProperties = {
    width: 44,
    height: 44,
    borderRadius: radii.chip,
    border: `0.5px solid ${theme.colors.inkFaint}`,
    background: 'transparent',
    cursor: 'pointer',
  };
  return (
    <div
      data-testid="dialogue-controls"
      style={{
        ...toCssStyle(theme.cardSurface(3)),
        ...toCssStyle(theme.cardShadow(theme.colors.shadow, 3)),
        borderRadius: radii.card,
        padding: isTablet ? 16 : 14,
        display: 'flex',
        flexDirection: 'column',
        gap: 12,
      }}
    >
      <div style={{ display: 'flex', alignItems: 'flex-end', gap: 4, height: 18 }}>
        {Array.from({ length: total }, (_, at) => (
          <Button
            key={at}
            aria-label={t('player.goToTurn', { number: at + 1 })}
            aria-current={at === player.index || undefined}
            onPress={() => player.seek(at)}
            style={{
              flex: 1,
              height: at === player.index ? 9 : 4,
              borderRadius: 999,
              backgroundColor:
                at === player.index
                  ? theme.colors.warning
                  : at < player.index
                    ? theme.colors.positive
                    : theme.colors.borderFaint,
            }}
          />
        ))}
      </div>
      <div style={clockStyle}>{clock}</div>
      <div style={{ display: 'flex', alignItems: 'center', gap: 12 }}>
        <Button
          aria-label={t('player.previous')}
          onPress={() => player.seek(player.index - 1)}
          style={square}
        >
          <Icon name="backward-step" size={16} color={theme.colors.ink} />
        </Button>
        <Button
          aria-label={player.isPlaying ? t('player.pause') : t('player.play')}
          aria-pressed={player.isPlaying}
          disabled={!player.isSupported}
          onPress={player.toggle}
          style={{
            width: 58,
            height: 58,
            borderRadius: 29,
            cursor: player.isSupported ? 'pointer' : 'default',
            ...(player.isSupported
              ? {
                  backgroundColor: theme.colors.positive,
                  ...toCssStyle(theme.plateShadow(theme.plate.shadow)),
                }
              : { backgroundColor: theme.colors.backgroundSunken }),
          }}
        >
          <Icon
            name={player.isPlaying ? 'pause' : 'play'}
            size={19}
            color={player.isSupported ? theme.inkOn(theme.colors.positive) : theme.colors.inkFaint}
          />
        </Button>
        <Button aria-label={t('player.next')} onPress={() => player.seek(player.index + 1)} style={square}>
          <Icon name="forward-step" size={16} color={theme.colors.ink} />
        </Button>
        <div
          style={{
            ...clockStyle,
            flex: 1,
            minWidth: 0,
            textAlign: 'right',
            whiteSpace: 'nowrap',
            overflow: 'hidden',
            textOverflow: 'ellipsis',
          }}
        >
          {clock}
        </div>
        <Button
          aria-label={t('player.speed', { speed: speedText.replace('×', '') })}
          onPress={player.cycleSpeed}
          style={{
            height: 40,
            padding: '0 13px',
            borderRadius: radii.pill,
            border: `0.5px solid ${theme.colors.inkFaint}`,
            fontFamily: theme.fonts.base,
            color: theme.colors.ink,
          }}
        >
          {speedText}
        </Button>
      </div>
    </div>
  );
}
