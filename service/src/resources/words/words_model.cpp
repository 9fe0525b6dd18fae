/*
 * Saves a learner's words in SQL tables, reads them back as JSON and works out their statistics.
 * save_word checks the body first, then finds or adds the shared entry and the learner's own row
 * in one transaction. Lists and statistics run within a word_scope, the learner plus the language
 * of their active profile. They take their numbers from the tables word_count and word_day where
 * these can answer, and from the rows otherwise, so those tables have to agree with
 * user_vocabulary or totals and pages drift apart.
 */
#include "resources/words/words_model.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <map>
#include <span>

#include "http/body_reader.hpp"
#include "http/text_length.hpp"
#include "resources/account/preferences_store.hpp"
#include "text/ascii_case.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

// The order from low to high matters: heaviest_band settles ties by it, level_reached walks it
// backwards and word_stats cuts off the first two places to skip the A levels.
constexpr std::array<std::string_view, 6> cefr_levels = {"a1", "a2", "b1", "b2", "c1", "c2"};
constexpr std::size_t max_lemma_characters = 200;
constexpr std::size_t max_text_characters = 20'000;
constexpr unix_seconds day_seconds = 86'400;

// Does not return, so code after a failed check can rely on the value being there.
[[noreturn]] void invalid_member(const std::string& member, const std::string& why) {
  body_reader::reject(member, why + ".");
}

// Text of nothing but blanks gives an empty string, which the callers test to treat it as missing.
std::string trimmed(std::string_view text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// An empty list passes, since all_of holds for no elements.
bool is_string_list(const json& value) {
  return value.is_array() &&
         std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_string(); });
}

// The tests run in this order because `v["ipa"]` may be read only once `v` is known to be an
// object with that key.
bool is_pronunciation_list(const json& value) {
  return value.is_array() && std::all_of(value.begin(), value.end(), [](const json& v) {
           return v.is_object() && v.contains("ipa") && v["ipa"].is_string() &&
                  (!v.contains("accent") || v["accent"].is_string());
         });
}

// Expects an object per language, such as {"de": {"translation": "Haus"}}. Both inner members may
// be missing, but one that is present has to be text, so null is refused. The language keys
// themselves are not checked.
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

// A save body taken apart: the word it names, what the learner says about it, and where they captured it.
struct new_word {
  std::string language;
  std::string lemma;
  // Empty when not sent, not null: the lookup in find_or_add_entry compares with `=`, which would
  // match no row for NULL.
  std::string part_of_speech;
  // Level and context are held twice, here for the columns that filters read and in `entry` for
  // the answer. Both copies have to get the same lower-case text.
  std::optional<std::string> cefr_level;
  std::optional<std::string> context;
  json entry = json::object();  // the analysis members, kept with the learner's saved word
  std::optional<std::string> profile_id;
  std::optional<std::string> source_text;
  std::optional<std::string> source_platform;
  std::optional<std::string> source_host;
  std::optional<std::string> source_url;
  std::optional<std::string> capture_surface;
};

// Null counts as absent. The length is measured on the text as sent, before a caller trims it.
std::optional<std::string> optional_string(const json& body, const std::string& member) {
  if (!body.contains(member) || body[member].is_null()) return std::nullopt;
  if (!body[member].is_string()) invalid_member(member, "must be text");
  auto value = body[member].get<std::string>();
  if (character_count(value) > max_text_characters) invalid_member(member, "is too long");
  return value;
}

