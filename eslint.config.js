import js from '@eslint/js';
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
);
