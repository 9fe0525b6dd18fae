#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/bilingual_transducer.hpp"
#include "analysis/freedict.hpp"
#include "analysis/morphology.hpp"
#include "analysis/recent_cache.hpp"
#include "analysis/reverse_dictionary.hpp"
#include "analysis/sense_groups.hpp"
#include "analysis/system_data.hpp"
#include "analysis/wordnet.hpp"

// The analysis of a word in its passage from offline lexical data: WordNet for English
// lemmas, senses, synonyms and opposites, the speech engine for IPA, FreeDict for
// translations; for the other languages, the hunspell dictionaries for lemmas and their
// dictionaries into English (read backwards where there is none) for the rest. The first look (lemma, class,
// IPA) is quick and is what a stream sends first; the whole analysis adds the rest. Results are kept, so a
// repeat answers at once.
namespace korvel::analysis {

struct lexicon_request {
  std::string word;     // the selected words joined by one space
  std::string passage;  // the text around the word
  std::string language = "en";
  std::vector<std::string> translation_languages;  // two-letter codes; the text's own is skipped
};

// The word is in none of the data for its language.
class unknown_word : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct lexical_data_paths {
  std::filesystem::path wordnet = default_location(data_folder::wordnet);
  std::filesystem::path dictionaries = default_location(data_folder::dictionaries);
  std::filesystem::path spelling = default_location(data_folder::spelling);
  std::filesystem::path analysers = default_location(data_folder::analysers);
};

class lexicon_analyzer {
 public:
  explicit lexicon_analyzer(const lexical_data_paths& paths = {});

  // The whole analysis. `on_first_look` is given the language, source text, lemma, part of
  // speech and IPA as soon as they are known (not for a repeat, which answers from memory).
  // Throws unknown_word.
  nlohmann::json analyze(const lexicon_request& request,
                         const std::function<void(const nlohmann::json&)>& on_first_look = {});

  // Opens the dictionaries now rather than at their first use.
  void warm_up();

  dictionary_shelf& dictionaries() { return m_dictionaries; }
  const wordnet& database() const { return m_wordnet; }
  morphology& forms() { return m_morphology; }

 private:
  struct reading;  // what the first look found, kept for the rest of the analysis
  reading read_word(const lexicon_request& request);
  void read_foreign_word(reading& found, const lexicon_request& request);
  // A German word's English renderings from the sense groups of dict-de-en, sense-neutral ones
  // first; none are read when the dictionary is missing or has no group of the word's class.
  void read_sense_groups(reading& found);
  // Whether the rendering chosen for a German word is sure: the passage supports its sense, or it
  // is the word's common rendering and carries no subject label.
  bool sure_of_rendering(const reading& found, bool supported);
  dictd_dictionary* german_english();
  const reverse_dictionary* backwards(const std::string& language);
  nlohmann::json english_analysis(reading& found);
  nlohmann::json dictionary_analysis(reading& found, const lexicon_request& request);
  // Of a foreign word's English renderings, the one (and its sense) that fits the passage best,
  // read through the English renderings of the other words of its sentence; put first in `found.english`.
  void choose_english_sense(reading& found, const lexicon_request& request);
  void add_translations(nlohmann::json& analysis, const reading& found, const lexicon_request& request);
  // Where neither the passage nor the corpus supports the sense read, only the renderings it
  // shares with its closest rival are sure ("interés" for both kinds of interest); a language
  // where they share none is left without a translation.
  void keep_sense_neutral_translations(nlohmann::json& analysis, const reading& found,
                                       const lexicon_request& request);
  // The words near every sense of the English word `english` but `sense`, in all its classes.
  std::map<std::string, std::set<std::size_t>> words_near_other_senses(const std::string& english,
                                                                       const synset& sense);
  // How well the renderings of one dictionary sense (in `language`) come back to the English
  // word `english` in the sense that `near` names, judged from the dictionary back into English.
  struct back_translation {
    double fit = 0;
    bool returns = false;  // a rendering comes back as the word itself
    bool strays = false;   // the first comes back as words of another sense, none of this one
    bool close = false;    // a rendering comes back as a word near the sense
  };
  back_translation back_translation_fit(const std::vector<std::string>& renderings,
                                        const std::string& language, const std::string& english,
                                        std::optional<word_class> pos, const std::set<std::string>& near,
                                        const std::map<std::string, std::set<std::size_t>>& near_others);