// Builds the word step by step and throws at the first bad member, so a caller gets either a
// complete word or none. It does not touch the database, which lets save_word run it before
// opening its transaction.
new_word read_new_word(const json& body) {
  new_word word;
  auto language = optional_string(body, "language");
  if (!language || trimmed(*language).empty()) invalid_member("language", "is required");
  // The language is lower-cased, as active_word_scope does with the profile's language; the two
  // are compared as exact text later. The lemma keeps its case, so `Haus` stays `Haus`.
  word.language = lower_ascii(trimmed(*language));
  auto lemma = optional_string(body, "lemma");
  if (!lemma || trimmed(*lemma).empty()) invalid_member("lemma", "is required");
  word.lemma = trimmed(*lemma);
  if (character_count(word.lemma) > max_lemma_characters) invalid_member("lemma", "is too long");

  for (const char* member : {"partOfSpeech", "ipa", "stress", "gender", "articleForm", "pluralForm",
                             "pluralArticleForm", "definition"}) {
    if (auto value = optional_string(body, member)) word.entry[member] = *value;
  }
  // Taken from `entry` after the loop has filled it; before that it would be empty for each word.
  word.part_of_speech = word.entry.value("partOfSpeech", "");
  if (auto context = optional_string(body, "context"); context && !trimmed(*context).empty()) {
    word.context = lower_ascii(trimmed(*context));
    word.entry["context"] = *word.context;
  }
  if (auto level = optional_string(body, "cefrLevel")) {
    // Lower-cased before the check, so " B1 " is accepted and kept as `b1`, the form in which the
    // statistics look levels up.
    auto code = lower_ascii(trimmed(*level));
    if (std::find(cefr_levels.begin(), cefr_levels.end(), code) == cefr_levels.end()) {
      invalid_member("cefrLevel", "must be one of a1, a2, b1, b2, c1, c2");
    }
    word.cefr_level = code;
    word.entry["cefrLevel"] = code;
  }
  for (const char* member : {"formal", "informal"}) {
    // A flag that was not sent stays out of `entry`, so that a later save can still fill it in.
    if (!body.contains(member) || body[member].is_null()) continue;
    // Older analyses wrote the informal flag as the text "true".
    const auto& value = body[member];
    if (value.is_boolean())
      word.entry[member] = value;
    else if (value == "true" || value == "false")
      word.entry[member] = value == "true";
    else
      invalid_member(member, "must be true or false");
  }
  const std::pair<const char*, bool (*)(const json&)> structured[] = {
      {"synonyms", is_string_list},         {"opposites", is_string_list},
      {"examples", is_string_list},         {"pronunciations", is_pronunciation_list},
      {"translations", is_translation_map},
  };
  // These members are stored exactly as they came once their shape is right.
  for (const auto& [member, valid] : structured) {
    if (!body.contains(member) || body[member].is_null()) continue;
    if (!valid(body[member])) invalid_member(member, "has the wrong shape");
    word.entry[member] = body[member];
  }

  word.profile_id = optional_string(body, "profileId");
  word.source_text = optional_string(body, "sourceText");
  if (body.contains("captureSource") && !body["captureSource"].is_null()) {
    const auto& source = body["captureSource"];
    if (!source.is_object()) invalid_member("captureSource", "must be an object");
    word.capture_surface = optional_string(source, "captureSurface");
    // Compared as sent, without trimming or lower-casing, so `Web` is refused.
    if (word.capture_surface && *word.capture_surface != "desktop" && *word.capture_surface != "web") {
      invalid_member("captureSource.captureSurface", "must be desktop or web");
    }
    word.source_url = optional_string(source, "sourceUrl");
    word.source_host = optional_string(source, "sourceHost");
    word.source_platform = optional_string(source, "sourcePlatform");
  }
  return word;
}

// The shared entry names a word (language, lemma, part of speech) and nothing else: what a
// learner sends about it (definition, level, examples...) is kept with their own saved word, so
// it never changes what another learner sees.
std::int64_t find_or_add_entry(connection& db, const new_word& word, unix_seconds now) {
  // Looks the entry up by its three naming columns and adds it if none is there. It has to run
  // inside the caller's transaction, so that a new entry is not committed without the saved word
  // that needs it.
  auto existing = db.prepare(
      "SELECT id FROM vocabulary WHERE language = :language AND lemma = :lemma AND part_of_speech = :pos");
  existing->bind(":language", word.language).bind(":lemma", word.lemma).bind(":pos", word.part_of_speech);
  if (existing->step()) return existing->integer(0);
  auto insert = db.prepare(
      "INSERT INTO vocabulary (language, lemma, part_of_speech, created_at) VALUES (:language, :lemma, :pos, "
      ":now) "
      "RETURNING id");
  insert->bind(":language", word.language)
      .bind(":lemma", word.lemma)
      .bind(":pos", word.part_of_speech)
      .bind(":now", now);
  // With RETURNING the insert yields a row, so a single step both adds the entry and makes its id
  // readable.
  insert->step();
  return insert->integer(0);
}

