// One saved phrase whole: the page `phrase/[id]` and the panel beside the phrase list in the
// wide layout, with the same head and stack, sharing and removing.
import { useCallback, useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate, useParams } from 'react-router';
import { confirmAction, notifyAction } from '../../../bridge/native-dialogs';
import { resolveErrorMessage, toApiError } from '../../../foundation/api/api-error';
import { Button, typography, useTheme, useThemeLayout } from '../../../foundation/design-system';
import { Icon } from '../../../foundation/design-system/icon';
import { hitArea } from '../../../foundation/design-system/hit-area';
import {
  useDeletePhraseMutation,
  usePhraseLog,
  useUpdatePhraseSelectionMutation,
  useUserPhrase,
} from '../../../foundation/resources/phrases/phrases';
import type { UserPhrase } from '../../../foundation/resources/phrases/phrases-records';
import { sharePhraseLink } from '../../../foundation/share/share-links';
import { Spinner } from '../../../foundation/design-system/spinner';
import { PhraseDeck } from './phrase-deck';
import { PhraseHeader } from './phrase-header';

const WIDE_MAX_WIDTH = 1080;

/** Choosing a rendering, sharing and removing one phrase. */
function usePhraseActions(phrase: UserPhrase | undefined, onRemoved: () => void) {
  const { t } = useTranslation('phrasebook');
  const select = useUpdatePhraseSelectionMutation();
  const remove = useDeletePhraseMutation();
  const [isSharing, setIsSharing] = useState(false);
  const sharing = useRef(false);
  const id = phrase?.id;

  const share = useCallback(async () => {
    if (!id || sharing.current) return;
    sharing.current = true;
    setIsSharing(true);
    try {
      await sharePhraseLink(id);
    } catch {
      notifyAction({ title: t('deck.share'), message: t('errors.failed') });
    } finally {
      sharing.current = false;
      setIsSharing(false);
    }
  }, [id, t]);

  const { mutate: deletePhrase } = remove;
  const askToRemove = useCallback(() => {
    if (!id) return;
    confirmAction({
      title: t('deck.remove'),
      message: t('deck.removeConfirm'),
      confirmLabel: t('deck.remove'),
      cancelLabel: t('deck.removeCancel'),
      onConfirm: () => deletePhrase(id, { onSuccess: onRemoved }),
    });
  }, [id, t, deletePhrase, onRemoved]);

  const { mutate: choose } = select;
  const chooseRendering = useCallback(
    (selectedIndex: number) => {
      if (id) choose({ id, selectedIndex });
    },
    [id, choose],
  );

  return {
    share: () => void share(),
    isSharing,
    remove: askToRemove,
    chooseRendering,
    isUpdating: select.isPending,
  };
}

function Loading() {
  const theme = useTheme();
  return (
    <div style={{ display: 'flex', justifyContent: 'center', paddingTop: 40 }}>
      <Spinner size={24} color={theme.colors.inkFaint} />
    </div>
  );
}

function LoadFailure({ error }: { error: unknown }) {
  const theme = useTheme();
  const { t } = useTranslation('errors');
  return (
    <p
      data-testid="phrase-not-found"
      style={{
        margin: '40px 0 0',
        textAlign: 'center',
        fontFamily: theme.fonts.base,
        fontSize: typography.size.label,
        color: theme.colors.inkMuted,
      }}
    >
      {resolveErrorMessage(toApiError(error), t)}
    </p>
  );
}

function deckKey(phrase: UserPhrase) {
  // A new choice or a new rendering rebuilds the stack, which then starts at its front card.
  return `${phrase.id}:${phrase.selectedIndex}:${phrase.renderings.length}`;
}

