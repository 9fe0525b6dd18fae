// The report form: what is reported, what is wrong with it, a description and an optional
// correction; one report is sent, then the learner is thanked and the sheet closes.
import { useEffect, useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import {
  Button,
  CardLabel,
  radii,
  typography,
  useTheme,
  useThemeLayout,
} from '../../foundation/design-system';
import { Icon } from '../../foundation/design-system/icon';
import { useWindowSize } from '../../foundation/design-system/layout-metrics';
import { useSubmitReportMutation } from '../../foundation/resources/account/feedback';
import { toCssStyle } from '../../foundation/theme/css-style';
import { withAlpha } from '../../foundation/theme/color-math';
import {
  buildReportSubmission,
  DESCRIPTION_MAX_LENGTH,
  isReportReady,
  issuesFor,
  type ReportTarget,
} from './report-model';
import { Spinner } from '../../foundation/design-system/spinner';

export interface ReportIssueSheetProps {
  target: ReportTarget;
  onDismiss?: () => void;
  initialIssue?: string;
}

export const THANKS_DISMISS_MS = 2600;

export function ReportIssueSheet({ target, onDismiss, initialIssue }: ReportIssueSheetProps) {
  const theme = useTheme();
  const layout = useThemeLayout();
  const { width: windowWidth } = useWindowSize();
  const { t } = useTranslation('profile');
  const wide = layout.isTablet;
  const dark = theme.scheme === 'dark';
  const [issue, setIssue] = useState<string | null>(initialIssue ?? null);
  const [description, setDescription] = useState('');
  const [suggestion, setSuggestion] = useState('');
  const [submitted, setSubmitted] = useState(false);
  const report = useSubmitReportMutation();

  useEffect(() => {
    if (!submitted) return;
    const timer = setTimeout(() => onDismiss?.(), THANKS_DISMISS_MS);
    return () => clearTimeout(timer);
  }, [submitted, onDismiss]);

  const ready = isReportReady(issue, description);
  const sending = report.isPending;
  const submit = () => {
    if (!ready || sending || issue === null) return;
    report.mutate(buildReportSubmission(target, issue, description, suggestion), {
      onSuccess: () => setSubmitted(true),
    });
  };

  if (submitted) {
    return (
      <div
        data-testid="report-thanks"
        style={{
          display: 'flex',
          flexDirection: 'column',
          alignItems: 'center',
          justifyContent: 'center',
          gap: 14,
          padding: '48px 32px',
          textAlign: 'center',
          fontFamily: theme.fonts.base,
          color: theme.colors.ink,
        }}
      >
        <Icon
          name="flag"
          size={44}
          color={theme.colors.danger}
          style={{
            textShadow: `0 2px 0 ${withAlpha(theme.colors.danger, 0.5)}`,
          }}
        />
        <div style={{ fontSize: typography.size.title, fontWeight: 700 }}>Report submitted</div>
        <div
          style={{
            fontSize: typography.size.caption,
            lineHeight: '20px',
            opacity: dark ? 0.4 : 0.8,
          }}
        >
          Thank you for helping us improve accuracy. We review every report carefully.
        </div>
      </div>
    );
  }

  const caption = (text: string) => (
    <div
      style={{
        fontSize: typography.size.micro,
        fontWeight: 700,
        letterSpacing: typography.tracking.wider,
        color: theme.colors.ink,
        opacity: dark ? 0.35 : 0.7,
        marginBottom: 12,
        ...toCssStyle(theme.emboss()),
      }}
    >
      {text}
    </div>
  );
  const onDanger = theme.inkOn(theme.colors.danger);
  const labelWidth = Math.min(windowWidth, 700) - 72;
  const field = (minHeight: number): CSSProperties => ({
    width: '100%',
    boxSizing: 'border-box',
    minHeight,
    padding: 12,
    marginBottom: 24,
    borderRadius: radii.chip,
    border: `0.5px solid ${theme.colors.border}`,
    backgroundColor: theme.colors.backgroundSunken,
    color: theme.colors.ink,
    fontFamily: theme.fonts.base,
    fontSize: typography.size.label,
    resize: 'vertical',
  });

  return (
    <form
      data-testid="report-sheet"
      onSubmit={(event) => {
        event.preventDefault();
        submit();
      }}
      style={{
        padding: `${wide ? 12 : 20}px 16px ${wide ? 28 : 140}px`,
        overflowY: 'auto',
        scrollbarWidth: 'none',
        fontFamily: theme.fonts.base,
        color: theme.colors.ink,
      }}
    >
      <h2
        style={{
          margin: '0 0 16px',
          fontSize: typography.size.title,
          fontWeight: 900,
        }}
      >
        {t('section.report')}
      </h2>
      {caption(target.targetType === 'vocabulary' ? t('report.reportedWord') : t('report.reportedExercise'))}
      <div
        data-testid="report-target"
        className={wide ? 'px-5 py-4' : 'px-5 py-6'}
        style={{
          marginBottom: wide ? 16 : 24,
          backgroundColor: theme.colors.danger,
          borderRadius: radii.card,
          border: `0.5px solid ${theme.colors.border}`,
          ...toCssStyle(theme.cardShadow(theme.colors.danger, 4)),
          color: onDanger,
        }}
      >
        {target.targetType === 'vocabulary' ? (
          <>
            {target.word && (
              <CardLabel
                text={target.word}
                fontSize={28}
                fontWeight="900"
                color={onDanger}
                width={labelWidth}
              />
            )}
            {target.pronunciation && (
              <CardLabel
                text={target.pronunciation}
                fontSize={typography.size.label}
                color={onDanger}
                opacity={0.7}
                width={labelWidth}
              />
            )}
            {target.level && (
              <CardLabel
                text={target.level}
                fontSize={typography.size.caption}
                letterSpacing={typography.tracking.wide}
                color={onDanger}
                opacity={0.8}
                width={labelWidth}
              />
            )}
          </>
        ) : (
          <>
            <div style={{ fontSize: 22, fontWeight: 900 }}>{target.exerciseType}</div>
            <div
              dir="auto"
              style={{
                fontSize: typography.size.body,
                lineHeight: '26px',
                opacity: 0.9,
                ...toCssStyle(theme.engrave()),
              }}
            >
              {target.promptExcerpt}
            </div>
          </>
        )}
      </div>

      {caption(t('report.whatNeedsFixing'))}
      <div role="radiogroup" style={{ display: 'flex', flexWrap: 'wrap', gap: 8, marginBottom: 24 }}>
        {issuesFor(target).map((option) => {
          const chosen = option.key === issue;
          const text = t(option.textKey, { defaultValue: option.key });
          return (
            <Button
              variant="chip"
              key={option.key}
              role="radio"
              aria-checked={chosen}
              onPress={() => setIssue(option.key)}
              style={{
                borderRadius: radii.chip,
                fontWeight: 700,
                ...(chosen
                  ? {
                      backgroundColor: theme.colors.backgroundRaised,
                      border: `0.5px solid ${theme.colors.border}`,
                      transform: 'translateY(4px)',
                    }
                  : {
                      backgroundColor: theme.colors.backgroundSunken,
                      border: `0.3px solid ${theme.colors.borderFaint}`,
                      ...toCssStyle(theme.cardShadow(theme.colors.shadow, 4)),
                    }),
              }}
            >
              <Icon
                name={option.icon}
                size={11}
                color={theme.colors.ink}
                style={{ opacity: chosen ? 0.8 : 0.25 }}
              />
              <span style={{ opacity: chosen ? 1 : 0.35 }}>{text}</span>
            </Button>
          );
        })}
      </div>

      {caption(t('report.describeIssue'))}
      <textarea
        aria-label={t('report.describeIssue')}
        rows={4}
        maxLength={DESCRIPTION_MAX_LENGTH}
        placeholder={t('report.describePlaceholder')}
        value={description}
        onChange={(event) => setDescription(event.target.value.slice(0, DESCRIPTION_MAX_LENGTH))}
        style={field(wide ? 64 : 100)}
      />
      {caption(t('report.suggestCorrection'))}
      <textarea
        aria-label={t('report.suggestCorrection')}
        rows={3}
        placeholder={t('report.suggestPlaceholder')}
        value={suggestion}
        onChange={(event) => setSuggestion(event.target.value)}
        style={field(wide ? 48 : 80)}
      />

      {report.isError && (
        <div
          role="alert"
          style={{
            fontSize: typography.size.caption,
            padding: 12,
            marginBottom: 16,
            borderRadius: radii.chip,
            backgroundColor: theme.colors.backgroundSunken,
          }}
        >
          Couldn't submit your report right now. Please try again.
        </div>
      )}
      <Button
        type="submit"
        disabled={!ready || sending}
        style={{
          width: '100%',
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          gap: 10,
          padding: '20px 0',
          borderRadius: radii.pill,
          cursor: ready && !sending ? 'pointer' : 'default',
          fontFamily: theme.fonts.base,
          fontSize: typography.size.label,
          fontWeight: 900,
          letterSpacing: typography.tracking.widest,
          ...(ready
            ? {
                backgroundColor: theme.colors.danger,
                color: onDanger,
                ...toCssStyle(theme.cardShadow(theme.colors.shadow, 4)),
              }
            : {
                backgroundColor: theme.colors.backgroundSunken,
                color: theme.colors.ink,
              }),
        }}
      >
        {sending ? (
          <Spinner size={14} color={ready ? onDanger : theme.colors.ink} />
        ) : (
          <Icon
            name="flag"
            size={14}
            color={ready ? onDanger : theme.colors.ink}
            style={{ opacity: ready ? 0.8 : 0.2 }}
          />
        )}
        {sending ? t('report.submitting') : t('report.submit')}
      </Button>
    </form>
  );
}