// Gives nothing for a missing or non-text member, which is then bound as NULL.
std::optional<std::string> entry_text_member(const json& entry, const char* member) {
  return entry.contains(member) && entry[member].is_string() ? std::optional(entry[member].get<std::string>())
                                                             : std::nullopt;
}

// Saving a word the learner already has fills in what their entry lacks; what it says stays.
void complete_own_entry(connection& db, std::int64_t id, const json& sent) {
  auto current = db.prepare("SELECT entry FROM user_vocabulary WHERE id = :id");
  current->bind(":id", id);
  if (!current->step()) return;
  // The false argument turns off exceptions: text that does not parse gives a value that is no
  // object and is replaced by an empty one, so all that was sent is taken over.
  auto entry = json::parse(current->text(0), nullptr, false);
  if (!entry.is_object()) entry = json::object();
  // Starts from what was sent and lays the stored entry over it, so stored members win. Sent
  // {definition: "x", cefrLevel: "b1"} over stored {definition: "y"} gives {definition: "y",
  // cefrLevel: "b1"}. Only top-level members are merged: a stored `examples` list stays whole and
  // gains nothing.
  auto merged = sent;
  merged.update(entry);
  // Nothing new was sent, so the write is spared.
  if (merged == entry) return;
  // The level and context columns are written along with the entry they are taken from, since
  // filters read the columns and answers read the entry. Source, passage and profile keep the
  // values of the first save.
  auto update = db.prepare(
      "UPDATE user_vocabulary SET entry = :entry, cefr_level = :cefr, context = :context WHERE id = :id");
  update->bind(":entry", json_text(merged))
      .bind(":cefr", entry_text_member(merged, "cefrLevel"))
      .bind(":context", entry_text_member(merged, "context"))
      .bind(":id", id)
      .run();
}

// The columns every saved-word query reads, in the order word_json takes them.
constexpr std::string_view word_columns =
    "u.id, u.vocabulary_id, u.created_at, u.source_platform, u.source_title, u.source_host, u.source_url, "
    "u.source_text, v.language, v.lemma, u.entry";

// An entry text that is no JSON object is passed over, and the word still comes out with its id,
// language and lemma.
json entry_json(std::int64_t id, const std::string& language, const std::string& lemma,
                const std::string& entry_text) {
  auto entry = json::parse(entry_text, nullptr, false);
  json vocabulary = {{"id", std::to_string(id)}, {"language", language}, {"lemma", lemma}};
  if (entry.is_object()) vocabulary.update(entry);
  return vocabulary;
}

// Reads columns by position, so a change to word_columns has to be followed by the numbers here.
// Column 1 serves twice, as `vocabularyId` and as the `id` inside `vocabulary`.
json word_json(statement& row) {
  json word = {{"id", std::to_string(row.integer(0))},
               {"vocabularyId", std::to_string(row.integer(1))},
               {"createdAt", iso8601(row.integer(2))}};
  const std::pair<int, const char*> sources[] = {
      {3, "sourcePlatform"}, {4, "sourceTitle"}, {5, "sourceHost"}, {6, "sourceUrl"}};
  for (const auto& [column, member] : sources) {
    if (auto value = row.optional_text(column)) word[member] = *value;
  }
  auto vocabulary = entry_json(row.integer(1), row.text(8), row.text(9), row.text(10));
  // The passage is the learner's own, kept with the saved word.
  if (auto passage = row.optional_text(7)) vocabulary["sourceText"] = *passage;
  word["vocabulary"] = std::move(vocabulary);
  return word;
}

// Accepts a whole positive decimal number and nothing else: `12a`, `0`, `-3`, empty text and
// numbers too large for 64 bits all give nothing. The check of `end` is what catches trailing
// characters.
std::optional<std::int64_t> parse_id(std::string_view text) {
  std::int64_t id = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size() || id <= 0) return std::nullopt;
  return id;
}

// Nothing, and not an empty JSON list, stands for "no filter": bound as NULL it lets each row
// through, while [] would let none through.
std::optional<std::string> text_list(const std::vector<std::string>& values) {
  if (values.empty()) return std::nullopt;
  return json_text(values);
}

