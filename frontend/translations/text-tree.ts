/** One namespace's texts: inner objects group keys by screen or card, leaves are the texts. */
export interface TextTree {
  readonly [segment: string]: TextTree | string;
}

/** The namespace's leaves by dotted key (`desktopTray.open`), in file order. */
export function flattenTextTree(tree: TextTree, prefix = ''): Map<string, unknown> {
  const leaves = new Map<string, unknown>();
  for (const [segment, value] of Object.entries(tree)) {
    const key = prefix + segment;
    if (value !== null && typeof value === 'object' && !Array.isArray(value)) {
      for (const [inner, text] of flattenTextTree(value, `${key}.`)) leaves.set(inner, text);
    } else {
      leaves.set(key, value);
    }
  }
  return leaves;
}

/** The dotted paths of the inner objects (`shareCard`, `shareCard.variant`). */
export function textGroups(tree: TextTree, prefix = ''): Set<string> {
  const groups = new Set<string>();
  for (const [segment, value] of Object.entries(tree)) {
    if (value === null || typeof value !== 'object') continue;
    groups.add(prefix + segment);
    for (const inner of textGroups(value, `${prefix}${segment}.`)) groups.add(inner);
  }
  return groups;
}

/** Text sets by namespace from eagerly globbed `<namespace>.json` modules. */
export function textSetsByNamespace(modules: Record<string, TextTree>): Record<string, TextTree> {
  return Object.fromEntries(
    Object.entries(modules).map(([path, tree]) => [path.replace(/^.*\//, '').replace(/\.json$/, ''), tree]),
  );
}
