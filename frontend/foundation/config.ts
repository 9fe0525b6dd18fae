// Where the service and its identity server live. Both are fixed when the bundle is built
// (VITE_API_URL, VITE_AUTH_ISSUER) and default to the local service.

const DEFAULT_API_URL = 'http://127.0.0.1:8787';
const DEFAULT_AUTH_ISSUER = 'http://127.0.0.1:8787/realms/korvel';

function setting(value: string | undefined, fallback: string): string {
  const trimmed = value?.trim();
  return trimmed ? trimmed : fallback;
}

/**
 * Base address of the service's API; every path appended to it begins with `/v1/`, and links
 * are built as `${API_URL}/challenge/<token>`, so a trailing slash is dropped.
 */
export const API_URL = setting(import.meta.env.VITE_API_URL, DEFAULT_API_URL).replace(/\/+$/, '');

/**
 * The identity server's realm; its OpenID Connect discovery document is read from here. Kept
 * exactly as configured: the discovery document must name the same issuer.
 */
export const AUTH_ISSUER = setting(import.meta.env.VITE_AUTH_ISSUER, DEFAULT_AUTH_ISSUER);
