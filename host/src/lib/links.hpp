// Single instance and links: the single-instance guard's hand-over, and the
// URL-scheme service that registers `korvel://` with the desktop, keeps the
// current link and delivers links to the pages as `deep-link://new-url`.
#pragma once

#include <string>
#include <vector>

#include "platform/app.hpp"

namespace korvel {

// The hand-over of a second start: forwards a link, then shows the main window.
void on_second_instance(platform::app& app, const std::vector<std::string>& args, const std::string& cwd);

// Start-up step 2: the single-instance guard, first of all services.
void add_single_instance_guard(platform::builder& builder);

// Start-up step 6, second service: the URL-scheme service (schemes from the
// configuration); it also answers "plugin:deep-link|get_current".
void add_url_scheme_service(platform::builder& builder);

// Setup step 1: makes this program the desktop's handler of every configured scheme.
platform::result<void> register_url_schemes(platform::app& app);

// Applies the link rule to an argument list: a link found there becomes the
// current link and goes to every window. Any thread.
void forward_links(platform::app& app, const std::vector<std::string>& args);

}  // namespace korvel
