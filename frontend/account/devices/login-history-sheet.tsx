// The login-history sheet: sign-in attempts by day, filtered by status.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, SectionTitle, useTheme } from '../../foundation/design-system';
import { useLoginHistory, type LoginRecord } from '../../foundation/resources/account/device-sessions';
import { deviceLook, SIGN_IN_STATUSES, statusLook, tint, type SignInStatus } from './device-kinds';
import { formatDateGroupLabel, formatOsLabel, formatTimeOfDay, resolveDateGroupKey } from './session-time';
import { SheetEmpty, SheetLoadFailed, SheetLoading } from './sheet-states';
import { SummaryTile } from './summary-tile';

export type HistoryFilter = 'all' | SignInStatus;

/** The filter after pressing `pressed`: a second press on the selected status goes back to all. */
export function nextHistoryFilter(selected: HistoryFilter, pressed: HistoryFilter): HistoryFilter {
  return pressed !== 'all' && pressed === selected ? 'all' : pressed;
}

/** Records by local day, groups in the order of their first record. */
export function groupByDay(records: readonly LoginRecord[], now: number = Date.now()) {
  const groups = new Map<string, LoginRecord[]>();
  for (const record of records) {
    const key = resolveDateGroupKey(record.occurredAt, now);
    const group = groups.get(key);
    if (group) group.push(record);
    else groups.set(key, [record]);
  }
  return [...groups].map(([key, items]) => ({ key, records: items }));
}

export function LoginHistorySheet() {
  const { t, i18n } = useTranslation('profile');
  const locale = i18n.language;
  const theme = useTheme();
  const history = useLoginHistory();
  const [filter, setFilter] = useState<HistoryFilter>('all');

  if (history.isPending) return <SheetLoading text={t('historyCard.loading')} />;
  if (history.isError) {
    return <SheetLoadFailed text={t('historyCard.loadFailed')} onRetry={() => void history.refetch()} />;
  }

  const records = history.data;
  const count = (status: SignInStatus) => records.filter((record) => record.status === status).length;
  const shown = filter === 'all' ? records : records.filter((record) => record.status === filter);
  const groups = groupByDay(shown);
  const press = (pressed: HistoryFilter) => setFilter((selected) => nextHistoryFilter(selected, pressed));

  return (
    <div
      data-testid="history-sheet"
      style={{ padding: '20px 16px 40px', color: theme.colors.ink, fontFamily: theme.fonts.base }}
    >
      <SectionTitle title={t('historyCard.sectionTitle')} locale={locale} gapBelow={14} />
      <div style={{ display: 'flex', gap: 8 }}>
        <SummaryTile
          count={records.length}
          label={t('historyCard.filters.all')}
          color={theme.colors.ink}
          dimZero
          selected={filter === 'all'}
          onPress={() => press('all')}
        />
        {SIGN_IN_STATUSES.map((status) => {
          const n = count(status);
          return (
            <SummaryTile
              key={status}
              count={n}
              label={t(`historyCard.summary.${status}`)}
              color={statusLook(status, theme).color}
              outlined={status !== 'success' && n > 0}
              dimZero
              selected={filter === status}
              onPress={() => press(status)}
            />
          );
        })}
      </div>
      {groups.length === 0 ? (
        <SheetEmpty icon="clock-rotate-left" text={t('historyCard.noLogs')} />
      ) : (
        groups.map((group) => {
          const dayLabel = formatDateGroupLabel(group.key, t, locale);
          return (
            <section key={group.key} data-day={group.key} style={{ marginTop: 22 }}>
              <div style={{ display: 'flex', alignItems: 'center', gap: 10, marginBottom: 10 }}>
                <h3
                  style={{
                    margin: 0,
                    fontSize: 11,
                    fontWeight: 900,
                    letterSpacing: 1.5,
                    color: theme.colors.inkMuted,
                  }}
                >
                  {dayLabel.toLocaleUpperCase(locale)}
                </h3>
                <span aria-hidden style={{ flex: 1, height: 0.5, backgroundColor: theme.colors.inkFaint }} />
              </div>
              <div style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
                {group.records.map((record, index) => (
                  <SignInRow key={`${record.occurredAt}-${index}`} record={record} dayLabel={dayLabel} />
                ))}
              </div>
            </section>
          );
        })
      )}
    </div>
  );
}

