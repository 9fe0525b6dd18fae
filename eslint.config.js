import { fileURLToPath } from 'node:url';
import js from '@eslint/js';
import { createNodeResolver, importX } from 'eslint-plugin-import-x';
import reactHooks from 'eslint-plugin-react-hooks';
import tseslint from 'typescript-eslint';

// Breaking the rules of hooks is an error; the plugin's other checks (dependency lists and
// the compiler's stricter advice) only warn, so they guide without blocking.
const hookRules = Object.fromEntries(
  Object.keys(reactHooks.configs.recommended.rules).map((rule) => [
    rule,
    rule === 'react-hooks/rules-of-hooks' ? 'error' : 'warn',
  ]),
);

// The host's bridge object is read only by the wrappers in frontend/bridge/; everything else
// reaches the host through them, so the interface keeps working in a plain browser.
const useTheWrappers = 'Reach the host through the wrappers in frontend/bridge/.';
const bridgeOnlyInItsModule = {
  'no-restricted-globals': ['error', { name: 'hostBridge', message: useTheWrappers }],
  'no-restricted-syntax': [
    'error',
    { selector: "Identifier[name='hostBridge']", message: useTheWrappers },
    {
      selector: "MemberExpression[computed=true] > Literal[value='hostBridge']",
      message: useTheWrappers,
    },
  ],
};

// Which folder may import which. The foundation serves every subsystem and knows none of them;
// the design system draws and neither talks to the service nor reads its caches; a subsystem
// reaches another only through that folder's public entry (index.ts). Route files under
// frontend/routes/ compose the subsystems and may import their screens directly.
const SUBSYSTEMS = ['capture', 'wordbank', 'practice', 'account'];
const importBoundaries = [
  {
    target: './frontend/foundation',
    from: SUBSYSTEMS.map((name) => `./frontend/${name}`),
    message: 'The foundation imports no subsystem folder; move the shared piece into the foundation.',
  },
  {
    target: './frontend/foundation/design-system',
    from: ['./frontend/foundation/resources', './frontend/foundation/api'],
    message: 'The design system does not reach the service; take the data as props from the screen.',
  },
  {
    // The foundation is in the page's entry script, the design system's index is not: the whole
    // design system (sheets, motion, filters) would otherwise load before the first screen.
    target: ['./frontend/foundation/*.{ts,tsx}', './frontend/foundation/!(design-system)/**/*'],
    from: './frontend/foundation/design-system/index.ts',
    message: "The foundation imports the design system's modules, not its index.",
  },
  ...SUBSYSTEMS.flatMap((name) =>
    SUBSYSTEMS.filter((other) => other !== name).map((other) => ({
      target: `./frontend/${name}`,
      from: `./frontend/${other}`,
      except: ['./index.ts'],
      message: `Import from ${other}/ only through its public entry, ${other}/index.ts.`,
    })),
  ),
];

export default tseslint.config(
  {
    ignores: ['**/node_modules/**', 'build*/**', 'frontend-dist/**', '**/dist/**'],
  },
  {
    files: ['frontend/**/*.{ts,tsx}'],
    extends: [js.configs.recommended, ...tseslint.configs.recommended],
    plugins: { 'react-hooks': reactHooks },
    rules: {
      ...hookRules,
      '@typescript-eslint/no-unused-vars': [
        'error',
        {
          argsIgnorePattern: '^_',
          varsIgnorePattern: '^_',
          caughtErrors: 'none',
        },
      ],
    },
  },
  {
    files: ['frontend/**/*.{ts,tsx}'],
    ignores: ['frontend/bridge/**'],
    rules: bridgeOnlyInItsModule,
  },
  {
    files: ['frontend/**/*.{ts,tsx}'],
    plugins: { 'import-x': importX },
    settings: {
      'import-x/resolver-next': [createNodeResolver({ extensions: ['.ts', '.tsx', '.d.ts', '.js', '.mjs'] })],
    },
    rules: {
      'import-x/no-restricted-paths': [
        'error',
        { basePath: fileURLToPath(new URL('.', import.meta.url)), zones: importBoundaries },
      ],
    },
  },
);