  // Whether `rendering` (in `language`) comes back into English as a word of `sense`: through the
  // language's dictionary into English, by an entry whose note (where it has one) does not name
  // another sense (a word of `other_senses` and none of `sense_words`), or the dictionaries from
  // English read backwards where that has no entry for it.
  bool reads_back_to(const std::string& rendering, const std::string& language, const synset& sense,
                     const std::set<std::string>& sense_words,
                     const std::map<std::string, std::set<std::size_t>>& other_senses);

  // The English rendering of a word no dictionary explains, where the machine-translation
  // dictionaries give exactly one at each step ("tranquillement" -> "tranquilamente" -> "quietly");
  // none where any step offers a choice of senses.
  std::vector<std::string> sole_machine_rendering(const std::string& language, const std::string& lemma,
                                                  word_class pos);
  // The English renderings of `lemma` in `pos` by the machine-translation dictionaries, their main
  // ones first: Spanish's own, French, Italian and Portuguese through each of their Spanish ones.
  std::vector<std::string> machine_renderings(const std::string& language, const std::string& lemma,
                                              word_class pos);
  // Of a word's English renderings from its dictionary, which lists a thin entry's side senses
  // beside its main one in no order ("prendre": "get, lay hold of, pick up, take"), keeps those the
  // machine-translation dictionaries give too, in their order; otherwise those the dictionary from
  // English renders as the word, or the machine dictionaries' sole rendering; else none.
  void keep_agreed_renderings(reading& found, const std::string& language);
  // A foreign word's first English rendering and those of the WordNet sense the passage gives it.
  static std::vector<std::string> of_first_sense(const reading& found);
  // How much of a sense's renderings `language`'s analyser reads only as nouns when `pos` is
  // another class (20 when all are): a noun offered for a verb renders another sense.
  double class_mismatch(const std::vector<std::string>& renderings, const std::string& language,
                        std::optional<word_class> pos);

  // 3 where the dictionary from English into `language` gives `lemma` as the first rendering of the
  // English word `rendering` ("do": "fazer"), 2 where it gives it in the first sense, 1 where in a
  // later one, else 0.
  int return_rank(const std::string& rendering, const std::string& language, const std::string& lemma);
  // Puts first the English renderings of `lemma` that the dictionary from English into `language`
  // renders back as `lemma`, its first rendering before a later one; otherwise keeps the order.
  void order_by_return(std::vector<std::string>& english, const std::string& language,
                       const std::string& lemma);

  std::optional<nlohmann::json> remembered(const std::string& key);
  void remember(const std::string& key, const nlohmann::json& analysis);

  wordnet m_wordnet;
  dictionary_shelf m_dictionaries;
  morphology m_morphology;
  bilingual_shelf m_bilingual;

  std::filesystem::path m_dictionary_folder;
  std::once_flag m_german_english_opened;
  std::unique_ptr<dictd_dictionary> m_german_english;  // the sense groups of dict-de-en, opened at first use

  std::mutex m_backwards_mutex;
  std::map<std::string, std::unique_ptr<reverse_dictionary>> m_backwards;  // built at a language's first use

  recent_cache<std::string, nlohmann::json> m_analyses;
};

// Passage helpers, shared with the phrase analysis.
std::vector<std::string> words_of(std::string_view text);                      // lower-case words in order
std::string sentence_around(std::string_view passage, std::string_view word);  // the sentence holding word
// Function words that say nothing of a passage's topic ("the", "of", "would", ...).
const std::set<std::string, std::less<>>& stop_words();

}  // namespace korvel::analysis
