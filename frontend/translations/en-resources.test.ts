import { createInstance } from 'i18next';
import { describe, expect, it } from 'vitest';
import { flattenTextTree, textSetsByNamespace, type TextTree } from './text-tree';

const english = textSetsByNamespace(
  import.meta.glob<TextTree>('./en/*.json', { eager: true, import: 'default' }),
);

/** English holds every key; each namespace has exactly this many texts. */
const KEY_COUNTS: Record<string, number> = {
  auth: 31,
  common: 22,
  dashboard: 31,
  errors: 9,
  onboarding: 151,
  practices: 346,
  profile: 375,
  share: 49,
  dialogues: 59,
  phrasebook: 56,
  statistics: 79,
  vocabulary: 78,
};

/** Families the runtime picks from by `count`: English carries `_one` and `_other` of each. */
const RUNTIME_PLURALS = [
  'onboarding:receipt.remaining',
  'onboarding:receipt.values.words',
  'practices:board.reckoning.slipping',
  'profile:notificationCard.items.practiceTime.body',
  'profile:notificationCard.items.newWords.body',
  'dialogues:themes.words',
  'dialogues:themes.shortfall',
  'dialogues:list.turns',
  'phrasebook:deck.logSummary',
];

/** Pairs the screen chooses between itself: `One` for exactly 1, `Other` otherwise. */
const COUNT_PAIRS = [
  'practices:exercise.hangman.guessesLeft',
  'practices:exercise.letterGrid.letterCount',
  'practices:exercise.letterGrid.attemptsLeft',
  'practices:exercise.puzzle.triesLeft',
  'practices:exercise.puzzle.submittedText',
  'practices:result.streak.days',
  'practices:mistakes.count',
  'practices:worksheet.questionCount',
  'vocabulary:export.title',
];

/** Every placeholder name a text may use; screens pass values under these names. */
const PLACEHOLDERS = [
  'answer',
  'band',
  'box',
  'contextTag',
  'correct',
  'count',
  'current',
  'date',
  'deviceName',
  'duration',
  'elapsed',
  'found',
  'itemType',
  'items',
  'label',
  'language',
  'lemma',
  'level',
  'link',
  'losses',
  'max',
  'misses',
  'moves',
  'n',
  'name',
  'number',
  'percent',
  'points',
  'practiceCount',
  'rank',
  'required',
  'score',
  'selected',
  'serial',
  'source',
  'speed',
  'text',
  'theme',
  'time',
  'timezone',
  'title',
  'total',
  'turn',
  'type',
  'when',
  'wins',
  'word',
  'wordCount',
  'words',
  'yours',
];

const texts = new Map<string, unknown>(
  Object.entries(english).flatMap(([namespace, tree]) =>
    [...flattenTextTree(tree)].map(([key, value]) => [`${namespace}:${key}`, value] as const),
  ),
);

function text(key: string): unknown {
  expect(texts.has(key), key).toBe(true);
  return texts.get(key);
}

