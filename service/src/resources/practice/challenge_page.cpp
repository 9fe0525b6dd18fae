// The page a challenge link opens (/challenge/<token>): the source session's questions as a
// plain form that another learner of this service answers after giving their user name and
// password; the answers are graded here like the creator's and the score goes onto the
// challenge's board, which the page then shows with everyone's scores. One entry per learner;
// the link takes answers for 24 hours.
#include <cmath>
#include <variant>

#include "http/api_error.hpp"
#include "http/form.hpp"
#include "identity/learner_accounts.hpp"
#include "identity/sign_in_pages.hpp"
#include "identity/sign_in_throttle.hpp"
#include "resources/practice/challenge_board.hpp"
#include "resources/practice/challenges_model.hpp"
#include "resources/practice/grading.hpp"
#include "resources/practice/leaderboard_model.hpp"
#include "resources/resources.hpp"
#include "server/request_context.hpp"

namespace korvel::service {

namespace {

using nlohmann::json;

// A member that is missing or not a string gives "", so callers can ask for members that only some
// kinds of question have.
std::string text_of(const json& object, const char* member) {
  return object.is_object() && object.contains(member) && object[member].is_string()
             ? object[member].get<std::string>()
             : "";
}

// Empty text gives no tag at all, which lets `question_html` pass it every possible member without
// a test.
std::string paragraph(const std::string& text) {
  return text.empty() ? "" : "<p>" + html_escape(text) + "</p>";
}

// The quotes are part of the result, so callers write `name=` and add none themselves.
std::string attribute(const std::string& text) {
  return "\"" + html_escape(text) + "\"";
}

// One question of the form; its fields are named after the item's position. `sent` holds what
// was sent before, so a refused sign-in gives the form back with the answers still in it.
std::string question_html(const challenge_item& item, std::size_t number, const param_list& sent) {
  const auto& prompt = item.prompt;
  // The field name counts from 0 and the legend from 1: the first question shows "1" and sends
  // `q0`. `submitted_answer` builds the same names, so the two must change together.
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
      // A line break follows each full row: with size 3, the cells at 2, 5 and 8 end in `<br>` and
      // the others in a space.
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
  // The members of the answer key tell which kind of question this is; only their presence is
  // used, and the right answer is not written into the page. `submitted_answer` makes the same
  // tests in the same order.
  if (item.answer_key.contains("correctOptionId")) {
    // `chosen` is empty on the first visit and then equals no id, so no option starts out checked.
    auto chosen = find_param(sent, field);
    for (const auto& option : prompt["options"]) {
      auto id = text_of(option, "id");
      out += "<label class=\"choice\"><input type=\"radio\" name=" + attribute(field) +
             " value=" + attribute(id) + (chosen == id ? " checked" : "") + "> " +
             html_escape(text_of(option, "text")) + "</label>";
    }
  } else if (item.answer_key.contains("pairs")) {
    // Matching offers every pair's meaning to each word; the other pair type has its own options.
    std::vector<std::string> meanings;
    // The meanings are collected first because each word's list offers those of all pairs, not
    // just its own.
    for (const auto& pair : prompt["pairs"]) {
      if (pair.contains("definition")) meanings.push_back(text_of(pair, "definition"));
    }
    for (const auto& pair : prompt["pairs"]) {
      auto choices = meanings;
      if (pair.contains("options")) choices = pair["options"].get<std::vector<std::string>>();
      // Each pair has a field of its own: the pair with vocabularyId "17" in the third question is
      // sent as `q2-17`.
      auto name = field + "-" + text_of(pair, "vocabularyId");
      auto chosen = find_param(sent, name);
      // The blank first option stands for no choice, so a word left alone sends an empty value and
      // not the first meaning.
      out += "<label>" + html_escape(text_of(pair, "lemma")) + " <select name=" + attribute(name) +
             "><option value=\"\"></option>";
      // These options carry no value attribute, so the browser sends their text, and the text is
      // what gets graded.
      for (const auto& choice : choices)
        out += std::string("<option") + (chosen == choice ? " selected" : "") + ">" + html_escape(choice) +
               "</option>";
      out += "</select></label>";
    }
  } else {
    if (prompt.contains("letterCount"))
      out += paragraph(std::to_string(prompt["letterCount"].get<int>()) + " letters");
    out += "<input name=" + attribute(field) + " value=" + attribute(find_param(sent, field).value_or("")) +
           " autocomplete=\"off\">";
  }
  return out + "</fieldset>";
}

// Turns the form fields back into the JSON answer that `grade_answer` takes. It goes through the
// question's own pairs, not the fields sent, so a field left out becomes an empty answer and extra
// fields are ignored.
json submitted_answer(const challenge_item& item, std::size_t number, const param_list& form) {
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
  return form_page_response(status, html_page(title, body));
}

std::string percent_text(double score) {
  // Rounding to whole tenths first keeps the rest in integers: 66.7 becomes 667, shown as "66.7%",
  // and 100 becomes 1000, shown as "100.0%".
  auto tenths = std::llround(score * 10);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

// Everyone's score, the creator's included, highest first.
std::string board_html(connection& db, const challenge_link& challenge) {
  std::string rows;
  for (const auto& entry : challenge_leaderboard(db, challenge.challenge.token)) {
    rows += "<li>" + html_escape(entry.display_name) + ": " + percent_text(entry.score) +
            (entry.is_creator ? " (sent it)" : "") + "</li>";
  }
  return "<h2>The board</h2><ol class=\"board\">" + rows + "</ol>";
}

std::string error_line(const std::string& text) {
  return "<p class=\"error\" role=\"alert\">" + html_escape(text) + "</p>";
}

// The questions with the sign-in fields; `error` and `sent` come back after a refused sign-in.
http_response questions_page(connection& db, const challenge_link& challenge, const std::string& error,
                             const param_list& sent, int status) {
  // The user name and the answers are filled in again from `sent`, but the password field gets no
  // value and has to be typed anew.
  auto items = challenge_items(db, challenge.challenge.session_id);
  std::string form = "<form method=\"post\">" + (error.empty() ? "" : error_line(error)) +
                     "<label for=\"username\">Your user name or e-mail</label>"
                     "<input id=\"username\" name=\"username\" autocomplete=\"username\" required value=" +
                     attribute(find_param(sent, "username").value_or("")) +
                     "><label for=\"password\">Your password</label>"
                     "<input id=\"password\" name=\"password\" type=\"password\" "
                     "autocomplete=\"current-password\" required>";
  // The position in `items` is the only link between a field and its question;
  // `answer_challenge_page` loads the items again and counts them the same way.
  for (std::size_t i = 0; i < items.size(); ++i) form += question_html(items[i], i, sent);
  form += "<button type=\"submit\">Send my answers</button></form>";
  return html(status, challenge.creator_name + " challenges you",
              paragraph("The same " + std::to_string(items.size()) + " questions " + challenge.creator_name +
                        " answered. Sign in with your Korvel account, answer them, and your score goes on "
                        "the board next to theirs.") +
                  board_html(db, challenge) + form);
}

// Call this only after `is_open` has said no: it tests whether there is a challenge, not the time,
// so any challenge passed in is reported as expired.
http_response missing_or_expired(const std::optional<challenge_link>& challenge) {
  if (!challenge) return html(404, "No such challenge", paragraph("This challenge link does not exist."));
  return html(410, "This challenge link has expired.",
              paragraph("It took answers for a day after it was sent. Ask for a new link."));
}

// The link closes at the very second of `expires_at`. The test for a challenge comes first because
// the optional may be empty.
bool is_open(const std::optional<challenge_link>& challenge, unix_seconds now) {
  return challenge && challenge->challenge.expires_at > now;
}

// The name an opponent shows on the board: their board name, else their given name, full name or
// user name (as the program names a learner).
std::string opponent_name(connection& db, const learner_record& learner) {
  if (auto chosen = board_name(db, learner.id)) return *chosen;
  if (!learner.given_name.empty()) return learner.given_name;
  auto full = learner.full_name();
  return full.empty() ? learner.username : full;
}

// The learner the form's user name and password name, counted against guessing like the
// identity server's own sign-in; otherwise the page that says why not.
std::variant<learner_record, http_response> sign_in_opponent(request_context& ctx,
                                                             const challenge_link& challenge,
                                                             const param_list& form) {
  auto& db = ctx.db();
  auto login = find_param(form, "username").value_or("");
  auto learner = find_learner_by_login(db, login);
  // The key is made for an unknown login too, so failed attempts on names that do not exist are
  // counted as well.
  auto account = sign_in_account_key(login, learner ? std::optional(learner->id) : std::nullopt);
  const auto& address = ctx.request.remote_addr;
  // This comes before the password check, so while the wait lasts even the right password is
  // refused.
  if (auto until = sign_in_refused_until(db, account, address, ctx.now())) {
    // Adding 59 rounds up to whole minutes: 61 seconds left gives 120 / 60 = 2, and 60 left gives
    // 119 / 60 = 1, so the page does not name too short a wait. The header below gives the exact
    // seconds.
    auto minutes = (*until - ctx.now() + 59) / 60;
    auto page = questions_page(db, challenge,
                               "Too many failed sign-in attempts. Try again in " + std::to_string(minutes) +
                                   (minutes == 1 ? " minute." : " minutes."),
                               form, 429);
    page.headers.emplace_back("Retry-After", std::to_string(*until - ctx.now()));
    return page;
  }
  // An unknown user name and a wrong password get the same message, so the page does not tell
  // which user names exist.
  if (!learner || !password_matches(db, learner->id, find_param(form, "password").value_or(""))) {
    // The failure is written inside the caller's transaction and lasts only if the caller commits,
    // even though the sign-in is refused.
    record_sign_in_failure(db, account, address, ctx.now());
    return questions_page(db, challenge, "Invalid user name or password.", form, 401);
  }
  clear_sign_in_failures(db, account);
  return *learner;
}

// GET /challenge/{token}
http_response show_challenge_page(request_context& ctx) {
  auto challenge = find_challenge(ctx.db(), ctx.path_param("token"));
  if (!is_open(challenge, ctx.now())) return missing_or_expired(challenge);
  return questions_page(ctx.db(), *challenge, "", {}, 200);
}

// POST /challenge/{token}
http_response answer_challenge_page(request_context& ctx) {
  auto& db = ctx.db();
  // This transaction covers the lookup of the challenge and the sign-in with its failure counts;
  // the entry gets a second one below.
  transaction tx(db);
  auto challenge = find_challenge(db, ctx.path_param("token"));
  if (!is_open(challenge, ctx.now())) return missing_or_expired(challenge);
  auto form = parse_urlencoded(ctx.request.body);
  auto signed_in = sign_in_opponent(ctx, *challenge, form);
  if (auto* refused = std::get_if<http_response>(&signed_in)) {
    tx.commit();  // the failed attempt counts
    return std::move(*refused);
  }
  const auto& learner = std::get<learner_record>(signed_in);
  // Committed before the checks that follow, so the cleared failure count stays even when the
  // learner turns out to be the creator or has answered before.
  tx.commit();
  // The creator is already on the board through their own session, so an entry here would list
  // them twice.
  if (learner.id == challenge->creator_id) {
    return html(409, "This is your own challenge",
                paragraph("You answered these questions when you finished the practice. Send the link "
                          "to someone else.") +
                    board_html(db, *challenge));
  }
  // The check for an earlier entry and the insert share one transaction, which holds the rule of
  // one entry per learner together.
  transaction entry_tx(db);
  if (has_answered_challenge(db, challenge->challenge.token, learner.id)) {
    return html(
        409, "Already answered",
        paragraph("You've already submitted your answers for this challenge.") + board_html(db, *challenge));
  }
  auto items = challenge_items(db, challenge->challenge.session_id);
  std::int64_t right = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // `is_correct` adds 1 or 0, so a question counts as a whole and a matching question earns no
    // part of a point.
    right += grade_answer(items[i].graded_by, items[i].answer_key, submitted_answer(items[i], i, form),
                          items[i].word_ids, lexical_lemmas())
                 .is_correct;
  }
  // Adding half the count before dividing rounds to the nearest tenth: 2 right of 3 is (2000 + 1)
  // / 3 = 667, shown as 66.7%. A session without questions scores 0 and avoids a division by zero.
  auto tenths =
      items.empty() ? 0 : (1000 * right + std::int64_t(items.size()) / 2) / std::int64_t(items.size());
  insert_challenge_entry(db, challenge->challenge.token, learner.id, opponent_name(db, learner), tenths,
                         ctx.now());
  entry_tx.commit();
  // The board is read after the entry is in, so the page already shows the new score in its place.
  return html(200, "You got " + std::to_string(right) + " of " + std::to_string(items.size()),
              paragraph("Your score is on the board; " + challenge->creator_name + " sees it too.") +
                  board_html(db, *challenge));
}

}  // namespace

void register_challenge_page_routes(route_table& routes) {
  routes.add("GET", "/challenge/{token}", show_challenge_page);
  routes.add("POST", "/challenge/{token}", answer_challenge_page);
}

}  // namespace korvel::service
