// Sample words on the wide brand intro, one row per interface language.

export interface Specimen {
  word: string;
  tag: string;
}

const SPECIMENS: Record<string, readonly Specimen[]> = {
  en: [
    { word: 'serendipity', tag: 'NOUN · C1' },
    { word: 'piece of cake', tag: 'IDIOM · B2' },
    { word: 'meticulous', tag: 'ADJECTIVE · C1' },
  ],
  de: [
    { word: 'Fernweh', tag: 'NOMEN · B2' },
    { word: 'Ohrwurm', tag: 'NOMEN · B2' },
    { word: 'Feierabend', tag: 'NOMEN · B1' },
  ],
  fr: [
    { word: 'flâner', tag: 'VERBE · B2' },
    { word: 'dépaysement', tag: 'NOM · C1' },
    { word: 'retrouvailles', tag: 'NOM · B2' },
  ],
  es: [
    { word: 'sobremesa', tag: 'SUSTANTIVO · B2' },
    { word: 'madrugar', tag: 'VERBO · B1' },
    { word: 'ojalá', tag: 'INTERJECCIÓN · B1' },
  ],
  it: [
    { word: 'dolce far niente', tag: 'MODO DI DIRE · B2' },
    { word: 'abbiocco', tag: 'SOSTANTIVO · B2' },
    { word: 'chiacchierare', tag: 'VERBO · B1' },
  ],
  pt: [
    { word: 'saudade', tag: 'SUBSTANTIVO · B2' },
    { word: 'cafuné', tag: 'SUBSTANTIVO · B2' },
    { word: 'desenrascar', tag: 'VERBO · B2' },
  ],
  ru: [
    { word: 'почемучка', tag: 'СУЩ. · B2' },
    { word: 'тоска', tag: 'СУЩ. · B2' },
    { word: 'форточка', tag: 'СУЩ. · B1' },
  ],
};

/** The three specimens of a locale's language ("pt-BR" reads as "pt"); English otherwise. */
export function specimensForLocale(locale: string): readonly Specimen[] {
  return SPECIMENS[locale.slice(0, 2).toLowerCase()] ?? SPECIMENS.en!;
}
