#include "analysis/listed_forms.hpp"

#include <algorithm>
#include <optional>

#include "analysis/dictd.hpp"

namespace korvel::analysis {

namespace {

constexpr std::string_view pronouns[] = {"ich", "du", "er", "sie", "es", "wir", "ihr", "Sie"};

bool is_pronoun_group(std::string_view text) {
  // "ich/er/sie", "wir/sie", "du"
  while (!text.empty()) {
    auto slash = std::min(text.find('/'), text.size());
    auto word = text.substr(0, slash);
    if (std::find(std::begin(pronouns), std::end(pronouns), word) == std::end(pronouns)) return false;
    text.remove_prefix(std::min(slash + 1, text.size()));
  }
  return true;
}

bool is_single_word(std::string_view text) {
  return !text.empty() && text.find_first_of(" /.,;()[]{}") == std::string_view::npos;
}

// An object a head line names before its verb: "etw.", "jdn.", or several of them one for another
// ("jdn./etw.").
bool is_object(std::string_view word) {
  static constexpr std::string_view objects[] = {"etw.", "jdn.", "jdm.", "jds.", "sich"};
  while (!word.empty()) {
    auto slash = std::min(word.find('/'), word.size());
    if (std::find(std::begin(objects), std::end(objects), word.substr(0, slash)) == std::end(objects))
      return false;
    word.remove_prefix(std::min(slash + 1, word.size()));
  }
  return true;
}

// The verb of a head line: "nehmen", "etw. nehmen", "jdn./etw. tragen", "sich jdm. nähern";
// empty for any other.
std::string_view verb_of(std::string_view head) {
  for (;;) {
    auto space = head.find(' ');
    if (space == std::string_view::npos) break;
    if (!is_object(head.substr(0, space))) return {};
    head.remove_prefix(space + 1);
  }
  return is_single_word(head) ? head : std::string_view();
}

// The persons of a past tense the list leaves out, from the one it gives for "ich/er/sie"
// ("ging": "gingst", "gingen", "gingt"; "fand": "fandest", "fanden", "fandet"; "wurde":
// "wurdest", "wurden", "wurdet").
std::vector<std::string> other_persons_of_past(std::string_view past) {
  std::string stem(past);
  if (stem.ends_with('e')) return {stem + "st", stem + "n", stem + "t"};
  bool dental = stem.ends_with('t') || stem.ends_with('d');
  bool sibilant = stem.ends_with('s') || stem.ends_with("ß") || stem.ends_with('z');
  return {stem + (dental || sibilant ? "est" : "st"), stem + "en", stem + (dental ? "et" : "t")};
}

// Whether the tag line starts with `tag`, alone or before labels ("{f} [soc.]").
bool starts_with_tag(std::string_view tags, std::string_view tag) {
  return tags.starts_with(tag) && (tags.size() == tag.size() || tags[tag.size()] == ' ');
}

std::optional<std::string_view> noun_gender(std::string_view tags) {
  if (starts_with_tag(tags, "{m}")) return "masculine";
  if (starts_with_tag(tags, "{f}")) return "feminine";
  if (starts_with_tag(tags, "{n}")) return "neuter";
  return std::nullopt;
}

// "{vt}", "{vi} {vt} (persönliche Einschätzung)", "{vr}"
bool is_verb_tag(std::string_view tags) {
  return tags.starts_with("{v");
}

// The tag line without the glosses and labels that may open it: "(Schmuck) {vt} (Kleidung)" is a
// verb's "{vt} (Kleidung)", so is "[geh.] {vt}"; "(Kopfbedeckung)" alone tells no class.
std::string_view without_leading_glosses(std::string_view tags) {
  while (tags.starts_with('(') || tags.starts_with('[')) {
    auto close = tags.find(tags.front() == '(' ? ')' : ']');
    if (close == std::string_view::npos) break;
    tags.remove_prefix(close + 1);
    auto next = tags.find_first_not_of(' ');
    tags = next == std::string_view::npos ? std::string_view() : tags.substr(next);
  }
  return tags;
}

// The word with its umlauts written as plain vowels ("Bücher" -> "Bucher").
std::string without_umlauts(std::string_view word) {
  std::string out(word);
  for (auto [umlaut, vowel] :
       {std::pair{"Ä", "A"}, {"Ö", "O"}, {"Ü", "U"}, {"ä", "a"}, {"ö", "o"}, {"ü", "u"}}) {
    for (auto at = out.find(umlaut); at != std::string::npos; at = out.find(umlaut))
      out.replace(at, 2, vowel);
  }
  return out;
}

// The consonants of a word, its vowels left out ("fing" -> "fng", "trag" -> "trg").
std::string consonants_of(std::string_view word) {
  std::string out;
  for (char c : without_umlauts(word)) {
    if (std::string_view("aeiouyAEIOUY").find(c) == std::string_view::npos) out += c;
  }
  return out;
}

// Whether `form` is plainly a form of `verb`: it starts with the verb's stem, after a
// participle's "ge" and with umlauts plain ("fängt", "gefasst" of "fassen"), or is the stem with
// another vowel, as a strong verb's past is ("fing" of "fangen", "trug" of "tragen").
bool plainly_form_of(std::string_view form, std::string_view verb) {
  auto stem = std::string_view(verb);
  if (stem.ends_with("en"))
    stem.remove_suffix(2);
  else if (stem.ends_with('n'))
    stem.remove_suffix(1);
  if (stem.size() < 2) return false;
  auto plain = without_umlauts(form);
  auto plain_stem = without_umlauts(stem);
  if (plain.starts_with(plain_stem) || (plain.starts_with("ge") && plain.substr(2).starts_with(plain_stem)))
    return true;
  return consonants_of(form) == consonants_of(stem);
}

}  // namespace

// Walks the entries in their order. Verbs of one sense are listed together ("finden",
// "vorfinden", "auffinden {vt}"), then their forms in the same order, form by form
// ("findend", "vorfindend", "auffindend", "gefunden", ...): the present participles, each its
// verb with a "d", tell where the forms start and how many verbs share them. A noun's plural
// follows the noun.
class listed_forms::reader {
 public:
  explicit reader(listed_forms& out) : m_out(out) {}

