import { useId } from 'react';

/**
 * An identifier unique to the calling component instance, safe inside SVG ids and
 * `url(#...)` references. Filters, masks and clip paths carry it, so two drawings on one
 * page (or a hidden copy of one) never pick up each other's definitions.
 */
export function useSvgInstanceId(): string {
  return useId().replace(/[^A-Za-z0-9_-]/g, '');
}

/** Text made safe for SVG/XML markup, attribute values included. */
export function escapeMarkup(text: string): string {
  return text
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;')
    .replace(/'/g, '&#39;');
}
