// One way of saying a phrase: its text, what it literally says, tags for its register, how
// literal it is and its pattern, a note on when to use it, and a save button or a badge.
import { useTranslation } from 'react-i18next';
import { Button, radii, typography, useTheme } from '../../foundation/design-system';
import type { PhraseRendering } from '../../foundation/resources/phrases/phrases-records';
import { toCssStyle } from '../../foundation/theme/css-style';
import { upperCaseFor } from '../word-list/word-bank-row';
import { literalnessLabel, registerLabel } from './phrase-labels';

export interface RenderingCardProps {
  rendering: PhraseRendering;
  isSelected: boolean;
  /** Shown as a badge when the card is selected. */
  leadLabel?: string;
  /** The save button, shown when both are given. */
  onStudy?: () => void;
  studyLabel?: string;
  /** The save button waits for its request. */
  isStudying?: boolean;
}

function Tag({ text, color }: { text: string; color: string }) {
  return (
    <span
      style={{
        padding: '3px 9px',
        borderRadius: radii.pill,
        border: `0.5px solid ${color}`,
        color,
        fontSize: typography.size.micro,
        fontWeight: 800,
        letterSpacing: 1,
      }}
    >
      {text}
    </span>
  );
}

export function RenderingCard({
  rendering,
  isSelected,
  leadLabel,
  onStudy,
  studyLabel,
  isStudying = false,
}: RenderingCardProps) {
  const theme = useTheme();
  const { t, i18n } = useTranslation('phrasebook');
  const locale = i18n.language;
  const tags = [
    { text: registerLabel(t, rendering.register), color: theme.colors.inkMuted },
    { text: literalnessLabel(t, rendering.literalness), color: theme.colors.inkMuted },
    ...(rendering.kind === 'frame' && rendering.frame
      ? [{ text: rendering.frame, color: theme.colors.positive }]
      : []),
  ];
  return (
    <div
      data-testid="rendering-card"
      style={{
        ...toCssStyle(theme.cardSurface(5, isSelected)),
        borderRadius: radii.card,
        padding: 14,
        marginBottom: 10,
        boxSizing: 'border-box',
        height: 'calc(100% - 10px)',
        display: 'flex',
        flexDirection: 'column',
        fontFamily: theme.fonts.base,
        color: theme.colors.ink,
      }}
    >
      <div
        dir="auto"
        style={{
          fontSize: typography.size.body,
          fontWeight: 600,
          lineHeight: 1.35,
          overflowWrap: 'anywhere',
        }}
      >
        {rendering.text}
      </div>
      {rendering.backTranslation && (
        <div
          dir="auto"
          style={{ marginTop: 6, fontSize: typography.size.caption, color: theme.colors.inkMuted }}
        >
          {t('compose.backTranslation', { text: rendering.backTranslation })}
        </div>
      )}
      <div style={{ display: 'flex', flexWrap: 'wrap', gap: 6, marginTop: 10 }}>
        {tags.map((tag) => (
          <Tag key={tag.text} text={upperCaseFor(tag.text, locale)} color={tag.color} />
        ))}
      </div>
      {rendering.whenToUse && (
        <div
          dir="auto"
          style={{
            marginTop: 10,
            paddingTop: 8,
            borderTop: `0.5px solid ${theme.colors.borderFaint}`,
            fontSize: typography.size.caption,
            color: theme.colors.inkMuted,
          }}
        >
          {rendering.whenToUse}
        </div>
      )}
      <div style={{ flex: 1, minHeight: 10 }} />
      {isSelected && leadLabel ? (
        <span
          data-testid="rendering-saved"
          style={{
            alignSelf: 'flex-start',
            padding: '5px 12px',
            borderRadius: radii.pill,
            backgroundColor: theme.colors.positive,
            color: theme.inkOn(theme.colors.positive),
            fontSize: typography.size.micro,
            fontWeight: 900,
            letterSpacing: 1.5,
          }}
        >
          {upperCaseFor(leadLabel, locale)}
        </span>
      ) : (
        onStudy &&
        studyLabel && (
          <Button
            variant="outline"
            onPress={onStudy}
            disabled={isStudying}
            style={{ alignSelf: 'flex-start', opacity: isStudying ? 0.4 : 1 }}
          >
            {upperCaseFor(studyLabel, locale)}
          </Button>
        )
      )}
    </div>
  );
}
