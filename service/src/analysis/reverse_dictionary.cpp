#include "analysis/reverse_dictionary.hpp"

#include <algorithm>
#include <limits>

#include "analysis/dictd.hpp"
#include "analysis/languages.hpp"

namespace korvel::analysis {

namespace {

// Senses past these say less and less about the headword's main meaning.
constexpr int senses_read = 4;
constexpr int words_per_rendering = 3;

std::string without_brackets(std::string_view text) {
  std::string out;
  int depth = 0;
  for (char c : text) {
    if (c == '(' || c == '[' || c == '<' || c == '{')
      ++depth;
    else if ((c == ')' || c == ']' || c == '>' || c == '}') && depth > 0)
      --depth;
    else if (depth == 0)
      out += c;
  }
  return out;
}

// Class marks: FreeDict's "<n>", "<v>" on the headword line; the Russian dictionary's "_n.", "_v.".
std::optional<word_class> class_mark(std::string_view line) {
  static const std::pair<std::string_view, word_class> marks[] = {
      {"<n", word_class::noun},       {"<v", word_class::verb},      {"<adj", word_class::adjective},
      {"<adv", word_class::adverb},   {"_n.", word_class::noun},     {"_v.", word_class::verb},
      {"_a.", word_class::adjective}, {"_adv.", word_class::adverb},
  };
  std::optional<word_class> found;
  std::size_t at = std::string_view::npos;
  for (auto [mark, pos] : marks) {
    auto where = line.find(mark);
    if (where == std::string_view::npos || where > at) continue;
    // "<n>" and "<n," but not "<num>"; "_v." and not "_vi.".
    auto after = where + mark.size();
    if (mark.front() == '<' && after < line.size() && line[after] != '>' && line[after] != ',') continue;
    at = where;
    found = pos;
  }
  return found;
}

// "1. ", "2) " or "а) " at the start of a sense.
std::string without_numbering(const std::string& line) {
  std::size_t at = 0;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
  if (at == 0 && line.size() >= 3 && static_cast<unsigned char>(line[0]) == 0xD0) at = 2;  // а..п
  if (at == 0 || at >= line.size() || (line[at] != '.' && line[at] != ')')) return line;
  ++at;
  while (at < line.size() && line[at] == ' ') ++at;
  return line.substr(at);
}

// Without words that start with "_" (usage labels such as "_разг.").
std::string without_labels(const std::string& line) {
  std::string out;
  bool skipping = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '_' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '(')) skipping = true;
    if (skipping && (c == ' ' || c == ',' || c == ';')) skipping = false;
    if (!skipping) out += c;
  }
  return out;
}

int word_count(std::string_view text) {
  int words = 0;
  bool in_word = false;
  for (char c : text) {
    bool space = c == ' ';
    if (!space && !in_word) ++words;
    in_word = !space;
  }
  return words;
}

}  // namespace

reverse_dictionary::reverse_dictionary(const std::vector<dictd_dictionary*>& sources,
                                       std::string_view language)
    : m_language(language) {
  for (auto* source : sources) {
    source->for_each_entry(
        [this](std::string_view headword, std::string_view text) { add_entry(headword, text); });
  }
  finish();
}

void reverse_dictionary::finish() {
  std::stable_sort(m_hits.begin(), m_hits.end(), [this](const stored_hit& a, const stored_hit& b) {
    auto a_text = rendering_of(a), b_text = rendering_of(b);
    return a_text != b_text ? a_text < b_text : a.rank < b.rank;
  });
  // One copy of each rendering.
  std::string renderings;
  for (std::size_t i = 0; i < m_hits.size(); ++i) {
    auto text = rendering_of(m_hits[i]);
    if (i == 0 || text != rendering_of(m_hits[i - 1])) renderings += text;
    m_hits[i].rendering = static_cast<std::uint32_t>(renderings.size() - text.size());
  }
  m_renderings = std::move(renderings);
  m_renderings.shrink_to_fit();
  m_hits.shrink_to_fit();
}

