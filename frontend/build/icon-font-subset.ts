import { execFile } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { createHash } from 'node:crypto';
import { basename, dirname, join } from 'node:path';
import { promisify } from 'node:util';
import { fileURLToPath } from 'node:url';
import ts from 'typescript';
import type { Plugin } from 'vite';
import { ICON_STYLESHEET } from './woff2-only';

const FRONTEND = fileURLToPath(new URL('..', import.meta.url));
const ICON_PACKAGE = fileURLToPath(
  new URL('../../node_modules/@fortawesome/fontawesome-free', import.meta.url),
);

/** The icon font files and the stylesheet that names each one's glyphs. */
const FONTS = [
  { file: 'fa-solid-900.woff2', stylesheet: 'fontawesome.min.css' },
  { file: 'fa-brands-400.woff2', stylesheet: 'brands.min.css' },
] as const;

/** One icon rule of the stylesheets: `.fa-house,.fa-home{--fa:"\f015"}`. */
const ICON_RULE = /((?:\.fa-[a-z0-9-]+,)*\.fa-[a-z0-9-]+)\{--fa:"((?:\\.|[^"\\])*)"\}/g;
/** A class name the stylesheets define, icon or not (`fa-solid`, `fa-spin`, `fa-2x`). */
const STYLESHEET_CLASS = /\.fa-([a-z0-9-]+)/g;
/** A whole icon class in the code's strings: lower case, so a locale such as `fa-IR` is not one. */
const ICON_CLASS = /^fa-([a-z0-9-]+)$/;

export interface IconGlyph {
  font: (typeof FONTS)[number]['file'];
  codepoint: number;
}

/** Reads a CSS string's characters: `\f015` and `\30 ` are escapes, anything else stands for itself. */
function cssStringCodepoint(text: string): number {
  const escape = /^\\([0-9a-fA-F]{1,6})\s?$/.exec(text);
  if (escape?.[1]) return parseInt(escape[1], 16);
  const plain = text.replace(/^\\/, '');
  const codepoint = plain.codePointAt(0);
  if (codepoint === undefined || String.fromCodePoint(codepoint) !== plain) {
    throw new Error(`icon-font-subset: an icon rule's content "${text}" is not one character`);
  }
  return codepoint;
}

/** Every icon name the stylesheets give (aliases included), with its font and glyph. */
export function iconGlyphs(stylesheets: Record<string, string>): Map<string, IconGlyph> {
  const glyphs = new Map<string, IconGlyph>();
  for (const { file, stylesheet } of FONTS) {
    for (const [, selectors = '', content = ''] of (stylesheets[stylesheet] ?? '').matchAll(ICON_RULE)) {
      const glyph = { font: file, codepoint: cssStringCodepoint(content) };
      for (const selector of selectors.split(',')) glyphs.set(selector.slice('.fa-'.length), glyph);
    }
  }
  return glyphs;
}

/** Every `fa-` class the stylesheets define, icons and the rest. */
export function stylesheetClasses(stylesheets: Record<string, string>): Set<string> {
  const classes = new Set<string>();
  for (const css of Object.values(stylesheets)) {
    for (const [, name = ''] of css.matchAll(STYLESHEET_CLASS)) classes.add(name);
  }
  return classes;
}

export interface IconUse {
  /** Icon names the code can show. */
  names: Set<string>;
  /** `fa-` classes written in the code that no stylesheet defines: icons that would show nothing. */
  unknown: string[];
}

/**
 * The icon names one source file can show. Icons reach the page as class names and through
 * props and tables (`<Icon name={item.icon}>`), so every string of the file counts: a whole
 * `fa-name` class among its words, a string that is an icon's name, and a name begun in a
 * template (`fa-chevron-${…}`, `arrow-${…}`) completed with each string of the same file.
 * Over-counting keeps a few glyphs too many; under-counting would draw an empty box, so the
 * rule leans one way.
 */
export function iconsUsedIn(
  fileName: string,
  source: string,
  glyphs: ReadonlyMap<string, IconGlyph>,
  classes: ReadonlySet<string>,
): IconUse {
  const strings: string[] = [];
  const templatePrefixes: string[] = [];
  const visit = (node: ts.Node) => {
    if (ts.isStringLiteral(node) && isModuleName(node)) return;
    if (ts.isStringLiteral(node) || ts.isNoSubstitutionTemplateLiteral(node)) strings.push(node.text);
    else if (ts.isTemplateHead(node) || ts.isTemplateMiddle(node) || ts.isTemplateTail(node)) {
      // The text beside a `${…}` may be part of a word: `fa-solid fa-chevron-${open ? 'up' : 'down'}`.
      // Only whole words count as written; a name begun before `${` is completed below.
      let text = node.text;
      if (!ts.isTemplateTail(node)) {
        const partial = /(?:^|\s)(?:fa-)?([a-z0-9-]*-)$/.exec(text);
        if (partial?.[1]) templatePrefixes.push(partial[1]);
        text = text.replace(/\S+$/, '');
      }
      if (!ts.isTemplateHead(node)) text = text.replace(/^\S+/, '');
      strings.push(text);
    }
    ts.forEachChild(node, visit);
  };
  const kind = fileName.endsWith('.tsx') ? ts.ScriptKind.TSX : ts.ScriptKind.TS;
  visit(ts.createSourceFile(fileName, source, ts.ScriptTarget.Latest, true, kind));

  const names = new Set<string>();
  const unknown: string[] = [];
  for (const text of strings) {
    // A name handed on through props and tables is a string of its own: `icon: 'bell'`.
    if (glyphs.has(text)) names.add(text);
    for (const prefix of templatePrefixes) if (glyphs.has(prefix + text)) names.add(prefix + text);
    for (const word of text.split(/\s+/)) {
      const name = ICON_CLASS.exec(word)?.[1];
      if (!name) continue;
      if (glyphs.has(name)) names.add(name);
      else if (!classes.has(name)) unknown.push(`${fileName}: fa-${name}`);
    }
  }
  return { names, unknown };
}

