// The meaning of one saved word or phrase of the current turn, beside the player.
import type { CSSProperties, ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, localizePartOfSpeech, radii, typography, useTheme } from '../../foundation/design-system';
import { Icon } from '../../foundation/design-system/icon';
import { useSpeak, type SpeechLanguage } from '../../foundation/design-system/speech';
import type { DialogueSpan, DialogueTurn } from '../../foundation/resources/dialogues/dialogues';
import { useUserPhrase } from '../../foundation/resources/phrases/phrases';
import { useUserVocabulary } from '../../foundation/resources/words/words-queries';
import { toCssStyle } from '../../foundation/theme/css-style';
import { selectedRendering } from '../phrasebook/phrase-labels';
import { Spinner } from '../../foundation/design-system/spinner';
import { upperCaseFor } from '../word-list/word-bank-row';
import { SpanText } from './span-text';

function Section({ label, children }: { label: string; children: ReactNode }) {
  const theme = useTheme();
  const { i18n } = useTranslation();
  return (
    <div style={{ ...toCssStyle(theme.cardSurface(3)), borderRadius: radii.card, padding: 16 }}>
      <div
        style={{
          fontSize: typography.size.micro,
          letterSpacing: typography.tracking.widest,
          color: theme.colors.inkMuted,
          marginBottom: 9,
        }}
      >
        {upperCaseFor(label, i18n.language)}
      </div>
      {children}
    </div>
  );
}

export function DialogueSpanPanel({
  span,
  turn,
  language,
  onClose,
  onOpenInBank,
}: {
  span: DialogueSpan;
  turn: DialogueTurn;
  language: SpeechLanguage;
  onClose: () => void;
  onOpenInBank: () => void;
}) {
  const theme = useTheme();
  const { t, i18n } = useTranslation('dialogues');
  const isWord = span.kind === 'word';
  const word = useUserVocabulary(isWord ? span.refId : undefined);
  const phrase = useUserPhrase(isWord ? undefined : span.refId);
  const speech = useSpeak(language);
  const entry = isWord ? word.data?.vocabulary : undefined;
  const rendering =
    !isWord && phrase.data ? selectedRendering(phrase.data.renderings, phrase.data.selectedIndex) : undefined;
  const head = isWord ? entry?.lemma : rendering?.text;
  const meaning = isWord ? entry?.definition : phrase.data?.sourceText;
  const loading = (isWord ? word : phrase).isPending;
  const missing = !loading && !head;
  const round: CSSProperties = {
    width: 40,
    height: 40,
    flexShrink: 0,
    borderRadius: radii.chip,
    border: `0.5px solid ${theme.colors.inkFaint}`,
    background: 'transparent',
    cursor: 'pointer',
  };
  const chips = entry
    ? [
        localizePartOfSpeech(i18n.language, entry.partOfSpeech) ?? '',
        entry.cefrLevel ?? '',
        entry.context ? `#${entry.context}` : '',
      ].filter(Boolean)
    : [];
  return (
    <div
      data-testid="span-panel"
      style={{ display: 'flex', flexDirection: 'column', gap: 12, height: '100%' }}
    >
      <div style={{ display: 'flex', alignItems: 'flex-start', gap: 10 }}>
        <Button aria-label={t('definition.close')} onPress={onClose} style={round}>
          <Icon name="xmark" size={16} color={theme.colors.ink} />
        </Button>
        <div style={{ flex: 1, minWidth: 0 }}>
          {loading ? (
            <Spinner size={20} color={theme.colors.inkMuted} />
          ) : missing ? (
            <div style={{ fontSize: typography.size.label, color: theme.colors.inkMuted }}>
              {t('definition.missing')}
            </div>
          ) : (
            <>
              <div
                data-testid="span-head"
                style={{
                  fontSize: typography.size.heading,
                  lineHeight: 1.1,
                  overflowWrap: 'anywhere',
                  ...toCssStyle(theme.emboss()),
                }}
              >
                {head}
              </div>
              {entry?.ipa && (
                <div style={{ fontStyle: 'italic', color: theme.colors.inkMuted, marginTop: 4 }}>
                  {entry.ipa}
                </div>
              )}
            </>
          )}
        </div>
        {speech.isSupported && head && (
          <Button aria-label={t('definition.hear')} onPress={() => speech.speak(head)} style={round}>
            <Icon name="volume-high" size={16} color={theme.colors.ink} />
          </Button>
        )}
      </div>
      {!missing && !loading && (
        <div style={{ flex: 1, overflowY: 'auto', display: 'flex', flexDirection: 'column', gap: 12 }}>
          {chips.length > 0 && (
            <div style={{ display: 'flex', gap: 8, flexWrap: 'wrap' }}>
              {chips.map((chip) => (
                <span
                  key={chip}
                  style={{
                    border: `0.5px solid ${theme.colors.inkFaint}`,
                    borderRadius: radii.pill,
                    padding: '3px 9px',
                    fontSize: typography.size.micro,
                  }}
                >
                  {upperCaseFor(chip, i18n.language)}
                </span>
              ))}
            </div>
          )}
          <Section label={t('definition.means')}>
            <div style={{ lineHeight: 1.5 }}>{meaning || '-'}</div>
            {rendering?.backTranslation && (
              <div
                style={{ lineHeight: 1.5, fontStyle: 'italic', color: theme.colors.inkMuted, marginTop: 4 }}
              >
                {rendering.backTranslation}
              </div>
            )}
          </Section>
          <Section label={t('definition.inThisTurn')}>
            <div
              style={{ borderLeft: `2px solid ${theme.colors.inkFaint}`, paddingLeft: 10, lineHeight: 1.5 }}
            >
              <SpanText text={turn.text} spans={[span]} color={theme.colors.inkMuted} />
            </div>
          </Section>
          {isWord && (
            <Section label={t('definition.also')}>
              {entry?.synonyms?.length || entry?.opposites?.length ? (
                <div style={{ lineHeight: 1.5 }}>
                  {entry.synonyms?.length ? <div>≈ {entry.synonyms.join(', ')}</div> : null}
                  {entry.opposites?.length ? <div>≠ {entry.opposites.join(', ')}</div> : null}
                </div>
              ) : (
                <span style={{ color: theme.colors.inkFaint }}>—</span>
              )}
            </Section>
          )}
        </div>
      )}
      <Button
        onPress={onOpenInBank}
        style={{
          height: 46,
          borderRadius: radii.chip,
          border: `0.5px solid ${theme.colors.inkFaint}`,
          fontFamily: theme.fonts.base,
          color: theme.colors.ink,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          gap: 8,
        }}
      >
        {upperCaseFor(t('definition.openInBank'), i18n.language)}
        <Icon name="chevron-right" size={12} color={theme.colors.ink} />
      </Button>
    </div>
  );
}
