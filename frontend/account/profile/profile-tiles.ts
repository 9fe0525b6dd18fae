// The tiles of the profile screen, in list order: what each opens, its colour, icon and texts.
import { mixColors } from '../../foundation/theme/color-math';
import type { Theme } from '../../foundation/theme/theme-object';

export type ProfileSheetKey =
  | 'profile'
  | 'profiles'
  | 'account'
  | 'learning'
  | 'lookup'
  | 'notification'
  | 'theme'
  | 'appLanguage'
  | 'desktop'
  | 'devices'
  | 'history'
  | 'capture'
  | 'feedback';

type TileKey = Exclude<ProfileSheetKey, 'profiles'>;
type TileText =
  | 'card.profile'
  | 'card.account'
  | 'card.learning'
  | 'card.practices'
  | 'card.targetLang'
  | 'card.lookup'
  | 'card.lookupSections'
  | 'card.notifications'
  | 'card.pushNotify'
  | 'card.theme'
  | 'card.darkMode'
  | 'card.devices'
  | 'card.activeSessions'
  | 'card.history'
  | 'card.loginLog'
  | 'card.capture'
  | 'card.captureCaption'
  | 'card.feedback'
  | 'card.shareThoughts'
  | 'card.appLanguage'
  | 'card.appLanguageCaption'
  | 'card.desktop'
  | 'card.startupShortcut';

export interface ProfileTile {
  key: TileKey;
  /** Icon of the solid icon font. */
  icon: string;
  title: TileText;
  captions: readonly TileText[];
  /** The tile's colour; the profile tile is drawn as the theme's plate instead. */
  color: (theme: Theme) => string;
}

/** Each channel of a #RRGGBB colour moved toward white by `t` (0..1); other forms unchanged. */
function lightenTowardWhite(color: string, t: number): string {
  return mixColors(color, '#FFFFFF', Math.min(1, Math.max(0, t)));
}

const accent = (index: number) => (theme: Theme) => theme.accentAt(index).fill;

const PROFILE_TILES: readonly ProfileTile[] = [
  {
    key: 'profile',
    icon: 'id-badge',
    title: 'card.profile',
    captions: [],
    color: (theme) => theme.plate.fill,
  },
  { key: 'account', icon: 'user-shield', title: 'card.account', captions: [], color: accent(2) },
  {
    key: 'learning',
    icon: 'graduation-cap',
    title: 'card.learning',
    captions: ['card.practices', 'card.targetLang'],
    color: accent(3),
  },
  {
    key: 'lookup',
    icon: 'magnifying-glass',
    title: 'card.lookup',
    captions: ['card.lookupSections'],
    color: (theme) => lightenTowardWhite(theme.accentAt(4).fill, 0.3),
  },
  {
    key: 'notification',
    icon: 'bell',
    title: 'card.notifications',
    captions: ['card.pushNotify'],
    color: accent(4),
  },
  { key: 'theme', icon: 'grip', title: 'card.theme', captions: ['card.darkMode'], color: accent(5) },
  {
    key: 'devices',
    icon: 'mobile-screen',
    title: 'card.devices',
    captions: ['card.activeSessions'],
    color: (theme) => theme.shade(theme.accentAt(4).fill, 0.72),
  },
  {
    key: 'history',
    icon: 'clock-rotate-left',
    title: 'card.history',
    captions: ['card.loginLog'],
    color: accent(7),
  },
  {
    key: 'capture',
    icon: 'window-maximize',
    title: 'card.capture',
    captions: ['card.captureCaption'],
    color: accent(4),
  },
  {
    key: 'feedback',
    icon: 'comment-dots',
    title: 'card.feedback',
    captions: ['card.shareThoughts'],
    color: accent(0),
  },
  {
    key: 'appLanguage',
    icon: 'language',
    title: 'card.appLanguage',
    captions: ['card.appLanguageCaption'],
    color: accent(8),
  },
  {
    key: 'desktop',
    icon: 'display',
    title: 'card.desktop',
    captions: ['card.startupShortcut'],
    color: accent(9),
  },
];

/** The tiles shown: the desktop tile only in the desktop program. */
export function visibleTiles(desktopShell: boolean): readonly ProfileTile[] {
  return desktopShell ? PROFILE_TILES : PROFILE_TILES.filter((tile) => tile.key !== 'desktop');
}

export const tileByKey = (key: TileKey): ProfileTile => PROFILE_TILES.find((tile) => tile.key === key)!;
