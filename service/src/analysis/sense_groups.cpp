#include "analysis/sense_groups.hpp"

#include <algorithm>

namespace korvel::analysis {

namespace {

std::string collapse(std::string_view text) {
  std::string out;
  for (char c : text) {
    bool space = c == ' ' || c == '\n' || c == '\t';
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

constexpr std::string_view opening_brackets = "([{<";
constexpr std::string_view closing_brackets = ")]}>";

// The text outside every bracket of the kinds () [] {} <>.
std::string outside_brackets(std::string_view text) {
  std::string out;
  int depth = 0;
  for (char c : text) {
    if (opening_brackets.find(c) != std::string_view::npos)
      ++depth;
    else if (closing_brackets.find(c) != std::string_view::npos && depth > 0)
      --depth;
    else if (depth == 0)
      out += c;
  }
  return out;
}

// The spans of `text` in the brackets opened by `open`, outermost only: "{m} (Bahn)" -> {"m"}.
std::vector<std::string> bracket_spans(std::string_view text, char open) {
  std::vector<std::string> spans;
  char close = closing_brackets[opening_brackets.find(open)];
  int depth = 0;
  std::string span;
  for (char c : text) {
    if (depth == 0 && c == open) {
      depth = 1;
      span.clear();
    } else if (depth > 0 && c == open) {
      ++depth;
      span += c;
    } else if (depth > 0 && c == close && --depth == 0) {
      spans.push_back(trimmed(span));
    } else if (depth > 0) {
      span += c;
    }
  }
  return spans;
}

// Objects written before a German verb and after an English one.
constexpr std::string_view german_objects[] = {"etw.",      "jdn.",      "jdm.",      "jds.",
                                               "jdn./etw.", "jdm./etw.", "etw./jdn.", "jdn./jdm."};
constexpr std::string_view english_objects[] = {"sth.",   "sb.",     "sb./sth.", "sth./sb.", "sb.'s",
                                                "sth.'s", "oneself", "…",        "..."};

std::string_view without_german_objects(std::string_view head) {
  for (bool again = true; again;) {
    again = false;
    for (auto object : german_objects) {
      if (head.starts_with(object) && head.size() > object.size() && head[object.size()] == ' ') {
        head.remove_prefix(object.size() + 1);
        again = true;
      }
    }
  }
  return head;
}

std::optional<word_class> class_of_mark(std::string_view mark) {
  if (mark == "vt" || mark == "vi" || mark == "v" || mark == "vr") return word_class::verb;
  if (mark == "m" || mark == "f" || mark == "n") return word_class::noun;
  if (mark == "adj") return word_class::adjective;
  if (mark == "adv") return word_class::adverb;
  return std::nullopt;
}

// "to take sth. {took; taken}" -> "take"; "to take on sb./sth." -> "take on"; "to give sth. to sb." ->
// "give"; but "to give sb. a ring" stays whole: the words after the object complete the verb.
std::string plain_rendering(std::string_view text) {
  std::vector<std::string> all;
  std::string current;
  for (char c : collapse(text) + " ") {
    if (c != ' ') {
      current += c;
    } else if (!current.empty()) {
      all.push_back(std::move(current));
      current.clear();
    }
  }
  // Words after an object that complete the object ("to give sth. to sb.", "to ring sb. up").
  static constexpr std::string_view completing[] = {"to",  "for",  "with",  "on",   "in",   "into",   "from",
                                                    "at",  "of",   "about", "as",   "by",   "up",     "out",
                                                    "off", "over", "down",  "back", "away", "against"};
  std::string words;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto& word = all[i];
    if (std::find(std::begin(english_objects), std::end(english_objects), word) !=
        std::end(english_objects)) {
      bool completes_object =
          i + 1 == all.size() || all[i + 1].starts_with('{') ||
          std::find(std::begin(completing), std::end(completing), all[i + 1]) != std::end(completing);
      if (completes_object) break;
    }
    if (words.empty() && word == "to") continue;
    words += (words.empty() ? "" : " ") + word;
  }
  return words;
}

}  // namespace

bool is_field_label(std::string_view label) {
  static constexpr std::string_view not_fields[] = {
      "ugs.",     "coll.",    "slang",      "vulg.",    "geh.",
      "formal",   "fig.",     "übtr.",      "poet.",    "humor.",
      "hum.",     "pej.",     "iron.",      "euphem.",  "Sprw.",
      "prov.",    "veraltet", "veraltend",  "alt",      "altertümlich",
      "obs.",     "dated",    "archaic",    "selten",   "rare",
      "Br.",      "Am.",      "Austr.",     "Can.",     "Sc.",
      "Irl.",     "NZ",       "Ös.",        "Schw.",    "Dt.",
      "BW",       "Bayr.",    "Norddt.",    "Süddt.",   "Mitteldt.",
      "Westdt.",  "Ostdt.",   "Lie.",       "Lux.",     "South Afr.",
      "Ind.",     "Südtirol", "Kinderspr.", "childish", "Jugendsprache",
      "Amtsspr.", "adm.",     "Ggs."};
  return std::find(std::begin(not_fields), std::end(not_fields), label) == std::end(not_fields);
}

sense_group parse_sense_group(std::string_view text) {
  sense_group group;
  // The German side runs until the first line indented by three spaces; the English side after.
  std::string german, english;
  bool in_english = false;
  std::size_t line_number = 0;
  for (std::size_t start = 0; start < text.size(); ++line_number) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    auto line = text.substr(start, end - start);
    start = end + 1;
    if (!in_english && line_number > 0 && line.starts_with("   ")) in_english = true;
    (in_english ? english : german) += std::string(line) + "\n";
  }
  auto first_break = german.find('\n');
  group.head = trimmed(without_german_objects(trimmed(german.substr(0, first_break))));
  auto rest = first_break == std::string::npos ? std::string() : german.substr(first_break + 1);

