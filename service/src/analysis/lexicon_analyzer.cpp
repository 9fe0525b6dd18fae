#include "analysis/lexicon_analyzer.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "analysis/german_forms.hpp"
#include "analysis/languages.hpp"
#include "analysis/level_estimate.hpp"
#include "analysis/phonemes.hpp"
#include "analysis/sense_in_context.hpp"

namespace korvel::analysis {

namespace {

using nlohmann::json;

constexpr std::size_t kept_analyses = 2000;
// Renderings shown for one language.
constexpr std::size_t shown_renderings = 3;

bool is_word_byte(unsigned char c) {
  return std::isalnum(c) || c >= 0x80 || c == '\'' || c == '-';
}

std::string collapse_spaces(std::string_view text) {
  std::string out;
  for (char c : text) {
    bool space = std::isspace(static_cast<unsigned char>(c));
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The selection without the punctuation a selection often catches at its ends.
std::string clean_selection(std::string_view word) {
  auto text = collapse_spaces(word);
  auto keep = [](unsigned char c) { return std::isalnum(c) || c >= 0x80; };
  std::size_t first = 0, last = text.size();
  while (first < last && !keep(text[first])) ++first;
  while (last > first && !keep(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::string readable(std::string_view stored) {
  std::string text(stored);
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

// The renderings of a translation text as the analysis joins them ("banco, orilla").
std::vector<std::string> split_renderings(const std::string& text) {
  std::vector<std::string> renderings;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find(", ", start);
    if (end == std::string::npos) end = text.size();
    if (end > start) renderings.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return renderings;
}

std::string english_plural(const wordnet& database, const std::string& lemma) {
  auto irregular = database.irregular_forms(lemma, word_class::noun);
  if (!irregular.empty()) return readable(irregular.front());
  auto text = readable(lemma);
  auto ends = [&](std::string_view s) { return text.ends_with(s); };
  if (ends("s") || ends("x") || ends("z") || ends("ch") || ends("sh")) return text + "es";
  if (text.size() >= 2 && ends("y") &&
      std::string_view("aeiou").find(text[text.size() - 2]) == std::string_view::npos) {
    return text.substr(0, text.size() - 1) + "ies";
  }
  return text + "s";
}

// "an" before a vowel sound, told by the transcription rather than the spelling ("an hour", "a unit").
std::string english_article(const std::string& ipa) {
  static constexpr std::string_view vowels[] = {"a", "e", "i", "o", "u", "ɑ", "ɒ", "æ", "ɐ", "ə",
                                                "ɛ", "ɜ", "ɪ", "ʊ", "ʌ", "ɔ", "ɚ", "ɝ", "ᵻ"};
  std::string_view sound(ipa);
  for (std::string_view mark : {"ˈ", "ˌ"}) {
    if (sound.starts_with(mark)) sound.remove_prefix(mark.size());
  }
  for (auto vowel : vowels) {
    if (sound.starts_with(vowel)) return "an";
  }
  return "a";
}

std::string article_for(std::string_view language, std::string_view gender, std::string_view lemma) {
  bool vowel_start =
      !lemma.empty() && std::string_view("aeiouhAEIOUH").find(lemma.front()) != std::string_view::npos;
  bool feminine = gender == "feminine";
  if (language == "de")
    return gender == "masculine" ? "der" : feminine ? "die" : gender == "neuter" ? "das" : "";
  if (gender.empty()) return "";
  if (language == "fr") return vowel_start ? "l'" : feminine ? "la" : "le";
  if (language == "it") return vowel_start ? "l'" : feminine ? "la" : "il";
  if (language == "es") return feminine ? "la" : "el";
  if (language == "pt") return feminine ? "a" : "o";
  return "";
}

// The usage domains WordNet files colloquial and slang senses under.
bool marked_informal(const synset& sense) {
  static constexpr std::uint32_t informal_domains[] = {
      7075172,  // colloquialism
      7157273,  // slang
      6717170,  // disparagement
      6718862,  // ethnic slur
  };
  for (const auto& pointer : sense.pointers) {
    if (pointer.symbol != ";u") continue;
    if (std::find(std::begin(informal_domains), std::end(informal_domains), pointer.offset) !=
        std::end(informal_domains)) {
      return true;
    }
  }
  return false;
}

// The words of `sense` that a pointer leads to: the one it names, or all of them.
std::vector<std::string> pointed_words(const synset& sense, int target) {
  if (target > 0 && target <= static_cast<int>(sense.words.size()))
    return {readable(sense.words[target - 1])};
  std::vector<std::string> words;
  for (const auto& w : sense.words) words.push_back(readable(w));
  return words;
}

int position_in(const synset& sense, std::string_view lemma) {
  for (std::size_t i = 0; i < sense.words.size(); ++i) {
    if (lower_ascii(sense.words[i]) == lemma) return static_cast<int>(i) + 1;
  }
  return 0;
}

void add_unique(json& list, const std::string& value, std::string_view except, std::size_t limit) {
  if (value.empty() || lower_ascii(value) == except || list.size() >= limit) return;
  for (const auto& existing : list) {
    if (existing == value) return;
  }
  list.push_back(value);
}

// How well a dictionary entry fits the analysed reading: the same class first, then words
// shared with the sense, then how fully the dictionary documents it (its main sense has the
// most examples).
double entry_score(const dictionary_entry& entry, std::optional<word_class> pos,
                   const std::set<std::string>& sense_words) {
  double score = 0;
  if (pos && entry.pos == pos)
    score += 100;
  else if (!entry.pos)
    score += 50;
  for (auto& w : words_of(entry.commentary)) {
    if (sense_words.contains(w)) score += 3;
  }
  return score + std::min(entry.example_count, 5);
}

// On a tie: the entry of the bare headword (a compound filed under its first word has a longer
// transcription), then the shorter rendering.
bool plainer(const dictionary_entry& a, const dictionary_entry& b) {
  auto sounds = [](const std::string& ipa) {  // characters, not UTF-8 bytes
    return std::count_if(ipa.begin(), ipa.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; });
  };
  if (sounds(a.headword_ipa) != sounds(b.headword_ipa))
    return sounds(a.headword_ipa) < sounds(b.headword_ipa);
  return a.translations.front().size() < b.translations.front().size();
}

// The WordNet lexicographer files a dictionary's subject label ("[zool.]") names things of: only
// labels of a field whose words are of one kind (a technical or sporting label covers tools,
// acts and events alike).
const std::map<std::string_view, std::vector<std::string_view>>& label_domains() {
  static const std::map<std::string_view, std::vector<std::string_view>> domains = {
      {"zool.", {"noun.animal"}},
      {"ornith.", {"noun.animal"}},
      {"bot.", {"noun.plant"}},
      {"anat.", {"noun.body"}},
      {"med.", {"noun.state", "noun.body", "noun.process"}},
      {"cook.", {"noun.food"}},
      {"chem.", {"noun.substance"}},
  };
  return domains;
}

// Whether an entry's subject labels fit the lexicographer file of the sense read: +8 when one
// names it, -8 when they name only others; 0 when the entry has none this knows.
double domain_fit(const dictionary_entry& entry, std::string_view lexicographer) {
  if (lexicographer.empty()) return 0;
  bool named = false;
  for (const auto& label : usage_labels(entry.sense)) {
    auto found = label_domains().find(label);
    if (found == label_domains().end()) continue;
    named = true;
    if (std::find(found->second.begin(), found->second.end(), lexicographer) != found->second.end()) return 8;
  }
  return named ? -8 : 0;
}

// How much of a sense's renderings the other dictionary gives for the word too.
double agreement_fit(const std::vector<std::string>& renderings, const std::set<std::string>& other) {
  if (renderings.empty() || other.empty()) return 0;
  auto shared = std::count_if(renderings.begin(), renderings.end(),
                              [&](const std::string& r) { return other.contains(r); });
  return 8.0 * static_cast<double>(shared) / static_cast<double>(renderings.size());
}

}  // namespace

std::vector<std::string> lexicon_analyzer::sole_machine_rendering(const std::string& language,
                                                                  const std::string& lemma, word_class pos) {
  auto sole = [&](const std::string& from, const std::string& to, const std::string& word) {
    auto found = m_bilingual.renderings(from, to, word, pos);
    return found.size() == 1 ? found.front() : std::string();
  };
  // Spanish has a dictionary into English; French, Italian and Portuguese reach it through Spanish.
  auto spanish = language == "es" ? lemma : sole(language, "es", lemma);
  if (spanish.empty()) return {};
  auto english = sole("es", "en", spanish);
  if (english.empty()) return {};
  return {english};
}

std::vector<std::string> lexicon_analyzer::machine_renderings(const std::string& language,
                                                              const std::string& lemma, word_class pos) {
  std::vector<std::string> spanish = {lemma};
  if (language != "es") spanish = m_bilingual.renderings(language, "es", lemma, pos);
  std::vector<std::string> english;
  for (const auto& word : spanish) {
    for (auto& r : m_bilingual.renderings("es", "en", word, pos)) {
      if (std::find(english.begin(), english.end(), r) == english.end()) english.push_back(std::move(r));
    }
  }
  return english;
}

double lexicon_analyzer::class_mismatch(const std::vector<std::string>& renderings,
                                        const std::string& language, std::optional<word_class> pos) {
  if (!pos || pos == word_class::noun || renderings.empty()) return 0;
  std::size_t other = 0;
  for (const auto& r : renderings) {
    if (r.find(' ') != std::string::npos) continue;
    // Only a word read as nothing but a noun: the analysers know many nouns only by a verb form
    // of the same spelling ("resfriado", "trompe").
    auto classes = m_morphology.classes(language, r);
    if (classes == std::set<word_class>{word_class::noun}) ++other;
  }
  return 20.0 * static_cast<double>(other) / static_cast<double>(renderings.size());
}

const std::set<std::string, std::less<>>& stop_words() {
  static const std::set<std::string, std::less<>> words = {
      "a",     "an",    "the",  "and",  "or",    "but",  "of",   "to",   "in",    "on",   "at",
      "for",   "with",  "by",   "from", "as",    "is",   "are",  "was",  "were",  "be",   "been",
      "it",    "its",   "this", "that", "he",    "she",  "they", "we",   "you",   "i",    "his",
      "her",   "their", "our",  "my",   "your",  "not",  "no",   "so",   "if",    "then", "than",
      "there", "have",  "has",  "had",  "do",    "does", "did",  "will", "would", "can",  "could",
      "which", "who",   "what", "when", "where", "him",  "them", "me",   "us"};
  return words;
}

std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  std::string current;
  for (char c : text) {
    if (is_word_byte(static_cast<unsigned char>(c))) {
      current += c;
    } else if (!current.empty()) {
      words.push_back(lower_ascii(current));
      current.clear();
    }
  }
  if (!current.empty()) words.push_back(lower_ascii(current));
  for (auto& w : words) {
    while (!w.empty() && (w.back() == '\'' || w.back() == '-')) w.pop_back();
    while (!w.empty() && (w.front() == '\'' || w.front() == '-')) w.erase(0, 1);
  }
  std::erase(words, std::string{});
  return words;
}

std::string sentence_around(std::string_view passage, std::string_view word) {
  auto text = collapse_spaces(passage);
  auto lower = lower_ascii(text);
  auto needle = lower_ascii(word);
  auto at = needle.empty() ? std::string::npos : lower.find(needle);
  if (at == std::string::npos) return text;
  auto is_end = [](char c) { return c == '.' || c == '!' || c == '?' || c == '\n'; };
  std::size_t start = at;
  while (start > 0 && !(is_end(text[start - 1]) && (start == text.size() || text[start] == ' '))) --start;
  std::size_t end = at + needle.size();
  while (end < text.size() && !is_end(text[end])) ++end;
  if (end < text.size()) ++end;
  auto sentence = text.substr(start, end - start);
  auto first = sentence.find_first_not_of(' ');
  return first == std::string::npos ? text : sentence.substr(first);
}

struct lexicon_analyzer::reading {
  std::string surface;  // the selection, cleaned
  std::string lower;    // the same in lower case
  std::string lemma;    // as stored: underscores in collocations
  std::optional<word_class> pos;
  std::vector<dictionary_entry> entries;  // for languages read from a dictionary
  std::size_t chosen_entry = 0;           // of those, the one that reads the word best
  std::vector<std::string> english;       // renderings in English, for languages other than English
  std::string gender;
  std::string ipa;
  std::string sentence;
  json first_look;
  std::optional<synset> sense;  // the English sense the passage means, once chosen
  // The sense that came closest to it, while the passage does not set them far enough apart.
  std::optional<synset> rival;
  // A German word's sense groups, one for each of `english` in the same order.
  std::vector<sense_group> groups;
  // The genders the article before a German noun leaves open ("die Leiter": feminine); empty when
  // none tells.
  std::set<std::string> article_genders;
  // The passage does not make the rendering sure: no translation is shown, nor its definition.
  bool unsure = false;
  // `english` holds only the renderings the machine-translation dictionaries agree with, or
  // those read backwards, best first: after the first, only those of its sense are shown.
  bool agreed = false;
};

lexicon_analyzer::lexicon_analyzer(const lexical_data_paths& paths)
    : m_wordnet(paths.wordnet),
      m_dictionaries(paths.dictionaries),
      m_morphology(paths.spelling, paths.analysers, paths.dictionaries),
      m_bilingual(paths.analysers),
      m_dictionary_folder(paths.dictionaries),
      m_analyses(kept_analyses) {}

dictd_dictionary* lexicon_analyzer::german_english() {
  std::call_once(m_german_english_opened, [&] {
    try {
      m_german_english = std::make_unique<dictd_dictionary>(m_dictionary_folder / "german-english.index",
                                                            m_dictionary_folder / "german-english.dict.dz");
    } catch (const std::exception&) {
      // Missing or damaged: German words keep the renderings of their other dictionary.
    }
  });
  return m_german_english.get();
}

void lexicon_analyzer::warm_up() {
  m_dictionaries.open_all();
  transcribe_ipa("warm", "en-us");
}

lexicon_analyzer::reading lexicon_analyzer::read_word(const lexicon_request& request) {
  reading found;
  found.surface = clean_selection(request.word);
  found.lower = lower_ascii(found.surface);
  if (found.surface.empty()) throw unknown_word("The selection holds no word.");
  found.sentence = sentence_around(request.passage, found.surface);

  if (request.language == "en") {
    auto candidates = m_wordnet.base_forms(found.lower);
    if (!candidates.empty()) {
      // The class the sentence gives the word, when the selection can be found there.
      auto sentence_words = words_of(found.sentence);
      auto selection_words = words_of(found.lower);
      std::vector<word_class> possible;
      for (const auto& candidate : candidates) possible.push_back(candidate.pos);
      std::optional<word_class> in_sentence;
      for (std::size_t i = 0; i + selection_words.size() <= sentence_words.size() && !selection_words.empty();
           ++i) {
        if (!std::equal(selection_words.begin(), selection_words.end(), sentence_words.begin() + i)) continue;
        in_sentence = class_in_sentence(m_wordnet, sentence_words, i, selection_words.size(), possible);
        break;
      }
      // The first lemma of that class; of a verb's, the one the corpus meets most ("rent" a room is
      // "rent", not "rend"; "found" the keys is "find").
      const base_form* chosen = nullptr;
      for (const auto& candidate : candidates) {
        if (candidate.pos != in_sentence) continue;
        if (!chosen ||
            (candidate.pos == word_class::verb && m_wordnet.tagged_count(candidate.lemma, candidate.pos) >
                                                      m_wordnet.tagged_count(chosen->lemma, chosen->pos)))
          chosen = &candidate;
      }
      // Without a hint, the reading that the sense-tagged corpus met most often.
      if (!chosen) {
        int best = -1;
        for (const auto& candidate : candidates) {
          int count = m_wordnet.tagged_count(candidate.lemma, candidate.pos);
          if (count > best) {
            best = count;
            chosen = &candidate;
          }
        }
      }
      found.lemma = chosen->lemma;
      found.pos = chosen->pos;
    } else {
      // Words WordNet leaves out (articles, pronouns, prepositions) may still be in a dictionary.
      for (const auto& target : m_dictionaries.targets_of("en")) {
        found.entries = m_dictionaries.look_up("en", target, found.lower);
        if (!found.entries.empty()) break;
      }
      if (found.entries.empty())
        throw unknown_word("\"" + found.surface + "\" is not in the English word lists.");
      found.lemma = found.lower;
      found.pos = found.entries.front().pos;
    }
  } else {
    read_foreign_word(found, request);
  }

  if (auto voice = voice_for_language(request.language)) {
    found.ipa = transcribe_ipa(readable(found.lemma), *voice).value_or("");
  }
  json look = {
      {"language", request.language}, {"sourceText", found.sentence}, {"lemma", readable(found.lemma)}};
  if (found.pos) look["partOfSpeech"] = word_class_name(*found.pos);
  if (!found.ipa.empty()) look["ipa"] = found.ipa;
  found.first_look = std::move(look);
  return found;
}

namespace {

// Read backwards from the dictionaries into them when their own dictionary into English has no
// entry: Debian ships no Russian-English dictionary and small ones of the others. German's own
// is large, and the one into it larger still (too much memory for the little it would add).
constexpr std::string_view read_backwards[] = {"fr", "es", "it", "pt", "ru", "tr"};

bool starts_in_capital(std::string_view word, std::string_view language) {
  auto first = word.substr(0, std::min<std::size_t>(word.size(), 2));
  if (!first.empty() && static_cast<unsigned char>(first[0]) < 0x80) first = first.substr(0, 1);
  return lower_case(first, language) != first;
}

// Whether the article's form at `index` follows a subject pronoun or a negation of `language`, which
// makes it an object pronoun before a verb ("je le porte", "no la veo"), not an article. Each
// language has its own: Portuguese "no" is "in the", Italian "il" an article.
bool object_pronoun_at(const std::vector<std::string>& words, std::size_t index, std::string_view language) {
  static const std::map<std::string_view, std::set<std::string_view>> subjects_and_negations = {
      {"fr", {"je", "tu", "il", "elle", "on", "nous", "vous", "ils", "elles", "ne"}},
      {"es",
       {"yo", "tú", "él", "ella", "usted", "nosotros", "nosotras", "vosotros", "vosotras", "ellos", "ellas",
        "ustedes", "no"}},
      {"it", {"io", "tu", "lui", "lei", "noi", "voi", "loro", "egli", "ella", "non"}},
      {"pt", {"eu", "tu", "ele", "ela", "você", "nós", "vós", "eles", "elas", "vocês", "não"}},
  };
  auto list = subjects_and_negations.find(language);
  return index > 0 && list != subjects_and_negations.end() && list->second.contains(words[index - 1]);
}

// Whether the word before `word` in the passage is an article, which makes a noun likelier.
bool follows_article(std::string_view passage, std::string_view word, std::string_view language) {
  static const std::map<std::string_view, std::set<std::string_view>> articles = {
      {"fr", {"le", "la", "les", "l'", "un", "une", "des", "du"}},
      {"de", {"der", "die", "das", "den", "dem", "des", "ein", "eine", "einen", "einem", "einer", "eines"}},
      {"es", {"el", "la", "los", "las", "un", "una", "unos", "unas"}},
      {"it", {"il", "lo", "la", "i", "gli", "le", "l'", "un", "una", "uno"}},
      {"pt", {"o", "a", "os", "as", "um", "uma", "uns", "umas"}},
  };
  auto list = articles.find(language);
  if (list == articles.end()) return false;
  auto words = words_of(lower_case(passage, language));
  auto wanted = lower_case(word, language);
  for (std::size_t i = 0; i < words.size(); ++i) {
    // "l'homme": the article is joined to the word.
    if (words[i].size() > wanted.size() && words[i].ends_with("'" + wanted))
      return list->second.contains(words[i].substr(0, words[i].size() - wanted.size()));
    if (words[i] == wanted)
      return i > 0 && list->second.contains(words[i - 1]) && !object_pronoun_at(words, i - 1, language);
  }
  return false;
}

// Whether `word` is an inflected form of the infinitive `lemma` in a Romance language: the
// lemma has an infinitive ending and the word is not its plural ("comieron" of "comer", but
// not "mares" of "mar").
bool inflected_infinitive(std::string_view word, std::string_view lemma, std::string_view language) {
  static const std::map<std::string_view, std::vector<std::string_view>> endings = {
      {"fr", {"er", "ir", "re"}},
      {"es", {"ar", "er", "ir"}},
      {"it", {"are", "ere", "ire"}},
      {"pt", {"ar", "er", "ir"}},
  };
  auto list = endings.find(language);
  if (list == endings.end() || word == lemma) return false;
  if (word == std::string(lemma) + "s" || word == std::string(lemma) + "es") return false;
  return std::any_of(list->second.begin(), list->second.end(),
                     [&](std::string_view ending) { return lemma.ends_with(ending); });
}

// Whether a Turkish form continues its stem with a tense suffix (past "-dı", "-tı", present
// "-yor", future "-acak", reported past "-mış", necessity "-malı"): a verb's form, so the verb
// comes before a noun or adjective of the same stem ("açtı": "açmak", not "aç" hungry).
bool turkish_tense_ending(std::string_view form, std::string_view stem) {
  static constexpr std::string_view tenses[] = {
      "dı",   "di",   "du",   "dü",   "tı",   "ti",  "tu",  "tü",  "yor", "ıyor", "iyor", "uyor",
      "üyor", "acak", "ecek", "acağ", "eceğ", "mış", "miş", "muş", "müş", "malı", "meli"};
  if (!form.starts_with(stem)) return false;
  auto rest = form.substr(stem.size());
  return std::any_of(std::begin(tenses), std::end(tenses),
                     [&](std::string_view t) { return rest.starts_with(t); });
}

// A Turkish noun whose final p, ç, t or k turned voiced before a vowel ending ("kitabı" of
// "kitap", "ağacı" of "ağaç"): the dictionary form with the consonant restored.
std::optional<std::string> turkish_unvoiced(std::string_view form) {
  static constexpr std::string_view endings[] = {"ı", "i", "u", "ü", "a", "e"};
  static constexpr std::pair<std::string_view, std::string_view> voiced[] = {
      {"b", "p"}, {"c", "ç"}, {"d", "t"}, {"ğ", "k"}};
  for (auto vowel : endings) {
    if (!form.ends_with(vowel)) continue;
    auto stem = form.substr(0, form.size() - vowel.size());
    for (auto [soft, hard] : voiced) {
      if (stem.size() > soft.size() + 1 && stem.ends_with(soft))
        return std::string(stem.substr(0, stem.size() - soft.size())) + std::string(hard);
    }
  }
  return std::nullopt;
}

// A Turkish verb's dictionary form is its stem with the infinitive ending in the stem's
// vowel harmony ("gel" -> "gelmek", "yap" -> "yapmak").
std::string turkish_infinitive(std::string_view stem) {
  static constexpr std::string_view front[] = {"e", "i", "ö", "ü"};
  static constexpr std::string_view back[] = {"a", "ı", "o", "u"};
  std::size_t last_front = 0, last_back = 0;
  bool any_front = false, any_back = false;
  for (auto v : front) {
    if (auto at = stem.rfind(v); at != std::string_view::npos && (!any_front || at > last_front)) {
      last_front = at;
      any_front = true;
    }
  }
  for (auto v : back) {
    if (auto at = stem.rfind(v); at != std::string_view::npos && (!any_back || at > last_back)) {
      last_back = at;
      any_back = true;
    }
  }
  if (!any_front && !any_back) return {};
  bool front_harmony = any_front && (!any_back || last_front > last_back);
  return std::string(stem) + (front_harmony ? "mek" : "mak");
}

// The class the words before a Romance word ask of it: a noun after a determiner, a quantifier or
// a preposition ("mucha sed", "de vino", "mi cartera"), an adjective after a copula or a word of
// degree ("es muy callado", "est toujours très poli"). A past copula is left out: it also makes
// the passive of a verb's participle ("fue construido").
std::optional<word_class> class_the_passage_asks(std::string_view sentence, std::string_view word,
                                                 std::string_view language) {
  struct cues {
    std::set<std::string_view> before_noun, before_adjective;
  };
  static const std::map<std::string_view, cues> by_language = {
      {"es",
       {{"el",      "la",    "los",   "las",     "un",    "una",     "unos",    "unas",   "mi",
         "tu",      "su",    "mis",   "tus",     "sus",   "nuestro", "nuestra", "este",   "esta",
         "ese",     "esa",   "aquel", "aquella", "mucho", "mucha",   "muchos",  "muchas", "poca",
         "poco",    "tanta", "tanto", "cada",    "otro",  "otra",    "algún",   "alguna", "ningún",
         "ninguna", "de",    "del",   "al",      "en",    "con",     "sin"},
        {"muy",   "tan",   "bastante", "demasiado", "demasiada", "es",      "está",
         "son",   "están", "era",      "estaba",    "eran",      "estaban", "soy",
         "estoy", "eres",  "estás",    "parece",    "parecía",   "sea",     "esté"}}},
      {"fr",
       {{"le",    "la",  "les",    "un",  "une",   "des",   "du",  "mon",  "ma",   "mes",   "ton", "ta",
         "tes",   "son", "sa",     "ses", "notre", "votre", "nos", "vos",  "leur", "leurs", "ce",  "cet",
         "cette", "ces", "chaque", "de",  "au",    "aux",   "en",  "avec", "sans", "pour",  "par"},
        {"très", "si", "trop", "assez", "plutôt", "est", "suis", "es", "sommes", "êtes", "sont", "était",
         "étais", "étaient", "semble", "semblait", "reste", "devient"}}},
      {"it",
       {{"il",     "lo",   "la",     "i",    "gli", "le",  "un",     "una",    "uno",
         "mio",    "mia",  "tuo",    "tua",  "suo", "sua", "nostro", "nostra", "questo",
         "questa", "quel", "quella", "ogni", "di",  "del", "della",  "nel",    "nella",
         "al",     "alla", "con",    "per",  "da",  "dal", "dalla"},
        {"molto", "troppo", "così", "abbastanza", "è", "sono", "sei", "siamo", "siete", "era", "erano", "ero",
         "sembra", "sembrava", "resta"}}},
      {"pt",
       {{"o",    "a",     "os",    "as",    "um",    "uma",  "meu",  "minha", "teu",    "tua",
         "seu",  "sua",   "nosso", "nossa", "este",  "esta", "esse", "essa",  "aquele", "aquela",
         "cada", "muita", "muito", "pouca", "pouco", "de",   "do",   "da",    "dos",    "das",
         "no",   "na",    "nos",   "nas",   "em",    "com",  "sem",  "ao"},
        {"muito", "tão",  "bastante", "demasiado", "é",      "sou",     "és",
         "somos", "são",  "está",     "estou",     "estás",  "estamos", "estão",
         "era",   "eram", "estava",   "estavam",   "parece", "fica",    "ficou"}}},
  };
  auto found = by_language.find(language);
  if (found == by_language.end()) return std::nullopt;
  auto words = words_of(lower_case(sentence, language));
  auto at = std::find(words.begin(), words.end(), lower_case(word, language));
  if (at == words.end() || at == words.begin()) return std::nullopt;
  const auto& [before_noun, before_adjective] = found->second;
  if (before_adjective.contains(*(at - 1)) ||
      (at - 1 != words.begin() && before_adjective.contains(*(at - 2))))
    return word_class::adjective;
  auto index = static_cast<std::size_t>(at - words.begin());
  if (before_noun.contains(*(at - 1)) && !object_pronoun_at(words, index - 1, language))
    return word_class::noun;
  return std::nullopt;
}

// The forms a Romance adjective's dictionary form may have under a feminine or plural one
// ("animada" -> "animado", "réservée" -> "réservé", "distraite" -> "distrait"), the word first.
std::vector<std::string> masculine_singulars(const std::string& word, std::string_view language) {
  std::vector<std::string> forms = {word};
  auto swap_end = [&](std::string_view end, std::string_view by) {
    if (word.size() > end.size() + 2 && word.ends_with(end))
      forms.push_back(word.substr(0, word.size() - end.size()) + std::string(by));
  };
  if (language == "es" || language == "pt") {
    for (auto end : {"as", "os", "a"}) swap_end(end, "o");
  } else if (language == "it") {
    for (auto end : {"a", "e", "i"}) swap_end(end, "o");
  } else if (language == "fr") {
    for (auto end : {"ées", "és", "ée"}) swap_end(end, "é");
    for (auto end : {"es", "e", "s"}) swap_end(end, "");
  }
  return forms;
}

// The English word's most common class in WordNet; "to go" is a verb.
std::optional<word_class> english_class(const wordnet& database, std::string_view rendering) {
  if (rendering.starts_with("to ")) return word_class::verb;
  std::optional<word_class> best;
  int best_count = -1;
  for (const auto& form : database.base_forms(lower_ascii(rendering))) {
    int count = database.tagged_count(form.lemma, form.pos);
    if (count > best_count) {
      best_count = count;
      best = form.pos;
    }
  }
  return best;
}

// Whether the English `rendering` is met as a word of `pos` (the corpus tags it so at least once),
// or is of no other class.
bool english_can_be(const wordnet& database, std::string_view rendering, word_class pos) {
  if (rendering.starts_with("to ")) return pos == word_class::verb;
  auto forms = database.base_forms(lower_ascii(rendering));
  bool other = false;
  for (const auto& form : forms) {
    if (form.pos != pos) {
      other = true;
    } else if (database.tagged_count(form.lemma, form.pos) > 0) {
      return true;
    }
  }
  return !other && !forms.empty();
}

std::string english_lemma(std::string_view rendering) {
  auto text = lower_ascii(rendering);
  if (text.starts_with("to ")) text.erase(0, 3);
  std::replace(text.begin(), text.end(), ' ', '_');
  return text;
}

// Whether an English rendering is one of the sense's own words ("key" of the key's synset).
bool is_word_of(const synset& sense, std::string_view english) {
  auto lemma = english_lemma(english);
  return std::any_of(sense.words.begin(), sense.words.end(),
                     [&](const std::string& w) { return lower_ascii(w) == lemma; });
}

// The English headwords a word renders in the dictionaries from English, best first, one hit each:
// the earliest sense of its class it renders, then the English word met most often (in its class,
// where the dictionary marks one), then how many of the headword's senses it renders.
std::vector<reverse_hit> headwords_rendered_by(const std::vector<reverse_hit>& hits,
                                               const wordnet& database) {
  struct headword {
    reverse_hit best;
    int senses = 0;
    int count = 0;
  };
  std::vector<headword> found;
  for (const auto& hit : hits) {
    auto same = std::find_if(found.begin(), found.end(),
                             [&](const headword& h) { return h.best.english == hit.english; });
    if (same == found.end()) {
      // A headword of no class mark: its class met most often.
      int count = 0;
      for (auto pos : all_word_classes) {
        if (!hit.pos || pos == *hit.pos)
          count = std::max(count, database.tagged_count(english_lemma(hit.english), pos));
      }
      found.push_back({hit, 1, count});
      continue;
    }
    ++same->senses;
    if (hit.rank < same->best.rank) same->best = hit;
  }
  std::stable_sort(found.begin(), found.end(), [](const headword& a, const headword& b) {
    if (a.best.rank / 10 != b.best.rank / 10) return a.best.rank < b.best.rank;
    if (a.count != b.count) return a.count > b.count;
    return a.senses > b.senses;
  });
  std::vector<reverse_hit> ranked;
  for (auto& h : found) ranked.push_back(std::move(h.best));
  return ranked;
}

}  // namespace

const reverse_dictionary* lexicon_analyzer::backwards(const std::string& language) {
  if (std::find(std::begin(read_backwards), std::end(read_backwards), language) == std::end(read_backwards))
    return nullptr;
  std::lock_guard lock(m_backwards_mutex);
  auto& slot = m_backwards[language];
  if (!slot)
    slot = std::make_unique<reverse_dictionary>(m_dictionaries.dictionaries_into(language), language);
  return slot.get();
}

void lexicon_analyzer::read_foreign_word(reading& found, const lexicon_request& request) {
  const auto& language = request.language;
  auto lower = lower_case(found.surface, language);

  // Dictionary forms to try, best first: the stems the spelling dictionary gives (in the letter
  // case of the selection first: a German noun keeps its capital), then the word as written.
  struct candidate {
    std::string form;
    std::optional<word_class> pos;
    std::string gender;
  };
  std::vector<candidate> candidates;
  auto add = [&](candidate c) {
    if (c.form.empty()) return;
    for (const auto& known : candidates) {
      if (known.form == c.form) return;
    }
    candidates.push_back(std::move(c));
  };
  auto readings = m_morphology.readings(language, found.surface);
  if (readings.empty() && lower != found.surface) readings = m_morphology.readings(language, lower);
  bool capital = starts_in_capital(found.surface, language);
  bool after_article = follows_article(request.passage, found.surface, language);
  auto sentence_words = words_of(lower_case(found.sentence, language));
  auto own_words = words_of(lower);
  bool capital_tells_noun = language == "de" && !sentence_words.empty() && !own_words.empty() &&
                            sentence_words.front() != own_words.front();
  // A German stem that is only the first part of a compound names something else ("Zeit" of
  // "Zeitung").
  if (language == "de")
    std::erase_if(readings,
                  [&](const morphological_reading& r) { return cuts_compound(found.surface, r.stem); });
  auto order = [&](const morphological_reading& r) {
    return (lower_case(r.stem, language) == lower ? 4 : 0) +
           // after an article a noun's reading comes first, even when the word is its own
           // lemma ("il fatto", not "fare")
           (after_article && r.pos && r.pos != word_class::noun && r.pos != word_class::adjective ? 8 : 0) +
           // a German word's capital tells a noun, except at the start of a sentence
           (starts_in_capital(r.stem, language) == capital ? 0 : (capital_tells_noun ? 16 : 1));
  };
  std::stable_sort(readings.begin(), readings.end(),
                   [&](const auto& a, const auto& b) { return order(a) < order(b); });
  if (language == "de") {
    // A head word in its own right carries its class ("aufstehen <v>", "Zeitung <fem, n, sg>"); the
    // forms the dictionary also files ("ging", "Gärten <pl>") do not.
    // The dictionary's keys ignore letter case: a noun's entry is no head word of a word in lower
    // case ("mache" is not "Mache", sham), nor another class's of a capitalised word read as a noun.
    auto is_headword = [&](const std::string& form) {
      bool noun_case = starts_in_capital(form, language);
      auto entries = m_dictionaries.look_up("de", "en", form);
      return std::any_of(entries.begin(), entries.end(), [&](const dictionary_entry& e) {
        bool noun = e.pos == word_class::noun || !e.gender.empty();
        bool case_fits = noun ? noun_case : !noun_case || !capital_tells_noun;
        return !e.plural && (e.pos || !e.gender.empty()) && case_fits;
      });
    };
    // A verb whose particle closes the clause is the separable verb ("stand ... auf": aufstehen),
    // where that verb is in common use: a word that closes a clause as an adverb ("Wir lasen das
    // Buch zusammen") does not make a verb of one region or of the past ("zusammenlesen", Swabian
    // and Swiss for gathering up).
    auto in_common_use = [&](const std::string& verb) {
      auto entries = m_dictionaries.look_up("de", "en", verb);
      return std::any_of(entries.begin(), entries.end(), [](const dictionary_entry& e) {
        auto labels = usage_labels(e.sense);
        return e.pos == word_class::verb &&
               std::none_of(labels.begin(), labels.end(), [](const std::string& l) {
                 return in_list(
                     l, {"Ös.", "Schw.", "BW", "Bayr.", "Norddt.", "Süddt.", "Mitteldt.", "Westdt.", "Ostdt.",
                         "veraltet", "veraltend", "alt", "altertümlich", "obs.", "selten"});
               });
      });
    };
    // A capitalised word within a sentence is a noun, which no particle joins ("Messe ... aus").
    auto particle =
        capital && capital_tells_noun ? std::nullopt : separable_particle(found.sentence, found.surface);
    if (particle) {
      for (const auto& r : readings) {
        if (!starts_in_capital(r.stem, language) && in_common_use(*particle + r.stem))
          add({*particle + r.stem, word_class::verb, ""});
      }
    }
    // A dictionary form stays itself ("aufstehen", "Zeitung", "glücklich").
    if (is_headword(found.surface)) add({found.surface, std::nullopt, ""});
    // The spelling dictionary lists a strong verb's present with a changed vowel as a word of its
    // own ("schläft", "trägt"): where it knows no other stem, the infinitive the vowel change
    // comes from, if that verb is in common use ("schlafen", "tragen"). A word that only looks
    // like such a form ("liegt", read as "liegen") keeps the spelling dictionary's stem.
    // So too where none of its stems is a head word ("sprichst", read as "spricht").
    bool only_own_stem = std::all_of(readings.begin(), readings.end(), [&](const morphological_reading& r) {
      return lower_case(r.stem, language) == lower || !is_headword(r.stem);
    });
    if (only_own_stem && !(capital && capital_tells_noun)) {
      for (const auto& verb : changed_vowel_infinitives(found.surface)) {
        if (in_common_use(verb)) add({verb, word_class::verb, ""});
      }
    }
    // A capitalised plural's singular, before any reading that is not a noun ("Gärten": Garten).
    if (capital) {
      found.article_genders = genders_after_article(found.sentence, found.surface);
      for (const auto& r : readings) {
        if (starts_in_capital(r.stem, language) && r.stem != found.surface) add({r.stem, r.pos, r.gender});
      }
      for (const auto& singular : noun_singulars(found.surface)) {
        if (is_headword(singular)) add({singular, word_class::noun, ""});
      }
    }
  }
  // A word the dictionary files as a noun or an adjective of its own stays itself where the
  // passage asks for that class, before the verb it is also a form of ("tengo mucha sed": not
  // "ser"; "muy educado": not "educar").
  std::optional<std::string> asked_form;
  if (auto wanted = class_the_passage_asks(found.sentence, found.surface, language)) {
    // The spelling dictionary, the dictionary into English, the machine-translation dictionary or
    // the dictionaries from English read backwards know the form in that class.
    auto is_of_class = [&](const std::string& form) {
      if (std::any_of(readings.begin(), readings.end(), [&](const morphological_reading& r) {
            return lower_case(r.stem, language) == form && r.pos == wanted;
          }))
        return true;
      auto entries = m_dictionaries.look_up(language, "en", form);
      if (std::any_of(entries.begin(), entries.end(),
                      [&](const dictionary_entry& e) { return e.pos == wanted; }))
        return true;
      if (!entries.empty() && !entries.front().pos && !entries.front().translations.empty() &&
          english_class(m_wordnet, entries.front().translations.front()) == wanted)
        return true;
      if (!m_bilingual.renderings(language, language == "es" ? "en" : "es", form, *wanted).empty())
        return true;
      auto* back = backwards(language);
      if (!back) return false;
      auto hits = back->hits(form);
      auto best = std::min_element(hits.begin(), hits.end(), [](const reverse_hit& x, const reverse_hit& y) {
        return x.rank < y.rank;
      });
      return best != hits.end() && best->pos == wanted;
    };
    // A plural the spelling dictionary reads as its singular keeps that ("les enfants": "enfant").
    auto plural_of_reading = [&](const std::string& form) {
      return std::any_of(readings.begin(), readings.end(), [&](const morphological_reading& r) {
        auto stem = lower_case(r.stem, language);
        return r.pos == wanted && (form == stem + "s" || form == stem + "es" || form == stem + "x");
      });
    };
    for (const auto& form : masculine_singulars(lower, language)) {
      if (form != lower && wanted != word_class::adjective) break;
      if (plural_of_reading(form)) break;
      if (is_of_class(form)) {
        add({form, wanted, ""});
        asked_form = form;
        break;
      }
    }
  }
  for (const auto& r : readings) {
    bool verb_first = language == "tr" && turkish_tense_ending(lower, lower_case(r.stem, language));
    if (verb_first) add({turkish_infinitive(r.stem), word_class::verb, ""});
    add({r.stem, r.pos, r.gender});
    if (language == "tr") add({turkish_infinitive(r.stem), word_class::verb, ""});
  }
  if (language == "tr") {
    if (auto hard = turkish_unvoiced(lower)) add({*hard, std::nullopt, ""});
  }
  add({found.surface, std::nullopt, ""});
  add({lower, std::nullopt, ""});
  // The form the passage's class asks for is the word, even where only some of the data knows it.
  if (asked_form) std::erase_if(candidates, [&](const candidate& c) { return c.form != *asked_form; });

  // Dictionaries of the language into English first, then into any other language.
  auto targets = m_dictionaries.targets_of(language);
  std::stable_partition(targets.begin(), targets.end(), [](const std::string& t) { return t == "en"; });
  const candidate* chosen = nullptr;
  std::string entries_language;
  for (const auto& c : candidates) {
    for (const auto& target : targets) {
      found.entries = m_dictionaries.look_up(language, target, c.form);
      if (!found.entries.empty()) {
        entries_language = target;
        break;
      }
    }
    if (!found.entries.empty()) {
      chosen = &c;
      break;
    }
  }
  if (chosen) {
    // An article tells the gender of a singular only ("die Bäume" is the plural of "der Baum").
    if (chosen->form != found.surface) found.article_genders.clear();
    // The entry of the word's class that documents it most fully (its main sense). Where the
    // reading gives no class, the class most of the word's entries are of ("langsam": adjective,
    // though one entry, "langsam anfangen", is a verb's with many examples); a German noun's
    // entry of the gender its article tells.
    auto wanted_pos = chosen->pos;
    if (!wanted_pos) {
      std::map<word_class, int> per_class;
      for (const auto& e : found.entries) {
        if (e.pos) ++per_class[*e.pos];
      }
      int most = 0;
      for (auto [c, n] : per_class) {
        if (n > most) {
          most = n;
          wanted_pos = c;
        }
      }
    }
    int best = -1;
    for (std::size_t i = 0; i < found.entries.size(); ++i) {
      const auto& e = found.entries[i];
      int score = std::min(e.example_count, 5) + ((wanted_pos && e.pos == wanted_pos) ? 10 : 0) +
                  (found.article_genders.contains(e.gender) ? 20 : 0);
      if (score > best) {
        best = score;
        found.chosen_entry = i;
      }
    }
    const auto& entry = found.entries[found.chosen_entry];
    if (entries_language == "en") {
      // The first sense's renderings, then the first of each later sense ("jouer": act, play).
      found.english = entry.translations;
      for (const auto& later : entry.later_senses) {
        if (!later.empty() &&
            std::find(found.english.begin(), found.english.end(), later.front()) == found.english.end())
          found.english.push_back(later.front());
      }
      // The dictionaries list renderings alphabetically ("achieve, act, do, make") and senses in
      // no order of use ("ter": "give birth" before "have"): the English words the dictionary
      // into the language renders back as the word come first.
      order_by_return(found.english, language, chosen->form);
    }
    found.pos = chosen->pos ? chosen->pos : wanted_pos ? wanted_pos : entry.pos;
    found.gender = entry.gender.empty() ? chosen->gender : entry.gender;
    if (language == "de") {
      found.lemma = chosen->form;
      read_sense_groups(found);
      // A gender the article tells that none of the word's entries has is a noun the dictionaries
      // do not know ("eine Kiefer", the pine, beside "der Kiefer", the jaw): no rendering of another.
      auto of_article = [&](const std::string& gender) { return found.article_genders.contains(gender); };
      bool gendered = std::any_of(found.entries.begin(), found.entries.end(),
                                  [](const dictionary_entry& e) { return !e.gender.empty(); });
      bool known = std::any_of(found.entries.begin(), found.entries.end(),
                               [&](const dictionary_entry& e) { return of_article(e.gender); }) ||
                   std::any_of(found.groups.begin(), found.groups.end(),
                               [&](const sense_group& g) { return of_article(g.gender); });
      if (!found.article_genders.empty() && gendered && !known) {
        found.english.clear();
        found.groups.clear();
        found.gender.clear();
        found.unsure = true;
      }
    }
  } else if (auto* back = backwards(language)) {
    for (const auto& c : candidates) {
      auto hits = headwords_rendered_by(back->hits(lower_case(c.form, language)), m_wordnet);
      if (hits.empty()) continue;
      for (const auto& hit : hits) {
        if (found.english.size() >= 3) break;
        found.english.push_back(hit.english);
      }
      // After the first, only the renderings of its sense are shown ("key", not "clue" beside it).
      found.agreed = true;
      chosen = &c;
      found.pos = c.pos ? c.pos : hits.front().pos;
      found.gender = c.gender;
      break;
    }
  }
  if (!chosen && !readings.empty()) {
    // A form the spelling dictionary knows but no dictionary explains: its lemma, class and sound,
    // and its English word where the machine-translation dictionaries lead to exactly one.
    chosen = &candidates.front();
    found.pos = chosen->pos;
    found.gender = chosen->gender;
    if (found.pos) found.english = sole_machine_rendering(language, chosen->form, *found.pos);
  }
  if (!chosen) {
    auto name = learning_language_of(language) ? "the " + language_name(language) + " word lists"
                                               : "the word lists of language \"" + language + "\"";
    throw unknown_word("\"" + found.surface + "\" is not in " + name + ".");
  }
  found.lemma = chosen->form;
  if (!found.pos && inflected_infinitive(lower, lower_case(found.lemma, language), language))
    found.pos = word_class::verb;
  if (!found.pos && !found.english.empty()) found.pos = english_class(m_wordnet, found.english.front());
  if (found.pos != word_class::noun) found.gender.clear();
  if (language != "de") keep_agreed_renderings(found, language);
}

void lexicon_analyzer::keep_agreed_renderings(reading& found, const std::string& language) {
  bool has_machine =
      m_bilingual.has_pair("es", "en") && (language == "es" || m_bilingual.has_pair(language, "es"));
  if (found.english.empty() || !found.pos || !has_machine) return;
  auto machine = machine_renderings(language, found.lemma, *found.pos);
  // "ice cream", "icecream" and "to ice-cream" are one rendering.
  auto key = [](std::string_view text) {
    if (text.starts_with("to ")) text.remove_prefix(3);
    std::string k;
    for (char c : text) {
      if (c != ' ' && c != '-' && c != '#')
        k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return k;
  };
  // Every sense of the word's dictionary entry counts ("prendere": "capture, catch" first, "take" later).
  auto offered = found.english;
  if (!found.entries.empty()) {
    const auto& entry = found.entries[found.chosen_entry];
    if (!entry.translations.empty() &&
        std::find(offered.begin(), offered.end(), entry.translations.front()) != offered.end()) {
      offered.insert(offered.end(), entry.translations.begin(), entry.translations.end());
      for (const auto& later : entry.later_senses) offered.insert(offered.end(), later.begin(), later.end());
    }
  }
  std::vector<std::string> agreed;
  for (const auto& m : machine) {
    auto same =
        std::find_if(offered.begin(), offered.end(), [&](const std::string& e) { return key(e) == key(m); });
    if (same != offered.end() && std::find(agreed.begin(), agreed.end(), *same) == agreed.end())
      agreed.push_back(*same);
  }
  // Where they agree on none ("enfant": "boy" through "niño"), the renderings the dictionary from
  // English gives the word for first ("child": "enfant"); where they do not know the word, those it
  // gives the word for in their first sense ("polite": "courtois, poli"; not "careless", which is
  // "négligent" first and "distrait" in a third sense).
  if (agreed.empty()) {
    int least = machine.empty() ? 2 : 3;  // see return_rank
    for (const auto& e : found.english) {
      if (return_rank(e, language, found.lemma) >= least) agreed.push_back(e);
    }
  }
  // Nor those: the machine dictionaries' rendering where each step gives exactly one ("comer" is
  // "lunch" in its dictionary, "eat" through them).
  if (agreed.empty() && !machine.empty()) agreed = sole_machine_rendering(language, found.lemma, *found.pos);
  found.english = std::move(agreed);
  found.agreed = true;
}

void lexicon_analyzer::read_sense_groups(reading& found) {
  auto* dictionary = german_english();
  if (!dictionary) return;
  // A German noun is written with a capital; a word in lower case is read as a verb, an adjective
  // or an adverb whatever its other dictionary files under it ("kaufen" there is "Kaufen", buying).
  std::vector<word_class> classes;
  bool capital = starts_in_capital(found.lemma, "de");
  if (found.pos && (*found.pos == word_class::noun) == capital) classes.push_back(*found.pos);
  if (capital)
    classes.push_back(word_class::noun);
  else
    classes.insert(classes.end(), {word_class::verb, word_class::adjective, word_class::adverb});
  std::vector<sense_group> groups;
  word_class pos = word_class::noun;
  for (auto c : classes) {
    groups = sense_groups_of(*dictionary, found.lemma, c);
    pos = c;
    if (!groups.empty()) break;
  }
  if (groups.empty()) return;
  // The article tells the gender and so the noun ("die Leiter": the ladder, not the manager).
  if (!found.article_genders.empty() && std::any_of(groups.begin(), groups.end(), [&](const sense_group& g) {
        return found.article_genders.contains(g.gender);
      })) {
    std::erase_if(groups, [&](const sense_group& g) { return !found.article_genders.contains(g.gender); });
    found.gender = groups.front().gender;
  }
  // Sense-neutral groups first, then those a gloss or a register narrows, then those of a field;
  // within each, the English word met most often first (the dictionary's order is no order of use:
  // "nehmen" opens with "take a medication").
  auto tier = [](const sense_group& g) {
    return !g.fields.empty() ? 2 : (g.glossed || !g.registers.empty()) ? 1 : 0;
  };
  // A group stands for its English word met most often ("bird feather; bird's feather; feather").
  auto met = [&](const std::string& english) { return m_wordnet.tagged_count(english_lemma(english), pos); };
  for (auto& g : groups) {
    std::stable_sort(g.renderings.begin(), g.renderings.end(),
                     [&](const std::string& a, const std::string& b) { return met(a) > met(b); });
  }
  // An English word that renders groups of different fields, or one of no field as well, renders the
  // word in all of them ("Brücke": the bridge of building, of a ship and of teeth).
  std::vector<std::size_t> across_fields;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const auto& g = groups[i];
    if (g.fields.empty()) continue;
    for (const auto& h : groups) {
      if (&h != &g && h.fields != g.fields &&
          std::find(h.renderings.begin(), h.renderings.end(), g.renderings.front()) != h.renderings.end()) {
        across_fields.push_back(i);
        break;
      }
    }
  }
  for (auto i : across_fields) {
    groups[i].fields.clear();
    groups[i].glossed = false;
  }
  auto count = [&](const sense_group& g) { return met(g.renderings.front()); };
  std::stable_sort(groups.begin(), groups.end(), [&](const sense_group& a, const sense_group& b) {
    return tier(a) != tier(b) ? tier(a) < tier(b) : count(a) > count(b);
  });
  found.pos = pos;
  found.english.clear();
  found.groups.clear();
  for (auto& g : groups) {
    if (std::find(found.english.begin(), found.english.end(), g.renderings.front()) != found.english.end())
      continue;
    found.english.push_back(g.renderings.front());
    found.groups.push_back(std::move(g));
  }
}

bool lexicon_analyzer::sure_of_rendering(const reading& found, bool supported) {
  const auto& chosen = found.groups.front();
  if (!chosen.fields.empty()) {
    // A field's rendering only for a passage of that field, and where the label names a kind of
    // thing, only when the sense read is of that kind.
    return supported;
  }
  if (supported) return true;
  // Nothing in the passage: the first rendering is sure when it is the word's only group, or when
  // it is met often and the English words of the groups of other senses are together met less
  // than half as often ("take" beside "negotiate"; "hangover" is not sure beside the tomcat that a
  // field label narrows). A group whose word shares a sense with it, or names a broader or
  // narrower one, is no other sense ("gift" and "present").
  if (found.groups.size() == 1) return true;
  auto pos = *found.pos;
  auto count = [&](const std::string& english) {
    return static_cast<double>(m_wordnet.tagged_count(english_lemma(english), pos));
  };
  std::set<std::uint32_t> own_senses;
  for (auto offset : m_wordnet.senses(english_lemma(chosen.renderings.front()), pos)) {
    own_senses.insert(offset);
    if (auto sense = m_wordnet.read_synset(offset, pos)) {
      for (const auto& p : sense->pointers) {
        if ((p.symbol == "@" || p.symbol == "~") && p.pos == pos) own_senses.insert(p.offset);
      }
    }
  }
  double own = count(chosen.renderings.front()), others = 0;
  for (const auto& g : found.groups) {
    if (&g == &chosen) continue;
    auto senses = m_wordnet.senses(english_lemma(g.renderings.front()), pos);
    if (std::none_of(senses.begin(), senses.end(), [&](auto offset) { return own_senses.contains(offset); }))
      others += count(g.renderings.front());
  }
  return own >= 5 && others <= own / 2;
}

namespace {

// The lexicographer file ("noun.food") names a sense's topic; the catch-all files say nothing.
std::string topic_of(const synset& sense) {
  auto dot = sense.lexicographer.find('.');
  if (dot == std::string::npos) return "";
  auto topic = sense.lexicographer.substr(dot + 1);
  return in_list(topic, {"all", "pert", "ppl", "Tops"}) ? "" : topic;
}

}  // namespace

nlohmann::json lexicon_analyzer::english_analysis(reading& found) {
  json analysis = found.first_look;
  analysis["synonyms"] = json::array();
  analysis["opposites"] = json::array();
  analysis["examples"] = json::array();
  if (!found.pos) return analysis;
  auto pos = *found.pos;
  const auto& offsets = m_wordnet.senses(found.lemma, pos);

  std::vector<synset> senses;
  for (auto offset : offsets) {
    if (auto sense = m_wordnet.read_synset(offset, pos)) senses.push_back(std::move(*sense));
  }
  if (senses.empty()) return analysis;

  auto fit = best_sense(m_wordnet, lower_ascii(found.lemma), pos, senses,
                        passage_context(m_wordnet, found.sentence, found.surface));
  const auto& sense = senses[fit.index];
  found.sense = sense;
  // A sense nothing supports is not shown as the passage's: no definition, examples, synonyms or
  // topic of it, and only translations its rival shares.
  if (!sense_is_supported(m_wordnet, lower_ascii(found.lemma), pos, fit)) found.rival = senses[fit.runner_up];
  auto lemma_key = lower_ascii(found.lemma);
  auto lemma_text = readable(lemma_key);

  analysis["definition"] = sense.definition;
  for (const auto& e : sense.examples) add_unique(analysis["examples"], e, "", 3);

  // Synonyms: the other words of the sense, and for an adjective satellite those of its head.
  for (const auto& w : sense.words) add_unique(analysis["synonyms"], readable(w), lemma_text, 8);
  const synset* antonym_source = &sense;
  std::optional<synset> head;
  if (sense.satellite) {
    for (const auto& p : sense.pointers) {
      if (p.symbol == "&" && (head = m_wordnet.read_synset(p.offset, p.pos))) break;
    }
    if (head) {
      for (const auto& w : head->words) add_unique(analysis["synonyms"], readable(w), lemma_text, 8);
      antonym_source = &*head;
    }
  }

  // Opposites: antonym pointers of the word in its sense (of a satellite's head).
  auto collect_opposites = [&](const synset& from, bool whole_synset) {
    int own_position = position_in(from, lemma_key);
    for (const auto& p : from.pointers) {
      if (p.symbol != "!" || (!whole_synset && p.source != 0 && p.source != own_position)) continue;
      if (auto target = m_wordnet.read_synset(p.offset, p.pos)) {
        for (auto& w : pointed_words(*target, p.target)) add_unique(analysis["opposites"], w, lemma_text, 6);
      }
    }
  };
  collect_opposites(*antonym_source, antonym_source != &sense);

  if (marked_informal(sense)) {
    analysis["informal"] = true;
    analysis["formal"] = false;
  }
  if (auto topic = topic_of(sense); !topic.empty()) analysis["context"] = topic;
  analysis["cefrLevel"] = cefr_level(signals_of(m_wordnet, lemma_key, sense.lexicographer));

  if (pos == word_class::noun) {
    analysis["pluralForm"] = english_plural(m_wordnet, lemma_key);
    if (!found.ipa.empty()) analysis["articleForm"] = english_article(found.ipa) + " " + lemma_text;
  }
  json pronunciations = json::array();
  for (std::string accent : {"us", "gb"}) {
    auto voice = voice_for_language("en", accent);
    if (auto ipa = transcribe_ipa(lemma_text, *voice))
      pronunciations.push_back({{"ipa", *ipa}, {"accent", accent}});
  }
  analysis["pronunciations"] = pronunciations;
  return analysis;
}

void lexicon_analyzer::choose_english_sense(reading& found, const lexicon_request& request) {
  if (found.english.empty()) return;
  passage_context context(m_wordnet, "", "");
  auto selected = words_of(lower_case(found.surface, request.language));
  for (const auto& w : words_of(lower_case(found.sentence, request.language))) {
    if (w.size() < 4 || std::find(selected.begin(), selected.end(), w) != selected.end()) continue;
    auto entries = m_dictionaries.look_up(request.language, "en", w);
    for (const auto& r : m_morphology.readings(request.language, w)) {
      if (!entries.empty()) break;
      entries = m_dictionaries.look_up(request.language, "en", r.stem);
    }
    if (!entries.empty() && !entries.front().translations.empty())
      context.add(m_wordnet, entries.front().translations.front());
  }
  struct scored_rendering {
    std::size_t rendering;
    std::string english;
    word_class pos;
    std::vector<synset> senses;
    sense_fit fit;
  };
  std::vector<scored_rendering> scored;
  for (std::size_t r = 0; r < found.english.size(); ++r) {
    auto english = english_lemma(found.english[r]);
    auto pos = found.pos ? found.pos : english_class(m_wordnet, found.english[r]);
    if (!pos) continue;
    std::vector<synset> senses;
    for (auto offset : m_wordnet.senses(english, *pos)) {
      if (auto sense = m_wordnet.read_synset(offset, *pos)) senses.push_back(std::move(*sense));
    }
    // A sense group names its sense by all its renderings: only the senses the others share are
    // the group's ("tap; faucet; spigot" is the tap of a pipe, not the metal plate of a dancer's shoe).
    if (r < found.groups.size()) {
      const auto& renderings = found.groups[r].renderings;
      auto shares_another = [&](const synset& sense) {
        return std::any_of(sense.words.begin(), sense.words.end(), [&](const std::string& w) {
          auto word = lower_ascii(w);
          return word != english &&
                 std::any_of(renderings.begin(), renderings.end(),
                             [&](const std::string& other) { return english_lemma(other) == word; });
        });
      };
      if (std::any_of(senses.begin(), senses.end(), shares_another))
        std::erase_if(senses, [&](const synset& sense) { return !shares_another(sense); });
    }
    if (senses.empty()) continue;
    auto fit = best_sense(m_wordnet, english, *pos, senses, context);
    scored.push_back({r, english, *pos, std::move(senses), fit});
  }
  const scored_rendering* best = nullptr;
  bool passage_chose = false;
  if (found.groups.empty()) {
    // The score holds how often the sense is met, so a rare rendering listed first does not win
    // by its place ("jouer": "act", "play"); but a later rendering wins only with the passage's
    // support, not by its count alone ("Garten": "yard", the unit of length, is met more often).
    for (const auto& s : scored) {
      if (!best || (s.fit.score > best->fit.score && s.fit.evidence > 0)) best = &s;
    }
  } else {
    // A German word's sense groups: the first (sense-neutral, most met) unless the passage meets
    // another group's sense clearly more than it and than any other. A chance word of the sentence
    // meets some sense of nearly every rendering ("Gift" in a sentence about a snake: "dope", an
    // ignorant person), so a small lead says nothing.
    const scored_rendering* first =
        !scored.empty() && scored.front().rendering == 0 ? &scored.front() : nullptr;
    const scored_rendering* strongest = nullptr;
    double runner_up = 0;
    for (const auto& s : scored) {
      if (!strongest || s.fit.evidence > strongest->fit.evidence) {
        if (strongest) runner_up = strongest->fit.evidence;
        strongest = &s;
      } else {
        runner_up = std::max(runner_up, s.fit.evidence);
      }
    }
    double first_evidence = first ? first->fit.evidence : 0;
    passage_chose = strongest && strongest->fit.evidence >= 1 && strongest->fit.evidence >= runner_up + 1 &&
                    (strongest == first || strongest->fit.evidence >= 2 * first_evidence);
    best = passage_chose ? strongest : first;
  }
  std::size_t best_rendering = best ? best->rendering : 0;
  if (best) {
    found.sense = best->senses[best->fit.index];
    found.rival.reset();
    if (!sense_is_supported(m_wordnet, best->english, best->pos, best->fit))
      found.rival = best->senses[best->fit.runner_up];
  }
  if (best_rendering != 0) {
    std::rotate(found.english.begin(), found.english.begin() + best_rendering,
                found.english.begin() + best_rendering + 1);
    if (!found.groups.empty())
      std::rotate(found.groups.begin(), found.groups.begin() + best_rendering,
                  found.groups.begin() + best_rendering + 1);
  }
  if (!found.groups.empty() && found.pos) found.unsure = !sure_of_rendering(found, passage_chose);
}

nlohmann::json lexicon_analyzer::dictionary_analysis(reading& found, const lexicon_request& request) {
  choose_english_sense(found, request);
  json analysis = found.first_look;
  analysis["synonyms"] = json::array();
  analysis["opposites"] = json::array();
  analysis["examples"] = json::array();
  if (!found.gender.empty()) {
    analysis["gender"] = found.gender;
    auto article = article_for(analysis["language"].get<std::string>(), found.gender, found.lemma);
    if (!article.empty()) {
      analysis["articleForm"] = article.ends_with('\'') ? article + found.lemma : article + " " + found.lemma;
    }
  }
  if (!found.ipa.empty()) analysis["pronunciations"] = json::array({{{"ipa", found.ipa}}});
  if (!found.entries.empty()) {
    const auto& entry = found.entries[found.chosen_entry];
    for (const auto& e : entry.examples) add_unique(analysis["examples"], e, "", 3);
    for (const auto& w : entry.synonyms) add_unique(analysis["synonyms"], w, lower_ascii(found.lemma), 8);
  }
  // Through its English rendering: the definition of the rendering's sense that fits the passage,
  // and the level at which learners meet the English word (an estimate). The entry's note is never
  // the definition: it names a field ("railway"), a complement ("with sb. about sth.") or one
  // rendering's use ("dawg": "used to represent American speech").
  if (!found.english.empty() && found.sense) {
    if (!found.rival && !found.unsure) {
      if (!found.sense->definition.empty()) analysis["definition"] = found.sense->definition;
      if (auto topic = topic_of(*found.sense); !topic.empty()) analysis["context"] = topic;
    }
    analysis["cefrLevel"] =
        cefr_level(signals_of(m_wordnet, english_lemma(found.english.front()), found.sense->lexicographer));
  }
  return analysis;
}

// The most a sense's renderings can gain by reading them back: each comes back as the word (6) and
// as a near word of its sense (10).
constexpr double most_back_translation_fit = 16;

lexicon_analyzer::back_translation lexicon_analyzer::back_translation_fit(
    const std::vector<std::string>& renderings, const std::string& language, const std::string& english,
    std::optional<word_class> pos, const std::set<std::string>& near,
    const std::map<std::string, std::set<std::size_t>>& near_others) {
  double fit = 0;
  bool any_returns = false, first_strays = false, any_close = false;
  for (const auto& rendering : renderings) {
    auto back = m_dictionaries.look_up(language, "en", rendering);
    if (back.empty()) back = m_dictionaries.look_up(language, "en", lower_case(rendering, language));
    // The machine-translation dictionary's renderings of it in the word's class, main one first;
    // left unmarked, so that what the other dictionary's renderings say of the class still counts.
    if (pos) {
      dictionary_entry machine;
      machine.translations = m_bilingual.renderings(language, "en", rendering, *pos);
      if (!machine.translations.empty()) back.push_back(std::move(machine));
    }
    bool returns = false, close = false, others = false, of_class = false;
    std::set<std::size_t> other_senses;  // those the rendering comes back near
    // The English words it comes back as, other than the word, and those of them near other senses.
    std::set<std::string> back_words, stray_words;
    // The class the reverse dictionary marks the rendering with, where it does.
    bool marked_same = false, marked_other = false;
    bool part_elsewhere =
        false;  // a word of the group names another sense, even if the group renders this one
    // A group of words ("touche de clavier") is read by its longer words too, for what they name
    // only: near this sense or another one.
    if (rendering.find(' ') != std::string::npos) {
      for (const auto& part : words_of(lower_case(rendering, language))) {
        if (part.size() < 4) continue;
        for (auto& e : m_dictionaries.look_up(language, "en", part)) {
          for (const auto& t : e.translations) {
            auto words = readable(english_lemma(t));
            if (words == english) continue;
            if (near.contains(words))
              close = true;
            else if (near_others.contains(words))
              part_elsewhere = true;
          }
        }
      }
    }
    // The word is the first English rendering of one of the rendering's senses: a main translation.
    bool main = std::any_of(back.begin(), back.end(), [&](const dictionary_entry& e) {
      return !e.translations.empty() && english_lemma(e.translations.front()) == english;
    });
    for (const auto& entry : back) {
      auto judge = [&](const std::string& text) {
        auto key = english_lemma(text);
        if (key == english) {
          returns = true;
          return;
        }
        auto words = readable(key);
        back_words.insert(words);
        if (near.contains(words)) {
          close = true;
        } else if (auto hit = near_others.find(words); hit != near_others.end()) {
          other_senses.insert(hit->second.begin(), hit->second.end());
          stray_words.insert(words);
        }
        // Words the database does not know ("sea-dog") say nothing of the class.
        auto text_class = english_class(m_wordnet, text);
        if (!text_class) return;
        others = true;
        if (text_class == pos || (pos && english_can_be(m_wordnet, text, *pos))) of_class = true;
      };
      if (entry.pos && pos) (entry.pos == pos ? marked_same : marked_other) = true;
      for (const auto& t : entry.translations) judge(t);
      for (const auto& later : entry.later_senses) {
        for (const auto& t : later) judge(t);
      }
    }
    // A rendering that comes back as the word, or as a near word of its sense, renders it; one
    // that comes back only as words of another class or of the word's other senses names
    // something else. The word's main rendering may come back near several of its other senses
    // ("correr": "run", "flow", "race"), sharing its meanings; near one other sense only, it names
    // that one, though it comes back as the word first ("ouvrier": "hand", "labourer", "worker" is
    // the hired hand, not the body part; the dictionaries list renderings alphabetically), where
    // that sense is one of the word's commonest (WordNet lists them first) or a third or more of
    // what it comes back as is near it. One word of many near a rare sense does not make it that
    // sense's ("Schlüssel" comes back as "key", "code", "spanner" and "central", an adjective's).
    any_returns = any_returns || returns;
    if (returns) fit += main ? 6 : 4;
    constexpr std::size_t commonest_other_senses = 3;
    bool mostly_one_other = other_senses.size() == 1 && (*other_senses.begin() < commonest_other_senses ||
                                                         3 * stray_words.size() >= back_words.size());
    bool names_other = !close && (part_elsewhere || mostly_one_other || (!main && !other_senses.empty()));
    any_close = any_close || close;
    if (close)
      fit += 10;
    else if (names_other)
      fit -= 6;
    if (&rendering == &renderings.front()) first_strays = names_other;
    if (marked_other && !marked_same)
      fit -= 20;
    else if (!marked_same && others && !of_class)
      fit -= 20;
  }
  // An average, so that a sense with more renderings does not win by their number.
  return {renderings.empty() ? 0 : fit / static_cast<double>(renderings.size()), any_returns, first_strays,
          any_close};
}

std::map<std::string, std::set<std::size_t>> lexicon_analyzer::words_near_other_senses(
    const std::string& english, const synset& sense) {
  std::map<std::string, std::set<std::size_t>> words;
  std::size_t number = 0;  // of the other sense, across the classes
  for (auto pos : all_word_classes) {
    for (auto offset : m_wordnet.senses(english, pos)) {
      if (pos == sense.pos && offset == sense.offset) continue;
      if (auto other = m_wordnet.read_synset(offset, pos)) {
        for (const auto& w : words_near(m_wordnet, *other)) words[w].insert(number);
      }
      ++number;
    }
  }
  return words;
}

std::vector<std::string> lexicon_analyzer::of_first_sense(const reading& found) {
  if (found.english.empty()) return {};
  std::vector<std::string> shown = {found.english.front()};
  for (std::size_t i = 1; i < found.english.size(); ++i) {
    if (found.sense && is_word_of(*found.sense, found.english[i])) shown.push_back(found.english[i]);
  }
  return shown;
}

void lexicon_analyzer::add_translations(nlohmann::json& analysis, const reading& found,
                                        const lexicon_request& request) {
  // What the analysis says of the sense, to match against each entry's notes and examples.
  std::set<std::string> sense_words;
  std::string sense_text = analysis.value("definition", "");
  for (const auto& list : {analysis["synonyms"], analysis["examples"]}) {
    for (const auto& item : list) sense_text += " " + item.get<std::string>();
  }
  for (auto& w : words_of(sense_text)) {
    if (!stop_words().contains(w) && w.size() > 2) sense_words.insert(w);
  }
  // An English headword's entries are matched against the English words near its sense too
  // ("stream bank" for the bank of a river); the word itself is in every entry and tells none apart.
  std::set<std::string> near;
  if (found.sense) near = words_near(m_wordnet, *found.sense);
  auto english_sense_words = sense_words;
  for (const auto& w : near) {
    for (auto& part : words_of(w)) english_sense_words.insert(part);
  }
  for (auto& w : words_of(readable(found.lemma))) english_sense_words.erase(w);
  std::map<std::string, std::set<std::size_t>> others;
  bool others_read = false;
  json translations = json::object();
  for (const auto& target : request.translation_languages) {
    if (target == request.language || translations.contains(target)) continue;
    // A German word's rendering the passage does not make sure is not shown, in English or through it.
    if (found.unsure) break;
    if (target == "en" && !found.groups.empty()) {
      // The sense group of the rendering chosen, that rendering first.
      auto shown = found.groups.front().renderings;
      if (shown.size() > shown_renderings) shown.resize(shown_renderings);
      std::string text;
      for (const auto& t : shown) text += (text.empty() ? "" : ", ") + t;
      translations[target] = {{"translation", text}};
      continue;
    }
    std::string english = request.language == "en" ? lower_ascii(found.lemma) : "";
    bool through_english = false;
    auto entries = m_dictionaries.look_up(request.language, target, readable(found.lemma));
    if (entries.empty() && found.lower != found.lemma) {
      entries = m_dictionaries.look_up(request.language, target, found.lower);
    }
    // A language without a dictionary into the target is rendered through English.
    if (entries.empty() && request.language != "en" && !found.english.empty()) {
      if (target == "en") {
        std::string text;
        for (const auto& t : found.agreed ? of_first_sense(found) : found.english)
          text += (text.empty() ? "" : ", ") + t;
        translations[target] = {{"translation", text}};
        continue;
      }
      // Each step must keep the sense: the English rendering's sense must be the one the passage
      // is sure of ("взяла" is "take" as in taking hold, not filling a tank).
      if (!found.sense || found.rival) continue;
      through_english = true;
      english = english_lemma(found.english.front());
      entries = m_dictionaries.look_up("en", target, found.english.front());
      for (auto& w : words_of(readable(english))) english_sense_words.erase(w);
    }
    // The machine-translation dictionary's renderings of the word in its class, each a sense of
    // its own; a rendering both dictionaries give is the likelier. They are of the class, but
    // are left unmarked so as to stand level with the unmarked entries of the other dictionary.
    std::size_t listed_entries = entries.size();
    std::set<std::string> listed, machine;
    if (!english.empty() && found.pos) {
      for (const auto& e : entries) {
        listed.insert(e.translations.begin(), e.translations.end());
        for (const auto& later : e.later_senses) listed.insert(later.begin(), later.end());
      }
      for (auto& r : m_bilingual.renderings("en", target, english, *found.pos)) {
        machine.insert(r);
        dictionary_entry e;
        e.translations = {std::move(r)};
        entries.push_back(std::move(e));
      }
    }
    // Where the word itself is missing, the other words of its sense ("give up": "quit").
    std::size_t own_entries = entries.size();
    if (entries.empty() && found.sense) {
      for (const auto& w : found.sense->words) {
        if (lower_ascii(w) == english) continue;
        for (auto& e : m_dictionaries.look_up("en", target, readable(w))) entries.push_back(std::move(e));
      }
    }
    if (entries.empty()) continue;

    // Each sense of each entry competes: its class and notes against the sense, then how its
    // renderings come back into English.
    struct candidate {
      double score;
      std::size_t entry, group;
      const std::vector<std::string>* renderings;
      bool named;  // the entry's note or subject label names the sense
    };
    std::vector<candidate> candidates;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto& entry = entries[i];
      const auto& words = english.empty() ? sense_words : english_sense_words;
      double domain = domain_fit(entry, found.sense ? found.sense->lexicographer : "");
      double base = entry_score(entry, found.pos, words) - (i < own_entries ? 0 : 5) + domain;
      bool named = domain > 0 || std::ranges::any_of(words_of(entry.commentary),
                                                     [&](const std::string& w) { return words.contains(w); });
      std::vector<const std::vector<std::string>*> groups = {&entry.translations};
      for (const auto& later : entry.later_senses) groups.push_back(&later);
      for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g]->empty()) continue;
        double agreement = agreement_fit(*groups[g], i < listed_entries ? machine : listed);
        candidates.push_back({base + agreement - 0.5 * static_cast<double>(g), i, g, groups[g], named});
      }
    }
    // Best first, so that reading back stops once no later candidate can catch up.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const candidate& a, const candidate& b) { return a.score > b.score; });
    const std::vector<std::string>* best = nullptr;
    const dictionary_entry* best_entry = nullptr;
    double best_score = -1e9;
    bool best_strays = false, best_shows_sense = false;
    bool judged = !english.empty() && m_dictionaries.has_pair(target, "en");
    for (const auto& c : candidates) {
      const auto& entry = entries[c.entry];
      if (judged && best && c.score + most_back_translation_fit < best_score) break;
      double score = c.score - class_mismatch(*c.renderings, target, found.pos);
      bool strays = false, shows_sense = c.named;
      if (judged) {
        if (!others_read) {
          // Read once, and only when a translation is judged: a word may have fifty senses.
          if (found.sense) others = words_near_other_senses(english, *found.sense);
          others_read = true;
        }
        auto back = back_translation_fit(*c.renderings, target, english, found.pos, near, others);
        // A sense found through another word of the sense must come back as the word itself.
        if (c.entry >= own_entries && !back.returns) continue;
        score += back.fit;
        strays = back.strays;
        shows_sense = shows_sense || back.close;
      } else if (c.entry >= own_entries) {
        continue;
      }
      bool better = score > best_score || (score == best_score && c.group == 0 &&
                                           best == &best_entry->translations && plainer(entry, *best_entry));
      if (better) {
        best_score = score;
        best = c.renderings;
        best_entry = &entry;
        best_strays = strays;
        best_shows_sense = shows_sense;
      }
    }
    // The best the dictionary has still reads back as another sense of the word: nothing is
    // shown rather than a rendering that teaches the other sense.
    if (!best || best_strays) continue;
    // An English word's rare sense is rendered only by what shows that sense: a rendering that
    // comes back near it, or an entry whose note or label names it. One that comes back only as the
    // word renders one of its common senses more likely ("grúa" for the bird, "bûche" for a city
    // block, "tostada" for the drink).
    if (judged && !through_english && request.language == "en" && found.sense && found.pos &&
        !best_shows_sense && !is_common_sense(m_wordnet, english, *found.pos, *found.sense))
      continue;
    std::vector<std::string> shown = *best;
    if (through_english) {
      // Reached through English: only the renderings that come back to the sense the passage means.
      if (!others_read) {
        others = words_near_other_senses(english, *found.sense);
        others_read = true;
      }
      std::erase_if(shown, [&](const std::string& r) {
        return !reads_back_to(r, target, *found.sense, english_sense_words, others);
      });
      if (shown.empty()) continue;
    }
    if (target == "en" && request.language != "en" && found.agreed) {
      // Only the renderings both kinds of dictionary give, or none; after the one the passage
      // means, only those of its sense ("llevar": "wear", not "carry" beside it).
      if (found.english.empty()) continue;
      shown = of_first_sense(found);
    } else if (target == "en" && request.language != "en") {
      // A foreign word's English renderings: the sense holding the rendering its passage means,
      // the English word met most often first.
      for (const auto& c : candidates) {
        if (!found.english.empty() && std::find(c.renderings->begin(), c.renderings->end(),
                                                found.english.front()) != c.renderings->end()) {
          shown = *c.renderings;
          best_entry = &entries[c.entry];
          break;
        }
      }
      order_by_return(shown, request.language, found.lemma);
    }
    if (shown.size() > shown_renderings) shown.resize(shown_renderings);
    std::string text;
    for (const auto& t : shown) text += (text.empty() ? "" : ", ") + t;
    json entry = {{"translation", text}};
    if (!best_entry->note.empty() && shown.front() == best_entry->translations.front())
      entry["definition"] = best_entry->note;
    translations[target] = entry;
  }
  analysis["translations"] = translations;
}

void lexicon_analyzer::keep_sense_neutral_translations(nlohmann::json& analysis, const reading& found,
                                                       const lexicon_request& request) {
  // The same translations as they would be for the rival sense.
  reading rival = found;
  rival.sense = found.rival;
  rival.rival.reset();
  json rival_analysis = {{"definition", rival.sense->definition},
                         {"synonyms", json::array()},
                         {"examples", rival.sense->examples}};
  for (const auto& w : rival.sense->words) rival_analysis["synonyms"].push_back(readable(w));
  add_translations(rival_analysis, rival, request);
  auto& translations = analysis["translations"];
  for (auto it = translations.begin(); it != translations.end();) {
    // A foreign word's English renderings are its dictionary's, not a choice of sense.
    if (it.key() == "en" && request.language != "en") {
      ++it;
      continue;
    }
    auto rival_text = rival_analysis["translations"].value(it.key(), json::object()).value("translation", "");
    auto rival_renderings = split_renderings(rival_text);
    std::string kept;
    for (const auto& r : split_renderings(it.value().value("translation", ""))) {
      if (std::find(rival_renderings.begin(), rival_renderings.end(), r) != rival_renderings.end())
        kept += (kept.empty() ? "" : ", ") + r;
    }
    if (kept.empty()) {
      it = translations.erase(it);
    } else {
      it.value()["translation"] = kept;
      it.value().erase("definition");
      ++it;
    }
  }
}

bool lexicon_analyzer::reads_back_to(const std::string& rendering, const std::string& language,
                                     const synset& sense, const std::set<std::string>& sense_words,
                                     const std::map<std::string, std::set<std::size_t>>& other_senses) {
  auto of_sense = [&](std::string_view english) { return is_word_of(sense, english); };
  auto back = m_dictionaries.look_up(language, "en", rendering);
  if (back.empty()) back = m_dictionaries.look_up(language, "en", lower_case(rendering, language));
  if (back.empty()) {
    auto* reverse = backwards(language);
    if (!reverse) return false;
    auto hits = reverse->hits(lower_case(rendering, language));
    return std::any_of(hits.begin(), hits.end(),
                       [&](const reverse_hit& hit) { return of_sense(hit.english); });
  }
  // A note names the sense an entry renders ("dauern": "take", noted "require a specified amount
  // of time"); one that names another sense and nothing of this one leaves the entry to it.
  auto note_fits = [&](const dictionary_entry& e) {
    auto words = words_of(e.note);
    auto names = [&](const auto& set) {
      return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return set.contains(w); });
    };
    return !names(other_senses) || names(sense_words);
  };
  return std::any_of(back.begin(), back.end(), [&](const dictionary_entry& e) {
    if (!note_fits(e)) return false;
    return std::any_of(e.translations.begin(), e.translations.end(), of_sense) ||
           std::any_of(e.later_senses.begin(), e.later_senses.end(),
                       [&](const std::vector<std::string>& group) {
                         return std::any_of(group.begin(), group.end(), of_sense);
                       });
  });
}

