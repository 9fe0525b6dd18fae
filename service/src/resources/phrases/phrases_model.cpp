#include "resources/phrases/phrases_model.hpp"

#include <charconv>

#include "http/body_reader.hpp"
#include "resources/account/preferences_store.hpp"
#include "resources/practice/schedule.hpp"
#include "text/ascii_case.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

constexpr std::size_t max_source_characters = 500;
constexpr std::size_t max_renderings = 20;

constexpr std::string_view phrase_columns =
    "id, source_text, source_language, target_language, function, renderings, selected_index, created_at";

std::optional<std::int64_t> row_id(std::string_view id) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
  if (error != std::errc() || end != id.data() + id.size() || value <= 0) return std::nullopt;
  return value;
}

// A UserPhrase from a row of `phrase_columns`.
json phrase_of(const statement& row) {
  auto renderings = json::parse(row.text(5), nullptr, false);
  return {{"id", std::to_string(row.integer(0))},
          {"sourceText", row.text(1)},
          {"sourceLanguage", row.text(2)},
          {"targetLanguage", row.text(3)},
          {"function", row.text(4)},
          {"renderings", renderings.is_array() ? renderings : json::array()},
          {"selectedIndex", row.integer(6)},
          {"createdAt", iso8601(row.integer(7))}};
}

[[noreturn]] void reject_rendering(std::size_t index, const std::string& why) {
  body_reader::reject("renderings", "entry " + std::to_string(index) + " " + why);
}

// One rendering as sent, keeping only the members a rendering has.
json read_rendering(const json& value, std::size_t index) {
  if (!value.is_object()) reject_rendering(index, "must be an object.");
  body_reader reader(value);
  json rendering = {{"text", reader.text("text", 2000)},
                    {"kind", reader.one_of("kind", {"fixed", "frame"})},
                    {"register", reader.one_of("register", {"formal", "informal", "neutral"})},
                    {"literalness", reader.one_of("literalness", {"idiom_equivalent", "near_proverb",
                                                                  "natural_paraphrase", "literal"})}};
  for (const char* optional : {"backTranslation", "frame", "whenToUse"}) {
    if (auto text = reader.optional_text(optional, 2000)) rendering[optional] = *text;
  }
  return rendering;
}

}  // namespace

phrase_languages phrase_languages_of(connection& db, const std::string& learner_id,
                                     std::string_view accept_language) {
  phrase_languages languages;
  if (auto profile = find_active_profile(db, learner_id)) {
    languages.profile_id = profile->id;
    languages.target = lower_ascii(profile->target_language);
  }
  auto native = read_preferences(db, learner_id).value("nativeLanguage", json());
  if (native.is_string()) languages.source = lower_ascii(native.get<std::string>());
  if (languages.source.empty()) languages.source = primary_language(accept_language);
  if (languages.source.empty()) languages.source = "en";
  if (languages.target.empty()) languages.target = "en";
  return languages;
}

json save_phrase(connection& db, const std::string& learner_id, const phrase_languages& languages,
                 const json& body, unix_seconds now) {
  body_reader reader(body);
  auto source_text = reader.text("sourceText", max_source_characters * 4);
  std::string function;
  if (reader.has("function") && !body["function"].is_null()) {
    if (!body["function"].is_string()) body_reader::reject("function", "must be a string.");
    function = body["function"].get<std::string>();
  }
  if (!body.contains("renderings") || !body["renderings"].is_array() || body["renderings"].empty())
    body_reader::reject("renderings", "must be a list of at least one rendering.");
  if (body["renderings"].size() > max_renderings)
    body_reader::reject("renderings", "may hold at most " + std::to_string(max_renderings) + " renderings.");
  json renderings = json::array();
  for (std::size_t i = 0; i < body["renderings"].size(); ++i)
    renderings.push_back(read_rendering(body["renderings"][i], i));

  auto insert = db.prepare(
      "INSERT INTO user_phrase (learner_id, profile_id, source_text, source_language, target_language, "
      "function, renderings, selected_index, created_at) VALUES (:learner, :profile, :text, :source, "
      ":target, "
      ":function, :renderings, 0, :now) RETURNING " +
      std::string(phrase_columns));
  insert->bind(":learner", learner_id)
      .bind(":profile", languages.profile_id)
      .bind(":text", source_text)
      .bind(":source", languages.source)
      .bind(":target", languages.target)
      .bind(":function", function)
      .bind(":renderings", renderings.dump(-1, ' ', false, json::error_handler_t::replace))
      .bind(":now", now);
  insert->step();
  return phrase_of(*insert);
}

