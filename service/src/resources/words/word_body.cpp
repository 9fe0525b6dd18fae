/*
 * Turns the JSON of a save request into a new_word and refuses the request at the first member
 * that does not fit. Plain texts pass through optional_string, while lists and maps are checked by
 * a shape test and then kept as sent. Level and context go both into fields of their own and into
 * `analysis`, in the same normalised form, so the two copies agree. Members that are not named
 * here are dropped.
 */
#include "resources/words/word_body.hpp"

#include <algorithm>

#include "http/body_reader.hpp"
#include "http/text_length.hpp"
#include "text/ascii_case.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

// Applies to the trimmed lemma, while the longer limit below applies to each text as it was sent.
constexpr std::size_t max_lemma_characters = 200;
constexpr std::size_t max_text_characters = 20'000;

// Being [[noreturn]], it lets the callers use an optional right after the check that would have
// rejected it. Reasons are passed without the full stop, which is added here.
[[noreturn]] void invalid_member(const std::string& member, const std::string& why) {
  body_reader::reject(member, why + ".");
}

bool is_string_list(const json& value) {
  return value.is_array() &&
         std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_string(); });
}

// `ipa` is required and `accent` may be left out, but an accent of null is refused. An empty list
// passes.
bool is_pronunciation_list(const json& value) {
  return value.is_array() && std::all_of(value.begin(), value.end(), [](const json& v) {
           return v.is_object() && v.contains("ipa") && v["ipa"].is_string() &&
                  (!v.contains("accent") || v["accent"].is_string());
         });
}

bool is_translation_map(const json& value) {
  if (!value.is_object()) return false;
  for (const auto& [language, entry] : value.items()) {
    if (!entry.is_object()) return false;
    for (const char* member : {"translation", "definition"}) {
      if (entry.contains(member) && !entry[member].is_string()) return false;
    }
  }
  return true;
}

// Absent and null both give nothing. `contains` has to come first, because [] on a const json must
// not be asked for a missing key. It is false for a body that is no object, which is then refused
// for its missing `language`.
std::optional<std::string> optional_string(const json& body, const std::string& member) {
  if (!body.contains(member) || body[member].is_null()) return std::nullopt;
  if (!body[member].is_string()) invalid_member(member, "must be text");
  auto value = body[member].get<std::string>();
  if (character_count(value) > max_text_characters) invalid_member(member, "is too long");
  return value;
}

}  // namespace

new_word read_new_word(const json& body) {
  new_word word;
  auto language = optional_string(body, "language");
  if (!language || trim_whitespace(*language).empty()) invalid_member("language", "is required");
  word.language = lower_ascii(trim_whitespace(*language));
  auto lemma = optional_string(body, "lemma");
  if (!lemma || trim_whitespace(*lemma).empty()) invalid_member("lemma", "is required");
  word.lemma = trim_whitespace(*lemma);
  if (character_count(word.lemma) > max_lemma_characters) invalid_member("lemma", "is too long");

  for (const char* member : {"partOfSpeech", "ipa", "stress", "gender", "articleForm", "pluralForm",
                             "pluralArticleForm", "definition"}) {
    if (auto value = optional_string(body, member)) word.analysis[member] = *value;
  }
  word.part_of_speech = word.analysis.value("partOfSpeech", "");
  // A blank context counts as not sent, whereas a blank `cefrLevel` is refused below, as it equals
  // none of the levels.
  if (auto context = optional_string(body, "context"); context && !trim_whitespace(*context).empty()) {
    word.context = lower_ascii(trim_whitespace(*context));
    word.analysis["context"] = *word.context;
  }
  if (auto level = optional_string(body, "cefrLevel")) {
    auto code = lower_ascii(trim_whitespace(*level));
    if (std::find(cefr_levels.begin(), cefr_levels.end(), code) == cefr_levels.end()) {
      invalid_member("cefrLevel", "must be one of a1, a2, b1, b2, c1, c2");
    }
    word.cefr_level = code;
    word.analysis["cefrLevel"] = code;
  }
  for (const char* member : {"formal", "informal"}) {
    if (!body.contains(member) || body[member].is_null()) continue;
    // Older analyses wrote the informal flag as the text "true".
    const auto& value = body[member];
    // Text flags are stored as real booleans: "true" becomes true, "True" is refused.
    if (value.is_boolean())
      word.analysis[member] = value;
    else if (value == "true" || value == "false")
      word.analysis[member] = value == "true";
    else
      invalid_member(member, "must be true or false");
  }
  const std::pair<const char*, bool (*)(const json&)> structured[] = {
      {"synonyms", is_string_list},         {"opposites", is_string_list},
      {"examples", is_string_list},         {"pronunciations", is_pronunciation_list},
      {"translations", is_translation_map},
  };
  for (const auto& [member, valid] : structured) {
    if (!body.contains(member) || body[member].is_null()) continue;
    // The value is tested as a whole: one wrong element refuses the entire member.
    if (!valid(body[member])) invalid_member(member, "has the wrong shape");
    word.analysis[member] = body[member];
  }

  word.profile_id = optional_string(body, "profileId");
  word.source_text = optional_string(body, "sourceText");
  if (body.contains("captureSource") && !body["captureSource"].is_null()) {
    const auto& source = body["captureSource"];
    if (!source.is_object()) invalid_member("captureSource", "must be an object");
    word.capture_surface = optional_string(source, "captureSurface");
    if (word.capture_surface && *word.capture_surface != "desktop" && *word.capture_surface != "web") {
      invalid_member("captureSource.captureSurface", "must be desktop or web");
    }
    word.source_url = optional_string(source, "sourceUrl");
    word.source_host = optional_string(source, "sourceHost");
    word.source_platform = optional_string(source, "sourcePlatform");
  }
  return word;
}

}  // namespace korvel::service
