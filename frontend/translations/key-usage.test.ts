import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { findKeyUses, indexTexts, isKnownKey } from './key-usage';
import { textSetsByNamespace, type TextTree } from './text-tree';

const english = textSetsByNamespace(
  import.meta.glob<TextTree>('./en/*.json', { eager: true, import: 'default' }),
);
const namespaces = Object.keys(english);
const index = indexTexts(english);

/** The keys a piece of source asks for, and those of them that English lacks. */
function scan(file: string, source: string) {
  const uses = findKeyUses(file, source, namespaces);
  return {
    found: uses.map((use) => use.written),
    missing: uses.filter((use) => !isKnownKey(use, index)).map((use) => use.written),
  };
}

describe('key uses in source', () => {
  it.each([
    {
      pattern: 'a namespaced key, in a call or anywhere in a string',
      source: `
        const labels = { open: 'common:desktopTray.open', broken: 'common:desktopTray.opn' };
        t('vocabulary:list.empty');`,
      found: ['common:desktopTray.open', 'common:desktopTray.opn', 'vocabulary:list.empty'],
      missing: ['common:desktopTray.opn'],
    },
    {
      pattern: 'a namespace that does not exist',
      source: `t('vocabluary:list.empty');`,
      found: ['vocabluary:list.empty'],
      missing: ['vocabluary:list.empty'],
    },
    {
      pattern: "the hook's namespace, plural bases included",
      source: `
        function Turns({ count }: { count: number }) {
          const { t } = useTranslation('dialogues');
          return t('list.turns', { count }) + t('list.turn') + t('appName');
        }`,
      found: ['list.turns', 'list.turn', 'appName'],
      missing: ['list.turn', 'appName'],
    },
    {
      pattern: 'the nearest function that opens a namespace',
      source: `
        function WordList() {
          const { t } = useTranslation('vocabulary');
          const row = () => t('list.empty');
          return row() + t('desktopTray.open');
        }
        function Tray() {
          const { t } = useTranslation();
          return t('desktopTray.open') + t('list.empty');
        }`,
      found: ['list.empty', 'desktopTray.open', 'desktopTray.open', 'list.empty'],
      missing: ['desktopTray.open', 'list.empty'],
    },
    {
      pattern: 'several namespaces and a key prefix',
      source: `
        function Theme() {
          const { t } = useTranslation(['profile', 'common'], { keyPrefix: 'themeCard' });
          return t('modes.dark') + t('modes.dim');
        }`,
      found: ['modes.dark', 'modes.dim'],
      missing: ['modes.dim'],
    },
    {
      pattern: 'the ns option of the call',
      source: `
        const { t } = useTranslation('auth');
        t('list.empty', { ns: 'vocabulary' });
        t('login.title', { ns: 'vocabulary' });`,
      found: ['list.empty', 'login.title'],
      missing: ['login.title'],
    },
    {
      pattern: 'the runtime instance, which reads from common',
      source: `
        const { t } = useTranslation('vocabulary');
        i18n.t('desktopTray.quit');
        i18n.t('list.empty');`,
      found: ['desktopTray.quit', 'list.empty'],
      missing: ['list.empty'],
    },
    {
      pattern: 'a translator fixed to a namespace',
      source: `
        const tShare = i18n.getFixedT('de', 'share');
        export const text = (t = tShare) => t('header') + t('headline');`,
      found: ['header', 'headline'],
      missing: ['headline'],
    },
    {
      pattern: 'a translator handed in from elsewhere: any namespace will do',
      source: `export const row = (t: TFunction) => t('list.empty') + t('nowhere.at.all');`,
      found: ['list.empty', 'nowhere.at.all'],
      missing: ['nowhere.at.all'],
    },
    {
      pattern: 'Trans elements',
      source: `
        const a = <Trans i18nKey="list.empty" ns="vocabulary" />;
        const b = <Trans i18nKey={'close'} />;
        const c = <Trans i18nKey="list.empty" />;
        const d = <Trans i18nKey="vocabulary:list.emptyy" />;`,
      found: ['list.empty', 'close', 'list.empty', 'vocabulary:list.emptyy'],
      missing: ['list.empty', 'vocabulary:list.emptyy'],
    },
    {
      pattern: 'template keys: the fixed part must name a group',
      source: `
        const { t } = useTranslation('practices');
        t(\`filter.status.\${status}\`);
        t(\`filter.state.\${status}\`);
        t(\`practices:type.label.\${type}\`);
        t(\`errors:\${code}\`);
        t(\`\${base}_one\`);`,
      found: ['filter.status', 'filter.state', 'practices:type.label'],
      missing: ['filter.state'],
    },
    {
      pattern: 'comments and text that is not a key',
      source: `
        // t('common:nope')
        const route = '/profile:edit';
        const note = 'errors: none';`,
      found: [],
      missing: [],
    },
  ])('follows $pattern', ({ source, found, missing }) => {
    expect(scan('fixture.tsx', source)).toEqual({ found, missing });
  });

  it('reports where a missing key is asked for', () => {
    const [use] = findKeyUses('panel.tsx', `\n\nconst x = t('common:nope');`, namespaces);
    expect(use).toMatchObject({ file: 'panel.tsx', line: 3, written: 'common:nope' });
  });
});

describe('front-end source', () => {
  const frontend = fileURLToPath(new URL('..', import.meta.url));

  function sourceFiles(): string[] {
    return readdirSync(frontend, { recursive: true, encoding: 'utf8' })
      .filter((path) => /\.tsx?$/.test(path) && !/\.(test|d)\.tsx?$/.test(path))
      .filter((path) => !path.split(/[\\/]/).includes('node_modules'))
      .map((path) => join(frontend, path));
  }

  // Reads every source file of the interface, which grows with each screen.
  it('asks only for keys that the English texts hold', () => {
    const files = sourceFiles();
    expect(files.map((file) => relative(frontend, file))).toContain(join('translations', 'key-usage.ts'));
    const missing = files
      .flatMap((file) => findKeyUses(relative(frontend, file), readFileSync(file, 'utf8'), namespaces))
      .filter((use) => !isKnownKey(use, index))
      .map((use) => `${use.file}:${use.line} ${use.written}`);
    expect(missing).toEqual([]);
  });
});
