// Claiming a pairing code for the signed-in learner, straight through the service client.
import { apiClient, type ApiClient } from '../../foundation/api/api-client';
import { toApiError } from '../../foundation/api/api-error';

export type PairingOutcome =
  { kind: 'done'; label: string } | { kind: 'refused'; reason: 'gone' | 'unknown' };

const CODE_NOT_ACCEPTED = 'vocabulary.capture_key.not_accepted';

/** The code goes to the service as one path segment, whatever it holds. */
export async function claimPairingCode(code: string, client: ApiClient = apiClient): Promise<PairingOutcome> {
  try {
    const { data, error } = await client.POST('/v1/capture-keys/pairings/{code}/claim', {
      params: { path: { code } },
    });
    if (error !== undefined) {
      return {
        kind: 'refused',
        reason: toApiError(error).errorCode === CODE_NOT_ACCEPTED ? 'gone' : 'unknown',
      };
    }
    return { kind: 'done', label: data?.data?.label ?? '' };
  } catch {
    return { kind: 'refused', reason: 'unknown' };
  }
}
