/*
 * Pages are put together as strings: small helpers make the error lines, hidden inputs and
 * labelled fields, page() adds the frame and style, and html() hands the result to
 * form_page_response for its headers. Escaping happens where a value is inserted, so a finished
 * body is HTML and goes into the frame as it is. The authorization request's parameters make a
 * round trip through the hidden inputs, which lets the posted form carry on the same request.
 */
#include "identity/sign_in_pages.hpp"

#include "http/form.hpp"

namespace korvel::service {

namespace {

// Inlined because the Content-Security-Policy set in form_page_response lets no stylesheet load;
// its 'unsafe-inline' for styles is what makes this block take effect. Scripts, images and web
// fonts would be blocked as well.
constexpr const char* page_style = R"css(
body { font-family: "Courier New", "Liberation Mono", monospace; background: #f4f1ea; color: #1d1b16; margin: 0; }
main { max-width: 420px; margin: 48px auto; padding: 24px; background: #fffdf8; border: 2px solid #1d1b16;
       box-shadow: 0 4px 0 #1d1b16; }
h1 { font-size: 22px; margin: 0 0 16px; }
label { display: block; margin: 12px 0 4px; font-weight: bold; }
input { box-sizing: border-box; width: 100%; padding: 8px; font: inherit; border: 2px solid #1d1b16; background: #fff; }
button { margin-top: 20px; width: 100%; padding: 10px; font: inherit; font-weight: bold; color: #fffdf8;
         background: #1d1b16; border: 0; cursor: pointer; }
.error { color: #a4161a; margin: 8px 0; }
.switch { margin-top: 16px; text-align: center; }
)css";

// Only the title is escaped, in both places it appears. Escaping body here would show its tags as
// text, so callers escape what they put into it.
std::string page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
         html_escape(title) + "</title><style>" + page_style + "</style></head><body><main><h1>" +
         html_escape(title) + "</h1>" + body + "</main></body></html>";
}

// Names and values both come from the request and stand inside double-quoted attributes, so both
// are escaped.
std::string hidden_fields(const param_list& params) {
  std::string out;
  for (const auto& [name, value] : params) {
    out += "<input type=\"hidden\" name=\"" + html_escape(name) + "\" value=\"" + html_escape(value) + "\">";
  }
  return out;
}

// Only label and value are escaped; name, type and autocomplete go in as given and must be fixed
// strings from the code. The name doubles as the id that the label points to, and is the key under
// which the browser posts the value.
std::string field(const std::string& name, const std::string& label, const std::string& type,
                  const std::string& value, const std::string& autocomplete) {
  return "<label for=\"" + name + "\">" + html_escape(label) + "</label><input id=\"" + name + "\" name=\"" +
         name + "\" type=\"" + type + "\" value=\"" + html_escape(value) + "\" autocomplete=\"" +
         autocomplete + "\">";
}

// Empty text gives no element at all, so callers can add the result without testing for an error
// first.
std::string error_line(const std::string& text) {
  return text.empty() ? std::string() : "<p class=\"error\" role=\"alert\">" + html_escape(text) + "</p>";
}

// A form posts to the endpoint itself; the request's parameters travel as hidden fields.
std::string form_action(const std::string& url) {
  // "/auth?state=x" becomes "/auth". Without a '?', find gives npos and substr keeps the whole
  // URL. Leaving the query in would send the parameters twice, once in the URL and once in the
  // body.
  return html_escape(url.substr(0, url.find('?')));
}

http_response html(int status, std::string body) {
  return form_page_response(status, std::move(body));
}

}  // namespace

http_response form_page_response(int status, std::string page) {
  // The content type is passed here because the assignment below replaces the whole header list
  // instead of adding to it. Posting the forms still works under that policy, since form-action
  // does not fall back to default-src; framing does not fall back either and is refused by
  // X-Frame-Options.
  auto response = http_response::text(status, "text/html; charset=utf-8", std::move(page));
  // The pages hold a password form and the request's parameters: nothing of them is kept by
  // caches, shown in frames or sent on as a referrer.
  response.headers = {{"Cache-Control", "no-store"},
                      {"X-Frame-Options", "DENY"},
                      {"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'"},
                      {"Referrer-Policy", "no-referrer"}};
  return response;
}

std::string html_page(const std::string& title, const std::string& body) {
  return page(title, body);
}

http_response sign_in_page(const page_links& links, const param_list& request_params,
                           const std::string& login, const std::string& error, int status) {
  // After a failed attempt the login is filled in again, but the password field is always sent
  // empty. The link to registration keeps its full query, unlike the form's action, because a
  // plain link has no hidden fields to carry the parameters.
  std::string body = error_line(error) + "<form method=\"post\" action=\"" + form_action(links.sign_in) +
                     "\">" + hidden_fields(request_params) +
                     field("username", "User name or e-mail", "text", login, "username") +
                     field("password", "Password", "password", "", "current-password") +
                     "<button type=\"submit\">Sign in</button></form>" + "<p class=\"switch\"><a href=\"" +
                     html_escape(links.registration) + "\">New here? Create an account</a></p>";
  return html(status, page("Sign in to Korvel", body));
}

http_response registration_page(const page_links& links, const param_list& request_params,
                                const registration_form& form,
                                const std::vector<registration_problem>& problems, int status) {
  std::string errors;
  // Messages are listed above the form in the order they were found; the problem's field name is
  // not used for placing them.
  for (const auto& problem : problems) errors += error_line(problem.message);
  // What the learner typed comes back in the fields, except for the two passwords, which have to
  // be entered again.
  std::string body = errors + "<form method=\"post\" action=\"" + form_action(links.registration) + "\">" +
                     hidden_fields(request_params) + field("email", "E-mail", "email", form.email, "email") +
                     field("username", "User name", "text", form.username, "username") +
                     field("givenName", "First name", "text", form.given_name, "given-name") +
                     field("familyName", "Last name", "text", form.family_name, "family-name") +
                     field("password", "Password", "password", "", "new-password") +
                     field("passwordConfirmation", "Repeat the password", "password", "", "new-password") +
                     "<button type=\"submit\">Create account</button></form>" +
                     "<p class=\"switch\"><a href=\"" + html_escape(links.sign_in) +
                     "\">Already registered? Sign in</a></p>";
  return html(status, page("Create your Korvel account", body));
}

http_response message_page(int status, const std::string& title, const std::string& text) {
  // The text is escaped here and the title inside page(), so callers pass both as plain text.
  return html(status, page(title, "<p>" + html_escape(text) + "</p>"));
}

}  // namespace korvel::service
