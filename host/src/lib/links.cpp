#include "src/lib/links.hpp"

#include "src/lib/main_window.hpp"

namespace korvel {

void on_second_instance(platform::app& app, const std::vector<std::string>&, const std::string&) {
  show_main_window(app);
}

void add_single_instance_guard(platform::builder&) {}

void add_url_scheme_service(platform::builder&) {}

platform::result<void> register_url_schemes(platform::app&) {
  return {};
}

}  // namespace korvel
