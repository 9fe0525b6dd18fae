// Compiled into every generated asset-table library, so that build_context()
// hands out the table that the executable links.
#include "korvel/context/application_context.hpp"

namespace korvel::context {

application_context build_context() {
  return application_context{
      .config = &app_configuration(),
      .assets = &embedded_assets(),
      .default_window_icon = &default_window_icon(),
      .package = &app_package_info(),
      .permissions = granted_commands(),
  };
}

}  // namespace korvel::context
