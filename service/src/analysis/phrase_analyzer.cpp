#include "analysis/phrase_analyzer.hpp"

#include <algorithm>
#include <cctype>
#include <set>

namespace korvel::analysis {

namespace {

using nlohmann::json;

constexpr std::size_t max_renderings = 6;

// WordNet's usage domains of colloquial and slang senses.
constexpr std::int64_t colloquialism_domain = 7075172;
constexpr std::int64_t slang_domain = 7157273;

// A text as dictd files it in an index: lower case, punctuation left out (spaces stay, so
// "Ich wäre Ihnen sehr verbunden, wenn …" is filed as "ich wäre ihnen sehr verbunden wenn ").
// Letters outside ASCII stay as they are; the punctuation of Latin-1 and the general
// punctuation block ("…", "„") goes like ASCII punctuation.
std::string index_key(std::string_view text) {
  std::string key;
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    auto piece = text.substr(i, length);
    i += length;
    if (c < 0x80) {
      if (std::isalnum(c))
        key += static_cast<char>(std::tolower(c));
      else if (c == ' ')
        key += ' ';
      continue;
    }
    bool latin1_punctuation = c == 0xC2;
    bool general_punctuation = piece.size() == 3 && c == 0xE2 && static_cast<unsigned char>(piece[1]) == 0x80;
    if (!latin1_punctuation && !general_punctuation) key += piece;
  }
  auto first = key.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : key.substr(first);
}

// The keys a dictionary may file the phrase under: as written, with and without the space a
// trailing gap leaves, then its bare words.
std::vector<std::string> headword_forms(const std::string& text, const std::string& joined_words) {
  std::vector<std::string> forms;
  auto add = [&forms](const std::string& form) {
    if (!form.empty() && std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
  };
  auto key = index_key(text);
  add(key);
  auto bare = key;
  while (!bare.empty() && bare.back() == ' ') bare.pop_back();
  add(bare);
  add(bare + " ");
  add(joined_words);
  return forms;
}

struct rendering_marks {
  std::string register_name = "neutral";
  std::string literalness = "natural_paraphrase";
};

// What the usage labels of a sense say about how it sounds.
rendering_marks marks_of(const std::vector<std::string>& labels, bool fixed_expression) {
  rendering_marks marks;
  if (fixed_expression) marks.literalness = "idiom_equivalent";
  for (const auto& label : labels) {
    if (label == "ugs." || label == "coll." || label == "slang" || label == "vulg." || label == "humor.")
      marks.register_name = "informal";
    else if (label == "geh." || label == "formal" || label == "adm.")
      marks.register_name = "formal";
    else if (label == "prov.")
      marks.literalness = "near_proverb";
    else if (label == "fig." || label == "idiomatic")
      marks.literalness = "idiom_equivalent";
  }
  return marks;
}

// A rendering with a gap for the learner's own words ("I'd be grateful if …", "to do sth.").
bool is_frame(std::string_view text) {
  return std::any_of(std::begin(rendering_gaps), std::end(rendering_gaps),
                     [&](std::string_view gap) { return text.find(gap) != std::string_view::npos; });
}

// The renderings one sense line holds. A line of sentences separates them after their closing
// marks ("How are things?, How is it going?"); a line that is one sentence is one rendering
// ("Thank you, I appreciate it."); a line of expressions separates them by commas
// ("den Löffel abgeben, daran glauben müssen"). Commas inside brackets never separate.
std::vector<std::string> alternatives_of(std::string_view line) {
  std::vector<std::size_t> commas;  // top-level ", " and "; "
  int depth = 0;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    char c = line[i];
    if (c == '(' || c == '[' || c == '<')
      ++depth;
    else if ((c == ')' || c == ']' || c == '>') && depth > 0)
      --depth;
    else if (depth == 0 && (c == ',' || c == ';') && line[i + 1] == ' ')
      commas.push_back(i);
  }
  auto ends_sentence = [&](std::size_t at) {
    auto before = plain_sense(line.substr(0, at));
    return !before.empty() && std::string_view("?!.").find(before.back()) != std::string_view::npos;
  };
  bool sentences = std::any_of(commas.begin(), commas.end(), ends_sentence);
  auto whole = plain_sense(line);
  bool one_sentence = !whole.empty() && std::string_view("?!.").find(whole.back()) != std::string_view::npos;
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (auto at : commas) {
    if (sentences ? !ends_sentence(at) : one_sentence && line[at] == ',') continue;
    pieces.push_back(plain_sense(line.substr(start, at - start)));
    start = at + 2;
  }
  pieces.push_back(plain_sense(line.substr(start)));
  // An abbreviation's line: "thanks a lotTXL,  /tˌeːˌɪksˈɛl/" is the rendering, its
  // abbreviation written on to it, and how the abbreviation sounds.
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto& piece = pieces[i];
    if (piece.size() < 2 || piece.front() != '/' || piece.back() != '/') continue;
    if (i > 0) {
      auto& before = pieces[i - 1];
      auto cut = before.size();
      while (cut > 0 && std::isupper(static_cast<unsigned char>(before[cut - 1]))) --cut;
      if (cut > 0 && cut + 2 <= before.size() && std::islower(static_cast<unsigned char>(before[cut - 1])))
        before.resize(cut);
    }
    pieces[i].clear();
  }
  std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
  return pieces;
}