int lexicon_analyzer::return_rank(const std::string& rendering, const std::string& language,
                                  const std::string& lemma) {
  int rank = 0;
  for (const auto& entry : m_dictionaries.look_up("en", language, rendering)) {
    if (!entry.translations.empty() && entry.translations.front() == lemma) return 3;
    auto in = [&](const std::vector<std::string>& list) {
      return std::find(list.begin(), list.end(), lemma) != list.end();
    };
    if (in(entry.translations))
      rank = 2;
    else if (std::any_of(entry.later_senses.begin(), entry.later_senses.end(), in))
      rank = std::max(rank, 1);
  }
  return rank;
}

void lexicon_analyzer::order_by_return(std::vector<std::string>& english, const std::string& language,
                                       const std::string& lemma) {
  std::vector<std::pair<int, std::string>> ranked;
  // Those rendered as the word first, then those rendered as it in any sense.
  for (auto& e : english) {
    int rank = return_rank(e, language, lemma);
    ranked.emplace_back(rank == 3 ? 2 : rank > 0 ? 1 : 0, std::move(e));
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = 0; i < ranked.size(); ++i) english[i] = std::move(ranked[i].second);
}

std::optional<nlohmann::json> lexicon_analyzer::remembered(const std::string& key) {
  if (auto kept = m_analyses.find(key)) return *kept;
  return std::nullopt;
}

void lexicon_analyzer::remember(const std::string& key, const nlohmann::json& analysis) {
  m_analyses.keep(key, analysis);
}

nlohmann::json lexicon_analyzer::analyze(const lexicon_request& request,
                                         const std::function<void(const nlohmann::json&)>& on_first_look) {
  json key_parts = {request.language, lower_ascii(collapse_spaces(request.word)),
                    collapse_spaces(request.passage), request.translation_languages};
  auto key = key_parts.dump();
  if (auto kept = remembered(key)) return *kept;

  auto found = read_word(request);
  if (on_first_look) on_first_look(found.first_look);
  json analysis = request.language == "en" && found.entries.empty() ? english_analysis(found)
                                                                    : dictionary_analysis(found, request);
  add_translations(analysis, found, request);
  if (found.rival) {
    keep_sense_neutral_translations(analysis, found, request);
    // Nothing supports the English sense read: nothing of it is shown as the passage's.
    if (request.language == "en" && found.entries.empty()) {
      for (const char* field : {"definition", "context", "informal", "formal"}) analysis.erase(field);
      for (const char* list : {"examples", "synonyms", "opposites"}) analysis[list] = json::array();
    }
  }
  remember(key, analysis);
  return analysis;
}

}  // namespace korvel::analysis
