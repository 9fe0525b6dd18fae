// Part-of-speech labels: the service names a word's part of speech with an English key;
// the interface shows it in the learner's language, in full or abbreviated.

type PartKey =
  | 'noun'
  | 'verb'
  | 'adjective'
  | 'adverb'
  | 'pronoun'
  | 'determiner'
  | 'article'
  | 'preposition'
  | 'conjunction'
  | 'interjection'
  | 'numeral'
  | 'auxiliary'
  | 'particle';

type LabelLanguage = 'en' | 'es' | 'fr' | 'it' | 'de' | 'pt' | 'ru';

const PART_KEYS: readonly PartKey[] = [
  'noun',
  'verb',
  'adjective',
  'adverb',
  'pronoun',
  'determiner',
  'article',
  'preposition',
  'conjunction',
  'interjection',
  'numeral',
  'auxiliary',
  'particle',
];

/** One row per language, in the order of PART_KEYS; '' means no entry. */
function table(rows: Record<LabelLanguage, readonly string[]>): Record<string, Record<string, string>> {
  return Object.fromEntries(
    Object.entries(rows).map(([language, labels]) => [
      language,
      Object.fromEntries(PART_KEYS.map((key, i) => [key, labels[i]!]).filter(([, label]) => label !== '')),
    ]),
  );
}

const POS_LABELS = table({
  en: [
    'Noun',
    'Verb',
    'Adjective',
    'Adverb',
    'Pronoun',
    'Determiner',
    'Article',
    'Preposition',
    'Conjunction',
    'Interjection',
    'Numeral',
    'Auxiliary verb',
    'Particle',
  ],
  es: [
    'Sustantivo',
    'Verbo',
    'Adjetivo',
    'Adverbio',
    'Pronombre',
    'Determinante',
    'Artículo',
    'Preposición',
    'Conjunción',
    'Interjección',
    'Numeral',
    'Verbo auxiliar',
    'Partícula',
  ],
  fr: [
    'Nom',
    'Verbe',
    'Adjectif',
    'Adverbe',
    'Pronom',
    'Déterminant',
    'Article',
    'Préposition',
    'Conjonction',
    'Interjection',
    'Numéral',
    'Verbe auxiliaire',
    'Particule',
  ],
  it: [
    'Nome',
    'Verbo',
    'Aggettivo',
    'Avverbio',
    'Pronome',
    'Determinante',
    'Articolo',
    'Preposizione',
    'Congiunzione',
    'Interiezione',
    'Numerale',
    'Verbo ausiliare',
    'Particella',
  ],
  de: [
    'Substantiv',
    'Verb',
    'Adjektiv',
    'Adverb',
    'Pronomen',
    'Determinativ',
    'Artikel',
    'Präposition',
    'Konjunktion',
    'Interjektion',
    'Numerale',
    'Hilfsverb',
    'Partikel',
  ],
  pt: [
    'Substantivo',
    'Verbo',
    'Adjetivo',
    'Advérbio',
    'Pronome',
    'Determinante',
    'Artigo',
    'Preposição',
    'Conjunção',
    'Interjeição',
    'Numeral',
    'Verbo auxiliar',
    'Partícula',
  ],
  ru: [
    'Существительное',
    'Глагол',
    'Прилагательное',
    'Наречие',
    'Местоимение',
    'Определитель',
    'Артикль',
    'Предлог',
    'Союз',
    'Междометие',
    'Числительное',
    'Вспомогательный глагол',
    'Частица',
  ],
});

const POS_SHORT_LABELS = table({
  en: ['', '', 'Adj.', 'Adv.', 'Pron.', 'Det.', '', 'Prep.', 'Conj.', 'Interj.', 'Num.', 'Aux.', 'Part.'],
  es: [
    'Sust.',
    '',
    'Adj.',
    'Adv.',
    'Pron.',
    'Det.',
    '',
    'Prep.',
    'Conj.',
    'Interj.',
    'Num.',
    'Aux.',
    'Part.',
  ],
  fr: ['', '', 'Adj.', 'Adv.', 'Pron.', 'Dét.', '', 'Prép.', 'Conj.', 'Interj.', 'Num.', 'Aux.', 'Part.'],
  it: ['', '', 'Agg.', 'Avv.', 'Pron.', 'Det.', '', 'Prep.', 'Cong.', 'Inter.', 'Num.', 'Ausil.', 'Part.'],
  de: [
    'Subst.',
    '',
    'Adj.',
    'Adv.',
    'Pron.',
    'Det.',
    '',
    'Präp.',
    'Konj.',
    'Interj.',
    'Num.',
    'Hilfsv.',
    'Part.',
  ],
  pt: [
    'Subst.',
    '',
    'Adj.',
    'Adv.',
    'Pron.',
    'Det.',
    '',
    'Prep.',
    'Conj.',
    'Interj.',
    'Num.',
    'Aux.',
    'Part.',
  ],
  ru: [
    'Сущ.',
    'Глаг.',
    'Прил.',
    'Нареч.',
    'Мест.',
    'Опред.',
    '',
    'Предл.',
    'Союз',
    'Межд.',
    'Числ.',
    'Вспом.',
    'Част.',
  ],
});

const tableFor = (tables: Record<string, Record<string, string>>, locale: string | null | undefined) => {
  const code = (locale ?? '').trim().toLowerCase();
  return Object.hasOwn(tables, code) ? tables[code]! : tables.en!;
};

const lookUp = (labels: Record<string, string>, key: string) =>
  Object.hasOwn(labels, key) ? labels[key] : undefined;

/** The full label of a part of speech in the locale's language (English where not listed). */
export function localizePartOfSpeech(
  locale: string | null | undefined,
  partOfSpeech: string | null | undefined,
): string | null {
  if (partOfSpeech === null || partOfSpeech === undefined) return null;
  const key = partOfSpeech.trim().toLowerCase();
  return lookUp(tableFor(POS_LABELS, locale), key) ?? lookUp(POS_LABELS.en!, key) ?? partOfSpeech;
}

/** The abbreviation of a part of speech, or its full label where it has none. */
export function shortenPartOfSpeech(
  locale: string | null | undefined,
  partOfSpeech: string | null | undefined,
): string | null {
  if (partOfSpeech === null || partOfSpeech === undefined) return null;
  const key = partOfSpeech.trim().toLowerCase();
  return (
    lookUp(tableFor(POS_SHORT_LABELS, locale), key) ??
    lookUp(POS_SHORT_LABELS.en!, key) ??
    localizePartOfSpeech(locale, partOfSpeech)
  );
}
