/** A turning ring in the given colour, for lists and buttons that wait on the service. */
export function Spinner({ size, color }: { size: number; color: string }) {
  return (
    <span
      role="progressbar"
      aria-label="loading"
      className="animate-spin"
      style={{
        display: 'inline-block',
        boxSizing: 'border-box',
        width: size,
        height: size,
        borderRadius: '50%',
        border: `${Math.max(2, Math.round(size / 10))}px solid ${color}`,
        borderTopColor: 'transparent',
      }}
    />
  );
}