phrase_page list_phrases(connection& db, const std::string& learner_id,
                         const std::optional<std::string>& target_language, const phrase_filter& filter,
                         const page_request& page) {
  // The rendering in use, as the list shows it.
  const std::string chosen = "json_extract(renderings, '$[' || selected_index || ']')";
  std::string where = " FROM user_phrase WHERE learner_id = :learner";
  if (target_language) where += " AND target_language = :target";
  if (filter.function) where += " AND function = :function";
  if (filter.register_name) where += " AND json_extract(" + chosen + ", '$.register') = :register";
  if (filter.kind) where += " AND json_extract(" + chosen + ", '$.kind') = :kind";
  if (filter.search) {
    where +=
        " AND (instr(lower(source_text), lower(:search)) > 0 OR EXISTS (SELECT 1 FROM json_each(renderings) r"
        " WHERE instr(lower(json_extract(r.value, '$.text')), lower(:search)) > 0))";
  }
  auto bind = [&](statement& q) {
    q.bind(":learner", learner_id);
    if (target_language) q.bind(":target", *target_language);
    if (filter.function) q.bind(":function", *filter.function);
    if (filter.register_name) q.bind(":register", *filter.register_name);
    if (filter.kind) q.bind(":kind", *filter.kind);
    if (filter.search) q.bind(":search", *filter.search);
  };
  auto count = db.prepare("SELECT COUNT(*)" + where);
  bind(*count);
  count->step();
  auto rows = db.prepare("SELECT " + std::string(phrase_columns) + where +
                         " ORDER BY created_at DESC, id DESC LIMIT :limit OFFSET :offset");
  bind(*rows);
  rows->bind(":limit", page.limit).bind(":offset", page.offset());
  phrase_page result{json::array(), count->integer(0)};
  while (rows->step()) result.items.push_back(phrase_of(*rows));
  return result;
}

std::optional<json> find_phrase(connection& db, const std::string& learner_id, std::string_view id) {
  auto key = row_id(id);
  if (!key) return std::nullopt;
  auto q = db.prepare("SELECT " + std::string(phrase_columns) +
                      " FROM user_phrase WHERE id = :id AND learner_id = :learner");
  q->bind(":id", *key).bind(":learner", learner_id);
  if (!q->step()) return std::nullopt;
  return phrase_of(*q);
}

bool delete_phrase(connection& db, const std::string& learner_id, std::string_view id) {
  auto key = row_id(id);
  if (!key) return false;
  auto q = db.prepare("DELETE FROM user_phrase WHERE id = :id AND learner_id = :learner RETURNING id");
  q->bind(":id", *key).bind(":learner", learner_id);
  return q->step();
}

std::optional<json> select_rendering(connection& db, const std::string& learner_id, std::string_view id,
                                     std::int64_t index) {
  auto phrase = find_phrase(db, learner_id, id);
  if (!phrase) return std::nullopt;
  if (index < 0 || index >= static_cast<std::int64_t>((*phrase)["renderings"].size()))
    body_reader::reject("selectedIndex", "names no rendering of this phrase.");
  auto q =
      db.prepare("UPDATE user_phrase SET selected_index = :index WHERE id = :id AND learner_id = :learner");
  q->bind(":index", index).bind(":id", *row_id(id)).bind(":learner", learner_id).run();
  (*phrase)["selectedIndex"] = index;
  return phrase;
}

std::optional<json> phrase_log(connection& db, const std::string& learner_id, std::string_view id) {
  auto key = row_id(id);
  if (!key) return std::nullopt;
  auto phrase = db.prepare(
      "SELECT p.id, COALESCE(s.box, 1), s.due_at FROM user_phrase p"
      " LEFT JOIN phrase_schedule s ON s.user_phrase_id = p.id WHERE p.id = :id AND p.learner_id = :learner");
  phrase->bind(":id", *key).bind(":learner", learner_id);
  if (!phrase->step()) return std::nullopt;
  auto due = phrase->optional_integer(2);
  auto reviews = db.prepare(
      "SELECT reviewed_at, box, is_correct FROM phrase_review WHERE user_phrase_id = :id ORDER BY "
      "reviewed_at, id");
  reviews->bind(":id", *key);
  return review_log(*reviews, due ? json(iso8601(*due)) : json(nullptr), phrase->integer(1));
}

}  // namespace korvel::service
