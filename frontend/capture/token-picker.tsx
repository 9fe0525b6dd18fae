// The words of a passage as a wrapping row the learner taps to pick from.
import { useState, type CSSProperties } from 'react';
import { useTheme } from '../foundation/design-system';
import { useTapFeedback } from '../foundation/design-system/interaction';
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
  const [hovered, setHovered] = useState<string | null>(null);
  const tap = useTapFeedback();
  const selected = new Set(selectedTokenIds);
  const baseSize = 15;

  const tokenStyle = (token: SourceToken): CSSProperties => {
    const isSelected = selected.has(token.id);
    let underline: string;
    if (variant === 'panel') {
      if (isSelected) underline = `2px solid ${theme.colors.danger}`;
      else if (hovered === token.id) underline = `1.5px dotted ${applyOpacity(theme.colors.ink, 0.62)}`;
      else underline = `1.5px dotted ${theme.colors.inkFaint}`;
    } else {
      underline = `1px dotted ${isSelected ? theme.colors.danger : theme.colors.inkFaint}`;
    }
    return {
      background: 'none',
      border: 'none',
      borderBottom: underline,
      padding: '1px 0',
      margin: 0,
      cursor: 'pointer',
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
        <button
          key={token.id}
          type="button"
          data-token-id={token.id}
          aria-pressed={selected.has(token.id)}
          style={tokenStyle(token)}
          onClick={() => {
            tap();
            onToggle(token);
          }}
          onPointerEnter={() => setHovered(token.id)}
          onPointerLeave={() => setHovered((current) => (current === token.id ? null : current))}
        >
          {token.text}
        </button>
      ))}
    </div>
  );
}