void reverse_dictionary::add_entry(std::string_view headword, std::string_view text) {
  // Abbreviation lists and other front matter are filed under headwords that start with "_".
  if (headword.empty() || headword.front() == '_') return;
  auto english = static_cast<std::uint32_t>(m_headwords.size());
  bool used = false;
  // The sense within the current class: each class ("1. _n.", "2. _v.") numbers its senses
  // anew, and its first is as central as the first of the entry ("sleep": "спать" is the first
  // sense of the verb, after the noun's). -1 before the class's first sense.
  int sense = -1;
  int position = 0;
  std::optional<word_class> pos;
  bool first_line = true;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = std::min(text.find('\n', start), text.size());
    auto line = text.substr(start, end - start);
    start = end + 1;
    if (first_line) {
      first_line = false;
      pos = class_mark(line);
      continue;
    }
    auto content = trimmed(line);
    if (content.empty() || content.front() == '"' || content.starts_with("see:") ||
        content.starts_with("Synonym") || content.starts_with("Note:")) {
      continue;
    }
    // "1. _n." opens a class; "1) книга, ..." and "1. köşeli, ..." are senses; a line without a
    // number after a numbered sense runs that sense on.
    auto unnumbered = without_numbering(content);
    bool numbered = unnumbered.size() != content.size();
    content = std::move(unnumbered);
    // Usage labels ("_разг.") and bracketed notes say nothing of the rendering itself; a long
    // sense runs on in sentences, of which the first holds the renderings.
    auto plain = trimmed(without_brackets(without_labels(content)));
    if (plain.empty()) {
      // A class ("_n.", "[klu:] _n.", "_v. (slept)") or a homonym's mark and sound ("_I [ki:]").
      if (auto mark = class_mark(content)) {
        pos = mark;
        sense = -1;
      }
      continue;
    }
    // The class may stand before the first sense on its line ("[wɜ:ld] _n. мир, свет").
    if (sense < 0) {
      if (auto mark = class_mark(content)) pos = mark;
    }
    if (numbered || sense < 0) {
      ++sense;
      position = 0;
    }
    if (sense >= senses_read) continue;
    if (auto stop = plain.find(". "); stop != std::string::npos) plain.resize(stop);
    std::size_t from = 0;
    while (from <= plain.size()) {
      auto cut = std::min(plain.find_first_of(",;", from), plain.size());
      auto rendering = trimmed(std::string_view(plain).substr(from, cut - from));
      while (!rendering.empty() && std::string_view(".:!?").find(rendering.back()) != std::string_view::npos)
        rendering.pop_back();
      from = cut + 1;
      if (rendering.empty() || word_count(rendering) > words_per_rendering) continue;
      auto key = lower_case(rendering, m_language);
      if (key.size() > std::numeric_limits<std::uint16_t>::max() ||
          m_renderings.size() + key.size() > std::numeric_limits<std::uint32_t>::max()) {
        continue;
      }
      m_hits.push_back({static_cast<std::uint32_t>(m_renderings.size()), english,
                        static_cast<std::uint16_t>(key.size()),
                        static_cast<std::int16_t>(sense * 10 + std::min(position++, 9)),
                        static_cast<std::int8_t>(pos ? static_cast<int>(*pos) : -1)});
      m_renderings += key;
      used = true;
    }
  }
  if (used) m_headwords.emplace_back(headword);
}

std::vector<reverse_hit> reverse_dictionary::hits(const std::string& word) const {
  auto first = std::partition_point(m_hits.begin(), m_hits.end(),
                                    [&](const stored_hit& hit) { return rendering_of(hit) < word; });
  std::vector<reverse_hit> out;
  for (auto hit = first; hit != m_hits.end() && rendering_of(*hit) == word; ++hit) {
    std::optional<word_class> pos;
    if (hit->pos >= 0) pos = static_cast<word_class>(hit->pos);
    out.push_back({m_headwords[hit->headword], pos, hit->rank});
  }
  return out;
}

}  // namespace korvel::analysis