  // The text line after line: an entry is a head line, a tag line (" {n}", " {vt}", "" for
  // none), then indented lines of translations.
  void line(std::string_view text) {
    if (!text.empty() && text.front() != ' ') {
      m_head = std::string(text);
      m_line_in_entry = 1;
    } else if (m_line_in_entry == 1) {
      entry(m_head, text);
      m_line_in_entry = 2;
    }
  }

 private:
  static constexpr std::size_t max_group = 8;
  static constexpr std::size_t forms_per_verb = 12;

  void entry(std::string_view head, std::string_view tags) {
    auto first = tags.find_first_not_of(' ');
    tags = first == std::string_view::npos ? std::string_view() : without_leading_glosses(tags.substr(first));
    // A head that names its objects ("jdn. rufen") is a verb of its own, never a form.
    bool names_objects = head.find(' ') != std::string_view::npos && !verb_of(head).empty();
    if (!m_group.empty() && tags.empty() && !names_objects && form_of_group(head)) return;
    m_group.clear();

    if (!m_noun.empty() && starts_with_tag(tags, "{pl}") && is_single_word(head) && head != m_noun &&
        may_be_plural_of(head, m_noun))
      m_out.add(head, m_noun, word_class::noun, m_gender);
    m_noun.clear();
    if (auto gender = noun_gender(tags); gender && is_single_word(head)) {
      m_noun = std::string(head);
      m_gender = std::string(*gender);
    }

    if (!tags.empty() && !is_verb_tag(tags)) {
      m_verbs.clear();
      return;
    }
    if (tags.empty() && start_group(head)) return;
    // A head of more words ("unter Aufsicht stellen") keeps its place in the group, with no
    // verb to list forms under.
    if (m_verbs.size() == max_group) m_verbs.erase(m_verbs.begin());
    m_verbs.emplace_back(verb_of(head));
  }

  // A present participle of one of the verbs just read opens their list of forms.
  bool start_group(std::string_view head) {
    for (std::size_t i = m_verbs.size(); i-- > 0;) {
      if (m_verbs[i].empty() || head != m_verbs[i] + "d") continue;
      m_group.assign(m_verbs.begin() + static_cast<std::ptrdiff_t>(i), m_verbs.end());
      m_verbs.clear();
      m_position = 0;
      return form_of_group(head);
    }
    return false;
  }

  // One form of the group's verbs, in turn; false when the entry is none.
  bool form_of_group(std::string_view head) {
    if (m_position >= m_group.size() * forms_per_verb) return false;
    const auto& verb = m_group[m_position % m_group.size()];
    // The participles come first, each its verb's.
    if (m_position < m_group.size() && (verb.empty() ? !head.ends_with("nd") : head != verb + "d"))
      return false;
    bool participle = m_position < m_group.size();
    ++m_position;
    std::string_view form, persons;
    if (auto space = head.find(' '); space != std::string_view::npos) {
      persons = head.substr(0, space);
      if (is_pronoun_group(persons)) form = head.substr(space + 1);
    } else {
      form = head;
    }
    if (!is_single_word(form)) return true;
    // After the participles the list often gives the persons of the first verb only ("du
    // fängst", "ich/er/sie fing" after "fangen, auffangen, fassen"): a form that is not plainly
    // one of the verb whose turn it is goes to the first verb of the group it plainly is one of.
    std::string_view owner = verb;
    if (!participle && !plainly_form_of(form, verb)) {
      auto plain = std::find_if(m_group.begin(), m_group.end(),
                                [&](const std::string& v) { return !v.empty() && plainly_form_of(form, v); });
      if (plain != m_group.end()) owner = *plain;
    }
    if (owner.empty() || !may_be_form_of(form, owner)) return true;
    m_out.add(form, owner, word_class::verb, "");
    // The list gives a past tense for "ich/er/sie" only; its other persons take the endings
    // every German past tense takes ("ging": "gingst", "gingen", "gingt").
    if (persons.starts_with("ich/")) {
      for (const auto& other : other_persons_of_past(form)) m_out.add(other, owner, word_class::verb, "");
    }
    return true;
  }

