// A page of the test origin with what a window runs to save words: the stored session, the
// query cache, the offline drain and the save hook, talking to the service the build names.
import { useEffect, useRef } from 'react';
import { createRoot } from 'react-dom/client';
import { apiClient } from '../../../frontend/foundation/api/api-client';
import { ApiQueryProvider } from '../../../frontend/foundation/api/api-query-provider';
import { useAuth } from '../../../frontend/foundation/auth/use-auth';
import { useAuthStore } from '../../../frontend/foundation/auth/auth-store';
import { listPendingVocabularies } from '../../../frontend/foundation/queues/pending-vocabularies';
import { useOfflineQueueSync } from '../../../frontend/foundation/queues/use-offline-queue-sync';
import {
  useCreateVocabularyMutation,
  type SaveVocabularyResult,
} from '../../../frontend/foundation/resources/words/words-mutations';
import type { CreateVocabularyPayload } from '../../../frontend/foundation/resources/words/words-records';

declare global {
  interface Window {
    wordSave: {
      save(payload: CreateVocabularyPayload): Promise<SaveVocabularyResult>;
      pending(): Promise<number>;
    };
  }
}

function WordSaver() {
  useOfflineQueueSync();
  const { user } = useAuth();
  const save = useCreateVocabularyMutation(apiClient);
  const saveRef = useRef(save);
  saveRef.current = save;
  useEffect(() => {
    window.wordSave = {
      save: (payload) => saveRef.current.mutateAsync(payload),
      pending: async () => (await listPendingVocabularies()).length,
    };
  }, []);
  return <p id="learner">{user ? user.id : 'signed out'}</p>;
}

void useAuthStore
  .getState()
  .hydrate()
  .then(() =>
    createRoot(document.getElementById('root')!).render(
      <ApiQueryProvider>
        <WordSaver />
      </ApiQueryProvider>,
    ),
  );
