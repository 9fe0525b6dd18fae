import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { SUPPORTED_LANGUAGES, type InterfaceLanguage } from '../foundation/i18n/supported-languages';
import { flattenTextTree, textSetsByNamespace, type TextTree } from './text-tree';

// The files as written, read from disk: the bundle's copies have their plural families completed.
const folder = fileURLToPath(new URL('.', import.meta.url));

/** Every language's texts by namespace, from `translations/<language>/<namespace>.json`. */
const textSets = new Map<string, Record<string, TextTree>>();
for (const language of readdirSync(folder, { withFileTypes: true })) {
  if (!language.isDirectory()) continue;
  for (const file of readdirSync(join(folder, language.name)).filter((name) => name.endsWith('.json'))) {
    const path = `./${language.name}/${file}`;
    const tree = JSON.parse(readFileSync(join(folder, language.name, file), 'utf8')) as TextTree;
    textSets.set(language.name, { ...textSets.get(language.name), ...textSetsByNamespace({ [path]: tree }) });
  }
}

function flatTexts(language: string): Map<string, unknown> {
  return new Map(
    Object.entries(textSets.get(language) ?? {}).flatMap(([namespace, tree]) =>
      [...flattenTextTree(tree)].map(([key, value]) => [`${namespace}:${key}`, value] as const),
    ),
  );
}

const english = flatTexts('en') as Map<string, string>;

type Translated = Exclude<InterfaceLanguage, 'en'>;
const TRANSLATED = SUPPORTED_LANGUAGES.filter((language): language is Translated => language !== 'en');

/** Runtime plural families: English's `_one`/`_other` members name them. */
const pluralFamilies = [...english.keys()]
  .filter((key) => key.endsWith('_other'))
  .map((key) => key.slice(0, -6));

/** Russian needs "few" in every family and "many" in all but these (their "many" reads "other"). */
const RUSSIAN_WITHOUT_MANY = ['dialogues:themes.words', 'dialogues:themes.shortfall', 'dialogues:list.turns'];

function expectedKeys(language: Translated | 'ru'): string[] {
  const keys = [...english.keys()];
  if (language !== 'ru') return keys.sort();
  const extra = pluralFamilies.flatMap((family) =>
    RUSSIAN_WITHOUT_MANY.includes(family) ? [`${family}_few`] : [`${family}_few`, `${family}_many`],
  );
  return [...keys, ...extra].sort();
}

function pluralFamily(key: string): string | undefined {
  const family = /^(.*)_(one|few|many|other)$/.exec(key)?.[1];
  return family !== undefined && pluralFamilies.includes(family) ? family : undefined;
}

/** The English text a key is measured against: Russian's few and many members against `_other`. */
function englishCounterpart(key: string): string {
  const family = pluralFamily(key);
  return english.get(key) ?? (family === undefined ? '' : (english.get(`${family}_other`) ?? ''));
}

const placeholders = (text: string) =>
  [...new Set([...text.matchAll(/\{\{(\w+)\}\}/g)].map((match) => match[1] ?? ''))].sort();

/** Texts whose language does without the placeholder the screen passes. */
const DROPPED_PLACEHOLDERS: Record<string, string[]> = {
  'onboarding:level.title': ['language'],
  'onboarding:level.warning.body': ['language'],
};

/** Texts that read the same in every language: names, codes, figures and signs. */
const SAME_EVERYWHERE = new Set([
  'common:appName',
  'dashboard:topSection.quickPractice.counter',
  'dashboard:overview.greeting',
  'onboarding:progress',
  'onboarding:receipt.declined',
  'onboarding:receipt.stampMark',
  'onboarding:receipt.stampStamped',
  'onboarding:receipt.values.separator',
  'practices:board.duels.record',
  'practices:board.duels.andOthers',
  'practices:result.exportPdf',
  ...SUPPORTED_LANGUAGES.map((code) => `profile:appLanguageOption.${code}`),
  'profile:learningCard.algorithms.fsrs.label',
  'profile:captureCard.getExtensionHint.chrome',
  'profile:captureCard.codePlaceholder',
  'share:header',
  'share:analyzer.selectionCount',
  'statistics:duels.record',
  'statistics:duels.pending',
  'vocabulary:export.option.csv.label',
  'vocabulary:export.option.json.label',
]);

