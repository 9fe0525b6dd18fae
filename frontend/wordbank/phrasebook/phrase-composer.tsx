// The phrasebook's one field: it searches the saved phrases, and when nothing matches it asks
// the service how to say the text and shows the ways to say it, each of which can be saved.
import type { FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, radii, typography, useTheme } from '../../foundation/design-system';
import type { PhraseRendering } from '../../foundation/resources/phrases/phrases-records';
import { upperCaseFor } from '../word-list/word-bank-row';
import { Spinner } from '../../foundation/design-system/spinner';
import { RenderingCard } from './rendering-card';

const PHRASE_MAX_LENGTH = 140;
/** The counter shows once this many characters or fewer are left. */
const COUNTER_REMAINING = 24;
const CARD_WIDTH = 236;
const CARD_GAP = 9;

export interface PhraseComposerProps {
  text: string;
  onTextChange: (text: string) => void;
  sourceLanguage: string;
  targetLanguage: string;
  canAsk: boolean;
  isStreaming: boolean;
  onAsk: () => void;
  /** The final analysis's renderings, else the latest partial's; null before any analysis. */
  renderings: readonly PhraseRendering[] | null;
  /** The analysis is final: its renderings can be saved. */
  isFinal: boolean;
  savedTexts: ReadonlySet<string>;
  savingTexts: ReadonlySet<string>;
  onSave: (rendering: PhraseRendering) => void;
}

export function PhraseComposer(props: PhraseComposerProps) {
  const theme = useTheme();
  const { t, i18n } = useTranslation('phrasebook');
  const locale = i18n.language;
  const length = props.text.trim().length;
  const remaining = PHRASE_MAX_LENGTH - length;
  const renderings = props.renderings ?? [];
  const showResults = props.isStreaming || renderings.length > 0;

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (props.canAsk) props.onAsk();
  };

  return (
    <div data-testid="phrase-composer" style={{ fontFamily: theme.fonts.base, color: theme.colors.ink }}>
      <div
        style={{
          fontSize: typography.size.micro,
          fontWeight: 900,
          letterSpacing: 2.2,
          color: theme.colors.inkFaint,
          marginBottom: 8,
        }}
      >
        {`${upperCaseFor(props.sourceLanguage, locale)}  →  ${upperCaseFor(props.targetLanguage, locale)}`}
      </div>
      <form onSubmit={submit} style={{ display: 'flex', gap: 8, alignItems: 'stretch' }}>
        <input
          type="search"
          enterKeyHint="search"
          value={props.text}
          maxLength={PHRASE_MAX_LENGTH}
          autoCapitalize="sentences"
          autoCorrect="off"
          spellCheck={false}
          placeholder={t('list.field')}
          aria-label={t('list.field')}
          onChange={(event) => props.onTextChange(event.target.value)}
          style={{
            flex: 1,
            minWidth: 0,
            height: 48,
            boxSizing: 'border-box',
            padding: '0 16px',
            borderRadius: radii.chip,
            border: `0.5px solid ${theme.colors.border}`,
            backgroundColor: theme.colors.backgroundSunken,
            color: theme.colors.ink,
            fontFamily: theme.fonts.base,
            fontSize: typography.size.body,
            outline: 'none',
          }}
        />
        <Button
          type="submit"
          disabled={!props.canAsk}
          aria-label={props.canAsk ? t('list.ask') : t('list.search')}
          style={{
            width: 48,
            height: 48,
            flexShrink: 0,
            borderRadius: radii.chip,
            border: props.canAsk ? 'none' : `0.5px solid ${theme.colors.border}`,
            backgroundColor: props.canAsk ? theme.colors.ink : 'transparent',
            color: props.canAsk ? theme.colors.inkInverse : theme.colors.inkFaint,
            fontFamily: theme.fonts.base,
            fontSize: typography.size.title,
            cursor: props.canAsk ? 'pointer' : 'default',
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
          }}
        >
          {props.isStreaming ? <Spinner size={18} color={theme.colors.inkFaint} /> : props.canAsk ? '→' : '⌕'}
        </Button>
      </form>
      {remaining <= COUNTER_REMAINING && (
        <div
          style={{
            textAlign: 'end',
            marginTop: 4,
            fontSize: typography.size.caption,
            color: remaining <= 0 ? theme.colors.warning : theme.colors.inkFaint,
          }}
        >
          {`${length} / ${PHRASE_MAX_LENGTH}`}
        </div>
      )}
      {showResults && (
        <div style={{ marginTop: 16 }}>
          <div
            style={{
              fontSize: typography.size.micro,
              fontWeight: 900,
              letterSpacing: 1.5,
              color: theme.colors.inkMuted,
              marginBottom: 8,
            }}
          >
            {upperCaseFor(t('compose.heading'), locale)}
          </div>
          <div
            data-testid="rendering-carousel"
            style={{
              display: 'flex',
              gap: CARD_GAP,
              overflowX: 'auto',
              scrollSnapType: 'x mandatory',
              scrollbarWidth: 'none',
              paddingBottom: 6,
            }}
          >
            {renderings.map((rendering) => {
              const saved = props.savedTexts.has(rendering.text);
              return (
                <div
                  key={rendering.text}
                  style={{ flex: `0 0 ${CARD_WIDTH}px`, scrollSnapAlign: 'start', display: 'flex' }}
                >
                  <div style={{ width: '100%' }}>
                    <RenderingCard
                      rendering={rendering}
                      isSelected={saved}
                      leadLabel={t('list.savedOne')}
                      onStudy={props.isFinal ? () => props.onSave(rendering) : undefined}
                      studyLabel={t('list.saveOne')}
                      isStudying={props.savingTexts.has(rendering.text)}
                    />
                  </div>
                </div>
              );
            })}
            {props.isStreaming && (
              <div
                style={{
                  flex: `0 0 ${CARD_WIDTH}px`,
                  minHeight: 120,
                  marginBottom: 10,
                  borderRadius: radii.card,
                  border: `0.5px dashed ${theme.colors.borderFaint}`,
                  display: 'flex',
                  alignItems: 'center',
                  justifyContent: 'center',
                }}
              >
                <Spinner size={20} color={theme.colors.inkFaint} />
              </div>
            )}
          </div>
        </div>
      )}
      {props.isFinal && !props.isStreaming && renderings.length === 0 && (
        <p style={{ margin: '14px 0 0', fontSize: typography.size.label, color: theme.colors.inkMuted }}>
          {t('compose.empty')}
        </p>
      )}
    </div>
  );
}
