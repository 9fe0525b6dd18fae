import { API_URL } from '../config';

// Links to the product's web site: guide pages and how-to videos. The site's address is set
// when the bundle is built (VITE_SITE_URL); by default the local service answers for it.

function siteBase(): string {
  const configured = String(import.meta.env.VITE_SITE_URL ?? '').trim();
  return (configured || API_URL).replace(/\/+$/, '');
}

export const PRODUCT_SITE_URL = siteBase();
export const SAVE_WORDS_GUIDE_URL = `${PRODUCT_SITE_URL}/#how-to-add-vocabulary`;
const SAVE_WORDS_VIDEO_URL = `${PRODUCT_SITE_URL}/how-to-phone-en.mp4`;

/** The desktop video exists in French, Spanish and English. */
const desktopVideoLanguage = (language: string | null | undefined) =>
  language === 'fr' || language === 'es' ? language : 'en';

export function saveWordsDesktopVideoUrl(language: string | null | undefined): string {
  return `${PRODUCT_SITE_URL}/how-to-desktop-${desktopVideoLanguage(language)}.mp4`;
}

export function saveWordsTabletVideoUrl(_language?: string | null): string {
  return `${PRODUCT_SITE_URL}/how-to-tablet-en.mp4`;
}

export interface SaveWordsMedia {
  surface: 'desktop' | 'tablet' | 'phone';
  videoUrl: string;
  posterUrl: string;
}

export function resolveSaveWordsMedia(
  isDesktop: boolean,
  isTablet: boolean,
  language: string | null | undefined,
  tabletLanguage?: string | null,
): SaveWordsMedia {
  if (isDesktop) {
    const code = desktopVideoLanguage(language);
    return {
      surface: 'desktop',
      videoUrl: saveWordsDesktopVideoUrl(language),
      posterUrl: `${PRODUCT_SITE_URL}/how-to-desktop-${code}-poster.jpg`,
    };
  }
  if (isTablet) {
    return {
      surface: 'tablet',
      videoUrl: saveWordsTabletVideoUrl(tabletLanguage),
      posterUrl: `${PRODUCT_SITE_URL}/how-to-tablet-en-poster.jpg`,
    };
  }
  return {
    surface: 'phone',
    videoUrl: SAVE_WORDS_VIDEO_URL,
    posterUrl: `${PRODUCT_SITE_URL}/how-to-phone-en-poster.jpg`,
  };
}