  for (const auto& mark : bracket_spans(rest, '{')) {
    if (mark == "pl") group.plural = true;
    if (group.gender.empty())
      group.gender = mark == "m" ? "masculine" : mark == "f" ? "feminine" : mark == "n" ? "neuter" : "";
    if (!group.pos) group.pos = class_of_mark(mark);
  }
  for (const auto& label : bracket_spans(rest, '[')) {
    (is_field_label(label) ? group.fields : group.registers).push_back(label);
  }
  // A note in round brackets narrows the sense ("(Bahn)", "(card game)"), unless it only names a
  // complement ("(jdm.)", "(mit jdm.)", "(by sth.)").
  auto complement = [](const std::string& note) {
    for (std::string_view object : {"jdm.", "jdn.", "etw.", "jds.", "sb.", "sth."}) {
      if (note.find(object) != std::string::npos) return true;
    }
    return false;
  };
  for (const auto* side : {&rest, &english}) {
    for (const auto& note : bracket_spans(*side, '(')) group.glossed = group.glossed || !complement(note);
  }
  group.qualified = !trimmed(outside_brackets(rest)).empty();

  // Renderings are parted by semicolons outside brackets ("to deal {dealt; dealt}; to deal out").
  std::string part;
  int depth = 0;
  // A label of register or region on the English side marks the rendering it follows
  // ("child; bairn [Sc.]"): such renderings are left out where the group has others.
  std::vector<std::string> marked, marks;
  auto finish = [&] {
    auto plain = plain_rendering(outside_brackets(part));
    bool is_marked = false;
    for (const auto& label : bracket_spans(part, '[')) {
      if (is_field_label(label)) {
        group.fields.push_back(label);
      } else {
        marks.push_back(label);
        is_marked = true;
      }
    }
    auto& list = is_marked ? marked : group.renderings;
    if (!plain.empty() && std::find(list.begin(), list.end(), plain) == list.end())
      list.push_back(std::move(plain));
    part.clear();
  };
  for (char c : english) {
    if (c == '(' || c == '[' || c == '{' || c == '<') ++depth;
    if ((c == ')' || c == ']' || c == '}' || c == '>') && depth > 0) --depth;
    if (c == ';' && depth == 0)
      finish();
    else
      part += c;
  }
  finish();
  if (group.renderings.empty()) {
    group.renderings = std::move(marked);
    group.registers.insert(group.registers.end(), marks.begin(), marks.end());
  }
  return group;
}

std::vector<sense_group> sense_groups_of(dictd_dictionary& dictionary, std::string_view lemma,
                                         word_class pos) {
  std::vector<std::string> keys = {std::string(lemma)};
  if (pos == word_class::verb) {
    for (std::string_view objects : {"etw", "jdn", "jdm", "jdm etw", "jdn etw", "jdnetw", "jdmetw"})
      keys.push_back(std::string(objects) + " " + std::string(lemma));
  }
  std::vector<sense_group> groups;
  for (const auto& key : keys) {
    for (const auto& text : dictionary.entries(key)) {
      auto group = parse_sense_group(text);
      bool same_class = group.pos ? group.pos == pos : pos != word_class::noun;
      if (group.head != lemma || !same_class || group.plural || group.qualified || group.renderings.empty())
        continue;
      groups.push_back(std::move(group));
    }
  }
  return groups;
}

}  // namespace korvel::analysis
