import { useCallback, useEffect, useState } from 'react';
import { desktopShareIntents, type ShareIntent, type ShareIntentSource } from './share-intent';

export interface NativeShareCapture {
  isReady: boolean;
  hasCapture: boolean;
  capture: ShareIntent | null;
  consumeCapture: () => void;
}

/**
 * The platform's waiting share intent. It is read at mount and again whenever the page comes
 * back to the foreground, since an intent can arrive while the program is in the background.
 */
export function useNativeShareCapture(source: ShareIntentSource = desktopShareIntents): NativeShareCapture {
  const [isReady, setReady] = useState(false);
  const [capture, setCapture] = useState<ShareIntent | null>(null);

  useEffect(() => {
    let current = true;
    const read = () => {
      void source.read().then(
        (intent) => {
          if (!current) return;
          setCapture(intent);
          setReady(true);
        },
        () => {
          if (current) setReady(true);
        },
      );
    };
    const onVisible = () => {
      if (document.visibilityState === 'visible') read();
    };
    read();
    document.addEventListener('visibilitychange', onVisible);
    return () => {
      current = false;
      document.removeEventListener('visibilitychange', onVisible);
    };
  }, [source]);

  const consumeCapture = useCallback(() => {
    source.clear();
    setCapture(null);
  }, [source]);

  return { isReady, hasCapture: !!capture?.text.trim(), capture, consumeCapture };
}
