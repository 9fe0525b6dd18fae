// The chip row over the phrase list: all, the two kinds and the three registers; one at a time.
import { useTranslation } from 'react-i18next';
import { Button, radii, typography, useTheme } from '../../foundation/design-system';
import { useTapFeedback } from '../../foundation/design-system/interaction';
import {
  PHRASE_KINDS,
  PHRASE_REGISTERS,
  type PhraseKind,
  type PhraseRegister,
} from '../../foundation/resources/phrases/phrases-records';
import { upperCaseFor } from '../word-list/word-bank-row';
import { kindLabel, registerLabel } from './phrase-labels';

export type PhraseChipFilter = { kind: PhraseKind } | { register: PhraseRegister } | null;

const sameFilter = (a: PhraseChipFilter, b: PhraseChipFilter) => JSON.stringify(a) === JSON.stringify(b);

export function PhraseFilterChips({
  filter,
  onChange,
}: {
  filter: PhraseChipFilter;
  onChange: (filter: PhraseChipFilter) => void;
}) {
  const theme = useTheme();
  const { t, i18n } = useTranslation('phrasebook');
  const tap = useTapFeedback();
  const chips: { label: string; value: PhraseChipFilter }[] = [
    { label: t('list.filterAll'), value: null },
    ...PHRASE_KINDS.map((kind) => ({ label: kindLabel(t, kind), value: { kind } })),
    ...PHRASE_REGISTERS.map((register) => ({ label: registerLabel(t, register), value: { register } })),
  ];
  const accent = theme.onGround(theme.accentAt(4).fill);
  return (
    <div
      role="toolbar"
      style={{ display: 'flex', gap: 8, overflowX: 'auto', padding: '10px 0', scrollbarWidth: 'none' }}
    >
      {chips.map((chip) => {
        const isSelected = sameFilter(chip.value, filter);
        return (
          <Button
            key={chip.label}
            aria-pressed={isSelected}
            onPress={() => {
              tap();
              onChange(isSelected ? null : chip.value);
            }}
            style={{
              flexShrink: 0,
              padding: '6px 14px',
              borderRadius: radii.pill,
              border: isSelected ? `1px solid ${accent}` : `0.5px solid ${theme.colors.border}`,
              backgroundColor: theme.colors.background,
              color: isSelected ? accent : theme.colors.inkMuted,
              fontFamily: theme.fonts.base,
              fontSize: typography.size.micro,
              fontWeight: 900,
              letterSpacing: 1.5,
            }}
          >
            {upperCaseFor(chip.label, i18n.language)}
          </Button>
        );
      })}
    </div>
  );
}