/** Texts a language shares with English word for word. */
const SAME_AS_ENGLISH: Partial<Record<Translated, string[]>> = {
  de: [
    'profile:section.feedback',
    'profile:card.desktop',
    'profile:card.feedback',
    'profile:appLanguageOption.system',
    'profile:themeCard.modes.system',
    'profile:themeCard.palettes.americana',
    'profile:themeCard.palettes.terra',
    'profile:themeCard.brandMarks.indigo',
    'profile:learningCard.modules.Register',
    'profile:historyCard.status',
    'profile:lookupCard.sections.definition.label',
    'profile:desktopCard.sectionTitle',
    'profile:feedback.categories.ui',
    'profile:report.issue.definition',
    'vocabulary:detail.section.definition',
    'vocabulary:detail.section.plural',
    'dialogues:player.pause',
    'practices:filter.groupStatus',
    'practices:filter.type.MultipleChoice',
    'practices:type.label.SynonymOppositeMatch',
    'practices:type.label.Register',
    'practices:card.cta.start',
    'practices:exercise.mcq.heading',
    'practices:result.storyShort',
    'phrasebook:register.neutral',
    'statistics:successRate.types.Register',
    'onboarding:options.sport',
    'share:result.tabs.definition',
    'share:result.tabs.formality',
  ],
  ja: ['practices:board.schedule.box', 'onboarding:receipt.serial'],
  ru: [],
  fr: [
    'dashboard:overview.defaultName',
    'profile:card.notifications',
    'profile:card.capture',
    'profile:card.extension',
    'profile:themeCard.palettes.americana',
    'profile:themeCard.palettes.graphite',
    'profile:themeCard.brandMarks.indigo',
    'profile:captureCard.title',
    'profile:notificationPreferenceCard.captureDigestMinutes',
    'profile:feedback.categories.ui',
    'vocabulary:filter.groupSource',
    'dialogues:title',
    'dialogues:player.pause',
    'practices:board.schedule.box',
    'practices:board.duels.questions',
    'practices:filter.groupType',
    'practices:type.label.Collocation',
    'practices:card.badge.duelled',
    'practices:exercise.hangman.correct',
    'practices:exercise.letterGrid.correct',
    'practices:exercise.sentenceBuilder.correct',
    'practices:exercise.cloze.correct',
    'practices:exercise.flashGuess.correct',
    'practices:result.tier.excellent',
    'practices:result.invite.short',
    'practices:result.storyShort',
    'practices:mistakes.questionLabel',
    'practices:duel.correct',
    'practices:duel.incorrect',
    'practices:duel.questions',
    'practices:worksheet.questionCountOne',
    'practices:worksheet.questionCountOther',
    'statistics:duels.title',
    'statistics:successRate.correctTotal',
    'statistics:successRate.correctInline',
    'statistics:leaderboard.points',
    'onboarding:options.sport',
    'onboarding:profile.notification.title',
  ],
  es: [
    'profile:section.general',
    'profile:themeCard.palettes.americana',
    'profile:themeCard.brandMarks.split-ink-crimson',
    'profile:notificationPreferenceCard.captureDigestMinutes',
    'profile:lookupCard.sections.formality.label',
    'profile:feedback.categories.general',
    'vocabulary:card.usage.formal',
    'vocabulary:card.usage.informal',
    'vocabulary:detail.section.plural',
    'phrasebook:register.formal',
    'statistics:leaderboard.points',
    'share:result.formality.formal',
    'share:result.formality.informal',
  ],
  it: [
    'profile:section.feedback',
    'profile:card.account',
    'profile:card.desktop',
    'profile:card.feedback',
    'profile:info.email',
    'profile:accountCard.sectionTitle',
    'profile:themeCard.palettes.americana',
    'profile:themeCard.palettes.terra',
    'profile:notificationPreferenceCard.captureDigestMinutes',
    'profile:desktopCard.sectionTitle',
    'profile:feedback.categories.ui',
    'practices:filter.type.Flashcard',
    'practices:type.label.Flashcard',
    'onboarding:options.sport',
    'onboarding:home.menuHome.title',
    'onboarding:profile.account.title',
    'common:tabs.home',
    'common:shareCard.variant.V2',
  ],
  pt: [
    'profile:themeCard.palettes.americana',
    'profile:themeCard.palettes.terra',
    'profile:themeCard.brandMarks.split-ink-crimson',
    'profile:historyCard.status',
    'profile:notificationPreferenceCard.captureDigestMinutes',
    'profile:lookupCard.sections.formality.label',
    'profile:feedback.categories.ui',
    'vocabulary:card.usage.formal',
    'vocabulary:card.usage.informal',
    'vocabulary:detail.section.plural',
    'practices:filter.groupStatus',
    'practices:result.storyShort',
    'phrasebook:register.formal',
    'statistics:leaderboard.points',
    'share:result.formality.formal',
    'share:result.formality.informal',
  ],
  tr: ['onboarding:receipt.serial', 'onboarding:purpose.examPlaceholder'],
  zh: [],
};

