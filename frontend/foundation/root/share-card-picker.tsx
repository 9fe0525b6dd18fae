import { lazy, Suspense, useEffect, useState } from 'react';
import { useShareCardPickerStore } from './share-card-picker-store';

const ShareCardSheet = lazy(() => import('./share-card-sheet'));

/**
 * Mounted at the root of every window: it makes `pickShareCardVariant` ask the learner. The
 * sheet itself is loaded with the first request.
 */
export function ShareCardPicker() {
  const asked = useShareCardPickerStore((state) => state.request !== null);
  const [loaded, setLoaded] = useState(false);
  if (asked && !loaded) setLoaded(true);

  useEffect(() => useShareCardPickerStore.getState().registerHost(), []);

  return loaded ? (
    <Suspense fallback={null}>
      <ShareCardSheet />
    </Suspense>
  ) : null;
}
