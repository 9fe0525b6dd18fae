// Share links: a learner turns a saved word, a phrase or a finished practice session into a
// public link. The link's page (/share/<token>) needs no sign-in and shows only what was
// shared: for a word, the word itself, its reading, part of speech, level, definition and the
// passage it was saved from (never where it was read, nor who saved it); for a phrase, what
// the learner wanted to say and the rendering they learn; for a session, its score. A word's
// story image is at the link followed by "/story.png". The page reads the subject as it is
// now, so a deleted word, phrase or session takes its page with it. One link per subject: sharing again gives
// the same link.
#include "crypto/crypto.hpp"
#include "http/api_error.hpp"
#include "http/form.hpp"
#include "identity/sign_in_pages.hpp"
#include "resources/phrases/phrases_model.hpp"
#include "resources/resources.hpp"
#include "resources/shares/shares_model.hpp"
#include "resources/shares/story_image.hpp"
#include "resources/words/words_model.hpp"
#include "server/request_context.hpp"
#include "text/ascii_case.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

// 24 random bytes: 192 bits, written as 32 characters of base64url.
constexpr std::size_t share_token_bytes = 24;

api_error subject_not_found() {
  return api_error(404, "shares.subject.not_found", "There is nothing of yours to share by that id.");
}

std::string share_url(const request_context& ctx, const std::string& token) {
  return ctx.config.public_url + "/share/" + token;
}

// What a session share shows; nothing when the learner has no such session, 409 for one not
// yet finished.
std::optional<shared_session> finished_session(connection& db, const std::string& learner_id,
                                               const std::string& id) {
  auto result = find_shared_session(db, learner_id, id);
  if (result && result->status != "Completed") {
    throw api_error(409, "shares.session.not_completed", "Only a finished practice session can be shared.");
  }
  return result;
}

bool subject_exists(connection& db, const std::string& learner_id, const std::string& type,
                    const std::string& id) {
  if (type == "Vocabulary") return find_word(db, learner_id, id).has_value();
  if (type == "PracticeSession") return finished_session(db, learner_id, id).has_value();
  if (type == "Phrase") return find_phrase(db, learner_id, id).has_value();
  return false;
}

http_response create_share(request_context& ctx) {
  const auto& body = ctx.json_body();
  auto type = body["subjectType"].get<std::string>();
  auto id = body["subjectId"].get<std::string>();
  auto& db = ctx.db();
  transaction tx(db);
  if (!subject_exists(db, ctx.learner_id(), type, id)) throw subject_not_found();

  auto token = find_share_token(db, ctx.learner_id(), type, id);
  if (!token) {
    token = random_token(share_token_bytes);
    insert_share(db, {*token, ctx.learner_id(), type, id}, ctx.now());
  }
  tx.commit();
  return data_response({{"url", share_url(ctx, *token)}, {"token", *token}}, 201);
}

std::string member(const json& object, const char* name) {
  return object.contains(name) && object[name].is_string() ? object[name].get<std::string>() : "";
}

// The shared parts of a saved word: what its page and its story image show.
story_card card_of(const json& saved) {
  const auto& word = saved["vocabulary"];
  std::string reading = member(word, "ipa");
  if (reading.empty() && word.contains("pronunciations") && word["pronunciations"].is_array() &&
      !word["pronunciations"].empty()) {
    reading = member(word["pronunciations"][0], "ipa");
  }
  return {.word = member(word, "lemma"),
          .article = member(word, "articleForm"),
          .reading = reading,
          .part_of_speech = member(word, "partOfSpeech"),
          .level = member(word, "cefrLevel"),
          .definition = member(word, "definition"),
          .passage = member(word, "sourceText"),
          .language = member(word, "language")};
}

http_response page_response(int status, const std::string& title, const std::string& body) {
  auto response = http_response::text(status, "text/html; charset=utf-8", html_page(title, body));
  response.headers = {
      {"Cache-Control", "no-store"},
      {"X-Frame-Options", "DENY"},
      {"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; img-src 'self'"},
      {"Referrer-Policy", "no-referrer"}};
  return response;
}

http_response gone_page() {
  return page_response(404, "Nothing here",
                       "<p>This share link does not exist, or what it showed was deleted.</p>");
}

std::string paragraph(const std::string& text, const std::string& style = "") {
  if (text.empty()) return "";
  return "<p" + (style.empty() ? "" : " style=\"" + style + "\"") + ">" + html_escape(text) + "</p>";
}

std::string passage_html(const story_card& card) {
  std::string marked = html_escape(card.passage);
  if (auto found = find_in_passage(card.passage, card.word)) {
    marked = html_escape(card.passage.substr(0, found->first)) + "<mark>" +
             html_escape(card.passage.substr(found->first, found->second)) + "</mark>" +
             html_escape(card.passage.substr(found->first + found->second));
  }
  return "<blockquote dir=\"auto\" style=\"margin:16px 0;padding-left:12px;border-left:4px solid #923430\">" +
         marked + "</blockquote>";
}

// A part of speech as a reader of the page says it: the short forms spelled out, others as given.
std::string part_of_speech_name(const std::string& part) {
  static const std::map<std::string, std::string, std::less<>> long_forms = {{"adj", "adjective"},
                                                                             {"adv", "adverb"},
                                                                             {"prep", "preposition"},
                                                                             {"conj", "conjunction"},
                                                                             {"intj", "interjection"},
                                                                             {"pron", "pronoun"},
                                                                             {"det", "determiner"},
                                                                             {"n", "noun"},
                                                                             {"v", "verb"},
                                                                             {"num", "numeral"},
                                                                             {"propn", "proper noun"},
                                                                             {"aux", "auxiliary verb"}};
  auto found = long_forms.find(lower_ascii(part));
  return found == long_forms.end() ? part : found->second;
}

