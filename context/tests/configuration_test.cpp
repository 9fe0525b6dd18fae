/*
 * Pins the values built into the program's configuration, its package information and the
 * application context. The tests read the shared objects through their accessors and compare them
 * with literals, so a deliberate change of a setting has to be repeated here.
 */
#include "korvel/context/configuration.hpp"

#include <gtest/gtest.h>

#include "korvel/context/application_context.hpp"

namespace korvel::context {
namespace {

TEST(Configuration, IdentityPluginsAndPackage) {
  const configuration& config = app_configuration();
  EXPECT_EQ(config.product.product_name, "Korvel");
  EXPECT_EQ(config.product.version, "1.0.3");
  EXPECT_EQ(config.product.identifier, "app.korvel.desktop");
  // Stops the test when the list is empty, since the next line reads element 0.
  ASSERT_EQ(config.plugins.deep_link.desktop_schemes.size(), 1u);
  EXPECT_EQ(config.plugins.deep_link.desktop_schemes[0], "korvel");
  EXPECT_FALSE(config.security.content_security_policy);
  EXPECT_TRUE(config.switches.inject_bridge);
  EXPECT_FALSE(config.switches.application_id_from_identifier);

  // The version exists twice, as text in the configuration and as three numbers here; "1.0.3" must
  // agree with 1, 0 and 3, so both change together.
  const package_info& package = app_package_info();
  EXPECT_EQ(package.name, "Korvel");
  EXPECT_EQ(package.package_name, "korvel-desktop");
  EXPECT_EQ(package.version.major, 1);
  EXPECT_EQ(package.version.minor, 0);
  EXPECT_EQ(package.version.patch, 3);
}

TEST(Configuration, TheOneWindowIsTheFramelessMainWindow) {
  const configuration& config = app_configuration();
  ASSERT_EQ(config.windows.size(), 1u);
  const window_definition* main = find_window(config, "main");
  // Everything below dereferences the pointer, so a missing window must end the test here.
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(find_window(config, "capture"), nullptr);  // the capture panel is made by code
  EXPECT_TRUE(main->create);
  EXPECT_EQ(main->url, "index.html");
  EXPECT_EQ(main->title, "Korvel");
  EXPECT_EQ(main->width, 1280);
  EXPECT_EQ(main->height, 832);
  EXPECT_EQ(main->min_width, 1024);
  EXPECT_EQ(main->min_height, 700);
  // No maximum size and no fixed position may be set; the window is centred instead. A failure of
  // such a joined check doesn't tell which setting caused it.
  EXPECT_FALSE(main->max_width || main->max_height || main->x || main->y);
  EXPECT_TRUE(main->center);
  EXPECT_FALSE(main->decorations);
  EXPECT_TRUE(main->transparent);
  EXPECT_TRUE(main->shadow);
  EXPECT_TRUE(main->resizable && main->maximizable && main->minimizable && main->closable);
  EXPECT_TRUE(main->visible && main->focus && main->focusable);
  EXPECT_FALSE(main->fullscreen || main->maximized || main->always_on_top || main->always_on_bottom ||
               main->visible_on_all_workspaces || main->skip_taskbar || main->content_protected);
  EXPECT_TRUE(main->drag_drop_enabled);
  EXPECT_FALSE(main->theme || main->background_color || main->devtools || main->user_agent);
  EXPECT_FALSE(main->incognito);  // local storage survives restarts
  EXPECT_FALSE(main->zoom_hotkeys_enabled);
  EXPECT_FALSE(main->javascript_disabled);
}

TEST(ApplicationContext, HoldsTheLinkedTableIconAndGrant) {
  application_context context = build_context();
  // Compares addresses, not contents: the context must point at the one shared configuration and
  // table, not at copies.
  EXPECT_EQ(context.config, &app_configuration());
  EXPECT_EQ(context.assets, &embedded_assets());
  ASSERT_NE(context.default_window_icon, nullptr);
  // 32 x 32 pixels of four bytes each.
  EXPECT_EQ(context.default_window_icon->pixels.size(), 4096u);
  EXPECT_EQ(context.permissions.size(), 101u);
  EXPECT_EQ(context.package->package_name, "korvel-desktop");
}

}  // namespace
}  // namespace korvel::context
