#include "resources/resources.hpp"

namespace korvel::service {

// One line per resource file, in any order.
void register_resources(route_table& routes) {
  register_word_routes(routes);
  register_analysis_routes(routes);
}

}  // namespace korvel::service