// Ids that are no numbers are dropped, yet the list stays a filter: ["x"] becomes [], which
// matches no row. Returning nothing there would widen the query to all words.
std::optional<std::string> id_list(const std::vector<std::string>& ids) {
  if (ids.empty()) return std::nullopt;
  auto numbers = json::array();
  for (const auto& id : ids) {
    if (auto number = parse_id(id)) numbers.push_back(*number);
  }
  return json_text(numbers);
}

// Every filter is optional: an absent one is bound as NULL and lets every row through.
constexpr std::string_view filtered_words =
    " FROM user_vocabulary u JOIN vocabulary v ON v.id = u.vocabulary_id"
    " WHERE u.learner_id = :learner"
    " AND (:language IS NULL OR v.language = :language)"
    " AND (:levels IS NULL OR u.cefr_level IN (SELECT value FROM json_each(:levels)))"
    " AND (:contexts IS NULL OR u.context IN (SELECT value FROM json_each(:contexts)))"
    " AND (:ids IS NULL OR u.vocabulary_id IN (SELECT value FROM json_each(:ids)))"
    " AND (:since IS NULL OR u.created_at * 1000 >= :since)"
    " AND (:platform IS NULL OR u.source_platform = :platform)"
    " AND (:title IS NULL OR u.source_title = :title)";

// Binds the filters the kept counts can answer: the scope, levels, contexts and source.
void bind_counted_filter(statement& query, const word_scope& scope, const word_filter& filter) {
  // Levels and contexts are brought to the lower-case form they are stored in, so a filter `B1`
  // finds `b1`.
  std::vector<std::string> levels;
  for (const auto& level : filter.cefr_levels) levels.push_back(lower_ascii(level));
  std::vector<std::string> contexts;
  for (const auto& context : filter.contexts) contexts.push_back(lower_ascii(trimmed(context)));
  query.bind(":learner", scope.learner_id)
      .bind(":language", scope.language)
      .bind(":levels", text_list(levels))
      .bind(":contexts", text_list(contexts))
      .bind(":platform", filter.source_platform);
}

void bind_filter(statement& query, const word_scope& scope, const word_filter& filter) {
  // Adds the three filters that word_count has no columns for here, so it may be used only with
  // queries that name all of these parameters.
  bind_counted_filter(query, scope, filter);
  // `:since` is in milliseconds and the column in seconds, which the query multiplies by 1000: for
  // a limit of 1500 a word saved at second 1 is out and one at second 2 is in.
  query.bind(":ids", id_list(filter.vocabulary_ids))
      .bind(":since", filter.created_since_ms)
      .bind(":title", filter.source_title);
}

// How many words pass `filter`: from the kept counts when it asks only for levels, contexts
// and a source (each page of a long list would otherwise count every row again), otherwise
// by counting the rows.
std::int64_t counted_words(connection& db, const word_scope& scope, const word_filter& filter) {
  // A new filter that bind_counted_filter does not cover has to be added to this test, or the
  // total would ignore it while the rows obey it.
  bool kept = filter.vocabulary_ids.empty() && !filter.created_since_ms && !filter.source_title;
  if (!kept) {
    auto count = db.prepare("SELECT COUNT(*)" + std::string(filtered_words));
    bind_filter(*count, scope, filter);
    count->step();
    return count->integer(0);
  }
  // SUM over no rows is NULL, which COALESCE turns into 0. The conditions repeat those of
  // filtered_words and have to change with them.
  auto count = db.prepare(
      "SELECT COALESCE(SUM(words), 0) FROM word_count"
      " WHERE learner_id = :learner AND (:language IS NULL OR language = :language)"
      " AND (:levels IS NULL OR cefr_level IN (SELECT value FROM json_each(:levels)))"
      " AND (:contexts IS NULL OR context IN (SELECT value FROM json_each(:contexts)))"
      " AND (:platform IS NULL OR source_platform = :platform)");
  bind_counted_filter(*count, scope, filter);
  count->step();
  return count->integer(0);
}

// Keys of one column with their word counts: largest first, then by key.
using key_counts = std::vector<std::pair<std::string, std::int64_t>>;

key_counts largest_first(const std::map<std::string, std::int64_t>& counts) {
  key_counts sorted(counts.begin(), counts.end());
  // The map hands over its keys in ascending order and the stable sort keeps that order among
  // equal counts: web 2, chat 5, news 2 becomes chat, news, web.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  return sorted;
}

