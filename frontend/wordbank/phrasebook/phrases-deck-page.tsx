// The word bank's phrases deck: the phrasebook list under the segmented control; in the wide
// layout the chosen phrase's detail goes beside it, in narrow windows a phrase opens its page.
import { useCallback, useState, type ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { API_URL } from '../../foundation/config';
import { TABLET_PAGE_TOP_PADDING, useTheme, useThemeLayout } from '../../foundation/design-system';
import { useLearningLanguages } from '../../foundation/resources/account/preferences';
import type { UserPhrase } from '../../foundation/resources/phrases/phrases-records';
import { resolveSelectedId } from '../word-list/word-bank-row';
import { PhraseDetailPanel } from './phrase-detail/phrase-detail-screen';
import { PhrasebookList } from './phrasebook-list';
import { routeTo } from '../../foundation/navigation/addresses';

export function PhrasesDeckPage({ isWide, children }: { isWide: boolean; children: ReactNode }) {
  const theme = useTheme();
  const layout = useThemeLayout();
  const navigate = useNavigate();
  const { nativeLanguage, targetLanguage } = useLearningLanguages();
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [phrases, setPhrases] = useState<UserPhrase[]>([]);
  const shownId = isWide ? resolveSelectedId(selectedId, phrases) : null;

  const open = useCallback(
    (phrase: UserPhrase) => (isWide ? setSelectedId(phrase.id) : void navigate(routeTo.phrase(phrase.id))),
    [isWide, navigate],
  );
  const forgetSelection = useCallback(() => setSelectedId(null), []);

  const list = (
    <PhrasebookList
      onOpen={open}
      selectedId={shownId}
      onPhrasesChange={setPhrases}
      baseUrl={API_URL}
      sourceLanguage={nativeLanguage}
      targetLanguage={targetLanguage}
      ListHeaderComponent={children}
      isWide={isWide}
    />
  );

  return (
    <div
      data-testid="phrases-deck"
      style={{
        flex: 1,
        minWidth: 0,
        minHeight: 0,
        display: 'flex',
        backgroundColor: theme.colors.background,
      }}
    >
      {isWide ? (
        <div
          style={{
            flex: 1,
            minHeight: 0,
            display: 'flex',
            gap: 32,
            maxWidth: 1480,
            margin: '0 auto',
            padding: `${TABLET_PAGE_TOP_PADDING}px ${layout.pageHorizontalPadding}px 0`,
          }}
        >
          <div style={{ flex: 1, minWidth: 0, minHeight: 0, display: 'flex' }}>{list}</div>
          <div style={{ flex: 1.25, minWidth: 0, minHeight: 0, paddingTop: 6 }}>
            <PhraseDetailPanel phraseId={shownId} onRemoved={forgetSelection} />
          </div>
        </div>
      ) : (
        <div
          style={{
            flex: 1,
            minWidth: 0,
            minHeight: 0,
            display: 'flex',
            padding: `12px ${layout.pageHorizontalPadding}px 0`,
          }}
        >
          {list}
        </div>
      )}
    </div>
  );
}
