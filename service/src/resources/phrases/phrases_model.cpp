/*
 * Keeps a learner's phrases in the `user_phrase` table, with all renderings of a phrase as one
 * JSON text in a single column. Saving writes that text with `stored_renderings`; rows that are
 * saved, listed or found come back through `phrase_of`, which parses it with `renderings_of`. The
 * queries on this table carry the learner's id, so a phrase of someone else behaves like one that
 * does not exist. Ids that arrive as text go through `row_id` before a query is made, and the
 * practice log joins in the schedule and review tables.
 */
#include "resources/phrases/phrases_model.hpp"

#include <charconv>

#include "resources/account/preferences_store.hpp"
#include "resources/practice/schedule.hpp"
#include "text/ascii_case.hpp"
#include "text/json_text.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

// `phrase_of` reads these columns by position, from id at 0 to created_at at 7, so a change of
// order here needs the same change there.
constexpr std::string_view phrase_columns =
    "id, source_text, source_language, target_language, function, renderings, selected_index, created_at";

// The whole text must be a positive number: "12" gives 12, while "12a" stops before its end and
// gives nothing, as do "", "0", "-3" and a number too large for 64 bits.
std::optional<std::int64_t> row_id(std::string_view id) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
  if (error != std::errc() || end != id.data() + id.size() || value <= 0) return std::nullopt;
  return value;
}

std::optional<std::string> optional_member(const json& object, const char* name) {
  auto found = object.find(name);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// The renderings as stored, a JSON list of PhraseRendering objects.
std::vector<phrase_rendering> renderings_of(const std::string& stored) {
  std::vector<phrase_rendering> renderings;
  // With exceptions turned off, text that does not parse gives a discarded value, which is not an
  // array, so the phrase comes back with no renderings instead of failing the whole list.
  auto list = json::parse(stored, nullptr, false);
  if (!list.is_array()) return renderings;
  for (const auto& r : list) {
    if (!r.is_object()) continue;
    renderings.push_back({optional_member(r, "text").value_or(""), optional_member(r, "kind").value_or(""),
                          optional_member(r, "register").value_or(""),
                          optional_member(r, "literalness").value_or(""),
                          optional_member(r, "backTranslation"), optional_member(r, "frame"),
                          optional_member(r, "whenToUse")});
  }
  return renderings;
}

// The renderings as they are stored, read back by `renderings_of`.
std::string stored_renderings(const std::vector<phrase_rendering>& renderings) {
  json list = json::array();
  for (const auto& rendering : renderings) {
    // The filters in `list_phrases` look up `text`, `kind` and `register` by these names inside
    // SQL, so a renamed member must be renamed there too.
    json r = {{"text", rendering.text},
              {"kind", rendering.kind},
              {"register", rendering.register_name},
              {"literalness", rendering.literalness}};
    if (rendering.back_translation) r["backTranslation"] = *rendering.back_translation;
    if (rendering.frame) r["frame"] = *rendering.frame;
    if (rendering.when_to_use) r["whenToUse"] = *rendering.when_to_use;
    list.push_back(std::move(r));
  }
  return json_text(list);
}

// A saved phrase from a row of `phrase_columns`.
user_phrase phrase_of(const statement& row) {
  return {row.integer(0), row.text(1),   row.text(2), row.text(3), row.text(4), renderings_of(row.text(5)),
          row.integer(6), row.integer(7)};
}

}  // namespace

phrase_languages phrase_languages_of(connection& db, const std::string& learner_id,
                                     std::string_view interface_language) {
  phrase_languages languages;
  if (auto profile = find_active_profile(db, learner_id)) {
    languages.profile_id = profile->id;
    languages.target = lower_ascii(profile->target_language);
  }
  // A preference that is not set comes back as null, fails the string test and leaves the source
  // empty for the fallbacks below.
  auto native = read_preferences(db, learner_id).value("nativeLanguage", json());
  if (native.is_string()) languages.source = lower_ascii(native.get<std::string>());
  // An empty source moves on to the next choice: with no native language and "fr" requested it
  // becomes "fr", with neither it becomes "en".
  if (languages.source.empty()) languages.source = interface_language;
  if (languages.source.empty()) languages.source = "en";
  if (languages.target.empty()) languages.target = "en";
  return languages;
}

