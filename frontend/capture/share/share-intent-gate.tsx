// Turns a text shared into the program into a visit of /share.
import { useEffect, useRef } from 'react';
import { useNavigate } from 'react-router';
import { parseSharedCapture } from './parse-shared-capture';
import type { ShareIntentSource } from './share-intent';
import { useNativeShareCapture } from './use-native-share-capture';
import { routeTo } from '../../foundation/navigation/addresses';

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
    void navigate(routeTo.share({ text: parsed.text, url: parsed.sourceUrl || undefined }));
  }, [text, consumeCapture, navigate]);

  return null;
}