std::string first_translation(dictionary_shelf& shelf, const std::string& from, const std::string& to,
                              const std::string& text) {
  for (const auto& entry : shelf.look_up(from, to, index_key(text))) {
    if (!entry.translations.empty()) return entry.translations.front();
  }
  return {};
}

class rendering_list {
 public:
  explicit rendering_list(json& out) : m_out(out) {}
  bool full() const { return m_out.size() >= max_renderings; }
  bool empty() const { return m_out.empty(); }
  void add(json rendering) {
    auto key = lower_ascii(rendering["text"].get<std::string>());
    if (full() || !m_seen.insert(key).second) return;
    m_out.push_back(std::move(rendering));
  }

 private:
  json& m_out;
  std::set<std::string> m_seen;
};

// The senses of the dictionary entries filed under the phrase (and under the synonyms the
// entries name), each a rendering with the register and literalness its labels give.
void add_dictionary_renderings(dictionary_shelf& shelf, const phrase_request& request,
                               const std::string& target, const std::vector<std::string>& forms,
                               const rendering_marks& base, bool fixed_expression, rendering_list& out) {
  std::vector<std::string> synonyms;
  auto add_entries = [&](const std::string& headword, bool collect_synonyms) {
    for (const auto& entry : shelf.look_up(request.language, target, headword)) {
      if (collect_synonyms) synonyms.insert(synonyms.end(), entry.synonyms.begin(), entry.synonyms.end());
      auto labels = usage_labels(entry.sense);
      auto marks = marks_of(labels, fixed_expression);
      if (marks.register_name == "neutral") marks.register_name = base.register_name;
      for (const auto& text : alternatives_of(entry.sense)) {
        if (out.full()) break;
        json rendering = {{"text", text},
                          {"kind", is_frame(text) ? "frame" : "fixed"},
                          {"register", marks.register_name},
                          {"literalness", marks.literalness}};
        if (rendering["kind"] == "frame") rendering["frame"] = text;
        if (!entry.note.empty()) rendering["whenToUse"] = entry.note;
        auto back = first_translation(shelf, target, request.language, text);
        if (!back.empty()) rendering["backTranslation"] = back;
        out.add(std::move(rendering));
      }
    }
  };
  for (const auto& form : forms) {
    if (out.full()) return;
    add_entries(form, true);
    if (!out.empty()) break;
  }
  for (const auto& synonym : synonyms) {
    if (out.full()) return;
    add_entries(index_key(synonym), false);
  }
}

// The sentences of a line, each without the quotation marks around it: "„Ich habe Hunger.“ „Ich
// auch.“" and "'I’m hungry.' 'Me too.'" are two sentences each. A sentence ends at ".", "?" or "!"
// followed, after any closing marks, by a space or the line's end.
std::vector<std::string> sentences_of(std::string_view line) {
  static constexpr std::string_view quotes[] = {"„", "“", "”", "‘", "’", "‚", "«", "»", "'", "\"", " "};
  auto strip = [](std::string_view text) {
    for (bool cut = true; cut;) {
      cut = false;
      for (auto q : quotes) {
        if (text.starts_with(q)) text.remove_prefix(q.size()), cut = true;
        if (text.ends_with(q)) text.remove_suffix(q.size()), cut = true;
      }
    }
    return std::string(text);
  };
  std::vector<std::string> sentences;
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (std::string_view(".?!").find(line[i]) == std::string_view::npos) continue;
    auto end = i + 1;
    for (bool closing = true; closing;) {
      closing = false;
      for (auto q : quotes) {
        if (q != " " && line.substr(end).starts_with(q)) end += q.size(), closing = true;
      }
    }
    if (end < line.size() && line[end] != ' ') continue;
    if (auto sentence = strip(line.substr(start, end - start)); !sentence.empty())
      sentences.push_back(sentence);
    start = end;
    i = end;
  }
  if (auto rest = strip(line.substr(std::min(start, line.size()))); !rest.empty()) sentences.push_back(rest);
  return sentences;
}

