/**
 * Finds the interface-text keys that front-end source asks for, so that a test can check each
 * one against the English texts (English holds every key).
 *
 * What counts as a key use:
 * 1. Any string literal of the form `<namespace>:<key>` whose namespace is one of the text
 *    namespaces: `t('vocabulary:list.empty')`, `i18nKey="common:close"`, and keys kept in
 *    tables such as `{ open: 'common:desktopTray.open' }`.
 * 2. The literal first argument of a translator call, `t(...)` or `<object>.t(...)`, written
 *    without a namespace. Its namespace is, in this order:
 *    - the `ns` option of the call: `t('list.empty', { ns: 'vocabulary' })`;
 *    - for `i18n.t(...)` / `i18next.t(...)` (the runtime instance): `common`;
 *    - otherwise the namespaces (and `keyPrefix`) of the `useTranslation(...)` or
 *      `getFixedT(...)` calls of the nearest enclosing function that has any, else of all such
 *      calls in the file; `useTranslation()` without arguments means `common`;
 *    - a file with no such call (its translator came from elsewhere): any namespace.
 * 3. The `i18nKey` attribute of a JSX element, with the element's `ns` attribute, else `common`.
 * 4. A template literal with substitutions as the first argument of a translator call:
 *    only the fixed part up to the last dot before the first substitution is checked, and it
 *    must name an inner object (`` t(`filter.status.${status}`) `` needs `filter.status`).
 * A key asked for with its plural base (`list.turns`) is found when `_one` and `_other` exist.
 * Anything else (keys built from variables, translators under other names) is not seen.
 */
import ts from 'typescript';
import { flattenTextTree, textGroups, type TextTree } from './text-tree';

export interface KeyUse {
  readonly file: string;
  readonly line: number;
  /** The key as the source writes it, with its namespace when it names one. */
  readonly written: string;
  /** Where the runtime may find it; the use is sound when any one place has it. */
  readonly places: readonly KeyPlace[];
  /** Only the start of the key is fixed: the key must name an inner object. */
  readonly partial: boolean;
}

interface KeyPlace {
  /** Namespaces the key may come from; empty when any namespace will do. */
  readonly namespaces: readonly string[];
  /** The dotted key inside the namespace, `keyPrefix` applied. */
  readonly key: string;
}

interface NamespaceIndex {
  readonly leaves: ReadonlySet<string>;
  readonly groups: ReadonlySet<string>;
}

export type TextIndex = ReadonlyMap<string, NamespaceIndex>;

export function indexTexts(textSets: Record<string, TextTree>): TextIndex {
  return new Map(
    Object.entries(textSets).map(([namespace, tree]) => [
      namespace,
      {
        leaves: new Set(flattenTextTree(tree).keys()),
        groups: textGroups(tree),
      },
    ]),
  );
}

export function isKnownKey(use: KeyUse, index: TextIndex): boolean {
  return use.places.some(({ namespaces, key }) =>
    (namespaces.length > 0 ? namespaces : [...index.keys()]).some((namespace) => {
      const texts = index.get(namespace);
      if (!texts) return false;
      if (use.partial) return texts.groups.has(key);
      return texts.leaves.has(key) || (texts.leaves.has(`${key}_one`) && texts.leaves.has(`${key}_other`));
    }),
  );
}

interface TranslationScope {
  readonly namespaces: readonly string[];
  readonly keyPrefix: string;
}

const DEFAULT_NAMESPACE = 'common';
const RUNTIME_INSTANCES = new Set(['i18n', 'i18next']);
const SCOPE_CALLS = new Set(['useTranslation', 'getFixedT']);
const ANY_NAMESPACE: readonly TranslationScope[] = [{ namespaces: [], keyPrefix: '' }];