describe('English interface texts', () => {
  it('has one file per namespace and nothing else', () => {
    expect(Object.keys(english).sort()).toEqual(Object.keys(KEY_COUNTS).sort());
  });

  it.each(Object.entries(KEY_COUNTS))('%s holds %i texts, every one a string', (namespace, count) => {
    const leaves = flattenTextTree(english[namespace] ?? {});
    expect(leaves.size).toBe(count);
    const notText = [...leaves].filter(([, value]) => typeof value !== 'string').map(([key]) => key);
    expect(notText).toEqual([]);
  });

  it('holds 1,286 texts in all', () => {
    expect(texts.size).toBe(1286);
  });

  it('carries both members of every runtime plural family and no other plural suffix', () => {
    const suffixed = [...texts.keys()].filter((key) => /_(zero|one|two|few|many|other)$/.test(key));
    expect(suffixed.sort()).toEqual(
      RUNTIME_PLURALS.flatMap((base) => [`${base}_one`, `${base}_other`]).sort(),
    );
  });

  it('carries both members of every screen-chosen count pair', () => {
    for (const pair of COUNT_PAIRS) {
      expect(text(`${pair}One`)).toMatch(/\S/);
      expect(text(`${pair}Other`)).toContain('{{count}}');
    }
  });

  it('writes placeholders only as {{name}} with the names screens pass', () => {
    const used = new Set<string>();
    for (const [key, value] of texts) {
      const stripped = String(value).replace(/\{\{(\w+)\}\}/g, (_, name: string) => {
        used.add(name);
        return '';
      });
      expect(stripped, key).not.toMatch(/[{}]/);
    }
    expect([...used].sort()).toEqual([...PLACEHOLDERS].sort());
  });

  it('names the product "Korvel" in the 30 texts that carry it', () => {
    expect(text('common:appName')).toBe('Korvel');
    const named = [...texts.values()].filter((value) => /Korvel|KORVEL/.test(String(value)));
    expect(named).toHaveLength(30);
  });

  it.each([
    // Blanks at either end and empty texts are part of the text.
    ['auth:brand.introPrefix', ''],
    ['auth:brand.introSuffix', ' it'],
    ['auth:brand.introLead2', 'By Monday '],
    ['onboarding:receipt.values.separator', ' · '],
    ['practices:board.duels.andOthers', ' +{{count}}'],
    // Line breaks, quotation marks and backticks inside a text.
    ['practices:board.challenge.headline', 'Send your last practice\nto a friend and see\nwho wins'],
    ['vocabulary:card.shareMessage', 'I just learned "{{word}}" on Korvel: {{link}}'],
    ['vocabulary:card.removeAlert.message', '"{{word}}" will be removed from your vocabulary'],
    [
      'profile:learningCard.voiceUnavailableLinux',
      'This device has no voices installed. On Linux, Korvel speaks through speech-dispatcher — install it (for example `sudo apt install speech-dispatcher`) and reopen the app.',
    ],
    [
      'profile:captureCard.revokeAlert.message',
      '“{{label}}” will stop capturing words. Nothing already captured is lost.',
    ],
    // Typographic characters are kept as written.
    ['auth:login.noAccount', 'Don’t have an account?'],
    ['statistics:duels.record', '{{wins}} – {{losses}}'],
    ['practices:board.duels.record', '{{wins}}–{{losses}}'],
    ['dialogues:player.speed', 'Reading speed, currently {{speed}}×'],
    ['practices:mistakes.noMistakes', 'No mistakes 🎉'],
    ['profile:appLanguageOption.ja', '日本語'],
    // Plural members that differ from the obvious pattern.
    ['dialogues:themes.shortfall_one', 'One more word'],
    ['profile:notificationCard.items.practiceTime.body_one', '1 word is waiting for you.'],
    // The texts the host shows in the tray and the window menu.
    ['common:desktopTray.open', 'Open Korvel'],
    ['common:desktopTray.capture', 'Look Up Clipboard'],
    ['common:desktopTray.quit', 'Quit Korvel'],
    ['common:desktopTray.empty', 'Nothing copied yet'],
    ['common:desktopTray.quitOnboarding', 'Quit Onboarding'],
    ['common:desktopContextMenu.reload', 'Reload'],
    // Service error codes nest by their dots.
    ['errors:challenge.link.expired', 'This challenge link has expired.'],
    ['errors:vocabulary.vocabulary.not_found', 'This word could not be found. It may have been removed.'],
  ])('%s reads exactly as written', (key, expected) => {
    expect(text(key)).toBe(expected);
  });
});

describe('English texts through the runtime', () => {
  async function englishRuntime() {
    const runtime = createInstance();
    await runtime.init({
      lng: 'en',
      resources: { en: english },
      ns: Object.keys(english),
      defaultNS: 'common',
      interpolation: { escapeValue: false },
    });
    return runtime;
  }

  it('picks plural members by count and keeps underscores of error codes as plain segments', async () => {
    const runtime = await englishRuntime();
    expect(runtime.t('dialogues:list.turns', { count: 1 })).toBe('1 turn');
    expect(runtime.t('dialogues:list.turns', { count: 3 })).toBe('3 turns');
    expect(runtime.t('dialogues:themes.shortfall', { count: 1 })).toBe('One more word');
    expect(runtime.t('phrasebook:deck.logSummary', { count: 2, misses: 1, box: 3 })).toBe(
      '2 reviews · 1 missed · box 3',
    );
    expect(runtime.t('errors:challenge.source_session.no_word_items')).toBe(
      'This practice has no words to duel with - it is all phrases, and a duel is word-only.',
    );
  });

  it('joins the sign-in headline from an empty prefix, a rolling word and a suffix', async () => {
    const runtime = await englishRuntime();
    const headline = (word: 'rolling1' | 'rolling2' | 'rolling3') =>
      runtime.t('auth:brand.introPrefix') +
      runtime.t(`auth:brand.${word}`) +
      runtime.t('auth:brand.introSuffix');
    expect([headline('rolling1'), headline('rolling2'), headline('rolling3')]).toEqual([
      'See it',
      'Save it',
      'Stick it',
    ]);
  });

  it('reads keys without a namespace from common', async () => {
    const runtime = await englishRuntime();
    expect(runtime.t('desktopTray.open')).toBe('Open Korvel');
  });
});
