// The phrase and dialogue decks of the word bank, under the same segmented control. Until the
// phrasebook has its screens, its deck shows its empty state.
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import {
  CONTENT_MAX_WIDTH,
  TABLET_PAGE_TOP_PADDING,
  typography,
  useTheme,
  useThemeLayout,
} from '../../foundation/design-system';
import { toCssStyle } from '../../foundation/theme/css-style';
import { DialogueList } from '../dialogues/dialogue-list';
import type { Deck } from './deck-switch';

function PhrasebookEmpty() {
  const theme = useTheme();
  const { t } = useTranslation('phrasebook');
  return (
    <div
      style={{
        ...toCssStyle(theme.cardSurface(5)),
        borderRadius: 16,
        padding: 20,
        maxWidth: CONTENT_MAX_WIDTH,
        fontFamily: theme.fonts.base,
        color: theme.colors.ink,
      }}
    >
      <div style={{ fontSize: typography.size.title, fontWeight: 700 }}>{t('list.emptyTitle')}</div>
      <div
        style={{
          marginTop: 8,
          fontSize: typography.size.label,
          color: theme.colors.inkMuted,
          lineHeight: 1.5,
        }}
      >
        {t('list.emptyBody')}
      </div>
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
  const navigate = useNavigate();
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
      {deck === 'dialogues' ? (
        <DialogueList
          ListHeaderComponent={children}
          contentContainerStyle={column}
          onOpen={(dialogue) => navigate(`/dialogue/${dialogue.id}`)}
        />
      ) : (
        <div style={{ ...column, display: 'flex', flexDirection: 'column' }}>
          {children}
          <PhrasebookEmpty />
        </div>
      )}
    </div>
  );
}