// The band with the most words among `levels` (the higher one on a tie), if any has words.
std::optional<std::string> heaviest_band(const std::map<std::string, std::int64_t>& counts,
                                         std::span<const std::string_view> levels) {
  std::optional<std::string> best;
  std::int64_t best_count = 0;
  for (auto level : levels) {
    auto found = counts.find(std::string(level));
    // `>=` lets a later band replace an equal one: with four words each in b1 and b2 the result is
    // b2. That relies on `levels` running from low to high. The test for more than zero keeps an
    // empty band from winning against the starting count of 0.
    if (found != counts.end() && found->second >= best_count && found->second > 0) {
      best = std::string(level);
      best_count = found->second;
    }
  }
  return best;
}

// The learner's level: the highest one with at least five saved words at or above it, so that
// a single hard word does not lift it. None until five words have a level.
std::optional<std::string> level_reached(const std::map<std::string, std::int64_t>& counts) {
  constexpr std::int64_t words_needed = 5;
  // Carries the sum downwards from c2. With two words in c1 and three in b2 it is 0 at c2, 2 at c1
  // and 5 at b2, so the level is b2.
  std::int64_t at_or_above = 0;
  for (auto level = cefr_levels.rbegin(); level != cefr_levels.rend(); ++level) {
    auto found = counts.find(std::string(*level));
    if (found != counts.end()) at_or_above += found->second;
    if (at_or_above >= words_needed) return std::string(*level);
  }
  return std::nullopt;
}

std::string upper_ascii(std::string text) {
  // The lambda takes unsigned char because std::toupper is undefined for negative values, which a
  // plain char above 127 can have.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The title a learner holds for the heaviest band above the A levels.
std::string_view title_of_band(std::string_view level) {
  // `c2` has no line of its own and falls through to the last title, as would any other text. The
  // caller passes only b1 to c2.
  if (level == "b1") return "Explorer";
  if (level == "b2") return "Navigator";
  if (level == "c1") return "Scholar";
  return "Virtuoso";
}

// Reads exactly `count` digits from `at`, or gives -1 when a place is past the end or holds no
// digit. That makes it usable before the length of the text was checked, and a single `< 0` test
// covers both failures.
int digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// The words in scope saved at `since` or later: whole days from the daily counts, and the
// day `since` falls in counted row by row (one day of saves at most, through the learner's
// index on the time of saving).
std::int64_t words_saved_since(connection& db, const word_scope& scope, unix_seconds since) {
  // Dividing by 86400 gives the day number. For since = 867600, an hour into day 10, the daily
  // counts supply day 11 onwards and the row count supplies day 10 from that hour on. `day >` and
  // the equal-day test have to stay apart like this, or day 10 would be counted twice or not at
  // all.
  auto count = db.prepare(
      "SELECT (SELECT COALESCE(SUM(words), 0) FROM word_day"
      "  WHERE learner_id = :learner AND (:language IS NULL OR language = :language)"
      "  AND day > :since / 86400)"
      " + (SELECT COUNT(*) FROM user_vocabulary u JOIN vocabulary v ON v.id = u.vocabulary_id"
      "  WHERE u.learner_id = :learner AND u.created_at >= :since AND u.created_at < :since + 86400"
      "  AND u.created_at / 86400 = :since / 86400 AND (:language IS NULL OR v.language = :language))");
  count->bind(":learner", scope.learner_id).bind(":language", scope.language).bind(":since", since);
  count->step();
  return count->integer(0);
}

// When the first word in scope was saved: the earliest save from the first day with words on.
std::optional<unix_seconds> first_save(connection& db, const word_scope& scope) {
  // The first counted day serves as a lower bound, so older times need no search; the bound is set
  // one day earlier still. If no day is counted, MIN gives NULL, the comparison holds for no row
  // and the result is nothing.
  auto first = db.prepare(
      "SELECT u.created_at FROM user_vocabulary u JOIN vocabulary v ON v.id = u.vocabulary_id"
      " WHERE u.learner_id = :learner AND (:language IS NULL OR v.language = :language)"
      " AND u.created_at >= (SELECT MIN(day) FROM word_day"
      "  WHERE learner_id = :learner AND (:language IS NULL OR language = :language)) * 86400 - 86400"
      " ORDER BY u.created_at LIMIT 1");
  first->bind(":learner", scope.learner_id).bind(":language", scope.language);
  if (!first->step()) return std::nullopt;
  return first->integer(0);
}

}  // namespace