// A short exchange a dictionary files under its first line ("„Ich habe Hunger.“ „Ich auch.“" -
// "'I’m hungry.' 'Me too.'"): where the phrase is its opening sentence and the rendering has as
// many sentences, the rendering's opening sentence renders the phrase.
void add_exchange_renderings(dictionary_shelf& shelf, const phrase_request& request,
                             const std::string& target, const std::string& key, const rendering_marks& base,
                             rendering_list& out) {
  constexpr std::size_t most_entries = 64;  // "ich weiß nicht" opens some hundred sentences
  for (const auto& text : shelf.entry_texts_beginning(request.language, target, key + " ", most_entries)) {
    auto headline = std::string_view(text).substr(0, text.find('\n'));
    headline = headline.substr(0, headline.find(" /"));  // its transcription left out
    auto said = sentences_of(headline);
    if (said.size() < 2 || index_key(said.front()) != key) continue;
    auto entry = parse_dictionary_entry(text);
    auto answer = sentences_of(plain_sense(entry.sense));
    if (answer.size() != said.size()) continue;
    auto marks = marks_of(usage_labels(entry.sense), false);
    if (marks.register_name == "neutral") marks.register_name = base.register_name;
    out.add({{"text", answer.front()},
             {"kind", "fixed"},
             {"register", marks.register_name},
             {"literalness", marks.literalness}});
  }
}

}  // namespace

nlohmann::json analyze_phrase(lexicon_analyzer& lexicon, const phrase_request& request) {
  auto words = words_of(request.source_text);
  if (words.empty()) throw unknown_word("The phrase holds no word.");
  std::string phrase;
  for (const auto& w : words) phrase += (phrase.empty() ? "" : " ") + w;

  json analysis = {{"sourceText", request.source_text}, {"renderings", json::array()}};
  rendering_marks base;
  bool fixed_expression = false;
  std::string dictionary_form;  // of a fixed expression: "gave up" is filed as "give up"

  // A fixed expression of the lexical database ("kick the bucket", "give up").
  if (request.language == "en" && words.size() > 1) {
    for (const auto& form : lexicon.database().base_forms(phrase)) {
      if (form.lemma.find('_') == std::string::npos) continue;
      const auto& senses = lexicon.database().senses(form.lemma, form.pos);
      if (senses.empty()) continue;
      if (auto sense = lexicon.database().read_synset(senses.front(), form.pos)) {
        analysis["function"] = sense->definition;
        fixed_expression = true;
        dictionary_form = form.lemma;
        std::replace(dictionary_form.begin(), dictionary_form.end(), '_', ' ');
        for (const auto& p : sense->pointers) {
          if (p.symbol == ";u" && (p.offset == colloquialism_domain || p.offset == slang_domain))
            base.register_name = "informal";
        }
        break;
      }
    }
  }

  auto forms = headword_forms(request.source_text, phrase);
  if (!dictionary_form.empty() && std::find(forms.begin(), forms.end(), dictionary_form) == forms.end())
    forms.push_back(dictionary_form);
  rendering_list renderings(analysis["renderings"]);
  for (const auto& target : request.target_languages) {
    if (target == request.language || !lexicon.dictionaries().has_pair(request.language, target)) continue;
    add_dictionary_renderings(lexicon.dictionaries(), request, target, forms, base, fixed_expression,
                              renderings);
  }
  if (renderings.empty() && words.size() > 1) {
    auto key = index_key(request.source_text);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    for (const auto& target : request.target_languages) {
      if (target != request.language)
        add_exchange_renderings(lexicon.dictionaries(), request, target, key, base, renderings);
    }
  }
  // No dictionary has the phrase: its words glossed one by one beside each other would read as
  // neither language, so nothing is offered rather than that.
  if (renderings.empty()) {
    throw unknown_word("No dictionary here knows how to say \"" + trimmed(request.source_text) + "\".");
  }
  return analysis;
}

}  // namespace korvel::analysis
