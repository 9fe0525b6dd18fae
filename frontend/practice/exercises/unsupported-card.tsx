// Stands in for an item this program cannot show: the learner skips it and it counts as wrong.
import { useTranslation } from 'react-i18next';
import { Button, typography } from '../../foundation/design-system';
import { useTheme } from '../../foundation/theme/theme-provider';
import { actionButtonStyle, questionCardStyle } from './exercise-styles';

export function UnsupportedExerciseCard({ itemType, onSkip }: { itemType: string; onSkip: () => void }) {
  const { t } = useTranslation('practices');
  const theme = useTheme();
  return (
    <section
      aria-label={t('exercise.unsupported.skip')}
      style={{
        ...questionCardStyle(theme),
        color: theme.colors.ink,
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        gap: 16,
      }}
    >
      <i aria-hidden className="fa-solid fa-circle-question" style={{ fontSize: 36, opacity: 0.5 }} />
      <p style={{ margin: 0, textAlign: 'center', lineHeight: '22px' }}>
        {t('exercise.unsupported.message', { itemType })}
      </p>
      <Button
        onPress={onSkip}
        style={{
          ...actionButtonStyle(theme, theme.colors.background),
          borderRadius: 16,
          padding: '12px 28px',
          fontFamily: theme.fonts.base,
          fontWeight: typography.weight.black,
          letterSpacing: typography.tracking.wider,
          color: theme.colors.ink,
        }}
      >
        {t('exercise.unsupported.skip')}
      </Button>
    </section>
  );
}
