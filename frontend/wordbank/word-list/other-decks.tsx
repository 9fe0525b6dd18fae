// The dialogue deck of the word bank, under the same segmented control. Until the dialogues
// have their screens, the deck shows its empty state.
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import {
  CONTENT_MAX_WIDTH,
  EmptyState,
  TABLET_PAGE_TOP_PADDING,
  useTheme,
  useThemeLayout,
} from '../../foundation/design-system';
import type { Deck } from './deck-switch';

function DialoguesEmpty() {
  const { t } = useTranslation('dialogues');
  return (
    <div style={{ paddingTop: 40 }}>
      <EmptyState icon="comments" message={t('list.empty')} />
    </div>
  );
}

/** The deck's page: the segmented control (`children`) over the deck's content. */
export function OtherDeck({
  deck,
  isWide,
  children,
}: {
  deck: Exclude<Deck, 'words'>;
  isWide: boolean;
  children: ReactNode;
}) {
  const theme = useTheme();
  const layout = useThemeLayout();
  const column =
    deck === 'dialogues'
      ? { maxWidth: CONTENT_MAX_WIDTH, width: '100%', margin: '0 auto' }
      : isWide
        ? { maxWidth: 1480, width: '100%', margin: '0 auto' }
        : {};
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
      <div style={{ ...column, display: 'flex', flexDirection: 'column' }}>
        {children}
        <DialoguesEmpty />
      </div>
    </div>
  );
}
