import { fileURLToPath } from 'node:url';
import { ESLint } from 'eslint';
import { describe, expect, it } from 'vitest';

// The import boundaries of eslint.config.js, tried on files that import across them.
const repo = fileURLToPath(new URL('..', import.meta.url));
const eslint = new ESLint({ cwd: repo });

async function boundaryErrors(file: string, from: string): Promise<string[]> {
  const results = await eslint.lintText(`import * as imported from '${from}';\nexport { imported };\n`, {
    filePath: `${repo}frontend/${file}`,
  });
  return results[0]!.messages
    .filter((message) => message.ruleId === 'import-x/no-restricted-paths')
    .map((message) => message.message);
}

describe('import boundaries', () => {
  it.each([
    [
      'foundation/global-hooks/new-hook.ts',
      '../../capture/capture-screen',
      'The foundation imports no subsystem folder',
    ],
    ['foundation/root/new-part.tsx', '../../wordbank/index', 'The foundation imports no subsystem folder'],
    [
      'foundation/design-system/new-card.tsx',
      '../resources/account/preferences',
      'The design system does not reach the service',
    ],
    [
      'foundation/design-system/new-card.tsx',
      '../api/api-client',
      'The design system does not reach the service',
    ],
    [
      'wordbank/list/word-list.tsx',
      '../../capture/capture-screen',
      'only through its public entry, capture/index.ts',
    ],
    [
      'account/profile/settings.tsx',
      '../../capture/language-detection',
      'only through its public entry, capture/index.ts',
    ],
  ])('%s may not import %s', async (file, from, message) => {
    const errors = await boundaryErrors(file, from);
    expect(errors).toHaveLength(1);
    expect(errors[0]).toContain(message);
  });

  it.each([
    ['practice/runner/session.tsx', '../../wordbank'],
    ['practice/runner/session.tsx', '../../wordbank/index'],
    ['wordbank/list/word-list.tsx', '../../foundation/resources/words/words-queries'],
    ['foundation/design-system/new-card.tsx', '../theme/theme-provider'],
    ['foundation/global-hooks/new-hook.ts', '../resources/account/preferences'],
    ['routes/new-screen.tsx', '../capture/capture-screen'],
  ])('%s may import %s', async (file, from) => {
    expect(await boundaryErrors(file, from)).toEqual([]);
  });
});
