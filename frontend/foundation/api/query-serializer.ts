// How query parameters are written into a service address.

function encodePair(name: string, value: unknown): string | null {
  if (value === undefined || value === null) return null;
  return `${name}=${encodeURIComponent(String(value))}`;
}

/**
 * Writes query parameters in the order given and skips absent (null or undefined) values:
 * a plain value as `name=value`; a list as the name repeated once per entry (an empty list
 * writes nothing); an object as `name[member]=value` for each member, which is how the date
 * filter `createdAt: { gte }` becomes `createdAt[gte]=<ISO time>`. Values are percent-encoded.
 */
export function serializeQuery(query: Record<string, unknown> | undefined): string {
  const pairs: (string | null)[] = [];
  for (const [name, value] of Object.entries(query ?? {})) {
    if (Array.isArray(value)) {
      for (const entry of value) pairs.push(encodePair(name, entry));
    } else if (value !== null && typeof value === 'object') {
      for (const [member, memberValue] of Object.entries(value)) {
        pairs.push(encodePair(`${name}[${member}]`, memberValue));
      }
    } else {
      pairs.push(encodePair(name, value));
    }
  }
  return pairs.filter((pair) => pair !== null).join('&');
}
