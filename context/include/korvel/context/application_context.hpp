#pragma once
// The application context: everything the host is built from, made once per
// process before the application is built and never changed.

#include <span>

#include "korvel/context/asset_table.hpp"
#include "korvel/context/brand_mark_image.hpp"
#include "korvel/context/configuration.hpp"
#include "korvel/context/permissions.hpp"

namespace korvel::context {

struct application_context {
  const configuration* config = nullptr;
  const asset_table* assets = nullptr;
  const rgba_image* default_window_icon = nullptr;  // 32 x 32 RGBA, the ink mark
  // The application icon and the tray icon definition are none: the tray icon is made by code.
  const package_info* package = nullptr;
  std::span<const granted_command> permissions;
};

// Builds the context around the program's embedded asset table. Defined by the
// generated asset-table library (korvel_add_asset_table), so the executable gets
// the table it links.
application_context build_context();

}  // namespace korvel::context
