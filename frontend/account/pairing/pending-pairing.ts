// A pairing link opened while signed out is remembered for a short while and taken right after
// the learner signs in.

export const PENDING_PAIRING_KEY = 'korvel.pendingPairing';
/** How long a remembered pairing code is honoured. */
const PENDING_PAIRING_LIFETIME_MS = 110_000;

interface PendingPairing {
  code: string;
  at: number;
}

export function rememberPendingPairing(code: string): void {
  const record: PendingPairing = { code, at: Date.now() };
  localStorage.setItem(PENDING_PAIRING_KEY, JSON.stringify(record));
}

export function forgetPendingPairing(): void {
  localStorage.removeItem(PENDING_PAIRING_KEY);
}

/** The remembered code while it is young enough; the record is removed in every case. */
export function takePendingPairing(): string | null {
  const text = localStorage.getItem(PENDING_PAIRING_KEY);
  if (text === null) return null;
  forgetPendingPairing();
  try {
    const record = JSON.parse(text) as Partial<PendingPairing> | null;
    if (typeof record?.code !== 'string' || record.code === '' || typeof record.at !== 'number') return null;
    return Date.now() - record.at < PENDING_PAIRING_LIFETIME_MS ? record.code : null;
  } catch {
    return null;
  }
}