/** `import … from 'react'` names a module, not an icon. */
function isModuleName(node: ts.StringLiteral): boolean {
  const parent = node.parent;
  return (
    ts.isImportDeclaration(parent) ||
    ts.isExportDeclaration(parent) ||
    ts.isExternalModuleReference(parent) ||
    (ts.isLiteralTypeNode(parent) && ts.isImportTypeNode(parent.parent)) ||
    (ts.isCallExpression(parent) && parent.expression.kind === ts.SyntaxKind.ImportKeyword)
  );
}

function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory())
      return entry.name === 'node_modules' || entry.name === 'build' ? [] : sourceFiles(path);
    const isAppSource =
      /\.tsx?$/.test(entry.name) && !/\.(test|d|config)\.tsx?$|^test-setup\./.test(entry.name);
    return isAppSource ? [path] : [];
  });
}

/** The font cut down to the given characters' glyphs, as WOFF2. */
export async function subsetFont(font: Uint8Array, codepoints: number[]): Promise<Buffer> {
  const dir = await mkdtemp(join(tmpdir(), 'korvel-icon-font-'));
  try {
    const input = join(dir, 'input.woff2');
    const output = join(dir, 'output.woff2');
    await writeFile(input, font);
    // A codepoint missing from the font fails the build instead of leaving an icon blank.
    const args = [
      input,
      `--output-file=${output}`,
      '--flavor=woff2',
      `--unicodes=${codepoints.map((codepoint) => codepoint.toString(16)).join(',')}`,
      '--no-ignore-missing-unicodes',
    ];
    try {
      await promisify(execFile)('pyftsubset', args);
    } catch (error) {
      const missing = (error as NodeJS.ErrnoException).code === 'ENOENT';
      throw new Error(
        missing
          ? 'pyftsubset is missing: scripts/setup installs it (Debian package fonttools)'
          : `pyftsubset could not cut the icon font: ${String((error as { stderr?: Buffer }).stderr ?? error)}`,
      );
    }
    return await readFile(output);
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

/**
 * Ships the icon fonts with only the glyphs the code uses, and the stylesheets with only their
 * rules: the fonts hold some two thousand icons, the program shows about a hundred. The names
 * are read from the code when the build starts (`iconsUsedIn`); a `fa-` class no stylesheet
 * defines stops the build, and so does a used glyph the subsetter cannot find in its font.
 */
export function iconFontSubset(): Plugin {
  const stylesheets = Object.fromEntries(
    FONTS.map(({ stylesheet }) => [stylesheet, readFileSync(join(ICON_PACKAGE, 'css', stylesheet), 'utf8')]),
  );
  const glyphs = iconGlyphs(stylesheets);
  const classes = stylesheetClasses(stylesheets);
  let used = new Set<string>();
  return {
    name: 'korvel-icon-font-subset',
    apply: 'build',
    enforce: 'pre',
    buildStart() {
      used = new Set();
      const unknown: string[] = [];
      for (const file of sourceFiles(FRONTEND)) {
        const use = iconsUsedIn(file.slice(FRONTEND.length), readFileSync(file, 'utf8'), glyphs, classes);
        use.names.forEach((name) => used.add(name));
        unknown.push(...use.unknown);
      }
      if (unknown.length > 0)
        this.error(`icon classes that no icon stylesheet defines:\n${unknown.join('\n')}`);
    },
    transform(code, id) {
      if (!ICON_STYLESHEET.test(id)) return null;
      const pruned = code.replace(ICON_RULE, (_rule, selectors: string, content: string) => {
        const kept = selectors.split(',').filter((selector) => used.has(selector.slice('.fa-'.length)));
        return kept.length > 0 ? `${kept.join(',')}{--fa:"${content}"}` : '';
      });
      return { code: pruned, map: null };
    },
    // Runs after the stylesheets have been written, so that they can name the cut fonts: a
    // font's file name carries a hash of what it holds, and the cut font is named anew.
    generateBundle: {
      order: 'post',
      async handler(_options, bundle) {
        // Both fonts are cut at the same time.
        const renames = await Promise.all(
          FONTS.map(async ({ file }) => {
            const codepoints = [...used]
              .filter((name) => glyphs.get(name)?.font === file)
              .map((name) => glyphs.get(name)!.codepoint);
            const stem = file.replace(/\.woff2$/, '');
            const asset = Object.values(bundle).find(
              (output) => output.type === 'asset' && basename(output.fileName).startsWith(`${stem}-`),
            );
            if (!asset || asset.type !== 'asset') return null;
            if (codepoints.length === 0) {
              this.error(`${asset.fileName} is in the bundle, yet the code uses none of its icons`);
            }
            const source = await subsetFont(asset.source as Uint8Array, [...new Set(codepoints)]);
            const hash = createHash('sha256').update(source).digest('base64url').slice(0, 8);
            const fileName = join(dirname(asset.fileName), `${stem}-${hash}.woff2`);
            delete bundle[asset.fileName];
            this.emitFile({ type: 'asset', fileName, source });
            return { from: basename(asset.fileName), to: basename(fileName) };
          }),
        );
        for (const output of Object.values(bundle)) {
          for (const rename of renames) {
            if (!rename) continue;
            if (output.type === 'chunk') output.code = output.code.replaceAll(rename.from, rename.to);
            else if (typeof output.source === 'string') {
              output.source = output.source.replaceAll(rename.from, rename.to);
            }
          }
        }
      },
    },
  };
}