export function findKeyUses(file: string, source: string, namespaces: readonly string[]): KeyUse[] {
  const kind = file.endsWith('.tsx') ? ts.ScriptKind.TSX : ts.ScriptKind.TS;
  const sourceFile = ts.createSourceFile(file, source, ts.ScriptTarget.Latest, true, kind);
  const known = new Set(namespaces);
  const scopes = collectScopes(sourceFile);
  const uses: KeyUse[] = [];

  const add = (node: ts.Node, written: string, scope: readonly TranslationScope[], partial = false) => {
    const line = sourceFile.getLineAndCharacterOfPosition(node.getStart(sourceFile)).line + 1;
    const separator = written.indexOf(':');
    // A namespace the runtime does not know is kept as written, so such a key is never found.
    const places: KeyPlace[] =
      separator >= 0
        ? [{ namespaces: [written.slice(0, separator)], key: written.slice(separator + 1) }]
        : (scope.length > 0 ? scope : ANY_NAMESPACE).map(({ namespaces, keyPrefix }) => ({
            namespaces,
            key: keyPrefix + written,
          }));
    uses.push({ file, line, written, places, partial });
  };

  const visit = (node: ts.Node): void => {
    if (ts.isCallExpression(node) && isTranslatorCall(node)) {
      const [first, ...options] = node.arguments;
      const scope = callScope(node, options, scopes, sourceFile);
      if (first && ts.isStringLiteralLike(first)) {
        if (!isNamespacedKey(first.text, known)) add(first, first.text, scope);
      } else if (first && ts.isTemplateExpression(first)) {
        const fixed = first.head.text;
        const lastDot = fixed.lastIndexOf('.');
        if (lastDot > 0) add(first, fixed.slice(0, lastDot), scope, true);
      }
    } else if (ts.isJsxAttribute(node) && node.name.getText() === 'i18nKey') {
      const written = attributeText(node);
      if (written !== null && !isNamespacedKey(written, known)) {
        add(node, written, elementScope(node, scopes, sourceFile));
      }
    } else if (ts.isStringLiteralLike(node) && isNamespacedKey(node.text, known)) {
      add(node, node.text, []);
    }
    ts.forEachChild(node, visit);
  };
  visit(sourceFile);
  return uses;
}

function isNamespacedKey(text: string, namespaces: ReadonlySet<string>): boolean {
  const match = /^([a-z]+):([\w.-]+)$/.exec(text);
  return match !== null && namespaces.has(match[1] ?? '');
}

function isTranslatorCall(call: ts.CallExpression): boolean {
  const callee = call.expression;
  if (ts.isIdentifier(callee)) return callee.text === 't';
  return ts.isPropertyAccessExpression(callee) && callee.name.text === 't';
}

function calledName(call: ts.CallExpression): string | null {
  const callee = call.expression;
  if (ts.isIdentifier(callee)) return callee.text;
  if (ts.isPropertyAccessExpression(callee)) return callee.name.text;
  return null;
}

/** The translation scopes a file opens, by the function (or the file) that opens them. */
function collectScopes(sourceFile: ts.SourceFile): Map<ts.Node, TranslationScope[]> {
  const scopes = new Map<ts.Node, TranslationScope[]>();
  const visit = (node: ts.Node): void => {
    if (ts.isCallExpression(node) && SCOPE_CALLS.has(calledName(node) ?? '')) {
      const owner = enclosingFunction(node) ?? sourceFile;
      scopes.set(owner, [...(scopes.get(owner) ?? []), scopeOf(node)]);
    }
    ts.forEachChild(node, visit);
  };
  visit(sourceFile);
  return scopes;
}

/** `useTranslation(ns?, { keyPrefix }?)` or `getFixedT(language, ns?, keyPrefix?)`. */
function scopeOf(call: ts.CallExpression): TranslationScope {
  const isHook = calledName(call) === 'useTranslation';
  const nsArgument = call.arguments[isHook ? 0 : 1];
  const prefixArgument = call.arguments[isHook ? 1 : 2];
  // No namespace means the default one; one chosen at run time could be any.
  const namespaces =
    !nsArgument || isNullish(nsArgument) ? [DEFAULT_NAMESPACE] : (namespaceList(nsArgument) ?? []);
  const prefix = prefixArgument && (isHook ? objectProperty(prefixArgument, 'keyPrefix') : prefixArgument);
  return {
    namespaces,
    keyPrefix: prefix && ts.isStringLiteralLike(prefix) ? `${prefix.text}.` : '',
  };
}

