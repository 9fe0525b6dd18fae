#include "analysis/phrase_analyzer.hpp"

namespace korvel::analysis {

namespace {

using nlohmann::json;

std::string first_translation(dictionary_shelf& shelf, const std::string& from, const std::string& to,
                              const std::string& text) {
  for (const auto& entry : shelf.look_up(from, to, text)) {
    if (!entry.translations.empty()) return entry.translations.front();
  }
  return {};
}

}  // namespace

nlohmann::json analyze_phrase(lexicon_analyzer& lexicon, const phrase_request& request) {
  auto words = words_of(request.source_text);
  if (words.empty()) throw unknown_word("The phrase holds no word.");
  std::string phrase;
  for (const auto& w : words) phrase += (phrase.empty() ? "" : " ") + w;

  json analysis = {{"sourceText", request.source_text}, {"renderings", json::array()}};
  bool known = false;
  std::string register_name = "neutral";

  // A fixed expression of the lexical database ("kick the bucket", "give up").
  if (request.language == "en" && words.size() > 1) {
    for (const auto& form : lexicon.database().base_forms(phrase)) {
      if (form.lemma.find('_') == std::string::npos) continue;
      const auto& senses = lexicon.database().senses(form.lemma, form.pos);
      if (senses.empty()) continue;
      if (auto sense = lexicon.database().read_synset(senses.front(), form.pos)) {
        analysis["function"] = sense->definition;
        known = true;
        for (const auto& p : sense->pointers) {
          // Usage domains of colloquial and slang senses.
          if (p.symbol == ";u" && (p.offset == 7075172 || p.offset == 7157273)) register_name = "informal";
        }
        break;
      }
    }
  }

  for (const auto& target : request.target_languages) {
    if (target == request.language || !lexicon.dictionaries().has_pair(request.language, target)) continue;
    auto whole = first_translation(lexicon.dictionaries(), request.language, target, phrase);
    if (!whole.empty()) {
      known = true;
      analysis["renderings"].push_back(
          {{"text", whole},
           {"kind", "fixed"},
           {"register", register_name},
           {"literalness", analysis.contains("function") ? "idiom_equivalent" : "natural_paraphrase"}});
      continue;
    }
    // Word by word: each word's dictionary form, the word itself where no dictionary has it.
    std::string literal;
    bool any = false;
    for (const auto& w : words) {
      auto rendered = first_translation(lexicon.dictionaries(), request.language, target, w);
      if (rendered.empty() && request.language == "en") {
        for (const auto& form : lexicon.database().base_forms(w)) {
          rendered = first_translation(lexicon.dictionaries(), request.language, target, form.lemma);
          if (!rendered.empty()) break;
        }
      }
      any = any || !rendered.empty();
      literal += (literal.empty() ? "" : " ") + (rendered.empty() ? w : rendered);
    }
    if (!any) continue;
    known = true;
    analysis["renderings"].push_back(
        {{"text", literal}, {"kind", "fixed"}, {"register", register_name}, {"literalness", "literal"}});
  }
  if (!known) throw unknown_word("No word list knows \"" + request.source_text + "\".");
  return analysis;
}

}  // namespace korvel::analysis
