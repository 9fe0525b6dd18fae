// Turns a text shared into the program into a visit of /share.
import { useEffect, useRef } from 'react';
import { createSearchParams, useNavigate } from 'react-router';
import { parseSharedCapture } from './parse-shared-capture';
import type { ShareIntentSource } from './share-intent';
import { useNativeShareCapture } from './use-native-share-capture';

export function ShareIntentGate({ source }: { source?: ShareIntentSource }) {
  const { hasCapture, capture, consumeCapture } = useNativeShareCapture(source);
  const navigate = useNavigate();
  const text = hasCapture ? (capture?.text ?? '') : '';
  const handled = useRef('');

  useEffect(() => {
    if (!text || text === handled.current) return;
    handled.current = text;
    const parsed = parseSharedCapture(text);
    consumeCapture();
    const params: Record<string, string> = { text: parsed.text };
    if (parsed.sourceUrl) params.url = parsed.sourceUrl;
    void navigate({ pathname: '/share', search: `?${createSearchParams(params).toString()}` });
  }, [text, consumeCapture, navigate]);

  return null;
}
