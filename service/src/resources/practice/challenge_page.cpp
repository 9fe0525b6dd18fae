// The page a challenge link opens (/challenge/<token>), for anyone with the link: the source
// session's questions as a plain form, graded here like the creator's answers; the score goes
// onto the challenge's board. One entry per name; the link takes answers for 24 hours.
#include <map>

#include "http/api_error.hpp"
#include "http/form.hpp"
#include "identity/sign_in_pages.hpp"
#include "resources/practice/display_name.hpp"
#include "resources/practice/grading.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

struct challenge_row {
  std::string token;
  std::string session_id;
  std::string creator;
  unix_seconds expires_at = 0;
};

struct stored_item {
  std::string id;
  std::string type;
  json prompt;
  json answer_key;
  std::string graded_by;
  std::vector<std::int64_t> word_ids;
};

std::optional<challenge_row> find_challenge(connection& db, const std::string& token) {
  auto q =
      db.prepare("SELECT token, session_id, display_name, expires_at FROM challenge WHERE token = :token");
  q->bind(":token", token);
  if (!q->step()) return std::nullopt;
  return challenge_row{q->text(0), q->text(1), q->text(2), q->integer(3)};
}

std::vector<stored_item> items_of(connection& db, const std::string& session_id) {
  auto q = db.prepare(
      "SELECT id, type, prompt, answer_key, graded_by, word_ids FROM exercise_item WHERE session_id = :id"
      " ORDER BY position");
  q->bind(":id", session_id);
  std::vector<stored_item> items;
  while (q->step()) {
    stored_item item{q->text(0),
                     q->text(1),
                     json::parse(q->text(2), nullptr, false),
                     json::parse(q->text(3), nullptr, false),
                     q->text(4),
                     {}};
    for (const auto& id : json::parse(q->text(5), nullptr, false)) {
      if (id.is_number_integer()) item.word_ids.push_back(id.get<std::int64_t>());
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::string text_of(const json& object, const char* member) {
  return object.is_object() && object.contains(member) && object[member].is_string()
             ? object[member].get<std::string>()
             : "";
}

std::string paragraph(const std::string& text) {
  return text.empty() ? "" : "<p>" + html_escape(text) + "</p>";
}

// One question of the form; its fields are named after the item's position.
std::string question_html(const stored_item& item, std::size_t number) {
  const auto& prompt = item.prompt;
  auto field = "q" + std::to_string(number);
  std::string out = "<fieldset><legend>" + std::to_string(number + 1) + "</legend>";
  out += paragraph(text_of(prompt, "instruction"));
  out += paragraph(text_of(prompt, "question"));
  out += paragraph(text_of(prompt, "definition"));
  out += paragraph(text_of(prompt, "sentence"));
  if (prompt.contains("cells") && prompt["cells"].is_array()) {
    int size = prompt.value("size", 3);
    std::string grid;
    for (std::size_t i = 0; i < prompt["cells"].size(); ++i) {
      grid +=
          html_escape(prompt["cells"][i].get<std::string>()) + ((i + 1) % std::size_t(size) ? " " : "<br>");
    }
    out += "<p class=\"grid\">" + grid + "</p>";
  }
  if (prompt.contains("chunks") && prompt["chunks"].is_array()) {
    std::string chunks;
    for (const auto& chunk : prompt["chunks"])
      chunks += (chunks.empty() ? "" : " / ") + chunk.get<std::string>();
    out += paragraph(chunks);
  }
  if (item.answer_key.contains("correctOptionId")) {
    for (const auto& option : prompt["options"]) {
      auto id = text_of(option, "id");
      out += "<label><input type=\"radio\" name=\"" + field + "\" value=\"" + html_escape(id) + "\"> " +
             html_escape(text_of(option, "text")) + "</label>";
    }
  } else if (item.answer_key.contains("pairs")) {
    // Matching offers every pair's meaning to each word; the other pair type has its own options.
    std::vector<std::string> meanings;
    for (const auto& pair : prompt["pairs"]) {
      if (pair.contains("definition")) meanings.push_back(text_of(pair, "definition"));
    }
    for (const auto& pair : prompt["pairs"]) {
      auto choices = meanings;
      if (pair.contains("options")) choices = pair["options"].get<std::vector<std::string>>();
      out += "<label>" + html_escape(text_of(pair, "lemma")) + " <select name=\"" + field + "-" +
             html_escape(text_of(pair, "vocabularyId")) + "\"><option value=\"\"></option>";
      for (const auto& choice : choices) out += "<option>" + html_escape(choice) + "</option>";
      out += "</select></label>";
    }
  } else {
    if (prompt.contains("letterCount"))
      out += paragraph(std::to_string(prompt["letterCount"].get<int>()) + " letters");
    out += "<input name=\"" + field + "\" autocomplete=\"off\">";
  }
  return out + "</fieldset>";
}

json submitted_answer(const stored_item& item, std::size_t number, const param_list& form) {
  auto field = "q" + std::to_string(number);
  if (item.answer_key.contains("correctOptionId")) {
    return {{"selectedOptionId", find_param(form, field).value_or("")}};
  }
  if (item.answer_key.contains("pairs")) {
    json pairs = json::array();
    for (const auto& pair : item.prompt["pairs"]) {
      auto id = text_of(pair, "vocabularyId");
      pairs.push_back(
          {{"vocabularyId", id}, {"submittedValue", find_param(form, field + "-" + id).value_or("")}});
    }
    return {{"pairs", pairs}};
  }
  return {{"answer", find_param(form, field).value_or("")}};
}

http_response html(int status, const std::string& title, const std::string& body) {
  return http_response::text(status, "text/html; charset=utf-8", html_page(title, body));
}

std::string board_html(connection& db, const challenge_row& challenge) {
  auto q = db.prepare(
      "SELECT display_name, score_tenths FROM challenge_entry WHERE token = :token ORDER BY score_tenths "
      "DESC, id");
  q->bind(":token", challenge.token);
  std::string rows;
  while (q->step()) {
    rows += "<li>" + html_escape(q->text(0)) + ": " + std::to_string(q->integer(1) / 10) + "." +
            std::to_string(q->integer(1) % 10) + "%</li>";
  }
  return rows.empty() ? "" : "<ol>" + rows + "</ol>";
}

}  // namespace

void register_challenge_page_routes(route_table& routes) {
  routes.add("GET", "/challenge/{token}", [](request_context& ctx) {
    auto challenge = find_challenge(ctx.db(), ctx.path_param("token"));
    if (!challenge) return html(404, "No such challenge", paragraph("This challenge link does not exist."));
    if (challenge->expires_at <= ctx.now()) {
      return html(410, "This challenge has expired",
                  paragraph("It took answers for a day after it was sent."));
    }
    auto items = items_of(ctx.db(), challenge->session_id);
    std::string form =
        "<form method=\"post\"><label for=\"name\">Your name</label>"
        "<input id=\"name\" name=\"name\" maxlength=\"40\" required>";
    for (std::size_t i = 0; i < items.size(); ++i) form += question_html(items[i], i);
    form += "<button type=\"submit\">Send my answers</button></form>";
    return html(200, challenge->creator + " challenges you",
                paragraph("The same " + std::to_string(items.size()) + " questions " + challenge->creator +
                          " answered. Your score goes on the board.") +
                    form);
  });

  routes.add("POST", "/challenge/{token}", [](request_context& ctx) {
    auto& db = ctx.db();
    transaction tx(db);
    auto challenge = find_challenge(db, ctx.path_param("token"));
    if (!challenge) return html(404, "No such challenge", paragraph("This challenge link does not exist."));
    if (challenge->expires_at <= ctx.now()) {
      return html(410, "This challenge has expired",
                  paragraph("It took answers for a day after it was sent."));
    }
    auto form = parse_urlencoded(ctx.request.body);
    auto cleaned = clean_display_name(find_param(form, "name").value_or(""));
    if (!cleaned) {
      return html(400, "A name is needed", paragraph("Go back and write a name of at most 40 characters."));
    }
    const auto& name = *cleaned;
    auto taken = db.prepare("SELECT 1 FROM challenge_entry WHERE token = :token AND display_name = :name");
    taken->bind(":token", challenge->token).bind(":name", name);
    if (taken->step() || name == challenge->creator) {
      return html(409, "Already answered", paragraph(name + " is already on this board."));
    }
    auto items = items_of(db, challenge->session_id);
    std::int64_t right = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
      right += grade_answer(items[i].graded_by, items[i].answer_key, submitted_answer(items[i], i, form),
                            items[i].word_ids)
                   .is_correct;
    }
    auto tenths =
        items.empty() ? 0 : (1000 * right + std::int64_t(items.size()) / 2) / std::int64_t(items.size());
    auto add = db.prepare(
        "INSERT INTO challenge_entry (token, display_name, score_tenths, completed_at) VALUES (:token, "
        ":name, :score, "
        ":now)");
    add->bind(":token", challenge->token)
        .bind(":name", name)
        .bind(":score", tenths)
        .bind(":now", ctx.now())
        .run();
    tx.commit();
    return html(200, "You got " + std::to_string(right) + " of " + std::to_string(items.size()),
                paragraph("The board of this challenge:") + board_html(db, *challenge));
  });
}

}  // namespace korvel::service