/** The page of one phrase. */
export function PhraseDetailScreen() {
  const theme = useTheme();
  const layout = useThemeLayout();
  const wide = layout.isTablet;
  const navigate = useNavigate();
  const { t } = useTranslation('phrasebook');
  const params = useParams();
  const id = params.id || undefined;
  const phrase = useUserPhrase(id);
  const { data: log } = usePhraseLog(id);
  const goBack = useCallback(() => void navigate(-1), [navigate]);
  const actions = usePhraseActions(phrase.data, goBack);
  const [dragging, setDragging] = useState(false);

  let content: ReactNode;
  if (phrase.isError) content = <LoadFailure error={phrase.error} />;
  else if (!phrase.data) content = <Loading />;
  else {
    const header = (
      <PhraseHeader
        phrase={phrase.data}
        wide={wide}
        onRemove={actions.remove}
        onShare={actions.share}
        isSharing={actions.isSharing}
      />
    );
    const deck = (
      <PhraseDeck
        key={deckKey(phrase.data)}
        phrase={phrase.data}
        log={log ?? null}
        onSelectRendering={actions.chooseRendering}
        onDragActiveChange={setDragging}
        isUpdating={actions.isUpdating}
        wide={wide}
      />
    );
    content = wide ? (
      <div
        style={{
          display: 'flex',
          gap: 32,
          maxWidth: WIDE_MAX_WIDTH,
          margin: '0 auto',
          alignItems: 'flex-start',
        }}
      >
        <div style={{ flex: 1, minWidth: 0 }}>{header}</div>
        <div style={{ flex: 1.4, minWidth: 0 }}>{deck}</div>
      </div>
    ) : (
      <>
        {header}
        <div style={{ height: 16 }} />
        {deck}
      </>
    );
  }

  const sideReach = hitArea(14);
  const sideButton = (icon: string, label: string, onPress: () => void, color: string, disabled = false) =>
    wide || !phrase.data ? (
      <span style={{ width: 44 }} />
    ) : (
      <Button
        aria-label={label}
        className={sideReach.className}
        disabled={disabled}
        onPress={onPress}
        style={{
          ...sideReach.style,
          width: 44,
          cursor: disabled ? 'default' : 'pointer',
          opacity: disabled ? 0.4 : 1,
        }}
      >
        <Icon name={icon} size={16} color={color} />
      </Button>
    );

  return (
    <div
      data-testid="phrase-detail"
      style={{
        flex: 1,
        minHeight: 0,
        display: 'flex',
        flexDirection: 'column',
        backgroundColor: theme.colors.background,
        color: theme.colors.ink,
      }}
    >
      <div
        style={{
          flex: 1,
          minHeight: 0,
          overflowY: dragging ? 'hidden' : 'auto',
          overscrollBehavior: 'none',
          padding: `${wide ? 24 : 16}px ${layout.pageHorizontalPadding}px 0`,
        }}
      >
        {content}
      </div>
      <div
        style={{
          height: 34,
          flexShrink: 0,
          width: '100%',
          maxWidth: wide ? WIDE_MAX_WIDTH : undefined,
          margin: `${wide ? 28 : 0}px auto 12px`,
          padding: `0 ${layout.pageHorizontalPadding}px`,
          boxSizing: 'border-box',
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'space-between',
        }}
      >
        {sideButton('trash-can', t('deck.remove'), actions.remove, theme.colors.inkFaint)}
        <Button
          onPress={goBack}
          style={{
            fontFamily: theme.fonts.base,
            fontSize: typography.size.caption,
            fontWeight: 700,
            color: theme.colors.inkMuted,
          }}
        >
          {t('back')}
        </Button>
        {sideButton('share-nodes', t('deck.share'), actions.share, theme.colors.inkMuted, actions.isSharing)}
      </div>
    </div>
  );
}

/** The phrase beside the list in the wide layout; nothing without a phrase. */
export function PhraseDetailPanel({
  phraseId,
  onRemoved,
}: {
  phraseId: string | null;
  onRemoved?: () => void;
}) {
  const phrase = useUserPhrase(phraseId ?? undefined);
  const { data: log } = usePhraseLog(phraseId ?? undefined);
  const removed = useCallback(() => onRemoved?.(), [onRemoved]);
  const actions = usePhraseActions(phrase.data, removed);
  const [dragging, setDragging] = useState(false);
  if (!phraseId) return null;
  if (phrase.isError) return <LoadFailure error={phrase.error} />;
  if (!phrase.data) return <Loading />;
  return (
    <div
      data-testid="phrase-detail-panel"
      data-phrase-id={phrase.data.id}
      style={{
        height: '100%',
        overflowY: dragging ? 'hidden' : 'auto',
        scrollbarWidth: 'none',
        paddingBottom: 32,
        boxSizing: 'border-box',
      }}
    >
      <PhraseHeader
        phrase={phrase.data}
        wide
        onRemove={actions.remove}
        onShare={actions.share}
        isSharing={actions.isSharing}
      />
      <div style={{ height: 22 }} />
      <PhraseDeck
        key={deckKey(phrase.data)}
        phrase={phrase.data}
        log={log ?? null}
        onSelectRendering={actions.chooseRendering}
        onDragActiveChange={setDragging}
        isUpdating={actions.isUpdating}
        wide
      />
    </div>
  );
}
