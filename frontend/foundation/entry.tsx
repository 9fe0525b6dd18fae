import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles.css';

function MinimalRoot() {
  return (
    <main className="flex flex-1 items-center justify-center bg-stone-100 text-stone-900">
      <h1 className="text-3xl font-bold tracking-widest">KORVEL</h1>
    </main>
  );
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <MinimalRoot />
  </StrictMode>,
);
