/**
 * Lets the desktop window's own transparent, rounded shape show through the page: the
 * document element, the body and the root element get a transparent background.
 */
export function applyCapturePanelPageChrome(): void {
  if (typeof document === 'undefined' || document === null) return;
  const elements = [document.documentElement, document.body, document.getElementById('root')];
  for (const element of elements) {
    if (element) element.style.background = 'transparent';
  }
}