word_scope active_word_scope(connection& db, const std::string& learner_id) {
  // No language means all languages, so a learner without an active profile still sees their
  // words.
  word_scope scope{learner_id, std::nullopt};
  if (auto profile = find_active_profile(db, learner_id))
    scope.language = lower_ascii(profile->target_language);
  return scope;
}

// Saves the word or, if the learner already has it, completes their row. `created` tells the two
// apart. The body is read before the transaction opens, so a bad one is refused without touching
// the database.
saved_word save_word(connection& db, const std::string& learner_id, const json& payload, unix_seconds now) {
  auto word = read_new_word(payload);
  transaction tx(db);
  if (word.profile_id) {
    // Checked before the first write: a foreign or unknown profile throws while nothing has been
    // added yet.
    auto own = db.prepare("SELECT 1 FROM learning_profile WHERE id = :id AND learner_id = :learner");
    own->bind(":id", *word.profile_id).bind(":learner", learner_id);
    // Another learner's profile is answered like one that does not exist, as their ids are everywhere.
    if (!own->step()) {
      throw api_error(404, "preferences.profile.not_found", "No such learning profile.",
                      {{"profileId", *word.profile_id}});
    }
  }
  auto vocabulary_id = find_or_add_entry(db, word, now);
  // The learner and the entry together identify a saved word, so saving the same language, lemma
  // and part of speech again finds the earlier row.
  auto existing =
      db.prepare("SELECT id FROM user_vocabulary WHERE learner_id = :learner AND vocabulary_id = :v");
  existing->bind(":learner", learner_id).bind(":v", vocabulary_id);
  bool created = !existing->step();
  // 0 is a placeholder until the insert below returns the real id.
  std::int64_t id = created ? 0 : existing->integer(0);
  if (created) {
    auto insert = db.prepare(
        "INSERT INTO user_vocabulary (learner_id, vocabulary_id, profile_id, entry, cefr_level, context, "
        "source_text, source_platform, source_host, source_url, capture_surface, created_at) VALUES "
        "(:learner, "
        ":v, :profile, :entry, :cefr, :context, :text, :platform, :host, :url, :surface, :now) RETURNING id");
    insert->bind(":learner", learner_id)
        .bind(":v", vocabulary_id)
        .bind(":entry", json_text(word.entry))
        .bind(":cefr", word.cefr_level)
        .bind(":context", word.context)
        .bind(":profile", word.profile_id)
        .bind(":text", word.source_text)
        .bind(":platform", word.source_platform)
        .bind(":host", word.source_host)
        .bind(":url", word.source_url)
        .bind(":surface", word.capture_surface)
        .bind(":now", now);
    insert->step();
    id = insert->integer(0);
  } else {
    // Only the analysis is completed here; a passage or source sent with a repeated save is not
    // stored.
    complete_own_entry(db, id, word.entry);
  }
  tx.commit();
  // Reads the row back instead of using `word`, since after a repeated save the stored entry can
  // differ from what was sent.
  return {*find_word(db, learner_id, std::to_string(id)), created};
}

std::optional<json> find_word(connection& db, const std::string& learner_id, std::string_view id) {
  // A malformed id is answered like an unknown one and costs no query.
  auto number = parse_id(id);
  if (!number) return std::nullopt;
  auto query = db.prepare("SELECT " + std::string(word_columns) +
                          " FROM user_vocabulary u JOIN vocabulary v ON v.id = u.vocabulary_id"
                          " WHERE u.id = :id AND u.learner_id = :learner");
  // The learner is part of the condition, so the id of another learner's word finds nothing.
  query->bind(":id", *number).bind(":learner", learner_id);
  if (!query->step()) return std::nullopt;
  return word_json(*query);
}

bool delete_word(connection& db, const std::string& learner_id, std::string_view id) {
  // Shares the path of the bulk delete; an id that is no number ends up as an empty list there and
  // gives false.
  return delete_words(db, learner_id, {std::string(id)}) > 0;
}

