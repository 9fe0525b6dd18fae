// A page script for the real host's windows, shared by the capture-view test and benchmark.

// Runs in every page; acts only in the panel window. For each capture event it times the
// way to the words on screen, then reports the words and the time. With `dismiss`, the panel
// is then closed with its close button, so that the next capture shows it anew.
export function panelWordsScript({ dismiss = false } = {}) {
  return `
  const label = hostBridge.webviewWindow.getCurrentWebviewWindow().label;
  if (label !== 'capture') return;
  await hostBridge.event.listen('clipboard-capture', (event) => {
    const heard = performance.now();
    const expected = event.payload.text.trim();
    const check = () => {
      const picker = document.querySelector('[data-testid="token-picker"]');
      const words = picker ? [...picker.querySelectorAll('button')].map((b) => b.textContent) : [];
      if (words.length > 0 && new URLSearchParams(location.search).get('text') === expected) {
        requestAnimationFrame(() => {
          report({
            words,
            path: location.pathname,
            millis: performance.now() - heard,
            footer: document.querySelector('[data-testid="capture-footer"]')?.textContent ?? null,
          });
          if (${dismiss}) setTimeout(() => document.querySelector('[data-testid="capture-close"]').click(), 200);
        });
        return;
      }
      setTimeout(check, 2);
    };
    check();
  });
  report({ listening: true });
`;
}
