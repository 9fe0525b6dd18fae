import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ThemeProvider, useTheme } from './theme-provider';

function ThemeProbe() {
  const theme = useTheme();
  return <output>{`${theme.palette} ${theme.scheme} ${theme.colors.background}`}</output>;
}

/** A web view whose preferred colour scheme the test can switch. */
function fakeColorSchemePreference(light: boolean) {
  const listeners = new Set<() => void>();
  const list = {
    get matches() {
      return light;
    },
    addEventListener: (_: string, listener: () => void) => listeners.add(listener),
    removeEventListener: (_: string, listener: () => void) => listeners.delete(listener),
  };
  vi.spyOn(window, 'matchMedia').mockImplementation((query: string) => {
    expect(query).toBe('(prefers-color-scheme: light)');
    return list as unknown as MediaQueryList;
  });
  return (nowLight: boolean) => {
    light = nowLight;
    act(() => listeners.forEach((listener) => listener()));
  };
}

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('ThemeProvider', () => {
  it('gives components outside any provider the default palette, dark', () => {
    render(<ThemeProbe />);
    expect(screen.getByRole('status').textContent).toBe('default dark #1A1A1A');
  });

  it('draws the chosen palette and scheme and marks the document dark only while dark', () => {
    const { rerender, unmount } = render(
      <ThemeProvider mode="dark" palette="palladian">
        <ThemeProbe />
      </ThemeProvider>,
    );
    expect(screen.getByRole('status').textContent).toBe('palladian dark #1B2632');
    expect(document.documentElement.classList.contains('dark')).toBe(true);

    rerender(
      <ThemeProvider mode="light" palette="palladian">
        <ThemeProbe />
      </ThemeProvider>,
    );
    expect(screen.getByRole('status').textContent).toBe('palladian light #EEE9DF');
    expect(document.documentElement.classList.contains('dark')).toBe(false);
    unmount();
  });

  it('follows the web view in mode system without a restart', () => {
    const switchPreference = fakeColorSchemePreference(true);
    render(
      <ThemeProvider mode="system" palette="neon">
        <ThemeProbe />
      </ThemeProvider>,
    );
    expect(screen.getByRole('status').textContent).toBe('neon light #EEE8CE');
    switchPreference(false);
    expect(screen.getByRole('status').textContent).toBe('neon dark #1A1A1A');
    expect(document.documentElement.classList.contains('dark')).toBe(true);
  });

  it('hands down the same theme object until the palette or scheme changes', () => {
    const seen: unknown[] = [];
    function Collector({ label }: { label: string }) {
      seen.push(useTheme());
      return <span>{label}</span>;
    }
    const { rerender } = render(
      <ThemeProvider mode="dark" palette="roast">
        <Collector label="a" />
      </ThemeProvider>,
    );
    rerender(
      <ThemeProvider mode="dark" palette="roast">
        <Collector label="b" />
      </ThemeProvider>,
    );
    rerender(
      <ThemeProvider mode="dark" palette="terra">
        <Collector label="c" />
      </ThemeProvider>,
    );
    expect(seen[1]).toBe(seen[0]);
    expect(seen[2]).not.toBe(seen[1]);
  });
});