/** The host's tray and window texts, the one plural family every language spells out, and the
 * ends of the sign-in headline (prefix + rolling word + suffix, each language placing its words). */
const TELLING_ROWS: Record<string, Record<Translated, string>> = {
  'common:desktopTray.open': {
    tr: "Korvel'yi Aç",
    de: 'Korvel öffnen',
    es: 'Abrir Korvel',
    fr: 'Ouvrir Korvel',
    it: 'Apri Korvel',
    ja: 'Korvelを開く',
    pt: 'Abrir o Korvel',
    ru: 'Открыть Korvel',
    zh: '打开 Korvel',
  },
  'common:desktopTray.capture': {
    tr: 'Panodakini Ara',
    de: 'Aus Zwischenablage nachschlagen',
    es: 'Buscar en el portapapeles',
    fr: 'Rechercher depuis le presse-papiers',
    it: 'Cerca dagli appunti',
    ja: 'クリップボードから検索',
    pt: 'Buscar da Área de Transferência',
    ru: 'Найти слово из буфера',
    zh: '查询剪贴板内容',
  },
  'common:desktopTray.quit': {
    tr: "Korvel'den Çık",
    de: 'Korvel beenden',
    es: 'Salir de Korvel',
    fr: 'Quitter Korvel',
    it: 'Esci da Korvel',
    ja: 'Korvelを終了',
    pt: 'Sair do Korvel',
    ru: 'Выйти из Korvel',
    zh: '退出 Korvel',
  },
  'common:desktopTray.empty': {
    tr: 'Henüz bir şey kopyalanmadı',
    de: 'Zwischenablage ist leer',
    es: 'No hay texto copiado',
    fr: 'Aucun texte copié pour le moment',
    it: 'Nessun testo copiato negli appunti',
    ja: 'クリップボードにテキストがありません',
    pt: 'Nenhum texto copiado',
    ru: 'В буфере пока пусто',
    zh: '剪贴板暂无内容',
  },
  'common:desktopTray.quitOnboarding': {
    tr: 'Karşılamadan Çık',
    de: 'Einführung beenden',
    es: 'Salir de la introducción',
    fr: "Quitter l'introduction",
    it: 'Chiudi introduzione',
    ja: 'ガイドを終了',
    pt: 'Sair da Apresentação',
    ru: 'Пропустить настройку',
    zh: '退出初始设置',
  },
  'common:desktopContextMenu.reload': {
    tr: 'Yeniden Yükle',
    de: 'Neu laden',
    es: 'Recargar',
    fr: 'Recharger',
    it: 'Ricarica',
    ja: '再読み込み',
    pt: 'Recarregar',
    ru: 'Обновить',
    zh: '重新加载',
  },
  'common:close': {
    tr: 'Kapat',
    de: 'Schließen',
    es: 'Cerrar',
    fr: 'Fermer',
    it: 'Chiudi',
    ja: '閉じる',
    pt: 'Fechar',
    ru: 'Закрыть',
    zh: '关闭',
  },
  'dialogues:list.turns_one': {
    tr: '{{count}} replik',
    de: '{{count}} Beitrag',
    es: '{{count}} turno',
    fr: '{{count}} réplique',
    it: '{{count}} battuta',
    ja: '{{count}} 往復',
    pt: '{{count}} fala',
    ru: '{{count}} реплика',
    zh: '{{count}} 轮',
  },
  'dialogues:list.turns_other': {
    tr: '{{count}} replik',
    de: '{{count}} Beiträge',
    es: '{{count}} turnos',
    fr: '{{count}} répliques',
    it: '{{count}} battute',
    ja: '{{count}} 往復',
    pt: '{{count}} falas',
    ru: '{{count}} реплик',
    zh: '{{count}} 轮',
  },
  'auth:brand.introPrefix': {
    tr: '',
    de: '',
    es: '',
    fr: '',
    it: '',
    ja: '',
    pt: '',
    ru: '',
    zh: '',
  },
  'auth:brand.introSuffix': {
    tr: '',
    de: '',
    es: '',
    fr: '-le',
    it: 'lo',
    ja: '',
    pt: '',
    ru: '',
    zh: '它',
  },
};

const RUSSIAN_TELLING_ROWS = { 'dialogues:list.turns_few': '{{count}} реплики' };

it('has a folder of texts for every interface language and for nothing else', () => {
  expect([...textSets.keys()].sort()).toEqual([...SUPPORTED_LANGUAGES].sort());
});

