/** A turning ring in the current text colour, for a control that is busy. */
export function Spinner({ size = 16, label = 'loading' }: { size?: number; label?: string }) {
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
        border: '2px solid currentColor',
        borderTopColor: 'transparent',
        verticalAlign: 'middle',
      }}
    />
  );
}
