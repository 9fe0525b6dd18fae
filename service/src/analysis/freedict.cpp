#include "analysis/freedict.hpp"

#include "analysis/system_data.hpp"

#include <algorithm>
#include <regex>
#include <thread>

namespace korvel::analysis {

namespace {

// FreeDict names its files with three-letter codes; the service speaks two-letter ones.
constexpr std::pair<std::string_view, std::string_view> language_codes[] = {
    {"eng", "en"}, {"deu", "de"}, {"fra", "fr"}, {"spa", "es"}, {"ita", "it"},
    {"por", "pt"}, {"rus", "ru"}, {"tur", "tr"}, {"jpn", "ja"}, {"zho", "zh"},
};

std::optional<std::string_view> two_letter_code(std::string_view three) {
  for (auto [long_code, short_code] : language_codes) {
    if (long_code == three) return short_code;
  }
  return std::nullopt;
}

// Removes every bracketed span that opens with `open` and closes with `close`.
std::string without_spans(std::string_view text, char open, char close) {
  std::string out;
  int depth = 0;
  for (char c : text) {
    if (c == open)
      ++depth;
    else if (c == close && depth > 0)
      --depth;
    else if (depth == 0)
      out += c;
  }
  return out;
}

std::optional<word_class> class_from_mark(std::string_view mark) {
  auto first = mark.substr(0, mark.find(','));
  if (first == "v" || first == "vi" || first == "vt") return word_class::verb;
  if (first == "n" || first == "masc" || first == "fem" || first == "neut") return word_class::noun;
  if (first == "adj") return word_class::adjective;
  if (first == "adv") return word_class::adverb;
  return std::nullopt;
}

std::string gender_from_mark(std::string_view mark) {
  if (mark.find("masc") != std::string_view::npos) return "masculine";
  if (mark.find("fem") != std::string_view::npos) return "feminine";
  if (mark.find("neut") != std::string_view::npos) return "neuter";
  return {};
}

// Every "<...>" grammar mark of a line, without the brackets.
std::vector<std::string> marks_of(std::string_view line) {
  std::vector<std::string> marks;
  for (auto open = line.find('<'); open != std::string_view::npos; open = line.find('<', open + 1)) {
    auto close = line.find('>', open);
    if (close == std::string_view::npos) break;
    marks.push_back(trimmed(line.substr(open + 1, close - open - 1)));
  }
  return marks;
}

// "\"ein Haus bauen\"  - build a house" -> "ein Haus bauen - build a house".
std::string example_text(std::string_view line) {
  std::string text;
  bool space = false;
  for (char c : line) {
    if (c == '"') continue;
    if (c == ' ') {
      space = !text.empty();
      continue;
    }
    if (space) text += ' ';
    space = false;
    text += c;
  }
  return text;
}

// The renderings of one sense line, at most six: "Haus <neut> (Gebäude), Heim" -> {"Haus", "Heim"}.
// Lines list them alphabetically ("achieve, act, do, make, perform"), so the main one may be late.
std::vector<std::string> renderings_of(std::string_view sense_line) {
  auto line = without_spans(sense_line, '(', ')');
  // Long numbered senses run on with ". "; the first sentence is the translation.
  if (auto stop = line.find(". "); stop != std::string::npos) line = line.substr(0, stop);
  // An abbreviation is written on to its rendering's mark ("solution <n>soltn"); it renders nothing.
  for (auto close = line.find('>'); close != std::string::npos; close = line.find('>', close + 1)) {
    if (close + 1 < line.size() && line[close + 1] != ' ' && line[close + 1] != ',' && line[close + 1] != ';')
      line.erase(close + 1, line.find(',', close) == std::string::npos ? std::string::npos
                                                                       : line.find(',', close) - close - 1);
  }
  auto plain = without_spans(without_spans(line, '<', '>'), '[', ']');
  std::vector<std::string> renderings;
  std::size_t start = 0;
  while (start <= plain.size() && renderings.size() < 6) {
    auto comma = plain.find(',', start);
    auto part = trimmed(plain.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    while (!part.empty() && (part.back() == '.' || part.back() == ';')) part.pop_back();
    // How an abbreviation sounds ("/zˈɔltn/"), with any further abbreviation written after it
    // ("/ˈak/ acct."), is no rendering.
    bool sound = part.size() > 1 && part.front() == '/';
    if (!part.empty() && !sound) renderings.push_back(std::move(part));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return renderings;
}

}  // namespace

std::string plain_sense(std::string_view sense) {
  return trimmed(without_spans(without_spans(without_spans(sense, '(', ')'), '<', '>'), '[', ']'));
}

std::vector<std::string> usage_labels(std::string_view sense) {
  std::vector<std::string> labels;
  for (auto open = sense.find('['); open != std::string_view::npos; open = sense.find('[', open + 1)) {
    auto close = sense.find(']', open);
    if (close == std::string_view::npos) break;
    labels.push_back(trimmed(sense.substr(open + 1, close - open - 1)));
  }
  return labels;
}

dictionary_entry parse_dictionary_entry(std::string_view text) {
  dictionary_entry entry;
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.empty()) return entry;

  // The headword line: "headword /ipa/ (forms) <marks>".
  if (auto open = lines[0].find('/'); open != std::string_view::npos) {
    auto close = lines[0].find('/', open + 1);
    if (close != std::string_view::npos) {
      std::string sound(lines[0].substr(open + 1, close - open - 1));
      for (std::string_view mark : {"ˈ", "ˌ"}) {
        for (auto at = sound.find(mark); at != std::string::npos; at = sound.find(mark))
          sound.erase(at, mark.size());
      }
      entry.headword_ipa = sound;
    }
  }
  auto head_marks = marks_of(without_spans(lines[0], '(', ')'));
  for (const auto& mark : head_marks) {
    if (!entry.pos) entry.pos = class_from_mark(mark);
    if (entry.gender.empty()) entry.gender = gender_from_mark(mark);
    // "<pl>", "<masc, pl>", "<pl, n>"
    if (mark == "pl" || mark.starts_with("pl, ") || mark.ends_with(", pl") ||
        mark.find(", pl, ") != std::string::npos)
      entry.plural = true;
  }

  static const std::regex numbering(R"(^\d+\.\s*)");
  // The first sense: the first line after the headword that is not an example, a
  // cross-reference or a note; numbered senses ("1. ...") keep only their own text.
  bool sense_ended = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    auto line = trimmed(lines[i]);
    if (line.empty()) continue;
    bool comment = line.front() == '"' || line.starts_with("see:") || line.starts_with("Synonym") ||
                   line.starts_with("Note:");
    if (comment) {
      entry.commentary += line + "\n";
      if (line.front() == '"') {
        ++entry.example_count;
        if (entry.examples.size() < 3) entry.examples.push_back(example_text(line));
      }
      if (line.starts_with("Synonym")) {
        for (auto open = line.find('{'); open != std::string::npos; open = line.find('{', open + 1)) {
          auto close = line.find('}', open);
          if (close == std::string::npos) break;
          entry.synonyms.push_back(line.substr(open + 1, close - open - 1));
        }
      }
    }
    if (sense_ended) continue;
    if (line.starts_with("Note:")) {
      if (!entry.translations.empty() && entry.note.empty()) entry.note = trimmed(line.substr(5));
      continue;
    }
    if (!entry.translations.empty()) {
      if (comment) continue;
      sense_ended = true;
      if (std::regex_search(line, numbering)) {
        entry.later_senses.push_back(renderings_of(std::regex_replace(line, numbering, "")));
        sense_ended = false;
      }
      continue;
    }
    if (comment) continue;
    line = std::regex_replace(line, numbering, "");
    entry.sense = line;
    // The marks of a rendering tell its class (a gendered rendering is a noun); its gender
    // belongs to the other language and is not the headword's.
    for (const auto& mark : marks_of(without_spans(line, '(', ')'))) {
      if (!entry.pos) entry.pos = class_from_mark(mark);
    }
    entry.translations = renderings_of(line);
  }
  return entry;
}

dictionary_shelf::dictionary_shelf(std::filesystem::path directory) {
  // The pairs of the data table that are installed here.
  for (const auto& file : system_data_files()) {
    auto name = std::string(file.path);
    // freedict-eng-deu.index
    if (file.folder != data_folder::dictionaries || !name.starts_with("freedict-") ||
        !name.ends_with(".index") || name.size() != 22)
      continue;
    auto from = two_letter_code(std::string_view(name).substr(9, 3));
    auto to = two_letter_code(std::string_view(name).substr(13, 3));
    auto index_path = directory / name;
    auto dict_path = directory / (name.substr(0, 16) + ".dict.dz");
    if (!from || !to || !std::filesystem::exists(index_path) || !std::filesystem::exists(dict_path)) continue;
    auto slot = std::make_unique<shelf_slot>();
    slot->index_path = index_path;
    slot->dict_path = dict_path;
    m_pairs.emplace(std::pair{std::string(*from), std::string(*to)}, std::move(slot));
  }
  // Other dictionaries from English in dictd form, by file name.
  constexpr std::pair<std::string_view, std::string_view> more_from_english[] = {{"mueller7", "ru"}};
  for (auto [name, to] : more_from_english) {
    auto slot = std::make_unique<shelf_slot>();
    slot->index_path = directory / (std::string(name) + ".index");
    slot->dict_path = directory / (std::string(name) + ".dict.dz");
    if (std::filesystem::exists(slot->index_path) && std::filesystem::exists(slot->dict_path))
      m_more_from_english.emplace_back(std::string(to), std::move(slot));
  }
}

std::vector<dictd_dictionary*> dictionary_shelf::dictionaries_into(std::string_view to) {
  std::vector<dictd_dictionary*> found;
  if (auto pair = m_pairs.find({"en", std::string(to)}); pair != m_pairs.end()) {
    if (auto* dictionary = open(*pair->second)) found.push_back(dictionary);
  }
  for (auto& [language, slot] : m_more_from_english) {
    if (language != to) continue;
    if (auto* dictionary = open(*slot)) found.push_back(dictionary);
  }
  return found;
}

bool dictionary_shelf::has_pair(std::string_view from, std::string_view to) const {
  return m_pairs.contains({std::string(from), std::string(to)});
}

std::vector<std::string> dictionary_shelf::targets_of(std::string_view from) const {
  std::vector<std::string> targets;
  for (const auto& [pair, slot] : m_pairs) {
    if (pair.first == from) targets.push_back(pair.second);
  }
  return targets;
}

dictd_dictionary* dictionary_shelf::open(shelf_slot& slot) {
  std::call_once(slot.opened, [&] {
    try {
      slot.dictionary = std::make_unique<dictd_dictionary>(slot.index_path, slot.dict_path);
    } catch (const std::exception&) {
      // A damaged dictionary is left out; the pair then gives no translations.
    }
  });
  return slot.dictionary.get();
}

void dictionary_shelf::open_all() {
  // Each index is read on a thread of its own; the large ones take most of the time.
  std::vector<std::thread> readers;
  for (auto& [pair, slot] : m_pairs) readers.emplace_back([this, &slot = *slot] { open(slot); });
  for (auto& reader : readers) reader.join();
}

std::vector<dictionary_entry> dictionary_shelf::look_up(std::string_view from, std::string_view to,
                                                        std::string_view headword) {
  auto found = m_pairs.find({std::string(from), std::string(to)});
  if (found == m_pairs.end()) return {};
  auto* dictionary = open(*found->second);
  if (!dictionary) return {};
  std::vector<dictionary_entry> entries;
  for (const auto& text : dictionary->entries(headword)) {
    auto entry = parse_dictionary_entry(text);
    if (!entry.translations.empty()) entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<std::string> dictionary_shelf::entry_texts_beginning(std::string_view from, std::string_view to,
                                                                 std::string_view prefix, std::size_t limit) {
  auto found = m_pairs.find({std::string(from), std::string(to)});
  if (found == m_pairs.end()) return {};
  auto* dictionary = open(*found->second);
  return dictionary ? dictionary->entries_beginning(prefix, limit) : std::vector<std::string>{};
}

}  // namespace korvel::analysis
