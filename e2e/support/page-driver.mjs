// Builds a test's driver (a small entry that imports the front end's own modules) into one
// script for the desktop harness to run inside the real windows' pages. The driver is never
// part of the shipped bundle; `settings` fix the build-time configuration, such as the
// service's address of the test.
import react from '@vitejs/plugin-react';
import { build } from 'vite';
import { interfaceTextsPlugin } from './interface-texts-plugin.mjs';

/**
 * Gives the source text of `entry` bundled as an immediately run script that leaves its
 * exports in the variable `driver`.
 */
export async function buildPageDriver(entry, { settings = {} } = {}) {
  const define = {
    'process.env.NODE_ENV': JSON.stringify('production'),
  };
  for (const [name, value] of Object.entries(settings))
    define[`import.meta.env.${name}`] = JSON.stringify(value);
  const output = await build({
    configFile: false,
    logLevel: 'error',
    plugins: [react(), await interfaceTextsPlugin()],
    define,
    build: {
      write: false,
      minify: true,
      lib: { entry, formats: ['iife'], name: 'driver' },
    },
  });
  const [result] = Array.isArray(output) ? output : [output];
  const chunk = result.output.find((item) => item.type === 'chunk');
  return chunk.code;
}
