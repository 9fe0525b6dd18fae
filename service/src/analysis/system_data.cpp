/*
 * Keeps a fixed list of the data files the analysis reads and answers from it which files there
 * are, which row describes a given one and which folder on the disk it lies under. A caller gets a
 * full path by joining default_location of a row's folder to the row's path. Nothing here touches
 * the disk, so finding a row says that a file is expected, not that it is installed. The table is
 * a compile-time constant, so the functions need no set-up, may be called in any order and share
 * no changing state.
 */
#include "analysis/system_data.hpp"

#include <algorithm>

namespace korvel::analysis {

namespace {

// A row is found by its folder and path together, so that pair must stay unique; the other two
// columns repeat. One package may bring several files, as apertium-es-pt does for Spanish and
// Portuguese, and two packages may serve the same purpose, as dict-freedict-eng-rus and
// mueller7-dict both give English into Russian. A dictd dictionary needs two rows, its .index and
// its .dict.dz, and a Hunspell one needs its .aff and its .dic. The string views point at
// literals, so they stay valid for the whole run.
constexpr system_data_file files[] = {
    {data_folder::wordnet, "index.noun", "wordnet-base", "English senses"},
    {data_folder::wordnet, "data.noun", "wordnet-base", "English senses"},
    {data_folder::wordnet, "noun.exc", "wordnet-base", "English senses"},
    {data_folder::wordnet, "index.verb", "wordnet-base", "English senses"},
    {data_folder::wordnet, "data.verb", "wordnet-base", "English senses"},
    {data_folder::wordnet, "verb.exc", "wordnet-base", "English senses"},
    {data_folder::wordnet, "index.adj", "wordnet-base", "English senses"},
    {data_folder::wordnet, "data.adj", "wordnet-base", "English senses"},
    {data_folder::wordnet, "adj.exc", "wordnet-base", "English senses"},
    {data_folder::wordnet, "index.adv", "wordnet-base", "English senses"},
    {data_folder::wordnet, "data.adv", "wordnet-base", "English senses"},
    {data_folder::wordnet, "adv.exc", "wordnet-base", "English senses"},
    {data_folder::wordnet, "cntlist.rev", "wordnet-base", "English senses"},
    {data_folder::dictionaries, "freedict-eng-deu.index", "dict-freedict-eng-deu", "English into German"},
    {data_folder::dictionaries, "freedict-eng-deu.dict.dz", "dict-freedict-eng-deu", "English into German"},
    {data_folder::dictionaries, "freedict-eng-fra.index", "dict-freedict-eng-fra", "English into French"},
    {data_folder::dictionaries, "freedict-eng-fra.dict.dz", "dict-freedict-eng-fra", "English into French"},
    {data_folder::dictionaries, "freedict-eng-spa.index", "dict-freedict-eng-spa", "English into Spanish"},
    {data_folder::dictionaries, "freedict-eng-spa.dict.dz", "dict-freedict-eng-spa", "English into Spanish"},
    {data_folder::dictionaries, "freedict-eng-ita.index", "dict-freedict-eng-ita", "English into Italian"},
    {data_folder::dictionaries, "freedict-eng-ita.dict.dz", "dict-freedict-eng-ita", "English into Italian"},
    {data_folder::dictionaries, "freedict-eng-por.index", "dict-freedict-eng-por", "English into Portuguese"},
    {data_folder::dictionaries, "freedict-eng-por.dict.dz", "dict-freedict-eng-por",
     "English into Portuguese"},
    {data_folder::dictionaries, "freedict-eng-rus.index", "dict-freedict-eng-rus", "English into Russian"},
    {data_folder::dictionaries, "freedict-eng-rus.dict.dz", "dict-freedict-eng-rus", "English into Russian"},
    {data_folder::dictionaries, "freedict-eng-tur.index", "dict-freedict-eng-tur", "English into Turkish"},
    {data_folder::dictionaries, "freedict-eng-tur.dict.dz", "dict-freedict-eng-tur", "English into Turkish"},
    {data_folder::dictionaries, "freedict-deu-eng.index", "dict-freedict-deu-eng", "German into English"},
    {data_folder::dictionaries, "freedict-deu-eng.dict.dz", "dict-freedict-deu-eng", "German into English"},
    {data_folder::dictionaries, "freedict-fra-eng.index", "dict-freedict-fra-eng", "French into English"},
    {data_folder::dictionaries, "freedict-fra-eng.dict.dz", "dict-freedict-fra-eng", "French into English"},
    {data_folder::dictionaries, "freedict-spa-eng.index", "dict-freedict-spa-eng", "Spanish into English"},
    {data_folder::dictionaries, "freedict-spa-eng.dict.dz", "dict-freedict-spa-eng", "Spanish into English"},
    {data_folder::dictionaries, "freedict-ita-eng.index", "dict-freedict-ita-eng", "Italian into English"},
    {data_folder::dictionaries, "freedict-ita-eng.dict.dz", "dict-freedict-ita-eng", "Italian into English"},
    {data_folder::dictionaries, "freedict-por-eng.index", "dict-freedict-por-eng", "Portuguese into English"},
    {data_folder::dictionaries, "freedict-por-eng.dict.dz", "dict-freedict-por-eng",
     "Portuguese into English"},
    {data_folder::dictionaries, "freedict-tur-eng.index", "dict-freedict-tur-eng", "Turkish into English"},
    {data_folder::dictionaries, "freedict-tur-eng.dict.dz", "dict-freedict-tur-eng", "Turkish into English"},
    {data_folder::dictionaries, "mueller7.index", "mueller7-dict", "English into Russian"},
    {data_folder::dictionaries, "mueller7.dict.dz", "mueller7-dict", "English into Russian"},
    {data_folder::dictionaries, "german-english.index", "dict-de-en", "German word forms and senses"},
    {data_folder::dictionaries, "german-english.dict.dz", "dict-de-en", "German word forms and senses"},
    {data_folder::spelling, "fr_FR.aff", "hunspell-fr-classical", "French lemmas"},
    {data_folder::spelling, "fr_FR.dic", "hunspell-fr-classical", "French lemmas"},
    {data_folder::spelling, "de_DE.aff", "hunspell-de-de", "German lemmas"},
    {data_folder::spelling, "de_DE.dic", "hunspell-de-de", "German lemmas"},
    {data_folder::spelling, "es_ES.aff", "hunspell-es", "Spanish lemmas"},
    {data_folder::spelling, "es_ES.dic", "hunspell-es", "Spanish lemmas"},
    {data_folder::spelling, "it_IT.aff", "hunspell-it", "Italian lemmas"},
    {data_folder::spelling, "it_IT.dic", "hunspell-it", "Italian lemmas"},
    {data_folder::spelling, "pt_PT.aff", "hunspell-pt-pt", "Portuguese lemmas"},
    {data_folder::spelling, "pt_PT.dic", "hunspell-pt-pt", "Portuguese lemmas"},
    {data_folder::spelling, "ru_RU.aff", "hunspell-ru", "Russian lemmas"},
    {data_folder::spelling, "ru_RU.dic", "hunspell-ru", "Russian lemmas"},
    {data_folder::spelling, "tr_TR.aff", "hunspell-tr", "Turkish lemmas"},
    {data_folder::spelling, "tr_TR.dic", "hunspell-tr", "Turkish lemmas"},
    {data_folder::analysers, "apertium-fr-es/fr-es.automorf.bin", "apertium-fr-es", "French word forms"},
    {data_folder::analysers, "apertium-es-pt/es-pt.automorf.bin", "apertium-es-pt", "Spanish word forms"},
    {data_folder::analysers, "apertium-spa-ita/ita-spa.automorf.bin", "apertium-spa-ita",
     "Italian word forms"},
    {data_folder::analysers, "apertium-es-pt/pt-es.automorf.bin", "apertium-es-pt", "Portuguese word forms"},
    {data_folder::analysers, "apertium-rus-ukr/rus-ukr.automorf.bin", "apertium-rus-ukr",
     "Russian word forms"},
    {data_folder::analysers, "apertium-bel-rus/rus-bel.automorf.bin", "apertium-bel-rus",
     "Russian word forms"},
    {data_folder::analysers, "apertium-eng-spa/eng-spa.autobil.bin", "apertium-eng-spa",
     "English into Spanish by sense"},
    {data_folder::analysers, "apertium-eng-spa/spa-eng.autobil.bin", "apertium-eng-spa",
     "Spanish into English by sense"},
    {data_folder::analysers, "apertium-fr-es/fr-es.autobil.bin", "apertium-fr-es", "French into Spanish"},
    {data_folder::analysers, "apertium-spa-ita/ita-spa.autobil.bin", "apertium-spa-ita",
     "Italian into Spanish"},
    {data_folder::analysers, "apertium-es-pt/pt-es.autobil.bin", "apertium-es-pt", "Portuguese into Spanish"},
};

}  // namespace

// The result is the folder alone, without a check that it exists. Row paths are relative and must
// stay so: joining an absolute path with the / operator would drop the folder and keep only the
// right-hand side.
std::filesystem::path default_location(data_folder folder) {
  // The switch has no default label, which lets a compiler that warns about unhandled enumerators
  // point here when data_folder gains a value.
  switch (folder) {
    case data_folder::wordnet:
      return "/usr/share/wordnet";
    case data_folder::dictionaries:
      return "/usr/share/dictd";
    case data_folder::spelling:
      return "/usr/share/hunspell";
    // Rows of this folder carry a subfolder in their path, so the join gives, for instance,
    // /usr/share/apertium/apertium-es-pt/es-pt.automorf.bin.
    case data_folder::analysers:
      return "/usr/share/apertium";
  }
  // Reached only by a value that is none of the enumerators, such as one cast from an integer. The
  // empty path joined to a row's path leaves that path relative to the working directory.
  return {};
}

// The span views the static table itself, so it costs no copy, may be kept for the whole run and
// takes its length from the array when rows are added or removed.
std::span<const system_data_file> system_data_files() {
  return files;
}

// The match is exact, with letter case and subfolder included: "index.noun" is found under wordnet
// but gives null under dictionaries, and "es-pt.automorf.bin" without its "apertium-es-pt/" gives
// null as well. The pointer leads into the static table, so the caller must not free it and may
// keep it.
const system_data_file* system_data_file_of(data_folder folder, std::string_view path) {
  // A plain scan from the top, which is enough for a table this short and leaves the rows free to
  // stand in any order. Were a pair listed twice, the first row would win.
  auto found = std::find_if(std::begin(files), std::end(files), [&](const system_data_file& file) {
    return file.folder == folder && file.path == path;
  });
  // For a built-in array the iterators are plain pointers, so the hit can be returned as it is;
  // the end pointer must become null, since it points past the last row and may not be read.
  return found == std::end(files) ? nullptr : found;
}

}  // namespace korvel::analysis
