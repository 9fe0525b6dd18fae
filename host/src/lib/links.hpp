// Single instance and links: the places where the start-up hands over to the
// single-instance guard and the URL-scheme service.
//
// These are placeholders: the guard is not installed (every start runs on its
// own), the URL-scheme service registers nothing and forwards nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/app.hpp"

namespace korvel {

// The hand-over of a second start, on the guard's own thread.
void on_second_instance(platform::app& app, const std::vector<std::string>& args, const std::string& cwd);

// Start-up step 2: the single-instance guard, first of all services.
void add_single_instance_guard(platform::builder& builder);

// Start-up step 6, second service: the URL-scheme service (schemes from the configuration).
void add_url_scheme_service(platform::builder& builder);

// Setup step 1: registers every configured scheme with the desktop.
platform::result<void> register_url_schemes(platform::app& app);

}  // namespace korvel