std::int64_t delete_words(connection& db, const std::string& learner_id,
                          const std::vector<std::string>& ids) {
  auto numbers = id_list(ids);
  // Returns before the statement, as an empty list would otherwise be bound as NULL.
  if (!numbers) return 0;
  // Deletes the learner's own rows; shared entries stay, as other learners may have saved the same
  // word. An id listed twice still counts once.
  auto remove = db.prepare(
      "DELETE FROM user_vocabulary WHERE learner_id = :learner AND id IN (SELECT value FROM "
      "json_each(:ids))");
  remove->bind(":learner", learner_id).bind(":ids", *numbers);
  remove->run();
  // Has to be read right after the delete, before another statement changes the number.
  return db.changes();
}

word_page list_words(connection& db, const word_scope& scope, const word_filter& filter,
                     const page_request& page) {
  // The total counts all words that pass the filter, not those on this page.
  word_page result{json::array(), counted_words(db, scope, filter)};
  // created_at has whole seconds, so several words can share one. The id settles their order;
  // without it, pages cut by OFFSET could repeat or miss a word.
  auto order =
      filter.newest_first ? " ORDER BY u.created_at DESC, u.id DESC" : " ORDER BY u.created_at, u.id";
  auto rows = db.prepare("SELECT " + std::string(word_columns) + std::string(filtered_words) + order +
                         " LIMIT :limit OFFSET :offset");
  // The same filter serves the total and the rows, so that the two agree.
  bind_filter(*rows, scope, filter);
  rows->bind(":limit", page.limit).bind(":offset", page.offset());
  while (rows->step()) result.items.push_back(word_json(*rows));
  return result;
}

word_page list_vocabularies(connection& db, const word_scope& scope, const page_request& page) {
  // The entries of the learner's own saved words, as the learner saved them.
  constexpr std::string_view in_scope =
      " FROM user_vocabulary u JOIN vocabulary v ON v.id = u.vocabulary_id"
      " WHERE u.learner_id = :learner AND (:language IS NULL OR v.language = :language)";
  // An empty filter asks for nothing beyond the scope, so the total comes from the kept counts.
  word_page result{json::array(), counted_words(db, scope, {})};
  // Sorted by lemma, with the entry id deciding between equal lemmas, such as a noun and a verb
  // spelled alike, so that pages stay stable.
  auto rows = db.prepare("SELECT v.id, v.language, v.lemma, u.entry" + std::string(in_scope) +
                         " ORDER BY v.lemma, v.id LIMIT :limit OFFSET :offset");
  rows->bind(":learner", scope.learner_id)
      .bind(":language", scope.language)
      .bind(":limit", page.limit)
      .bind(":offset", page.offset());
  while (rows->step()) {
    result.items.push_back(entry_json(rows->integer(0), rows->text(1), rows->text(2), rows->text(3)));
  }
  return result;
}

