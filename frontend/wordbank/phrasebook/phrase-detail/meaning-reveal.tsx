// A text hidden behind placeholder bars until the learner asks to see it.
import type { CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { hitArea } from '../../../foundation/design-system/hit-area';
import { SkeletonText, useTapFeedback } from '../../../foundation/design-system/interaction';
import { Button } from '../../../foundation/design-system';

export function MeaningReveal({
  text,
  isRevealed,
  onToggle,
  color,
  style,
}: {
  text: string | undefined;
  isRevealed: boolean;
  onToggle: () => void;
  color: string;
  style?: CSSProperties;
}) {
  const { t } = useTranslation('phrasebook');
  const tap = useTapFeedback();
  if (!text) return null;
  const reach = hitArea(6);
  return (
    <Button
      className={reach.className}
      aria-label={isRevealed ? t('deck.hideMeaning') : t('deck.showMeaning')}
      aria-expanded={isRevealed}
      onPress={(event) => {
        event.stopPropagation();
        tap();
        onToggle();
      }}
      style={{
        ...reach.style,
        display: 'block',
        color,
        textAlign: 'start',
        font: 'inherit',
        ...style,
      }}
    >
      {isRevealed ? (
        <span dir="auto" style={{ opacity: 0.72 }}>
          {text}
        </span>
      ) : (
        <SkeletonText text={text} color={color} style={{ fontSize: 12 }} />
      )}
    </Button>
  );
}