user_phrase save_phrase(connection& db, const std::string& learner_id, const phrase_languages& languages,
                        const new_phrase& phrase, unix_seconds now) {
  // RETURNING hands back the stored row with its new id, so no second query is needed. The literal
  // 0 puts the first rendering in use, which relies on the caller sending at least one.
  auto insert = db.prepare(
      "INSERT INTO user_phrase (learner_id, profile_id, source_text, source_language, target_language, "
      "function, renderings, selected_index, created_at) VALUES (:learner, :profile, :text, :source, "
      ":target, "
      ":function, :renderings, 0, :now) RETURNING " +
      std::string(phrase_columns));
  insert->bind(":learner", learner_id)
      .bind(":profile", languages.profile_id)
      .bind(":text", phrase.source_text)
      .bind(":source", languages.source)
      .bind(":target", languages.target)
      .bind(":function", phrase.function)
      .bind(":renderings", stored_renderings(phrase.renderings))
      .bind(":now", now);
  insert->step();
  return phrase_of(*insert);
}

phrase_page list_phrases(connection& db, const std::string& learner_id,
                         const std::optional<std::string>& target_language, const phrase_filter& filter,
                         const page_request& page) {
  // The rendering in use, as the list shows it.
  const std::string chosen = "json_extract(renderings, '$[' || selected_index || ']')";
  // The count and the page query share this condition, so the total always fits the rows listed.
  std::string where = " FROM user_phrase WHERE learner_id = :learner";
  if (target_language) where += " AND target_language = :target";
  if (filter.function) where += " AND function = :function";
  // The inner extract picks the rendering in use, the outer one its member: with selected_index 2
  // the path is `$[2]`, then `$.register`.
  if (filter.register_name) where += " AND json_extract(" + chosen + ", '$.register') = :register";
  if (filter.kind) where += " AND json_extract(" + chosen + ", '$.kind') = :kind";
  // instr takes `%` and `_` as plain characters, which LIKE would not. EXISTS keeps a phrase to
  // one row even when several of its renderings match; a join would list and count it more than
  // once.
  if (filter.search) {
    where +=
        " AND (instr(lower(source_text), lower(:search)) > 0 OR EXISTS (SELECT 1 FROM json_each(renderings) r"
        " WHERE instr(lower(json_extract(r.value, '$.text')), lower(:search)) > 0))";
  }
  // A parameter is bound under the same test that put it into the SQL, so a new filter needs a
  // line in both places.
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
  // Several phrases can share a second, so the id settles their order; without it a phrase could
  // show up on two pages or on none.
  auto rows = db.prepare("SELECT " + std::string(phrase_columns) + where +
                         " ORDER BY created_at DESC, id DESC LIMIT :limit OFFSET :offset");
  bind(*rows);
  rows->bind(":limit", page.limit).bind(":offset", page.offset());
  phrase_page result{{}, count->integer(0)};
  while (rows->step()) result.items.push_back(phrase_of(*rows));
  return result;
}

std::optional<user_phrase> find_phrase(connection& db, const std::string& learner_id, std::string_view id) {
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
  // With RETURNING, the step yields a row just when one was deleted, which is the result of the
  // call.
  auto q = db.prepare("DELETE FROM user_phrase WHERE id = :id AND learner_id = :learner RETURNING id");
  q->bind(":id", *key).bind(":learner", learner_id);
  return q->step();
}

void select_rendering(connection& db, const std::string& learner_id, std::int64_t id, std::int64_t index) {
  auto q =
      db.prepare("UPDATE user_phrase SET selected_index = :index WHERE id = :id AND learner_id = :learner");
  q->bind(":index", index).bind(":id", id).bind(":learner", learner_id).run();
}

std::optional<review_history> phrase_log(connection& db, const std::string& learner_id, std::string_view id) {
  auto key = row_id(id);
  if (!key) return std::nullopt;
  // The left join keeps a phrase that has no schedule yet: it counts as box 1 with no due time.
  auto phrase = db.prepare(
      "SELECT p.id, COALESCE(s.box, 1), s.due_at FROM user_phrase p"
      " LEFT JOIN phrase_schedule s ON s.user_phrase_id = p.id WHERE p.id = :id AND p.learner_id = :learner");
  phrase->bind(":id", *key).bind(":learner", learner_id);
  if (!phrase->step()) return std::nullopt;
  auto due = phrase->optional_integer(2);
  // This query names no learner; the one above has already shown that the phrase is theirs, so it
  // must stay first.
  auto reviews = db.prepare(
      "SELECT reviewed_at, box, is_correct FROM phrase_review WHERE user_phrase_id = :id ORDER BY "
      "reviewed_at, id");
  reviews->bind(":id", *key);
  return review_log(*reviews, due, phrase->integer(1));
}

}  // namespace korvel::service
