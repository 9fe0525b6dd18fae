import { useState, type CSSProperties } from 'react';
import { useTheme } from '../theme/theme-provider';
import { Icon } from './icon';
import { hitArea } from './hit-area';
import { Button } from './button';

/**
 * Typed text holding commas: every piece but the last that is not blank becomes a tag as
 * typed (leading blank included); the last piece stays in the field.
 */
export function splitTagInput(text: string): { tags: string[]; rest: string } {
  const pieces = text.split(',');
  const rest = pieces.pop() ?? '';
  return { tags: pieces.filter((piece) => piece.trim() !== ''), rest };
}

export interface ContextTagInputProps {
  tags: readonly string[];
  onAddTag: (tag: string) => void;
  onRemoveTag: (tag: string) => void;
  placeholder?: string;
  style?: CSSProperties;
  /** Placeholder once there are tags. */
  morePlaceholder?: string;
}

/** Tags as chips followed by a field that turns typed commas into more tags. */
export function ContextTagInput({
  tags,
  onAddTag,
  onRemoveTag,
  placeholder = 'Add a context (e.g. finance)',
  morePlaceholder = 'Add more...',
  style,
}: ContextTagInputProps) {
  const theme = useTheme();
  const [text, setText] = useState('');
  const chipInk = theme.inkOn(theme.colors.ink);
  const removeReach = hitArea(8);
  return (
    <div
      style={{
        minHeight: 44,
        borderRadius: 10,
        border: `0.2px solid ${theme.colors.inkFaint}`,
        backgroundColor: theme.colors.background,
        padding: '8px 12px',
        boxSizing: 'border-box',
        display: 'flex',
        flexWrap: 'wrap',
        alignItems: 'center',
        gap: 6,
        ...style,
      }}
    >
      {tags.map((tag) => (
        <span
          key={tag}
          style={{
            height: 28,
            borderRadius: 8,
            padding: '0 10px',
            display: 'inline-flex',
            alignItems: 'center',
            gap: 6,
            backgroundColor: theme.colors.ink,
            color: chipInk,
            fontFamily: theme.fonts.base,
            fontSize: 12,
            fontWeight: 700,
            letterSpacing: 0.5,
          }}
        >
          {tag}
          <Button
            aria-label={`Remove ${tag}`}
            onPress={() => onRemoveTag(tag)}
            className={removeReach.className}
            style={{
              ...removeReach.style,
              display: 'flex',
            }}
          >
            <Icon name="xmark" size={10} color={chipInk} />
          </Button>
        </span>
      ))}
      <input
        value={text}
        placeholder={tags.length === 0 ? placeholder : morePlaceholder}
        aria-label={placeholder}
        autoCapitalize="none"
        enterKeyHint="done"
        onChange={(event) => {
          const { tags: typed, rest } = splitTagInput(event.target.value);
          for (const tag of typed) onAddTag(tag);
          setText(rest);
        }}
        onKeyDown={(event) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            if (text.trim() !== '') onAddTag(text);
            setText('');
          } else if (event.key === 'Backspace' && text === '' && tags.length > 0) {
            onRemoveTag(tags[tags.length - 1]!);
          }
        }}
        className="placeholder:text-(--placeholder)"
        style={{
          flex: 1,
          minWidth: 100,
          height: 28,
          border: 'none',
          outline: 'none',
          background: 'transparent',
          fontFamily: theme.fonts.base,
          fontSize: 14,
          color: theme.colors.ink,
          ['--placeholder' as string]: theme.colors.inkFaint,
        }}
      />
    </div>
  );
}
