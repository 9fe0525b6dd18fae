// The capture panel's public entry: what the other subsystem folders may use from it. Route
// files under frontend/routes/ import the screens directly; other folders import only from here.
export { LOOKUP_SECTIONS, type LookupSection } from './lookup-sections';
export { LOOKUP_GLASS_LEVELS, SHEET_GLASS, withGlassAlpha, type LookupGlassLevel } from './glass';
