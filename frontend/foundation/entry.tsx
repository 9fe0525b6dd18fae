import { StrictMode } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { RouterProvider, createBrowserRouter } from 'react-router';
import { routes } from './navigation/route-table';
import './styles.css';

const router = createBrowserRouter(routes);

// The first render runs now rather than in a later task, so the root layout starts the language
// and the stores while the entry's own script ends; when they settle at once, the launch splash is
// in the page before the page's first frame.
const root = createRoot(document.getElementById('root')!);
flushSync(() =>
  root.render(
    <StrictMode>
      <RouterProvider router={router} />
    </StrictMode>,
  ),
);
