import { useRef, useState, type PointerEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useTapFeedback } from '../../foundation/design-system/interaction';
import { useTheme } from '../../foundation/theme/theme-provider';
import {
  deviceTimeZone,
  HOUR_LABELS,
  positionOfTime,
  slotAtPosition,
  TIME_SLOTS,
  timeAtPosition,
  timeZonePlace,
} from './practice-time';
import { Button } from '../../foundation/design-system';

export interface PracticeTimePickerProps {
  value: string | null | undefined;
  onChange: (time: string) => void;
}

// The track's width before it has been measured.
const UNMEASURED_TRACK_WIDTH = 260;

/**
 * The daily practice time: three slot buttons and a track from 06:00 to 24:00. The caller's
 * value only seeds it (once); the chosen time is reported when the slot is pressed or the
 * track is let go.
 */
export function PracticeTimePicker({ value, onChange }: PracticeTimePickerProps) {
  const theme = useTheme();
  const { t } = useTranslation('profile');
  const tap = useTapFeedback();
  const { colors } = theme;
  const [position, setPosition] = useState(() => positionOfTime(value));
  const [seeded, setSeeded] = useState(Boolean(value));
  if (!seeded && value) {
    setSeeded(true);
    setPosition(positionOfTime(value));
  }
  const track = useRef<HTMLDivElement>(null);
  const dragging = useRef(false);
  const last = useRef(position);

  const follow = (event: PointerEvent<HTMLDivElement>) => {
    const box = track.current?.getBoundingClientRect();
    const width = box && box.width > 0 ? box.width : UNMEASURED_TRACK_WIDTH;
    const next = Math.min(Math.max((event.clientX - (box?.left ?? 0)) / width, 0), 1);
    last.current = next;
    setPosition(next);
  };
  const release = () => {
    if (!dragging.current) return;
    dragging.current = false;
    onChange(timeAtPosition(last.current));
  };

  const activeSlot = slotAtPosition(position);
  const percent = `${position * 100}%`;

  return (
    <div
      data-testid="practice-time-picker"
      style={{
        display: 'flex',
        flexDirection: 'column',
        gap: 14,
        fontFamily: theme.fonts.base,
      }}
    >
      <div style={{ display: 'flex', gap: 8 }}>
        {TIME_SLOTS.map((slot) => {
          const active = slot.key === activeSlot;
          return (
            <Button
              key={slot.key}
              aria-pressed={active}
              onPress={() => {
                tap();
                const next = positionOfTime(slot.time);
                last.current = next;
                setPosition(next);
                onChange(slot.time);
              }}
              style={{
                flex: 1,
                padding: '8px 4px',
                borderRadius: 10,
                border: `1px solid ${active ? colors.ink : colors.inkFaint}`,
                backgroundColor: active ? colors.ink : 'transparent',
                color: active ? theme.inkOn(colors.ink) : colors.inkMuted,
                fontFamily: theme.fonts.base,
                fontSize: 11,
                fontWeight: 800,
                letterSpacing: 1.2,
              }}
            >
              {t(`learningCard.timeSlots.${slot.key}`)}
            </Button>
          );
        })}
      </div>
      {/* Room at both ends for the thumb that sits centred on the track's ends. */}
      <div style={{ padding: '0 20px' }}>
        <div
          ref={track}
          role="slider"
          aria-label={t('learningCard.practiceSchedule')}
          aria-valuemin={0}
          aria-valuemax={1}
          aria-valuenow={position}
          aria-valuetext={timeAtPosition(position)}
          tabIndex={0}
          onPointerDown={(event) => {
            dragging.current = true;
            try {
              event.currentTarget.setPointerCapture(event.pointerId);
            } catch {
              // Without capture the drag still follows the pointer over the track.
            }
            follow(event);
          }}
          onPointerMove={(event) => {
            if (dragging.current) follow(event);
          }}
          onPointerUp={release}
          onPointerCancel={release}
          onLostPointerCapture={release}
          style={{
            position: 'relative',
            height: 44,
            cursor: 'pointer',
            touchAction: 'none',
          }}
        >
          <div
            style={{
              position: 'absolute',
              left: 0,
              right: 0,
              top: 21,
              height: 2,
              backgroundColor: colors.inkFaint,
            }}
          />
          <div
            style={{
              position: 'absolute',
              left: 0,
              width: percent,
              top: 21,
              height: 2,
              backgroundColor: colors.ink,
            }}
          />
          <div
            aria-hidden
            style={{
              position: 'absolute',
              left: percent,
              top: 2,
              transform: 'translateX(-50%)',
              width: 0,
              height: 0,
              borderLeft: '5px solid transparent',
              borderRight: '5px solid transparent',
              borderTop: `6px solid ${colors.ink}`,
            }}
          />
          <div
            aria-hidden
            style={{
              position: 'absolute',
              left: percent,
              top: 13,
              transform: 'translateX(-50%)',
              width: 40,
              height: 18,
              borderRadius: 9,
              backgroundColor: colors.ink,
            }}
          />
        </div>
      </div>
      <div
        style={{
          display: 'flex',
          justifyContent: 'space-between',
          fontSize: 10,
          color: colors.inkFaint,
          padding: '0 12px',
        }}
      >
        {HOUR_LABELS.map((hour) => (
          <span key={hour}>{hour}</span>
        ))}
      </div>
      <div
        style={{
          display: 'flex',
          justifyContent: 'space-between',
          alignItems: 'baseline',
        }}
      >
        <span data-testid="practice-time" style={{ fontSize: 22, fontWeight: 800, color: colors.ink }}>
          {timeAtPosition(position)}
        </span>
        <span style={{ fontSize: 11, color: colors.inkMuted }}>
          {t('learningCard.timezoneHint', {
            timezone: timeZonePlace(deviceTimeZone()),
          })}
        </span>
      </div>
    </div>
  );
}
