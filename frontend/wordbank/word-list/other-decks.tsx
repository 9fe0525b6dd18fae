// The dialogue deck of the word bank, under the same segmented control.
import type { ReactNode } from 'react';
import { useNavigate } from 'react-router';
import {
  CONTENT_MAX_WIDTH,
  TABLET_PAGE_TOP_PADDING,
  useTheme,
  useThemeLayout,
} from '../../foundation/design-system';
import { DialogueList } from '../dialogues/dialogue-list';
import type { Deck } from './deck-switch';
import { routeTo } from '../../foundation/navigation/addresses';

/** The deck's page: the segmented control (`children`) over the deck's content. */
export function OtherDeck({
  deck,
  isWide,
  children,
}: {
  deck: Exclude<Deck, 'words' | 'phrases'>;
  isWide: boolean;
  children: ReactNode;
}) {
  const theme = useTheme();
  const layout = useThemeLayout();
  const navigate = useNavigate();
  return (
    <div
      data-testid={`${deck}-deck`}
      style={{
        flex: 1,
        minHeight: 0,
        overflowY: 'auto',
        backgroundColor: theme.colors.background,
        padding: `${isWide ? TABLET_PAGE_TOP_PADDING : 12}px ${layout.pageHorizontalPadding}px 32px`,
        boxSizing: 'border-box',
      }}
    >
      <DialogueList
        ListHeaderComponent={children}
        contentContainerStyle={{ maxWidth: CONTENT_MAX_WIDTH, width: '100%', margin: '0 auto' }}
        onOpen={(dialogue) => navigate(routeTo.dialogue(dialogue.id))}
      />
    </div>
  );
}
