import { useTheme } from '../theme/theme-provider';

/** Stands in for a screen that is not built yet: it only names the screen. */
export function PlaceholderScreen({ name }: { name: string }) {
  const theme = useTheme();
  return (
    <main
      aria-label={name}
      style={{
        flex: 1,
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        color: theme.colors.ink,
        fontFamily: theme.fonts.base,
        fontSize: 20,
      }}
    >
      <h1 style={{ fontSize: 'inherit', fontWeight: 700, margin: 0 }}>{name}</h1>
    </main>
  );
}