// A CEFR level as words, with its code: "upper intermediate (B2)". Unknown codes stay as given.
std::string level_name(const std::string& level) {
  static const std::map<std::string, std::string, std::less<>> names = {
      {"a1", "beginner (A1)"},           {"a2", "elementary (A2)"}, {"b1", "intermediate (B1)"},
      {"b2", "upper intermediate (B2)"}, {"c1", "advanced (C1)"},   {"c2", "proficient (C2)"}};
  auto found = names.find(lower_ascii(level));
  return found == names.end() ? level : found->second;
}

http_response word_page(const share_row& share, const story_card& card) {
  std::string lang = html_escape(card.language.empty() ? "und" : card.language);
  std::string tags;
  for (const auto& tag : {part_of_speech_name(card.part_of_speech), level_name(card.level)}) {
    if (!tag.empty()) tags += (tags.empty() ? "" : " · ") + tag;
  }
  // A word longer than the screen is wide (a long compound) breaks onto the next line, as on
  // the story image, instead of widening the page.
  std::string body = "<div lang=\"" + lang + "\" dir=\"auto\" style=\"overflow-wrap:anywhere\">" +
                     paragraph(card.article, "margin:0;opacity:.6") +
                     "<p style=\"font-size:40px;font-weight:900;margin:0\">" + html_escape(card.word) +
                     "</p>" + paragraph(card.reading, "margin:4px 0 0;opacity:.7") +
                     paragraph(tags, "opacity:.6") + paragraph(card.definition) +
                     (card.passage.empty() ? "" : passage_html(card)) + "</div>" +
                     "<img alt=\"\" style=\"width:100%;margin-top:16px\" src=\"/share/" +
                     html_escape(share.token) + "/story.png\">";
  return page_response(200, "A word from Korvel", body);
}

std::string score_text(double score) {
  auto tenths = std::int64_t(score * 10 + 0.5);
  auto whole = std::to_string(tenths / 10);
  return tenths % 10 ? whole + "." + std::to_string(tenths % 10) : whole;
}

std::string right_answers_text(const shared_session& result) {
  auto right = std::int64_t(result.score * double(result.items) / 100 + 0.5);
  return std::to_string(right) + " of " + std::to_string(result.items) + " answers right";
}

// A finished practice's story: its score large, what it was and how many answers were right.
story_card card_of(const shared_session& result) {
  return {.word = score_text(result.score) + "%",
          .part_of_speech = "practice",
          .definition = right_answers_text(result),
          .language = "en"};
}

http_response session_page(const shared_session& result) {
  std::string body =
      "<p style=\"font-size:40px;font-weight:900;margin:0\">" + score_text(result.score) + "%</p>" +
      paragraph(right_answers_text(result)) +
      (result.completed_at ? paragraph("Finished on " + iso8601(result.completed_at).substr(0, 10)) : "");
  return page_response(200, "A practice session on Korvel", body);
}

// A phrase's page: what the learner wanted to say and the way of saying it they learn. A word
// longer than the screen is wide breaks onto the next line, as on the word page.
http_response phrase_page(const user_phrase& phrase) {
  auto index = static_cast<std::size_t>(phrase.selected_index);
  const auto& chosen = phrase.renderings.at(index < phrase.renderings.size() ? index : 0);
  std::string body = "<div style=\"overflow-wrap:anywhere\"><div lang=\"" +
                     html_escape(phrase.source_language) + "\" dir=\"auto\">" +
                     paragraph(phrase.source_text, "margin:0;opacity:.6") + "</div>" + "<p lang=\"" +
                     html_escape(phrase.target_language) +
                     "\" dir=\"auto\" style=\"font-size:32px;font-weight:900;margin:8px 0 0\">" +
                     html_escape(chosen.text) + "</p>" + paragraph(phrase.function, "opacity:.6") + "</div>";
  return page_response(200, "A phrase from Korvel", body);
}

http_response share_page(request_context& ctx) {
  auto& db = ctx.db();
  auto share = find_share(db, ctx.path_param("token"));
  if (!share) return gone_page();
  if (share->subject_type == "Vocabulary") {
    auto saved = find_word(db, share->learner_id, share->subject_id);
    return saved ? word_page(*share, card_of(*saved)) : gone_page();
  }
  if (share->subject_type == "PracticeSession") {
    auto result = finished_session(db, share->learner_id, share->subject_id);
    return result ? session_page(*result) : gone_page();
  }
  if (share->subject_type == "Phrase") {
    auto phrase = find_phrase(db, share->learner_id, share->subject_id);
    return phrase && !phrase->renderings.empty() ? phrase_page(*phrase) : gone_page();
  }
  return gone_page();
}

http_response story_png(request_context& ctx) {
  auto& db = ctx.db();
  auto share = find_share(db, ctx.path_param("token"));
  std::optional<story_card> card;
  if (share && share->subject_type == "Vocabulary") {
    if (auto saved = find_word(db, share->learner_id, share->subject_id)) card = card_of(*saved);
  } else if (share && share->subject_type == "PracticeSession") {
    if (auto result = finished_session(db, share->learner_id, share->subject_id)) card = card_of(*result);
  }
  if (!card) return error_response_for_status(404);
  auto image = render_story_image(*card);
  auto response = http_response::text(200, "image/png", std::move(image.png));
  response.headers = {{"Cache-Control", "no-store"}};
  return response;
}

}  // namespace

void register_share_routes(route_table& routes) {
  routes.add("POST", "/v1/shares", create_share);
  routes.add("GET", "/share/{token}", share_page);
  routes.add("GET", "/share/{token}/story.png", story_png);
}

}  // namespace korvel::service
