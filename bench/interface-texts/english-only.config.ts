// The front end as it would be without the nine translated languages: the baseline the
// bench compares the ten-language start-up script with.
import type { PluginOption } from 'vite';
import { defineConfig } from 'vitest/config';
import { interfaceTexts } from '../../frontend/build/interface-texts';
import frontend from '../../frontend/vite.config';

const isTextsPlugin = (plugin: PluginOption) =>
  typeof plugin === 'object' && plugin !== null && 'name' in plugin && plugin.name === 'korvel-interface-texts';

export default defineConfig({
  ...frontend,
  plugins: (frontend.plugins ?? []).map((plugin) =>
    isTextsPlugin(plugin) ? interfaceTexts({ languages: ['en'] }) : plugin,
  ),
});