describe.each(TRANSLATED)('%s interface texts', (language) => {
  const texts = flatTexts(language);

  it('has the twelve namespaces of English', () => {
    expect(Object.keys(textSets.get(language) ?? {}).sort()).toEqual(
      Object.keys(textSets.get('en') ?? {}).sort(),
    );
  });

  it("has exactly English's keys (Russian also its few and many plural members), every one a text", () => {
    expect([...texts.keys()].sort()).toEqual(expectedKeys(language));
    expect([...texts].filter(([, value]) => typeof value !== 'string').map(([key]) => key)).toEqual([]);
  });

  it('keeps every placeholder of the English text and adds none', () => {
    // A plural member may also use a placeholder of its family that the English member spells
    // out: English writes "One more word", and a language whose "one" covers 21 needs the count.
    const differing = [...texts]
      .map(([key, value]) => {
        const dropped = DROPPED_PLACEHOLDERS[key] ?? [];
        const wanted = placeholders(englishCounterpart(key)).filter((name) => !dropped.includes(name));
        const family = pluralFamily(key);
        const familyNames = family === undefined ? [] : placeholders(english.get(`${family}_other`) ?? '');
        const found = placeholders(String(value));
        const fits =
          wanted.every((name) => found.includes(name)) &&
          found.every((name) => wanted.includes(name) || familyNames.includes(name));
        return { key, wanted, found, fits };
      })
      .filter(({ fits }) => !fits);
    expect(differing).toEqual([]);
  });

  it('writes plain text: no stray braces, markup or key references, line breaks where English has them', () => {
    for (const [key, value] of texts) {
      const text = String(value);
      expect(text.replace(/\{\{\w+\}\}/g, ''), key).not.toMatch(/[{}]|<\/?[a-z][^>]*>|\$t\(/i);
      expect(text.split('\n').length, key).toBe(englishCounterpart(key).split('\n').length);
    }
  });

  it('names the product "Korvel" (or "KORVEL") in exactly the texts English names it in', () => {
    const naming = (text: string) => [/Korvel/.test(text), /KORVEL/.test(text)];
    const differing = [...texts.keys()].filter(
      (key) => naming(String(texts.get(key))).join() !== naming(englishCounterpart(key)).join(),
    );
    expect(differing).toEqual([]);
    expect(texts.get('common:appName')).toBe('Korvel');
  });

  it('translates every text but names, codes and words the language shares with English', () => {
    const allowed = new Set([...SAME_EVERYWHERE, ...(SAME_AS_ENGLISH[language] ?? [])]);
    const copied = [...texts]
      .filter(([key, value]) => value !== '' && value === english.get(key))
      .map(([key]) => key);
    expect(copied.filter((key) => !allowed.has(key))).toEqual([]);
    // Every allowance is still needed, so the lists do not rot.
    expect((SAME_AS_ENGLISH[language] ?? []).filter((key) => !copied.includes(key))).toEqual([]);
  });

  it('gives the fixed rows exactly', () => {
    const rows = Object.entries(TELLING_ROWS).map(([key, byLanguage]) => [key, byLanguage[language]]);
    if (language === 'ru') rows.push(...Object.entries(RUSSIAN_TELLING_ROWS));
    for (const [key, expected] of rows) expect(texts.get(key as string), key).toBe(expected);
    const names = Object.fromEntries(
      [...texts].filter(([key]) => key.startsWith('profile:appLanguageOption.')),
    );
    const englishNames = Object.fromEntries(
      [...english].filter(([key]) => key.startsWith('profile:appLanguageOption.')),
    );
    for (const code of SUPPORTED_LANGUAGES) {
      expect(names[`profile:appLanguageOption.${code}`]).toBe(
        englishNames[`profile:appLanguageOption.${code}`],
      );
    }
  });
});

// Rules of one script or language.
describe('texts of one language', () => {
  it('spaces French punctuation without letting it break onto a line of its own', () => {
    const texts = flatTexts('fr');
    // A no-break space before ; : ! ? and inside « », never an ordinary one or none at all.
    const loose = [...texts]
      .filter(([key]) => !SAME_EVERYWHERE.has(key))
      .filter(([, value]) => /(^|[^\u00a0\u202f])[;:!?](\s|$)|«(?!\u00a0)|(?<!\u00a0)»/.test(String(value)))
      .map(([key]) => key);
    expect(loose).toEqual([]);
  });

  it.each(['ja', 'zh'] as const)('runs %s words together without spaces', (language) => {
    const texts = flatTexts(language);
    const spaced = [...texts]
      .filter(([, value]) =>
        /[\p{sc=Han}\p{sc=Hiragana}\p{sc=Katakana}] +[\p{sc=Han}\p{sc=Hiragana}\p{sc=Katakana}]/u.test(
          String(value),
        ),
      )
      .map(([key]) => key);
    expect(spaced).toEqual([]);
  });
});