  // A check against a list that has slipped out of step: a form starts as its verb does,
  // or after the "ge" of a participle ("nahm", "genommen" of "nehmen").
  static bool may_be_form_of(std::string_view form, std::string_view verb) {
    return form.front() == verb.front() ||
           (form.starts_with("ge") && form.size() > 2 && form[2] == verb.front());
  }

  // A plural keeps its noun's letters but the last two, umlauts aside ("Bücher" of "Buch",
  // "Städte" of "Stadt", "Museen" of "Museum"); a list out of step gives others.
  static bool may_be_plural_of(std::string_view plural, std::string_view noun) {
    auto stem = without_umlauts(noun);
    stem.resize(std::max<std::size_t>(1, stem.size() > 2 ? stem.size() - 2 : 1));
    return without_umlauts(plural).starts_with(stem);
  }

  listed_forms& m_out;
  std::string m_head;
  int m_line_in_entry = 0;
  std::vector<std::string> m_verbs;  // the verbs read since the last entry that is none
  std::vector<std::string> m_group;  // the verbs whose forms are being read
  std::size_t m_position = 0;        // of those forms
  std::string m_noun, m_gender;
};

namespace {

// Hands `reader` each whole line of `text` and returns what is left after the last one.
template <typename Reader>
std::string_view read_lines(std::string_view text, Reader& reader) {
  for (auto end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    reader.line(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return text;
}

}  // namespace

listed_forms listed_forms::from_text(std::string_view text) {
  listed_forms forms;
  reader read(forms);
  read.line(read_lines(text, read));
  forms.finish();
  return forms;
}

listed_forms::listed_forms(const std::filesystem::path& dict_path) {
  // A chunk at a time: the whole text is tens of megabytes.
  reader read(*this);
  std::string pending;  // a line cut at a chunk's end
  try {
    dictzip_file file(dict_path);
    for (std::size_t i = 0;; ++i) {
      auto chunk = file.chunk(i);
      if (chunk.empty()) break;
      pending += chunk;
      pending = std::string(read_lines(pending, read));
    }
  } catch (const std::exception&) {
    m_records.clear();
    m_order.clear();
  }
  read.line(pending);
  finish();
}

void listed_forms::add(std::string_view form, std::string_view lemma, word_class pos,
                       std::string_view gender) {
  m_order.push_back(static_cast<std::uint32_t>(m_records.size()));
  m_records.append(form).append("\t").append(lemma).append("\t");
  m_records += static_cast<char>('0' + static_cast<int>(pos));
  m_records.append(gender).append("\n");
}

namespace {

std::string_view field(std::string_view records, std::uint32_t start, int index) {
  auto record = records.substr(start, records.find('\n', start) - start);
  for (int i = 0; i < index; ++i) record.remove_prefix(record.find('\t') + 1);
  return record.substr(0, record.find('\t'));
}

}  // namespace

void listed_forms::finish() {
  m_records.shrink_to_fit();
  std::stable_sort(m_order.begin(), m_order.end(), [this](std::uint32_t a, std::uint32_t b) {
    return field(m_records, a, 0) < field(m_records, b, 0);
  });
  m_order.shrink_to_fit();
}

std::vector<listed_form> listed_forms::lemmas_of(std::string_view form) const {
  auto [first, last] =
      std::equal_range(m_order.begin(), m_order.end(), form, [this](const auto& a, const auto& b) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::uint32_t>)
          return field(m_records, a, 0) < b;
        else
          return a < field(m_records, b, 0);
      });
  // A form listed under several head words: the one it is listed under most often first
  // ("fand" under "finden" in each of its senses, once under "vorfinden").
  std::vector<std::pair<listed_form, int>> found;
  for (auto at = first; at != last; ++at) {
    auto rest = field(m_records, *at, 2);
    listed_form f{std::string(field(m_records, *at, 1)), static_cast<word_class>(rest.front() - '0'),
                  std::string(rest.substr(1))};
    auto same =
        std::find_if(found.begin(), found.end(), [&](const auto& k) { return k.first.lemma == f.lemma; });
    if (same != found.end())
      ++same->second;
    else
      found.emplace_back(std::move(f), 1);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<listed_form> lemmas;
  for (auto& [form, count] : found) lemmas.push_back(std::move(form));
  return lemmas;
}

}  // namespace korvel::analysis
