/*
 * Looks up English words in the WordNet database files. The constructor does the preparation for
 * each word class: it sorts the starts of the index lines, loads the exception lists both ways,
 * maps the data file and counts gloss words, then adds the sense counts from cntlist.rev. The
 * look-ups are const and read those tables. A typical path runs from base_forms(), which turns an
 * inflected word into listed lemmas, to senses(), which gives synset offsets, to read_synset(),
 * which parses the data line at such an offset. Pointers in a synset carry an offset and a class,
 * so they can be passed to read_synset() again.
 */
#include "analysis/wordnet.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace korvel::analysis {

namespace {

// The lexicographer files of WordNet 3.0, by number (lexnames(5)).
constexpr std::string_view lexicographer_names[] = {
    "adj.all",          "adj.pert",           "adv.all",
    "noun.Tops",        "noun.act",           "noun.animal",
    "noun.artifact",    "noun.attribute",     "noun.body",
    "noun.cognition",   "noun.communication", "noun.event",
    "noun.feeling",     "noun.food",          "noun.group",
    "noun.location",    "noun.motive",        "noun.object",
    "noun.person",      "noun.phenomenon",    "noun.plant",
    "noun.possession",  "noun.process",       "noun.quantity",
    "noun.relation",    "noun.shape",         "noun.state",
    "noun.substance",   "noun.time",          "verb.body",
    "verb.change",      "verb.cognition",     "verb.communication",
    "verb.competition", "verb.consumption",   "verb.contact",
    "verb.creation",    "verb.emotion",       "verb.motion",
    "verb.perception",  "verb.possession",    "verb.social",
    "verb.stative",     "verb.weather",       "adj.ppl",
};

// The short names WordNet uses in its file names, as in "index.adj" and "adv.exc". They differ
// from word_class_name(), which spells the class out.
constexpr std::string_view file_suffix(word_class pos) {
  switch (pos) {
    case word_class::noun:
      return "noun";
    case word_class::verb:
      return "verb";
    case word_class::adjective:
      return "adj";
    case word_class::adverb:
      return "adv";
  }
  return "noun";
}

// Reads the class letter of a pointer's target. Satellite adjectives ("s") live in the adjective
// file, so they share its class.
std::optional<word_class> class_from_letter(char letter) {
  switch (letter) {
    case 'n':
      return word_class::noun;
    case 'v':
      return word_class::verb;
    case 'a':
    case 's':
      return word_class::adjective;
    case 'r':
      return word_class::adverb;
  }
  return std::nullopt;
}

// The sense-key digit of a synset type (1 noun, 2 verb, 3 adjective, 4 adverb, 5 satellite).
std::optional<word_class> class_from_sense_digit(char digit) {
  switch (digit) {
    case '1':
      return word_class::noun;
    case '2':
      return word_class::verb;
    case '3':
    case '5':
      return word_class::adjective;
    case '4':
      return word_class::adverb;
  }
  return std::nullopt;
}

// Takes the whole file into memory and throws if it cannot be opened, so a missing exception or
// count file stops the construction.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

// Calls `line_fn` for every line of `text`.
template <typename Fn>
void for_each_line(std::string_view text, Fn&& line_fn) {
  while (!text.empty()) {
    auto end = text.find('\n');
    line_fn(text.substr(0, end));
    // The last line may lack a newline. A newline at the very end of the text adds no empty line
    // after it, but empty lines in between are passed on.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// Splits at single spaces, keeping no empty fields.
std::vector<std::string_view> fields_of(std::string_view line) {
  // The fields are views into `line` and must not outlive its text.
  std::vector<std::string_view> fields;
  while (!line.empty()) {
    auto end = line.find(' ');
    // A space at the front means an empty field, as between two adjacent spaces, and is dropped.
    if (end != 0) fields.push_back(line.substr(0, end));
    if (end == std::string_view::npos) break;
    line.remove_prefix(end + 1);
  }
  return fields;
}

// Reads as many digits as there are and ignores the rest: "00001740" gives 1740, and "0a" in base
// 16 gives 10. Text without a leading number, or a number too large for T, gives 0, so callers
// cannot tell these from a real zero.
template <typename T>
T number(std::string_view text, int base = 10) {
  T value{};
  std::from_chars(text.data(), text.data() + text.size(), value, base);
  return value;
}

// The lemma an index line files: its first field. Every look-up compares a score of these in
// its binary search, so the end is found by a plain scan (find_first_of asks memchr about every
// character, which made it most of the cost of a look-up).
std::string_view lemma_of(std::string_view line) {
  auto end = std::find_if(line.begin(), line.end(), [](char ch) { return ch == ' ' || ch == '\n'; });
  // Callers pass text that runs on to the end of the file, so the scan has to stop at a newline as
  // well as at a space.
  return line.substr(0, static_cast<std::size_t>(end - line.begin()));
}

// The synset offsets of an index line, most frequent sense first:
// lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt offset...
// Nothing for a line that does not read so.
std::optional<std::vector<std::uint32_t>> synset_offsets(std::string_view line) {
  auto f = fields_of(line);
  if (f.size() < 6) return std::nullopt;
  auto synset_count = number<std::size_t>(f[2]);
  auto pointer_count = number<std::size_t>(f[3]);
  // Four fields come before the pointer symbols and two counts after them: with 2 symbols, the
  // first offset is field 4 + 2 + 2 = 8. With none it is field 6, hence the minimum of six fields
  // above.
  auto first_offset = 4 + pointer_count + 2;
  if (f.size() < first_offset + synset_count) return std::nullopt;
  std::vector<std::uint32_t> offsets;
  for (std::size_t i = 0; i < synset_count; ++i)
    offsets.push_back(number<std::uint32_t>(f[first_offset + i]));
  return offsets;
}

// Turns "ice cream" into "ice_cream", the form in which the files write collocations. Letter case
// is left alone, so the look-ups that use this key are case-sensitive.
std::string with_underscores(std::string_view word) {
  std::string key(word);
  std::replace(key.begin(), key.end(), ' ', '_');
  return key;
}

bool ends_with(std::string_view word, std::string_view suffix) {
  return word.size() >= suffix.size() && word.substr(word.size() - suffix.size()) == suffix;
}

// Keeps the order of first arrival, so the earlier source of a base form stays in front.
void add_unique(std::vector<std::string>& list, std::string value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(std::move(value));
}

// One suffix rule: take `ending` off the word and put `replacement` in its place.
struct detachment {
  std::string_view ending;
  std::string_view replacement;
};

// The suffix rules of the WordNet morphological processor.
const std::vector<detachment>& detachments(word_class pos) {
  static const std::vector<detachment> noun = {{"s", ""},      {"ses", "s"},   {"xes", "x"},   {"zes", "z"},
                                               {"ches", "ch"}, {"shes", "sh"}, {"men", "man"}, {"ies", "y"}};
  static const std::vector<detachment> verb = {{"s", ""},   {"ies", "y"}, {"es", "e"},  {"es", ""},
                                               {"ed", "e"}, {"ed", ""},   {"ing", "e"}, {"ing", ""}};
  static const std::vector<detachment> adjective = {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}};
  static const std::vector<detachment> none;
  switch (pos) {
    case word_class::noun:
      return noun;
    case word_class::verb:
      return verb;
    case word_class::adjective:
      return adjective;
    case word_class::adverb:
      return none;
  }
  return none;
}

// Adds the lower-case words of every gloss in a data file to `counts`.
void count_gloss_words(std::string_view data, std::unordered_map<std::string, int>& counts) {
  // Only the text after the bar counts, not the words of the synset itself; licence lines, which
  // begin with a space, are skipped. Anything but a letter ends a word, so "one-way" counts as
  // "one" and "way".
  for_each_line(data, [&](std::string_view line) {
    auto bar = line.find(" | ");
    if (line.empty() || line.front() == ' ' || bar == std::string_view::npos) return;
    std::string word;
    for (char c : line.substr(bar + 3)) {
      if (std::isalpha(static_cast<unsigned char>(c))) {
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      } else if (!word.empty()) {
        ++counts[word];
        word.clear();
      }
    }
    // A gloss that ends in a letter leaves its last word uncounted by the loop.
    if (!word.empty()) ++counts[word];
  });
}

}  // namespace

std::string_view word_class_name(word_class pos) {
  switch (pos) {
    case word_class::noun:
      return "noun";
    case word_class::verb:
      return "verb";
    case word_class::adjective:
      return "adjective";
    case word_class::adverb:
      return "adverb";
  }
  return "noun";
}

// Builds every table the look-ups need. Index and data files stay mapped and are read in place,
// while the exception and count files are read once and their strings copied into the maps.
wordnet::wordnet(const std::filesystem::path& directory) {
  for (auto pos : all_word_classes) {
    auto& t = m_tables[static_cast<int>(pos)];
    auto suffix = std::string(file_suffix(pos));

    t.index_file = std::make_unique<mapped_file>(directory / ("index." + suffix));
    auto index_text = t.index_file->text();
    // Line starts are stored in 32 bits, so a larger index could not be addressed.
    if (index_text.size() > std::numeric_limits<std::uint32_t>::max())
      throw std::runtime_error("index." + suffix + " is too large");
    for (std::size_t start = 0; start < index_text.size();) {
      // Without a final newline find() gives npos; the end of the text takes its place, and the
      // step past it then ends the loop.
      auto end = std::min(index_text.find('\n', start), index_text.size());
      auto line = index_text.substr(start, end - start);
      // The licence header lines begin with spaces.
      if (!line.empty() && line.front() != ' ' && synset_offsets(line))
        t.index_lines.push_back(static_cast<std::uint32_t>(start));
      start = end + 1;
    }
    // The first line of a lemma wins, as in the file.
    std::stable_sort(t.index_lines.begin(), t.index_lines.end(), [&](std::uint32_t a, std::uint32_t b) {
      // index_line() searches with this same byte-wise comparison. Sorting by any other order
      // would make its binary search miss lemmas.
      return lemma_of(index_text.substr(a)) < lemma_of(index_text.substr(b));
    });
    t.index_lines.shrink_to_fit();
    t.index_file->release_pages();

    auto exceptions_text = read_file(directory / (suffix + ".exc"));
    for_each_line(exceptions_text, [&](std::string_view line) {
      auto f = fields_of(line);
      for (std::size_t i = 1; i < f.size(); ++i) {
        // A line holds an inflected form and then its base forms: "mice mouse" files "mouse" under
        // "mice" here, and "mice" under "mouse" in the reverse table. The keys and values are
        // copies because the text they come from is freed after each class.
        t.exceptions[std::string(f[0])].emplace_back(f[i]);
        t.reverse_exceptions[std::string(f[i])].emplace_back(f[0]);
      }
    });

    t.data = std::make_unique<mapped_file>(directory / ("data." + suffix));
    // One count table serves the four classes together, so it says how common a word is in
    // glosses, whatever class it belongs to there.
    count_gloss_words(t.data->text(), m_gloss_counts);
    t.data->release_pages();
  }

  // cntlist.rev: sense_key sense_number tag_cnt, where sense_key = lemma%ss_type:...
  auto counts_text = read_file(directory / "cntlist.rev");
  for_each_line(counts_text, [&](std::string_view line) {
    auto f = fields_of(line);
    if (f.size() < 3) return;
    auto percent = f[0].find('%');
    if (percent == std::string_view::npos || percent + 1 >= f[0].size()) return;
    // The digit right after the percent sign gives the class: a key that begins "house%1" belongs
    // to the noun "house".
    auto pos = class_from_sense_digit(f[0][percent + 1]);
    if (!pos) return;
    std::string lemma(f[0].substr(0, percent));
    std::transform(lemma.begin(), lemma.end(), lemma.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    auto count = number<int>(f[2]);
    auto& t = m_tables[static_cast<int>(*pos)];
    // The total over the senses of a lemma. Satellite adjectives add to the same entry as other
    // adjectives.
    t.tagged_counts[lemma] += count;
    auto sense_number = number<std::size_t>(f[1]);
    if (sense_number == 0) return;
    auto& counts = t.sense_counts[lemma];
    // Sense numbers start at 1 and may come in any order. If sense 3 comes first, the list grows
    // to three places, with 0 for senses 1 and 2 until their own lines are read.
    if (counts.size() < sense_number) counts.resize(sense_number, 0);
    counts[sense_number - 1] += count;
  });
}

// Finds a lemma by binary search over the sorted line starts. The lemma must already have
// underscores for spaces. The line returned is a view into the index text, without its newline.
std::optional<std::string_view> wordnet::index_line(const class_tables& t, std::string_view lemma) const {
  auto text = t.index_file->text();
  auto found = std::partition_point(t.index_lines.begin(), t.index_lines.end(), [&](std::uint32_t start) {
    return lemma_of(text.substr(start)) < lemma;
  });
  // The search stops at the first lemma that is not smaller, which may be a different word, so
  // equality still has to be checked.
  if (found == t.index_lines.end() || lemma_of(text.substr(*found)) != lemma) return std::nullopt;
  auto line = text.substr(*found);
  return line.substr(0, line.find('\n'));
}

std::vector<std::uint32_t> wordnet::senses(std::string_view lemma, word_class pos) const {
  auto line = index_line(tables(pos), with_underscores(lemma));
  if (!line) return {};
  // The constructor kept only lines that parse, so the empty list is just a fallback here; an
  // unknown lemma has already returned above.
  return synset_offsets(*line).value_or(std::vector<std::uint32_t>{});
}

int wordnet::tagged_count(std::string_view lemma, word_class pos) const {
  const auto& counts = tables(pos).tagged_counts;
  auto found = counts.find(with_underscores(lemma));
  return found == counts.end() ? 0 : found->second;
}

// `sense_number` counts from 1, so it matches position `sense_number - 1` in the list from
// senses(). Zero, a number past the last counted sense and an unknown lemma give 0.
int wordnet::sense_count(std::string_view lemma, word_class pos, std::size_t sense_number) const {
  const auto& counts = tables(pos).sense_counts;
  auto found = counts.find(with_underscores(lemma));
  if (found == counts.end() || sense_number == 0 || sense_number > found->second.size()) return 0;
  return found->second[sense_number - 1];
}

// Expects one lower-case word. The counted words hold only letters, so a collocation, with a space
// or an underscore, gives 0.
int wordnet::gloss_count(std::string_view word) const {
  auto found = m_gloss_counts.find(std::string(word));
  return found == m_gloss_counts.end() ? 0 : found->second;
}

// Reads the exception lists backwards, from lemma to inflected forms, in the order of the file.
// Regular forms are not in those lists and so are not returned.
std::vector<std::string> wordnet::irregular_forms(std::string_view lemma, word_class pos) const {
  const auto& reverse = tables(pos).reverse_exceptions;
  auto found = reverse.find(with_underscores(lemma));
  return found == reverse.end() ? std::vector<std::string>{} : found->second;
}

// Parses one line of a data file from left to right. `at` is the index of the next unread field
// and moves through words, pointers and verb frames in turn, so each part must be passed
// completely before the next count can be read.
std::optional<synset> wordnet::read_synset(std::uint32_t offset, word_class pos) const {
  auto data = tables(pos).data->text();
  if (offset >= data.size()) return std::nullopt;
  auto end = data.find('\n', offset);
  std::string_view line(data.data() + offset, (end == std::string_view::npos ? data.size() : end) - offset);
  auto bar = line.find(" | ");
  // Only the part before the bar is split, so words of the gloss cannot be taken for fields when a
  // count is too high.
  auto f = fields_of(line.substr(0, bar));
  // offset lex_filenum ss_type w_cnt(hex) [word lex_id]... p_cnt [symbol offset pos source/target]...
  if (f.size() < 4 || number<std::uint32_t>(f[0]) != offset) return std::nullopt;

  synset result;
  result.offset = offset;
  result.pos = pos;
  auto lex_number = number<std::size_t>(f[1]);
  if (lex_number < std::size(lexicographer_names)) result.lexicographer = lexicographer_names[lex_number];
  result.satellite = f[2] == "s";
  // The word count is hexadecimal, unlike the pointer and frame counts: "0b" means 11 words.
  auto word_count = number<std::size_t>(f[3], 16);
  std::size_t at = 4;
  // Each word is followed by its lex_id, which is passed over. The bound on `at` ends the loop
  // early on a line with fewer fields than its count promises.
  for (std::size_t i = 0; i < word_count && at + 1 < f.size(); ++i, at += 2) {
    auto word = f[at];
    // Adjectives may carry a syntactic marker: "(p)", "(a)" or "(ip)".
    if (auto paren = word.find('('); paren != std::string_view::npos) word = word.substr(0, paren);
    result.words.emplace_back(word);
  }
  if (at < f.size()) {
    auto pointer_count = number<std::size_t>(f[at++]);
    for (std::size_t i = 0; i < pointer_count && at + 3 < f.size(); ++i, at += 4) {
      auto target_pos = class_from_letter(f[at + 2].empty() ? 'n' : f[at + 2][0]);
      // Two hexadecimal digits number the source word and two the target word: "0102" gives 1 and
      // 2.
      auto source_target = f[at + 3];
      result.pointers.push_back(
          {std::string(f[at]), number<std::uint32_t>(f[at + 1]), target_pos.value_or(word_class::noun),
           number<int>(source_target.substr(0, 2), 16), number<int>(source_target.substr(2), 16)});
    }
  }
  // Verbs: f_cnt [+ f_num w_num]...
  if (pos == word_class::verb && at < f.size()) {
    auto frame_count = number<std::size_t>(f[at++]);
    // Each frame takes three fields: "+ 08 01" gives frame 8 for word 1. The frame number is
    // decimal and the word number hexadecimal.
    for (std::size_t i = 0; i < frame_count && at + 2 < f.size() && f[at] == "+"; ++i, at += 3)
      result.frames.emplace_back(number<int>(f[at + 1]), number<int>(f[at + 2], 16));
  }

  // The gloss: a definition, then examples in double quotes, separated by "; ".
  if (bar != std::string_view::npos) {
    auto gloss = line.substr(bar + 3);
    while (!gloss.empty() && (gloss.back() == ' ' || gloss.back() == '\r')) gloss.remove_suffix(1);
    std::vector<std::string> parts;
    std::string current;
    bool quoted = false;
    for (char c : gloss) {
      if (c == '"') quoted = !quoted;
      // Semicolons inside quotation marks belong to the example and do not split it.
      if (c == ';' && !quoted) {
        parts.push_back(current);
        current.clear();
        continue;
      }
      current += c;
    }
    // No semicolon follows the last part, so it is added after the loop.
    parts.push_back(current);
    for (auto& part : parts) {
      auto first = part.find_first_not_of(' ');
      auto last = part.find_last_not_of(' ');
      if (first == std::string::npos) continue;
      std::string text = part.substr(first, last - first + 1);
      if (text.size() >= 2 && text.front() == '"') {
        auto close = text.find('"', 1);
        // Takes what stands between the quotation marks and drops anything after the closing one.
        // Without a closing mark, the rest of the part is taken.
        result.examples.push_back(text.substr(1, (close == std::string::npos ? text.size() : close) - 1));
      } else if (result.definition.empty()) {
        result.definition = text;
      } else {
        // A definition may itself contain semicolons; its pieces are joined again, so "a; b" comes
        // back as "a; b".
        result.definition += "; " + text;
      }
    }
  }
  return result;
}

// Collects base forms in a fixed order: irregular ones from the exception list, the word itself if
// it is listed, then what the suffix rules yield. Exceptions are taken as they stand, while a form
// made by rule counts only if the index lists it.
std::vector<std::string> wordnet::base_forms_of_one(const std::string& word, word_class pos) const {
  std::vector<std::string> found;
  const auto& t = tables(pos);
  if (auto listed = t.exceptions.find(word); listed != t.exceptions.end()) {
    for (const auto& base : listed->second) add_unique(found, base);
  }
  if (lists(t, word)) add_unique(found, word);
  // Nouns ending in "ss" ("glass") and very short words take no suffix rule.
  if (word.size() <= 2 || (pos == word_class::noun && ends_with(word, "ss"))) return found;
  // Every rule that fits is tried, not just the first. For the verb "studies", "s" leaves
  // "studie", which is no lemma, and "ies" then gives "study".
  for (const auto& rule : detachments(pos)) {
    // The word must be longer than the ending, or nothing would be left as a stem.
    if (!ends_with(word, rule.ending) || word.size() <= rule.ending.size()) continue;
    std::string stem = word.substr(0, word.size() - rule.ending.size());
    std::string base = stem + std::string(rule.replacement);
    if (lists(t, base)) add_unique(found, base);
    // "stopped", "bigger": a final consonant doubled before the suffix.
    if (rule.replacement.empty() && stem.size() >= 3 && stem.back() == stem[stem.size() - 2] &&
        std::string_view("aeiou").find(stem.back()) == std::string_view::npos) {
      // For "hopped", taking off "ed" leaves "hopp", and this step gives "hop". Doubled vowels are
      // excluded, so the stem "free" of "freeing" is not cut to "fre".
      auto undoubled = stem.substr(0, stem.size() - 1);
      if (lists(t, undoubled)) add_unique(found, undoubled);
    }
  }
  return found;
}

// Gathers base forms over the four classes, and for a collocation also tries its first and its
// last part on their own. A form with both parts inflected, or one in the middle, is not resolved
// this way.
std::vector<base_form> wordnet::base_forms(std::string_view text) const {
  std::string word = with_underscores(text);
  std::vector<base_form> forms;
  // The same lemma can come up twice in a class: the "ice" of "ice_cream" is its own base form, so
  // joining it again gives the whole word a second time.
  auto add = [&](const std::string& lemma, word_class pos) {
    for (const auto& f : forms) {
      if (f.lemma == lemma && f.pos == pos) return;
    }
    forms.push_back({lemma, pos});
  };
  for (auto pos : all_word_classes) {
    for (auto& base : base_forms_of_one(word, pos)) add(base, pos);
    // A collocation inflects one of its parts: "gave_up" -> "give_up", "ice_creams" -> "ice_cream".
    auto first_break = word.find('_');
    if (first_break == std::string::npos) continue;
    for (auto& head : base_forms_of_one(word.substr(0, first_break), pos)) {
      auto joined = head + word.substr(first_break);
      // Two good parts need not make a known collocation, so the joined form must itself be
      // listed.
      if (lists(tables(pos), joined)) add(joined, pos);
    }
    auto last_break = word.rfind('_');
    for (auto& tail : base_forms_of_one(word.substr(last_break + 1), pos)) {
      auto joined = word.substr(0, last_break + 1) + tail;
      if (lists(tables(pos), joined)) add(joined, pos);
    }
  }
  return forms;
}

}  // namespace korvel::analysis
