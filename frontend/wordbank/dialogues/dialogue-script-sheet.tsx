// The script of a whole dialogue in the player's side panel: every turn with its speaker, the
// translations hidden until asked for, and the text copied or exported as a worksheet.
import { useMemo, useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import {
  Button,
  EngravedSwitch,
  radii,
  typography,
  useTheme,
  useThemeLayout,
} from '../../foundation/design-system';
import { Icon } from '../../foundation/design-system/icon';
import { SkeletonText } from '../../foundation/design-system/interaction';
import type { Dialogue } from '../../foundation/resources/dialogues/dialogues';
import { toCssStyle } from '../../foundation/theme/css-style';
import { copyToClipboard } from '../../foundation/share/share-links';
import { upperCaseFor } from '../word-list/word-bank-row';
import { dialogueAsPlainText, savedItems } from './dialogue-model';
import { exportDialogueAsPdf } from './dialogue-worksheet';
import { SpanText } from './span-text';

export function DialogueScriptSheet({ dialogue, onClose }: { dialogue: Dialogue; onClose: () => void }) {
  const theme = useTheme();
  const { isTablet } = useThemeLayout();
  const { t, i18n } = useTranslation('dialogues');
  const [showAll, setShowAll] = useState(false);
  const [revealed, setRevealed] = useState<ReadonlySet<number>>(new Set());
  const [message, setMessage] = useState<string | null>(null);
  const glossary = useMemo(() => savedItems(dialogue.turns), [dialogue.turns]);
  const upper = (text: string) => upperCaseFor(text, i18n.language);

  const toggleTurn = (ordinal: number) =>
    setRevealed((current) => {
      const next = new Set(current);
      if (next.has(ordinal)) next.delete(ordinal);
      else next.add(ordinal);
      return next;
    });
  const exportSheet = () => {
    setMessage(null);
    exportDialogueAsPdf(dialogue, glossary, {
      heading: t('script.title'),
      words: t('script.words'),
      footnote: t('script.footnote'),
    }).catch(() => setMessage(t('script.failed')));
  };
  const copy = async () => {
    // Said only once the clipboard has the text.
    if (await copyToClipboard(dialogueAsPlainText(dialogue))) setMessage(t('script.copied'));
  };

  const rule: CSSProperties = { borderTop: `0.5px solid ${theme.colors.borderFaint}` };
  return (
    <div
      data-testid="script-sheet"
      style={{ display: 'flex', flexDirection: 'column', gap: 14, height: '100%', minHeight: 0 }}
    >
      <div style={{ display: 'flex', alignItems: 'flex-start', gap: 10 }}>
        <div style={{ flex: 1, minWidth: 0 }}>
          <div style={{ fontSize: typography.size.micro, color: theme.colors.inkMuted, letterSpacing: 1 }}>
            {upper(t('script.title'))}
          </div>
          <div
            style={{
              fontSize: typography.size.title,
              display: '-webkit-box',
              WebkitLineClamp: 2,
              WebkitBoxOrient: 'vertical',
              overflow: 'hidden',
              ...toCssStyle(theme.emboss()),
            }}
          >
            {dialogue.title}
          </div>
        </div>
        <Button
          aria-label={t('script.close')}
          onPress={onClose}
          style={{
            width: 40,
            height: 40,
            flexShrink: 0,
            borderRadius: radii.chip,
            border: `0.5px solid ${theme.colors.inkFaint}`,
          }}
        >
          <Icon name="xmark" size={16} color={theme.colors.ink} />
        </Button>
      </div>
      <div style={{ ...rule, paddingTop: 10, display: 'flex', alignItems: 'center', gap: 10 }}>
        <span style={{ flex: 1, fontSize: typography.size.caption, letterSpacing: 1 }}>
          {upper(t('script.revealAll'))}
        </span>
        <Button
          role="switch"
          aria-checked={showAll}
          aria-label={t('script.revealAll')}
          onPress={() => setShowAll((on) => !on)}
          style={{ lineHeight: 0 }}
        >
          <EngravedSwitch
            on={showAll}
            trackColor={theme.colors.positive}
            trackColorOff={theme.colors.backgroundSunken}
            knobColor={theme.colors.ink}
            knobColorOff={theme.colors.ink}
          />
        </Button>
      </div>
      <div
        style={{
          flex: 1,
          minHeight: 0,
          overflowY: 'auto',
          display: 'flex',
          flexDirection: 'column',
          gap: 15,
        }}
      >
        {dialogue.turns.map((turn) => {
          const shown = showAll || revealed.has(turn.ordinal);
          return (
            <div
              key={turn.ordinal}
              data-testid="script-turn"
              style={{ display: 'flex', flexDirection: isTablet ? 'row' : 'column', gap: isTablet ? 12 : 4 }}
            >
              <div
                style={{
                  width: isTablet ? 78 : 58,
                  flexShrink: 0,
                  textAlign: isTablet ? 'right' : 'left',
                  fontSize: typography.size.micro,
                  color: theme.colors.inkFaint,
                  letterSpacing: 1,
                  paddingTop: 3,
                }}
              >
                {upper(turn.speakerLabel)}
              </div>
              <div
                style={{
                  flex: 1,
                  minWidth: 0,
                  borderLeft: `0.5px solid ${theme.colors.inkFaint}`,
                  paddingLeft: 12,
                }}
              >
                <SpanText
                  text={turn.text}
                  spans={turn.spans}
                  color={theme.colors.ink}
                  style={{ fontSize: typography.size.body, lineHeight: 1.5 }}
                />
                {turn.translation && (
                  <Button
                    aria-label={t('script.reveal')}
                    aria-expanded={shown}
                    onPress={() => toggleTurn(turn.ordinal)}
                    style={{
                      display: 'block',
                      width: '100%',
                      textAlign: 'left',
                      marginTop: 4,
                      fontFamily: theme.fonts.base,
                    }}
                  >
                    {shown ? (
                      <span
                        data-testid="translation"
                        style={{
                          fontStyle: 'italic',
                          fontSize: typography.size.label,
                          color: theme.colors.inkMuted,
                        }}
                      >
                        {turn.translation}
                      </span>
                    ) : (
                      <SkeletonText text={turn.translation} style={{ fontSize: typography.size.label }} />
                    )}
                  </Button>
                )}
              </div>
            </div>
          );
        })}
      </div>
      {message && (
        <div role="status" style={{ fontSize: typography.size.caption, color: theme.colors.inkMuted }}>
          {message}
        </div>
      )}
      <div style={{ ...rule, paddingTop: 12, display: 'flex', gap: 10 }}>
        <Button
          onPress={exportSheet}
          style={{
            flex: 1,
            height: 50,
            borderRadius: radii.chip,
            backgroundColor: theme.colors.positive,
            color: theme.inkOn(theme.colors.positive),
            ...toCssStyle(theme.plateShadow(theme.plate.shadow)),
            fontFamily: theme.fonts.base,
            letterSpacing: 1,
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
            gap: 8,
          }}
        >
          <Icon name="file-arrow-down" size={16} color={theme.inkOn(theme.colors.positive)} />
          {upper(t('script.export'))}
        </Button>
        <Button
          aria-label={t('script.copy')}
          onPress={() => void copy()}
          style={{
            ...toCssStyle(theme.cardSurface(3)),
            width: 50,
            height: 50,
            borderRadius: radii.chip,
          }}
        >
          <Icon name="copy" size={16} color={theme.colors.ink} />
        </Button>
      </div>
    </div>
  );
}