/** `'ns'` or `['a', 'b']` written out; null when the namespaces are only known at run time. */
function namespaceList(expression: ts.Expression): string[] | null {
  if (ts.isStringLiteralLike(expression)) return [expression.text];
  if (ts.isArrayLiteralExpression(expression)) {
    const names = expression.elements.filter(ts.isStringLiteralLike).map((element) => element.text);
    if (names.length === expression.elements.length) return names;
  }
  return null;
}

/** The scope of `t(key, options)`: its `ns` option, the runtime's default, or the lexical scope. */
function callScope(
  call: ts.CallExpression,
  options: readonly ts.Expression[],
  scopes: Map<ts.Node, TranslationScope[]>,
  sourceFile: ts.SourceFile,
): readonly TranslationScope[] {
  for (const option of options) {
    const ns = objectProperty(option, 'ns');
    if (ns) return [{ namespaces: namespaceList(ns) ?? [], keyPrefix: '' }];
  }
  const callee = call.expression;
  if (
    ts.isPropertyAccessExpression(callee) &&
    ts.isIdentifier(callee.expression) &&
    RUNTIME_INSTANCES.has(callee.expression.text)
  ) {
    return [{ namespaces: [DEFAULT_NAMESPACE], keyPrefix: '' }];
  }
  return lexicalScope(call, scopes, sourceFile);
}

/** `<Trans i18nKey ns t>`: its `ns`, else the scope of the `t` it is given, else the default namespace. */
function elementScope(
  attribute: ts.JsxAttribute,
  scopes: Map<ts.Node, TranslationScope[]>,
  sourceFile: ts.SourceFile,
): readonly TranslationScope[] {
  const sibling = (name: string) =>
    attribute.parent.properties.find(
      (p): p is ts.JsxAttribute => ts.isJsxAttribute(p) && p.name.getText() === name,
    );
  const ns = sibling('ns');
  if (ns) {
    const value =
      ns.initializer && ts.isJsxExpression(ns.initializer) ? ns.initializer.expression : ns.initializer;
    return [{ namespaces: (value && namespaceList(value)) ?? [], keyPrefix: '' }];
  }
  if (sibling('t')) return lexicalScope(attribute, scopes, sourceFile);
  return [{ namespaces: [DEFAULT_NAMESPACE], keyPrefix: '' }];
}

/** The scopes opened by the nearest enclosing function that opens any, else by the whole file. */
function lexicalScope(
  node: ts.Node,
  scopes: Map<ts.Node, TranslationScope[]>,
  sourceFile: ts.SourceFile,
): readonly TranslationScope[] {
  for (let owner = enclosingFunction(node); owner; owner = enclosingFunction(owner)) {
    const found = scopes.get(owner);
    if (found) return found;
  }
  return scopes.get(sourceFile) ?? [...scopes.values()].flat();
}

function enclosingFunction(node: ts.Node): ts.Node | undefined {
  return ts.findAncestor(node.parent, ts.isFunctionLike);
}

function objectProperty(expression: ts.Expression, name: string): ts.Expression | undefined {
  if (!ts.isObjectLiteralExpression(expression)) return undefined;
  for (const property of expression.properties) {
    if (property.name?.getText() !== name) continue;
    if (ts.isPropertyAssignment(property)) return property.initializer;
    if (ts.isShorthandPropertyAssignment(property)) return property.name;
  }
  return undefined;
}

function isNullish(expression: ts.Expression): boolean {
  return (
    expression.kind === ts.SyntaxKind.NullKeyword ||
    (ts.isIdentifier(expression) && expression.text === 'undefined')
  );
}

function attributeText(attribute: ts.JsxAttribute): string | null {
  const value = attribute.initializer;
  if (!value) return null;
  if (ts.isStringLiteral(value)) return value.text;
  if (ts.isJsxExpression(value) && value.expression && ts.isStringLiteralLike(value.expression)) {
    return value.expression.text;
  }
  return null;
}
