// The interface texts as the build bundles them (frontend/build/interface-texts.ts): each
// language that has texts, as one JSON text of its namespaces.
declare module 'virtual:korvel-interface-texts' {
  const texts: Partial<Record<import('./supported-languages').InterfaceLanguage, string>>;
  export default texts;
}