function SignInRow({ record, dayLabel }: { record: LoginRecord; dayLabel: string }) {
  const { t, i18n } = useTranslation('profile');
  const locale = i18n.language;
  const theme = useTheme();
  const [open, setOpen] = useState(false);
  const status = statusLook(record.status, theme);
  const device = deviceLook(record.deviceType, theme);
  const os = formatOsLabel(record.osName, record.osVersion);
  const statusLabel = t(`historyCard.summary.${record.status}`);
  const muted = { fontSize: 11, color: theme.colors.inkMuted };
  return (
    <div
      data-status={record.status}
      style={{
        position: 'relative',
        overflow: 'hidden',
        borderRadius: 14,
        border: `0.5px solid ${theme.colors.inkFaint}`,
        backgroundColor: theme.colors.background,
      }}
    >
      {record.status !== 'success' && (
        <span
          aria-hidden
          style={{
            position: 'absolute',
            left: 0,
            top: 0,
            bottom: 0,
            width: 2,
            backgroundColor: status.color,
          }}
        />
      )}
      <Button
        variant="row"
        aria-expanded={open}
        onPress={() => setOpen((value) => !value)}
        style={{
          gap: 10,
          padding: '10px 12px',
        }}
      >
        <span
          aria-hidden
          style={{
            width: 36,
            height: 36,
            flexShrink: 0,
            boxSizing: 'border-box',
            borderRadius: 10,
            backgroundColor: tint(status.color, 0x22),
            border: `1px solid ${tint(status.color, 0x55)}`,
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
          }}
        >
          <i className={`fa-solid fa-${status.icon}`} style={{ fontSize: 15, color: status.color }} />
        </span>
        <span style={{ flex: 1, minWidth: 0 }}>
          <span style={{ display: 'flex', alignItems: 'center', gap: 6, fontSize: 13, fontWeight: 700 }}>
            <i aria-hidden className={`fa-solid fa-${device.icon}`} style={{ fontSize: 11, opacity: 0.6 }} />
            <span style={{ whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' }}>
              {record.deviceName || t('devicesCard.unknownDevice')}
            </span>
            {record.isCurrentSession && (
              <span
                style={{
                  padding: '1px 5px',
                  borderRadius: 5,
                  backgroundColor: theme.colors.positive,
                  color: theme.inkOn(theme.colors.positive),
                  fontSize: 8,
                  fontWeight: 900,
                  letterSpacing: 0.8,
                }}
              >
                {t('devicesCard.thisDevice').toLocaleUpperCase(locale)}
              </span>
            )}
          </span>
          {os && <span style={{ display: 'block', marginTop: 2, ...muted }}>{os}</span>}
        </span>
        <span style={{ textAlign: 'right', fontSize: 10, fontWeight: 700, color: status.color }}>
          <span style={{ display: 'block' }}>{dayLabel}</span>
          <span style={{ display: 'block' }}>{formatTimeOfDay(record.occurredAt, locale)}</span>
        </span>
        <i
          aria-hidden
          className={`fa-solid fa-chevron-${open ? 'up' : 'down'}`}
          style={{ fontSize: 10, color: theme.colors.inkMuted }}
        />
      </Button>
      {open && (
        <div
          style={{
            padding: '0 12px 12px 58px',
            display: 'flex',
            flexDirection: 'column',
            gap: 8,
            fontSize: 12,
          }}
        >
          <div style={{ display: 'flex', justifyContent: 'space-between' }}>
            <span style={muted}>{t('historyCard.ipAddress')}</span>
            <span>{record.ipAddress || '—'}</span>
          </div>
          <div style={{ display: 'flex', justifyContent: 'space-between', alignItems: 'center' }}>
            <span style={muted}>{t('historyCard.status')}</span>
            <span
              style={{
                padding: '2px 8px',
                borderRadius: 999,
                border: `1px solid ${status.color}`,
                color: status.color,
                fontSize: 9,
                fontWeight: 900,
                letterSpacing: 1,
              }}
            >
              {statusLabel.toLocaleUpperCase(locale)}
            </span>
          </div>
          {record.status === 'suspicious' && (
            <Warning color={theme.colors.warning} text={t('historyCard.suspiciousWarning')} />
          )}
          {record.status === 'failed' && (
            <Warning color={theme.colors.danger} text={t('historyCard.failedWarning')} />
          )}
        </div>
      )}
    </div>
  );
}

function Warning({ color, text }: { color: string; text: string }) {
  return (
    <p
      role="note"
      style={{
        margin: 0,
        padding: '8px 10px',
        borderRadius: 10,
        backgroundColor: tint(color, 0x18),
        border: `1px solid ${tint(color, 0x40)}`,
        fontSize: 11,
        lineHeight: 1.5,
      }}
    >
      {text}
    </p>
  );
}
