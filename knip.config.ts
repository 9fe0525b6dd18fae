// Where the front end starts, for scripts/check-exports. It runs knip twice:
// - as a whole, tests included: a file or export that nothing imports, not even a test, is unused;
// - `--production`: only the entries and files marked with `!` count, so a file or export that
//   only tests reach is unused by the product (an export the rest of its own file uses is not).
// What these files reach, directly or through what they import, is used.
type KnipOptions = { production?: boolean };

export default ({ production = false }: KnipOptions = {}) => ({
  entry: [
    // The page of every window, the design gallery's page, and the build that makes them.
    'frontend/foundation/entry.tsx!',
    'frontend/design-gallery/gallery-entry.tsx!',
    'frontend/vite.config.ts!',
    // Screens are found by file name (import.meta.glob), not imported; so are the route
    // fixtures of the navigation tests.
    'frontend/routes/**/*.tsx!',
    'frontend/foundation/navigation/route-fixture/**/*.tsx',
    // The tests and their setup, and the end-to-end tests' page drivers.
    'frontend/**/*.test.{ts,tsx}',
    'frontend/test-setup.ts',
    'e2e/**/*.{mjs,ts,tsx}',
  ],
  project: [
    'frontend/**/*.{ts,tsx}!',
    // The tests' own kits and stand-ins are not part of the product.
    '!frontend/**/*.test.{ts,tsx}!',
    '!frontend/**/*-test-kit.{ts,tsx}!',
    '!frontend/**/*test-support.ts!',
    '!frontend/**/fake-*.ts!',
    '!frontend/test-setup.ts!',
    '!frontend/foundation/navigation/route-fixture/**!',
    // What the interface-text tests read the text files with.
    '!frontend/translations/{key-usage,text-tree}.ts!',
  ],
  // Generated from service/openapi.yaml: it declares the whole contract.
  ignore: ['frontend/foundation/api/schema.ts'],
  // The product's entries are checked too: the router reads only a route file's default export.
  includeEntryExports: production,
  // An export that only its own file uses is still one nobody imports: it loses the `export`.
  // Without the tests, an export its own file uses is used by the product.
  ignoreExportsUsedInFile: production,
});
