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

/**
 * Names the colour the page draws its ground in as the page's theme colour. The desktop windows
 * show that ground while their page has not drawn (the capture panel as it is shown again, the
 * main window at the next start).
 */
export function namePageGround(color: string): void {
  if (typeof document === 'undefined' || document === null) return;
  let meta = document.head.querySelector<HTMLMetaElement>('meta[name="theme-color"]');
  if (!meta) {
    meta = document.createElement('meta');
    meta.name = 'theme-color';
    document.head.append(meta);
  }
  meta.content = color;
}
