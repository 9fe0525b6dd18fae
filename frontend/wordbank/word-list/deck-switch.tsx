// The segmented control over the word bank's three decks: words, phrases and dialogues.
import { memo } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, typography, useTheme } from '../../foundation/design-system';
import { upperCaseFor } from './word-bank-row';

const DECKS = ['words', 'phrases', 'dialogues'] as const;
export type Deck = (typeof DECKS)[number];

const DECK_TEXT = {
  words: 'list.segmentWords',
  phrases: 'list.segmentPhrases',
  dialogues: 'list.segmentDialogues',
} as const;

/** Kept while its props stay: the search's keystrokes re-render the screen around it. */
export const DeckSwitch = memo(function DeckSwitch({
  deck,
  onChange,
  fill,
}: {
  deck: Deck;
  onChange: (deck: Deck) => void;
  /** Narrow layout: the buttons share the width. */
  fill: boolean;
}) {
  const theme = useTheme();
  const { t, i18n } = useTranslation('phrasebook');
  return (
    <div
      role="tablist"
      style={{
        display: fill ? 'flex' : 'inline-flex',
        gap: 4,
        padding: 4,
        marginBottom: 14,
        borderRadius: 999,
        border: `0.5px solid ${theme.colors.borderFaint}`,
        backgroundColor: theme.colors.backgroundSunken,
        alignSelf: fill ? 'stretch' : 'flex-start',
      }}
    >
      {DECKS.map((key) => {
        const isChosen = key === deck;
        return (
          <Button
            key={key}
            role="tab"
            aria-selected={isChosen}
            onPress={() => onChange(key)}
            style={{
              flex: fill ? 1 : undefined,
              padding: '7px 20px',
              borderRadius: 999,
              fontFamily: theme.fonts.base,
              fontSize: typography.size.caption,
              fontWeight: 900,
              letterSpacing: 1.6,
              backgroundColor: isChosen ? theme.colors.ink : 'transparent',
              color: isChosen ? theme.colors.inkInverse : theme.colors.inkFaint,
            }}
          >
            {upperCaseFor(t(DECK_TEXT[key]), i18n.language)}
          </Button>
        );
      })}
    </div>
  );
});
