// A turn's text with its saved words (one rule) and phrases (two rules) underlined.
import type { CSSProperties } from 'react';
import { useTheme } from '../../foundation/design-system';
import type { DialogueSpan } from '../../foundation/resources/dialogues/dialogues';
import { drawableSpans } from './dialogue-model';

export function SpanText({
  text,
  spans,
  color,
  style,
  onPressSpan,
}: {
  text: string;
  spans: readonly DialogueSpan[];
  color: string;
  style?: CSSProperties;
  onPressSpan?: (span: DialogueSpan) => void;
}) {
  const theme = useTheme();
  const parts: React.ReactNode[] = [];
  let at = 0;
  for (const span of drawableSpans(text, spans)) {
    if (span.start > at) parts.push(text.slice(at, span.start));
    const marked: CSSProperties = {
      textDecorationLine: 'underline',
      textDecorationStyle: span.kind === 'phrase' ? 'double' : 'solid',
      textDecorationColor: theme.colors.ink,
      textUnderlineOffset: 3,
      color: theme.colors.ink,
    };
    const surface = text.slice(span.start, span.end);
    parts.push(
      onPressSpan ? (
        <span
          key={`${span.start}-${span.refId}`}
          role="link"
          tabIndex={0}
          onClick={() => onPressSpan(span)}
          onKeyDown={(event) => {
            if (event.key === 'Enter' || event.key === ' ') onPressSpan(span);
          }}
          style={{ ...marked, cursor: 'pointer' }}
        >
          {surface}
        </span>
      ) : (
        <span key={`${span.start}-${span.refId}`} style={marked}>
          {surface}
        </span>
      ),
    );
    at = span.end;
  }
  if (at < text.length) parts.push(text.slice(at));
  return (
    <span dir="auto" style={{ color, ...style }}>
      {parts}
    </span>
  );
}
