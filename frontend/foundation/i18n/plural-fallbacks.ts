// Plural families completed within their own language. A family's texts carry the categories
// the translator wrote; a category the language has but the family lacks (Russian "many" of a
// family that only needs one, few and other, the "many" of a million in French) reads the
// same language's `_other` text rather than English's. The texts are completed once, when the
// front end is built, so the page never walks every language's texts at start.
import type { TextResource } from './text-file-location';

const OTHER_SUFFIX = '_other';

/** The tree with every `_other` family given each of `categories` it lacks, as its `_other` text. */
function withOwnOtherTexts(tree: TextResource, categories: readonly string[]): TextResource {
  const completed: TextResource = {};
  for (const [key, value] of Object.entries(tree)) {
    completed[key] = typeof value === 'string' ? value : withOwnOtherTexts(value, categories);
  }
  for (const [key, value] of Object.entries(tree)) {
    if (typeof value !== 'string' || !key.endsWith(OTHER_SUFFIX)) continue;
    const base = key.slice(0, -OTHER_SUFFIX.length);
    for (const category of categories) completed[`${base}_${category}`] ??= value;
  }
  return completed;
}

/** One text file of `language` completed for the language's CLDR plural categories. */
export function completePluralFamilies(tree: TextResource, language: string): TextResource {
  return withOwnOtherTexts(tree, new Intl.PluralRules(language).resolvedOptions().pluralCategories);
}
