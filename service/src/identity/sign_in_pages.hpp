#pragma once

#include <string>
#include <vector>

#include "http/http_types.hpp"
#include "identity/learner_accounts.hpp"

// The identity server's HTML pages. Every value from outside is escaped.
namespace korvel::service {

struct page_links {
  std::string sign_in;       // the authorization endpoint with the request's parameters
  std::string registration;  // the registration endpoint with the same parameters
};

// `request_params` are the authorization request's own parameters; the form sends them back.
http_response sign_in_page(const page_links& links, const param_list& request_params,
                           const std::string& login, const std::string& error, int status = 200);
http_response registration_page(const page_links& links, const param_list& request_params,
                                const registration_form& form,
                                const std::vector<registration_problem>& problems, int status = 200);
http_response message_page(int status, const std::string& title, const std::string& text);
// A page with a password form, `page` being its whole HTML, with the headers that keep it out
// of caches, frames and referrers.
http_response form_page_response(int status, std::string page);
// A whole page in the look of these pages; `body` is HTML (escape what comes from outside).
std::string html_page(const std::string& title, const std::string& body);

}  // namespace korvel::service
