// The front end's build step that hands a page the interface texts, taken from its own Vite
// config, for the tests' pages and drivers that bundle front-end modules outside that config.
import { fileURLToPath } from 'node:url';
import { loadConfigFromFile } from 'vite';

const frontendConfig = fileURLToPath(new URL('../../frontend/vite.config.ts', import.meta.url));

export async function interfaceTextsPlugin() {
  const loaded = await loadConfigFromFile(
    { command: 'build', mode: 'production' },
    frontendConfig,
    undefined,
    'silent',
  );
  const plugin = loaded?.config.plugins
    ?.flat(Infinity)
    .find((entry) => entry?.name === 'korvel-interface-texts');
  if (!plugin) throw new Error(`${frontendConfig} has no interface-texts plugin`);
  return plugin;
}
