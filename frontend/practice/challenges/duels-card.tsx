// The board's list of sent duels: who answered, how it stands, and the won–lost record.
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useSentChallenges } from '../../foundation/resources/practice/practice-queries';
import { BoardCard, useBoardAccent } from '../board/board-card';
import { upperCase } from '../text-case';
import { dayAndMonth } from './duel-dates';
import { toDuelRecord, toDuelRow, type DuelRow } from './duel-rows';
import { Button } from '../../foundation/design-system';
import { routeTo } from '../../foundation/navigation/addresses';

const DUELS_ACCENT = 0;
const DUEL_ROW_HEIGHT = 46;
const MARKER_MAX_ROWS = 14;
const MARKER_IDLE_MS = 900;

/** Which tick of the scroll marker is the current one. */
function markerIndex(scrollTop: number, rowCount: number): number {
  return Math.min(Math.max(Math.round(scrollTop / DUEL_ROW_HEIGHT), 0), Math.max(rowCount - 1, 0));
}

function DuelRowButton({ row, onPress }: { row: DuelRow; onPress: () => void }) {
  const { t, i18n } = useTranslation('practices');
  const accent = useBoardAccent(DUELS_ACCENT);
  const locale = i18n.language;
  const name = row.opponentName ?? t('board.duels.sent');
  const settled = row.outcome !== 'waiting' && row.outcome !== 'noShow';
  return (
    <Button
      aria-label={name}
      data-testid="duel-row"
      data-outcome={row.outcome}
      onPress={onPress}
      style={{
        height: DUEL_ROW_HEIGHT,
        flexShrink: 0,
        display: 'flex',
        alignItems: 'center',
        gap: 10,
        width: '100%',
        borderBottom: `1px solid ${accent.withAlpha('22')}`,
        color: 'inherit',
        font: 'inherit',
        textAlign: 'left',
      }}
    >
      <span style={{ flex: 1, minWidth: 0 }}>
        <span
          style={{
            display: 'block',
            fontSize: 13.5,
            fontWeight: 900,
            whiteSpace: 'nowrap',
            overflow: 'hidden',
            textOverflow: 'ellipsis',
          }}
        >
          {name}
          {row.otherOpponentCount > 0 && t('board.duels.andOthers', { count: row.otherOpponentCount })}
        </span>
        <span style={{ display: 'block', fontSize: 10, letterSpacing: 1.1, opacity: 0.6 }}>
          {dayAndMonth(row.createdAt, locale)} · {t('board.duels.questions', { count: row.itemCount })}
        </span>
      </span>
      {settled ? (
        <span
          data-testid="duel-score"
          style={{ fontSize: 13, fontWeight: 900, opacity: row.outcome === 'lost' ? 0.55 : 1 }}
        >
          {row.yourCorrect} – {row.theirCorrect}
        </span>
      ) : (
        <span data-testid="duel-state" style={{ fontSize: 10, fontWeight: 900, opacity: 0.5 }}>
          {upperCase(t(row.outcome === 'waiting' ? 'board.duels.waiting' : 'board.duels.noAnswer'), locale)}
        </span>
      )}
    </Button>
  );
}

/** One tick per row beside the list; shown while it scrolls, faded out once it rests. */
function ScrollMarker({ count, current, visible }: { count: number; current: number; visible: boolean }) {
  const accent = useBoardAccent(DUELS_ACCENT);
  return (
    <div
      aria-hidden
      style={{
        display: 'flex',
        flexDirection: 'column',
        justifyContent: 'center',
        gap: 3,
        opacity: visible ? 1 : 0,
        transition: `opacity ${visible ? 120 : 320}ms`,
      }}
    >
      {Array.from({ length: count }, (_, index) => (
        <span
          key={index}
          style={{
            width: 3,
            height: index === current ? 14 : 6,
            borderRadius: 2,
            backgroundColor: accent.ink,
            opacity: index === current ? 0.95 : 0.22,
          }}
        />
      ))}
    </div>
  );
}

export function DuelsCard({ style }: { style?: React.CSSProperties }) {
  const { t, i18n } = useTranslation('practices');
  const navigate = useNavigate();
  const sent = useSentChallenges();
  const rows = (sent.data?.challenges ?? []).map(toDuelRow);
  const total = sent.data?.total ?? 0;
  const record = toDuelRecord(rows);
  const listRef = useRef<HTMLDivElement>(null);
  const [overflows, setOverflows] = useState(false);
  const [scroll, setScroll] = useState({ current: 0, moving: false });
  const idle = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(() => {
    const list = listRef.current;
    if (!list) return;
    const measure = () => setOverflows(rows.length * DUEL_ROW_HEIGHT > list.clientHeight + 1);
    measure();
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    observer?.observe(list);
    return () => observer?.disconnect();
  }, [rows.length]);
  useEffect(() => () => void (idle.current && clearTimeout(idle.current)), []);

  const onScroll = () => {
    const list = listRef.current;
    if (!list) return;
    setScroll({ current: markerIndex(list.scrollTop, rows.length), moving: true });
    if (idle.current) clearTimeout(idle.current);
    idle.current = setTimeout(() => setScroll((state) => ({ ...state, moving: false })), MARKER_IDLE_MS);
  };

  return (
    <BoardCard
      accentIndex={DUELS_ACCENT}
      title={upperCase(t('board.duels.title'), i18n.language)}
      trailing={
        rows.length > 0 ? (
          <span data-testid="duel-record" style={{ fontWeight: 900, fontSize: 13 }}>
            {t('board.duels.record', record)}
          </span>
        ) : undefined
      }
      style={style}
      testId="duels"
    >
      {rows.length === 0 ? (
        <p style={{ margin: '10px 0 0', fontSize: 13, opacity: 0.8 }}>
          {sent.isPending ? t('board.duels.loading') : t('board.duels.empty')}
        </p>
      ) : (
        <div style={{ display: 'flex', gap: 8, flex: 1, minHeight: 0, marginTop: 6 }}>
          <div
            ref={listRef}
            onScroll={onScroll}
            data-testid="duel-list"
            style={{
              flex: 1,
              minHeight: 0,
              maxHeight: style?.flex ? undefined : DUEL_ROW_HEIGHT * 5,
              overflowY: 'auto',
              display: 'flex',
              flexDirection: 'column',
            }}
          >
            {rows.map((row) => (
              <DuelRowButton
                key={row.token}
                row={row}
                onPress={() => navigate(routeTo.practiceSession(row.sourceExerciseSessionId))}
              />
            ))}
          </div>
          {overflows && rows.length <= MARKER_MAX_ROWS && (
            <ScrollMarker count={rows.length} current={scroll.current} visible={scroll.moving} />
          )}
        </div>
      )}
      {total > rows.length && (
        <p style={{ margin: '8px 0 0', fontSize: 11, opacity: 0.7 }}>
          {t('board.duels.more', { count: total - rows.length })}
        </p>
      )}
    </BoardCard>
  );
}
