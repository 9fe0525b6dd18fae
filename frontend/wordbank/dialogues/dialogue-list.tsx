// The dialogues deck of the word bank: the themes a dialogue can be written from, and the
// dialogues written so far (being written, failed, ready; heard or not), with retry and removal.
import { useState, type CSSProperties, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { confirmAction } from '../../bridge/native-dialogs';
import { toApiError } from '../../foundation/api/api-error';
import {
  Button,
  EmptyState,
  radii,
  typography,
  useTheme,
  useThemeLayout,
} from '../../foundation/design-system';
import { Icon } from '../../foundation/design-system/icon';
import {
  useDeleteDialogueMutation,
  useDialogueList,
  useDialogueThemes,
  useRequestDialogueMutation,
  useRetryDialogueMutation,
  type Dialogue,
  type DialogueTheme,
} from '../../foundation/resources/dialogues/dialogues';
import { toCssStyle } from '../../foundation/theme/css-style';
import { useLongPress } from '../word-list/press-gestures';
import { Spinner } from '../../foundation/design-system/spinner';
import { upperCaseFor } from '../word-list/word-bank-row';
import { savedItems } from './dialogue-model';

const SHOWN_ITEMS = 5;

function numberParam(params: unknown, name: string): number {
  const value = (params as Record<string, unknown> | undefined)?.[name];
  const number = typeof value === 'number' ? value : Number(value);
  return Number.isFinite(number) ? number : 0;
}

/** The message line's text for a refused request. */
export function requestFailureMessage(
  error: unknown,
  theme: DialogueTheme,
  t: (key: string, options?: Record<string, unknown>) => string,
): string {
  const apiError = toApiError(error);
  if (apiError.errorCode === 'dialogue.dialogue.not_enough_words') {
    const found = numberParam(apiError.params, 'found');
    const given = numberParam(apiError.params, 'required');
    // Without the service's number, what the theme showed: its words and what it lacked.
    const required = given > 0 ? given : theme.wordCount + theme.shortfall;
    return t('errors.notEnoughWords', { theme: theme.context, found, required });
  }
  if (apiError.errorCode === 'dialogue.dialogue.already_writing') return t('errors.alreadyWriting');
  return t('player.failed');
}

export function DialogueList({
  ListHeaderComponent,
  contentContainerStyle,
  onOpen,
}: {
  ListHeaderComponent: ReactNode;
  contentContainerStyle?: CSSProperties;
  onOpen: (dialogue: Dialogue) => void;
}) {
  const theme = useTheme();
  const { t, i18n } = useTranslation('dialogues');
  const themes = useDialogueThemes();
  const list = useDialogueList();
  const request = useRequestDialogueMutation();
  const retry = useRetryDialogueMutation();
  const remove = useDeleteDialogueMutation();
  const [message, setMessage] = useState<string | null>(null);

  const dialogues = list.data ?? [];
  const busyTheme = dialogues.find((dialogue) => dialogue.status === 'pending')?.context ?? null;
  const upper = (text: string) => upperCaseFor(text, i18n.language);

  const ask = (pressed: DialogueTheme) => {
    setMessage(null);
    request.mutate(
      { context: pressed.context },
      { onError: (error) => setMessage(requestFailureMessage(error, pressed, t)) },
    );
  };
  const askToRemove = (dialogue: Dialogue) =>
    confirmAction({
      title: t('list.removeTitle'),
      message: t('list.removeBody'),
      confirmLabel: t('list.remove'),
      cancelLabel: t('list.removeCancel'),
      onConfirm: () => remove.mutate(dialogue.id),
    });

  const sectionLabel: CSSProperties = {
    fontSize: typography.size.micro,
    letterSpacing: typography.tracking.widest,
    color: theme.colors.inkMuted,
  };
  return (
    <div
      data-testid="dialogue-list"
      style={{ display: 'flex', flexDirection: 'column', ...contentContainerStyle }}
    >
      <div style={{ display: 'flex', flexDirection: 'column', gap: 14, marginBottom: 14 }}>
        {ListHeaderComponent}
        <div style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
          <div style={{ display: 'flex', alignItems: 'baseline', gap: 12 }}>
            <span style={{ ...sectionLabel, flex: 1 }}>{upper(t('themes.heading'))}</span>
            <span style={{ ...sectionLabel, color: theme.colors.inkFaint, whiteSpace: 'nowrap' }}>
              {upper(t('themes.hint'))}
            </span>
          </div>
          {themes.isPending ? (
            <Spinner size={20} color={theme.colors.inkMuted} />
          ) : (
            <DialogueThemePicker themes={themes.data ?? []} busyTheme={busyTheme} onPick={ask} />
          )}
        </div>
        {message && (
          <div role="status" style={{ fontSize: typography.size.label, color: theme.colors.warning }}>
            {message}
          </div>
        )}
        {dialogues.length > 0 && <span style={sectionLabel}>{upper(t('list.heading'))}</span>}
      </div>
      {list.isPending ? null : dialogues.length === 0 ? (
        <div style={{ paddingTop: 24 }}>
          <EmptyState icon="comments" message={t('list.emptyHint')} />
        </div>
      ) : (
        <div style={{ display: 'flex', flexDirection: 'column', gap: 10 }}>
          {dialogues.map((dialogue) => (
            <DialogueRow
              key={dialogue.id}
              dialogue={dialogue}
              onOpen={() => (dialogue.status === 'failed' ? retry.mutate(dialogue.id) : onOpen(dialogue))}
              onRemove={() => askToRemove(dialogue)}
            />
          ))}
        </div>
      )}
    </div>
  );
}

function DialogueThemePicker({
  themes,
  busyTheme,
  onPick,
}: {
  themes: readonly DialogueTheme[];
  busyTheme: string | null;
  onPick: (theme: DialogueTheme) => void;
}) {
  const theme = useTheme();
  const { isTablet } = useThemeLayout();
  const { t, i18n } = useTranslation('dialogues');
  if (themes.length === 0) {
    return (
      <div style={{ fontSize: typography.size.label, color: theme.colors.inkMuted, lineHeight: 1.5 }}>
        {t('themes.empty')}
      </div>
    );
  }
  return (
    <div
      role="group"
      aria-label={t('themes.heading')}
      style={
        isTablet
          ? { display: 'flex', gap: 12 }
          : { display: 'flex', gap: 10, overflowX: 'auto', paddingRight: 16, paddingBottom: 6 }
      }
    >
      {themes.map((item, index) => {
        const accent = theme.accentAt(index);
        const enabled = item.eligible && item.context !== busyTheme;
        const count = item.eligible
          ? t('themes.words', { count: item.wordCount })
          : t('themes.shortfall', { count: item.shortfall });
        return (
          <Button
            key={item.context}
            disabled={!enabled}
            onPress={() => onPick(item)}
            style={{
              flex: isTablet ? 1 : undefined,
              width: isTablet ? undefined : 118,
              flexShrink: 0,
              minWidth: 0,
              textAlign: 'left',
              padding: '13px 15px',
              borderRadius: radii.chip,
              fontFamily: theme.fonts.base,
              cursor: enabled ? 'pointer' : 'default',
              ...(enabled
                ? {
                    backgroundColor: accent.fill,
                    color: accent.ink,
                    border: 'none',
                    ...toCssStyle(theme.plateShadow(theme.plate.shadow)),
                  }
                : {
                    backgroundColor: 'transparent',
                    color: theme.colors.inkMuted,
                    border: `1px dashed ${theme.colors.inkFaint}`,
                  }),
            }}
          >
            <div
              style={{
                fontSize: typography.size.body,
                whiteSpace: 'nowrap',
                overflow: 'hidden',
                textOverflow: 'ellipsis',
              }}
            >
              #{item.context}
            </div>
            <div
              style={{
                fontSize: typography.size.micro,
                letterSpacing: typography.tracking.wide,
                marginTop: 4,
              }}
            >
              {upperCaseFor(count, i18n.language)}
            </div>
          </Button>
        );
      })}
    </div>
  );
}

function HeardBadge({ count }: { count: number }) {
  const theme = useTheme();
  const { t, i18n } = useTranslation('dialogues');
  const style: CSSProperties = {
    display: 'flex',
    alignItems: 'center',
    gap: 6,
    fontSize: typography.size.micro,
    letterSpacing: typography.tracking.wide,
    whiteSpace: 'nowrap',
  };
  if (count === 0) {
    return (
      <span style={{ ...style, color: theme.colors.warning }}>
        <span style={{ width: 8, height: 8, borderRadius: 4, backgroundColor: theme.colors.warning }} />
        {upperCaseFor(t('list.unheard'), i18n.language)}
      </span>
    );
  }
  return (
    <span style={{ ...style, color: theme.colors.inkMuted }}>
      <Icon name="check" size={12} color={theme.colors.inkMuted} />
      {upperCaseFor(count === 1 ? t('list.heard') : t('list.heardTimes', { count }), i18n.language)}
    </span>
  );
}

function DialogueRow({
  dialogue,
  onOpen,
  onRemove,
}: {
  dialogue: Dialogue;
  onOpen: () => void;
  onRemove: () => void;
}) {
  const theme = useTheme();
  const { isTablet } = useThemeLayout();
  const { t, i18n } = useTranslation('dialogues');
  const longPress = useLongPress(dialogue.status === 'pending' ? undefined : onRemove);
  const upper = (text: string) => upperCaseFor(text, i18n.language);

  if (dialogue.status === 'pending') {
    return (
      <div
        data-testid="dialogue-row"
        data-status="pending"
        style={{
          display: 'flex',
          alignItems: 'center',
          gap: 14,
          padding: 16,
          borderRadius: radii.card,
          border: `1px dashed ${theme.colors.warning}`,
        }}
      >
        <Icon name="feather" size={19} color={theme.colors.warning} />
        <div style={{ minWidth: 0 }}>
          <div
            style={{
              fontSize: typography.size.body,
              color: theme.colors.warning,
              whiteSpace: 'nowrap',
              overflow: 'hidden',
              textOverflow: 'ellipsis',
            }}
          >
            {t('list.writing', { theme: dialogue.context })}
          </div>
          <div style={{ fontSize: typography.size.micro, color: theme.colors.inkMuted, marginTop: 2 }}>
            {upper(t('list.writingHint'))}
          </div>
        </div>
      </div>
    );
  }

  const failed = dialogue.status === 'failed';
  const items = savedItems(dialogue.turns);
  const turns = t('list.turns', { count: dialogue.turnCount });
  const turnWord = turns.replace(/^\s*\d+\s*/, '');
  const heard = dialogue.heardCount > 0;
  return (
    <Button
      data-testid="dialogue-row"
      data-status={dialogue.status}
      {...longPress.handlers}
      onPress={() => {
        if (!longPress.endedLongPress()) onOpen();
      }}
      style={{
        ...toCssStyle(theme.cardSurface(3)),
        ...toCssStyle(theme.cardShadow(theme.colors.shadow, 3)),
        display: 'flex',
        flexDirection: 'column',
        gap: 11,
        padding: 16,
        borderRadius: radii.card,
        textAlign: 'left',
        fontFamily: theme.fonts.base,
        color: theme.colors.ink,
      }}
    >
      <div style={{ display: 'flex', alignItems: 'center', gap: 12, width: '100%' }}>
        {isTablet && (
          <div style={{ width: 70, flexShrink: 0, textAlign: 'center' }}>
            <div style={{ fontSize: typography.size.title }}>{dialogue.turnCount}</div>
            <div style={{ fontSize: typography.size.micro, color: theme.colors.inkMuted }}>
              {upper(turnWord)}
            </div>
          </div>
        )}
        <div style={{ flex: 1, minWidth: 0 }}>
          <div
            style={{
              fontSize: typography.size.body,
              whiteSpace: 'nowrap',
              overflow: 'hidden',
              textOverflow: 'ellipsis',
              color: failed ? theme.colors.inkMuted : theme.colors.ink,
            }}
          >
            {failed ? t('list.failed') : dialogue.title}
          </div>
          <div
            style={{
              fontSize: typography.size.micro,
              color: theme.colors.inkMuted,
              marginTop: 3,
              letterSpacing: typography.tracking.wide,
            }}
          >
            {upper(`#${dialogue.context} · ${turns}`)}
          </div>
        </div>
        {failed ? (
          <span style={{ display: 'flex', alignItems: 'center', gap: 8, fontSize: typography.size.caption }}>
            {upper(t('list.retry'))}
            <Icon name="rotate-right" size={17} color={theme.colors.ink} />
          </span>
        ) : (
          <>
            <HeardBadge count={dialogue.heardCount} />
            <span
              aria-hidden
              style={{
                width: 46,
                height: 46,
                borderRadius: 23,
                flexShrink: 0,
                display: 'flex',
                alignItems: 'center',
                justifyContent: 'center',
                ...(heard
                  ? { border: `0.5px solid ${theme.colors.inkFaint}` }
                  : {
                      backgroundColor: theme.colors.positive,
                      ...toCssStyle(theme.plateShadow(theme.plate.shadow)),
                    }),
              }}
            >
              <Icon
                name="play"
                size={16}
                color={heard ? theme.colors.ink : theme.inkOn(theme.colors.positive)}
              />
            </span>
          </>
        )}
      </div>
      {items.length > 0 && (
        <div style={{ display: 'flex', flexWrap: 'wrap', gap: 12, fontSize: typography.size.label }}>
          {items.slice(0, SHOWN_ITEMS).map((item) => (
            <span
              key={item.refId}
              style={{
                textDecorationLine: 'underline',
                textDecorationStyle: item.kind === 'phrase' ? 'double' : 'solid',
              }}
            >
              {item.surface}
            </span>
          ))}
          {items.length > SHOWN_ITEMS && (
            <span style={{ color: theme.colors.inkFaint }}>+{items.length - SHOWN_ITEMS}</span>
          )}
        </div>
      )}
    </Button>
  );
}
