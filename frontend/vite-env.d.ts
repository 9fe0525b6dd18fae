/// <reference types="vite/client" />

// Build-time settings, read by frontend/foundation/api/config.ts.
interface ImportMetaEnv {
  /** Base address of the learning service's API (default http://127.0.0.1:8787). */
  readonly VITE_API_URL?: string;
  /** The identity server's issuer (default http://127.0.0.1:8787/realms/korvel). */
  readonly VITE_AUTH_ISSUER?: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
