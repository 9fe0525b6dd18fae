import { useTranslation } from 'react-i18next';
import { SkeletonText } from '../../foundation/design-system/interaction';
import { toCssStyle } from '../../foundation/theme/css-style';
import { useTheme } from '../../foundation/theme/theme-provider';
import { remainingRows, type ReceiptRow, type ReceiptRowKey } from './onboarding-answers';

export interface OnboardingReceiptProps {
  rows: readonly ReceiptRow[];
  activeKey: ReceiptRowKey | null;
  isStamped: boolean;
  isCompact: boolean;
  isDense: boolean;
}

const PLACEHOLDERS: Record<ReceiptRowKey, string> = {
  country: 'xxxxxxx',
  language: 'xxxxxxxxx',
  targetLanguage: 'xxxxxxxxxx',
  purpose: 'xxxx xxxxxxxx',
  level: 'xxx',
  interests: 'xxxxx xxxxxxx',
  rhythm: 'xxxxxxxx',
};

const SERIAL = '0001';

/** Today in the interface language ("13 Dec 2026"), or the ISO date when that fails. */
function printedDate(language: string, now = new Date()): string {
  try {
    return new Intl.DateTimeFormat(language, {
      day: 'numeric',
      month: 'short',
      year: 'numeric',
    }).format(now);
  } catch {
    return now.toISOString().slice(0, 10);
  }
}

/** The student receipt beside the questions: it fills in line by line and is stamped at the end. */
export function OnboardingReceipt({
  rows,
  activeKey,
  isStamped,
  isCompact,
  isDense,
}: OnboardingReceiptProps) {
  const theme = useTheme();
  const { t, i18n } = useTranslation('onboarding');
  const { colors } = theme;
  const labelSize = isCompact ? 9 : 10;
  const valueSize = isCompact ? 11 : 13;
  const padding = isCompact ? `${isDense ? 8 : 12}px 10px` : `${isDense ? 8 : 16}px 14px`;

  return (
    <section
      data-testid="onboarding-receipt"
      aria-label={t('receipt.title')}
      style={{
        ...toCssStyle(theme.cardSurface(5)),
        borderRadius: 12,
        padding,
        fontFamily: theme.fonts.base,
        color: colors.ink,
      }}
    >
      <header
        style={{
          display: 'flex',
          justifyContent: 'space-between',
          alignItems: 'baseline',
          marginBottom: 8,
        }}
      >
        <strong style={{ fontSize: valueSize }}>{t('receipt.title')}</strong>
        <span style={{ fontSize: labelSize, color: colors.inkMuted }}>
          {isStamped
            ? t('receipt.serial', { serial: SERIAL })
            : t('receipt.remaining', { count: remainingRows(rows) })}
        </span>
      </header>
      {rows.map((row, index) => {
        const active = row.key === activeKey;
        return (
          <div
            key={row.key}
            data-receipt-row={row.key}
            style={{
              display: 'flex',
              justifyContent: 'space-between',
              alignItems: 'center',
              gap: 10,
              padding: `${isDense ? 3 : 6}px 0`,
              borderTop: index === 0 ? undefined : `0.2px solid ${colors.inkFaint}`,
            }}
          >
            <span
              style={{
                maxWidth: '46%',
                fontSize: labelSize,
                color: active ? colors.warning : colors.inkMuted,
                display: '-webkit-box',
                WebkitLineClamp: 2,
                WebkitBoxOrient: 'vertical',
                overflow: 'hidden',
              }}
            >
              {t(`receipt.rows.${row.key}`)}
              {active ? ' ▸' : ''}
            </span>
            {row.value !== null ? (
              <span
                style={{
                  fontSize: valueSize,
                  fontWeight: 700,
                  whiteSpace: 'nowrap',
                  overflow: 'hidden',
                  textOverflow: 'ellipsis',
                  minWidth: 0,
                  textAlign: 'right',
                }}
              >
                {row.value}
              </span>
            ) : row.declined ? (
              <span style={{ fontSize: valueSize, color: colors.inkFaint }}>{t('receipt.declined')}</span>
            ) : (
              <SkeletonText
                text={PLACEHOLDERS[row.key]}
                color={active ? colors.warning : colors.inkMuted}
                style={{ fontSize: valueSize, justifyContent: 'flex-end' }}
              />
            )}
          </div>
        );
      })}
      {!(isDense && !isStamped) && (
        <footer
          style={{
            display: 'flex',
            justifyContent: 'space-between',
            alignItems: 'center',
            marginTop: 10,
          }}
        >
          <span style={{ fontSize: labelSize, color: colors.inkMuted }}>
            {isStamped
              ? t('receipt.printedOn', {
                  date: printedDate(i18n.resolvedLanguage ?? i18n.language),
                })
              : ''}
          </span>
          <Stamp stamped={isStamped} size={isCompact ? 44 : 52} />
        </footer>
      )}
    </section>
  );
}

function Stamp({ stamped, size }: { stamped: boolean; size: number }) {
  const theme = useTheme();
  const { t } = useTranslation('onboarding');
  const { colors } = theme;
  return (
    <div
      data-testid="receipt-stamp"
      data-stamped={stamped}
      style={{
        width: size,
        height: size,
        boxSizing: 'border-box',
        borderRadius: '50%',
        border: `2px ${stamped ? 'solid' : 'dashed'} ${stamped ? colors.positive : colors.inkFaint}`,
        color: stamped ? colors.positive : colors.inkFaint,
        transform: 'rotate(-9deg)',
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        lineHeight: 1,
      }}
    >
      <span style={{ fontSize: size * 0.36, fontWeight: 900 }}>{t('receipt.stampMark')}</span>
      <span style={{ fontSize: 5.5, fontWeight: 800, letterSpacing: 0.6 }}>
        {stamped ? t('receipt.stampStamped') : t('receipt.stampPending')}
      </span>
    </div>
  );
}