json word_stats(connection& db, const word_scope& scope, unix_seconds now) {
  // The counts the words' triggers keep: a row per (level, context, source), summed here into
  // the total and the three distributions.
  auto groups = db.prepare(
      "SELECT cefr_level, context, source_platform, words FROM word_count"
      " WHERE learner_id = :learner AND (:language IS NULL OR language = :language)");
  groups->bind(":learner", scope.learner_id).bind(":language", scope.language);
  std::int64_t total = 0;
  std::map<std::string, std::int64_t> by_level, by_context, by_platform;
  auto add = [&](std::map<std::string, std::int64_t>& counts, int column, std::int64_t n) {
    // A missing or empty key is left out of its distribution but has already gone into the total,
    // so the counts of a distribution can add up to less than totalWords.
    auto key = groups->optional_text(column);
    if (key && !key->empty()) counts[*key] += n;
  };
  while (groups->step()) {
    auto n = groups->integer(3);
    total += n;
    add(by_level, 0, n);
    add(by_context, 1, n);
    add(by_platform, 2, n);
  }
  // Both spans run back from `now` by 7 and 30 times 24 hours; they do not start at a calendar
  // week or month.
  auto week = words_saved_since(db, scope, now - 7 * day_seconds);
  auto month = words_saved_since(db, scope, now - 30 * day_seconds);
  // Falls back to `now` when there is no first save, and the minimum keeps a save time later than
  // `now` from making the span negative.
  unix_seconds first_saved = std::min(now, first_save(db, scope).value_or(now));
  // Days since the first save, the day of the first save counting as the first.
  double days = total == 0 ? 1 : double(std::max<unix_seconds>(0, now - first_saved) / day_seconds + 1);

  // The average is rounded to two places: seven words with a first save 50 hours ago make 50 / 24
  // + 1 = 3 days and 2.33 a day. Without words the day count is 1, which gives 0.
  json stats = {{"totalWords", total},
                {"addedThisWeek", week},
                {"addedThisMonth", month},
                {"avgPerDay", std::round(double(total) / days * 100) / 100},
                {"cefrDistribution", json::array()},
                {"contextDistribution", json::array()},
                {"sourceDistribution", json::array()},
                {"learnerTitle", nullptr}};

  // Follows the order of the levels, not the size of the counts, and leaves out levels without
  // words.
  for (auto level : cefr_levels) {
    auto found = by_level.find(std::string(level));
    if (found != by_level.end())
      stats["cefrDistribution"].push_back({{"level", level}, {"count", found->second}});
  }
  for (const auto& [context, count] : largest_first(by_context)) {
    stats["contextDistribution"].push_back({{"context", context}, {"count", count}});
  }
  for (const auto& [platform, count] : largest_first(by_platform)) {
    stats["sourceDistribution"].push_back({{"platform", platform}, {"count", count}});
  }
  if (auto level = level_reached(by_level)) stats["vocabularyLevel"] = upper_ascii(*level);
  // Starting at the third place leaves out a1 and a2, so a learner with words in those two alone
  // keeps a null title.
  if (auto band = heaviest_band(by_level, std::span(cefr_levels).subspan(2))) {
    stats["learnerTitle"] = {{"code", title_of_band(*band)}, {"cefrLevel", *band}};
  }
  return stats;
}

// Reads an ISO 8601 time into milliseconds since 1970 in UTC, or gives nothing if a part is
// missing, out of range or followed by more text. A zone is required, since a local time would
// name no definite moment.
std::optional<std::int64_t> parse_iso_time_ms(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS, then an optional fraction, then Z or +HH:MM / -HH:MM.
  int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
  int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
  // The length comes first because the separators after it are read without a bounds check: 19
  // characters of date and time plus at least one for the zone. Second 60 is allowed for leap
  // seconds and runs over into the next minute.
  if (text.size() < 20 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != 't') ||
      text[13] != ':' || text[16] != ':' || year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60) {
    return std::nullopt;
  }
  using namespace std::chrono;
  year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                      std::chrono::day(unsigned(day))};
  // Catches days the month does not have, such as February 30, for which the check above sets no
  // upper limit.
  if (!date.ok()) return std::nullopt;

  std::size_t at = 19;
  std::int64_t millis = 0;
  if (at < text.size() && text[at] == '.') {
    std::size_t start = ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == start) return std::nullopt;
    // Takes three digits, filling up with zeros and cutting off the rest: `.5` gives 500 and
    // `.1239` gives 123.
    for (std::size_t i = start; i < start + 3; ++i) millis = millis * 10 + (i < at ? text[i] - '0' : 0);
  }
  std::int64_t offset_minutes = 0;
  if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
    ++at;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    int hours = digits(text, at + 1, 2), minutes = digits(text, at + 4, 2);
    // The length test has to stand before `text[at + 3]`; the two calls of digits check their own
    // bounds.
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || at + 3 >= text.size() ||
        text[at + 3] != ':') {
      return std::nullopt;
    }
    // The six characters of `+HH:MM` are used up. `-05:30` gives -330 minutes.
    offset_minutes = (text[at] == '+' ? 1 : -1) * (hours * 60 + minutes);
    at += 6;
  } else {
    return std::nullopt;
  }
  // Anything left after the zone makes the whole text invalid.
  if (at != text.size()) return std::nullopt;

  std::int64_t days_since_epoch = sys_days(date).time_since_epoch().count();
  // The offset is subtracted, as a zone ahead of UTC reaches the same clock time earlier:
  // 1970-01-01T02:00:00.5+02:00 is 7200 - 7200 = 0 seconds, so the result is 500.
  std::int64_t seconds =
      days_since_epoch * day_seconds + hour * 3600 + minute * 60 + second - offset_minutes * 60;
  return seconds * 1000 + millis;
}

}  // namespace korvel::service
