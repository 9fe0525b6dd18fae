/**
 * A turning ring for whatever waits on the service: a busy button, a list or a screen that
 * loads. It draws in the current text colour unless given one; a larger ring has a thicker line.
 */
export function Spinner({
  size = 16,
  label = 'loading',
  color = 'currentColor',
}: {
  size?: number;
  label?: string;
  color?: string;
}) {
  return (
    <span
      role="progressbar"
      aria-label={label}
      className="animate-spin motion-reduce:animate-none"
      style={{
        display: 'inline-block',
        boxSizing: 'border-box',
        width: size,
        height: size,
        borderRadius: '50%',
        border: `${Math.max(2, Math.round(size / 10))}px solid ${color}`,
        borderTopColor: 'transparent',
        verticalAlign: 'middle',
      }}
    />
  );
}
