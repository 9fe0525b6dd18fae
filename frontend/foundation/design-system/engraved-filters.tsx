import { engravedBlur } from '../theme/platform-flags';

// The inner shadow that makes text and shapes look cut into the surface: the shape's own
// alpha, blurred, shifted down and right, cut back to the shape and laid over it in black.

export type EngravedPresetName =
  'inner-light-engraved' | 'engraved-text' | 'engraved-text-18' | 'engraved-text-65' | 'engraved-text-100';

export interface EngravedPreset {
  /** Black's alpha; above 1 deepens the shadow until it saturates. */
  alpha: number;
  blur: number;
  offset: number;
  kind: 'debossed' | 'engraved';
}

const ENGRAVED_PRESETS: Readonly<Record<EngravedPresetName, EngravedPreset>> = {
  'inner-light-engraved': {
    alpha: 4,
    blur: 2.8,
    offset: 1.2,
    kind: 'debossed',
  },
  'engraved-text': { alpha: 0.35, blur: 2, offset: 1, kind: 'engraved' },
  'engraved-text-18': { alpha: 0.18, blur: 2, offset: 1, kind: 'engraved' },
  'engraved-text-65': { alpha: 0.65, blur: 2, offset: 1, kind: 'engraved' },
  'engraved-text-100': { alpha: 1, blur: 2, offset: 1, kind: 'engraved' },
};

const DEFAULT_ENGRAVED_PRESET: EngravedPresetName = 'engraved-text';

function isEngravedPresetName(name: string): name is EngravedPresetName {
  return Object.hasOwn(ENGRAVED_PRESETS, name);
}

/** The preset of a name; an unknown name counts as `engraved-text`. */
export function resolveEngravedPreset(name: string): {
  name: EngravedPresetName;
  preset: EngravedPreset;
} {
  const known = isEngravedPresetName(name) ? name : DEFAULT_ENGRAVED_PRESET;
  return { name: known, preset: ENGRAVED_PRESETS[known] };
}

/** The id of a drawing's filter: the preset name and the drawing's instance id. */
export const engravedFilterId = (preset: string, instanceId: string) => `${preset}-${instanceId}`;

export interface EngravedFilterProps {
  id: string;
  alpha: number;
  blur: number;
  offset: number;
}

/** One inner-shadow filter definition; place it inside the drawing's `<defs>`. */
export function EngravedFilter({ id, alpha, blur, offset }: EngravedFilterProps) {
  return (
    <filter id={id} x="-50%" y="-50%" width="200%" height="200%">
      <feGaussianBlur in="SourceAlpha" stdDeviation={engravedBlur(blur)} result="blur" />
      <feOffset in="blur" dx={offset} dy={offset} result="shifted" />
      <feComposite in="shifted" in2="SourceAlpha" operator="arithmetic" k2={-1} k3={1} result="inner" />
      <feColorMatrix
        in="inner"
        type="matrix"
        values={`0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ${alpha} 0`}
        result="shade"
      />
      <feComposite in="shade" in2="SourceGraphic" operator="over" />
    </filter>
  );
}

/** The filters of a shape drawing: presets at the drawing's own blur and offset. */
export function EngravedShapeFilters({
  instanceId,
  presets,
  blur,
  offset,
}: {
  instanceId: string;
  presets: readonly EngravedPresetName[];
  blur: number;
  offset: number;
}) {
  return (
    <>
      {presets.map((name) => (
        <EngravedFilter
          key={name}
          id={engravedFilterId(name, instanceId)}
          alpha={ENGRAVED_PRESETS[name].alpha}
          blur={name === 'inner-light-engraved' ? ENGRAVED_PRESETS[name].blur : blur}
          offset={name === 'inner-light-engraved' ? ENGRAVED_PRESETS[name].offset : offset}
        />
      ))}
    </>
  );
}

/** A `filter` attribute value for a preset of the drawing, or of its first filter when unknown. */
export function shapeFilterUrl(
  filterIdRef: string,
  presets: readonly EngravedPresetName[],
  instanceId: string,
): string {
  const chosen = presets.includes(filterIdRef as EngravedPresetName) ? filterIdRef : presets[0]!;
  return `url(#${engravedFilterId(chosen, instanceId)})`;
}
