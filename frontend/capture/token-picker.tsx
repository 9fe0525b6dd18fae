// The words of a passage as a wrapping row the learner taps to pick from.
import type { CSSProperties } from 'react';
import { Button, useTheme } from '../foundation/design-system';
import { applyOpacity } from '../foundation/theme/color-math';
import type { SourceToken } from '../foundation/tokenizer';

interface TokenPickerProps {
  tokens: readonly SourceToken[];
  selectedTokenIds: readonly string[];
  onToggle: (token: SourceToken) => void;
  variant?: 'sheet' | 'panel';
}

export function TokenPicker({ tokens, selectedTokenIds, onToggle, variant = 'sheet' }: TokenPickerProps) {
  const theme = useTheme();
  const selected = new Set(selectedTokenIds);
  const baseSize = 15;

  // In the panel an unselected word's dotted line darkens under the pointer (a class: hover).
  const tokenStyle = (token: SourceToken): CSSProperties => {
    const isSelected = selected.has(token.id);
    let underline: string;
    if (variant === 'panel') {
      if (isSelected) underline = `2px solid ${theme.colors.danger}`;
      else underline = `1.5px dotted ${theme.colors.inkFaint}`;
    } else {
      underline = `1px dotted ${isSelected ? theme.colors.danger : theme.colors.inkFaint}`;
    }
    return {
      borderBottom: underline,
      padding: '1px 0',
      margin: 0,
      font: 'inherit',
      fontSize: isSelected ? baseSize + 2 : baseSize,
      fontWeight: isSelected ? 700 : 400,
      color: isSelected ? theme.colors.danger : theme.colors.ink,
      opacity: !isSelected && variant === 'sheet' ? 0.65 : 1,
    };
  };

  return (
    <div
      data-testid="token-picker"
      style={{
        display: 'flex',
        flexWrap: 'wrap',
        gap: '6px 8px',
        alignItems: 'baseline',
      }}
    >
      {tokens.map((token) => (
        <Button
          key={token.id}
          data-token-id={token.id}
          aria-pressed={selected.has(token.id)}
          feedback
          className={
            variant === 'panel' && !selected.has(token.id)
              ? 'hover:border-b-(color:--token-hover-line)!'
              : undefined
          }
          style={{
            ...tokenStyle(token),
            ['--token-hover-line' as string]: applyOpacity(theme.colors.ink, 0.62),
          }}
          onPress={() => onToggle(token)}
        >
          {token.text}
        </Button>
      ))}
    </div>
  );
}
