import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import '../foundation/styles.css';
import { ApiQueryProvider } from '../foundation/api/api-query-provider';
import { ThemeProvider } from '../foundation/design-system';
import { startLanguageRuntime } from '../foundation/i18n/runtime';
import { DesignGallery } from './design-gallery';
import { LabelBench } from './label-bench';

// A page for tests and benchmarks only; the shipped bundle is built from ../index.html.
//   ?scheme=light|dark  ?palette=<key>  ?bench=<count of engraved labels>
// A page that loads this module into itself (the desktop bench does, inside the program's
// own window) passes the query as `window.galleryQuery` instead.
declare global {
  interface Window {
    galleryQuery?: string;
  }
}
const params = new URLSearchParams(window.galleryQuery ?? window.location.search);
const scheme = params.get('scheme') === 'light' ? 'light' : 'dark';
const palette = params.get('palette') ?? 'default';
const benchCount = Number(params.get('bench') ?? 0);

await startLanguageRuntime();
createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <ApiQueryProvider>
      <ThemeProvider mode={scheme} palette={palette}>
        {benchCount > 0 ? <LabelBench count={benchCount} /> : <DesignGallery />}
      </ThemeProvider>
    </ApiQueryProvider>
  </StrictMode>,
);
