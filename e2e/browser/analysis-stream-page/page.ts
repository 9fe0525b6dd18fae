// A bare page that mounts the word analysis hook and lets the browser test start runs and
// read every state the hook went through. The service address and token come in the query.
import { createElement, useEffect } from 'react';
import { createRoot } from 'react-dom/client';
import { setAccessTokenProvider } from '../../../frontend/foundation/api/api-client';
import type { LexiconAnalyzeRequest } from '../../../frontend/foundation/analysis/analysis-types';
import { useStreamAnalyzeLexicon } from '../../../frontend/foundation/analysis/use-stream-analyze';

const query = new URLSearchParams(location.search);
const serviceAddress = query.get('service') ?? '';
setAccessTokenProvider(() => query.get('token'));

interface Observed {
  partial: unknown;
  data: unknown;
  isStreaming: boolean;
  error: unknown;
}
const observed: Observed[] = [];

// Errors do not survive JSON; the test reads their name and message instead.
const readable = (value: unknown) =>
  value instanceof Error ? { name: value.name, message: value.message } : value;
let start: ((body: LexiconAnalyzeRequest) => Promise<unknown>) | null = null;

function Analysis() {
  const analysis = useStreamAnalyzeLexicon(serviceAddress);
  start = analysis.start;
  const { partial, data, isStreaming, error } = analysis;
  useEffect(() => {
    observed.push({ partial, data, isStreaming, error: readable(error) });
  }, [partial, data, isStreaming, error]);
  return null;
}

Object.assign(window, {
  analysisStream: {
    async run(body: LexiconAnalyzeRequest) {
      observed.length = 0;
      const outcome = await start!(body).then(
        (value) => ({ value }),
        (failure: unknown) => ({ failure: readable(failure) }),
      );
      // Let the last state changes render.
      await new Promise((resolve) => setTimeout(resolve, 50));
      return {
        outcome,
        observed: JSON.parse(JSON.stringify(observed)) as Observed[],
      };
    },
  },
});

createRoot(document.getElementById('root')!).render(createElement(Analysis));
document.title = 'ready';
