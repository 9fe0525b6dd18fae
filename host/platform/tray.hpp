// The tray icon: an application indicator whose menu the desktop's tray shows
// (exported over D-Bus). The indicator library (libayatana-appindicator3, else
// libappindicator3) is loaded when the first icon is made; where neither is
// installed the program runs without a tray.
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/result.hpp"
#include "platform/window.hpp"

namespace korvel::platform {

// One entry of a tray menu, top to bottom.
struct tray_menu_item {
  std::string id;  // given to the click handler; empty for the separator
  std::string text;
  bool enabled = true;
  bool separator = false;

  friend bool operator==(const tray_menu_item&, const tray_menu_item&) = default;
};

class tray_icon {
 public:
  struct native;
  explicit tray_icon(std::unique_ptr<native> handle);
  ~tray_icon();
  tray_icon(const tray_icon&) = delete;
  tray_icon& operator=(const tray_icon&) = delete;

  // Replaces the whole menu. `on_click` gets the id of the entry the learner picks.
  result<void> set_menu(const std::vector<tray_menu_item>& items);

 private:
  std::unique_ptr<native> m_native;
};

// Shows a tray icon `id` with `image` and no menu; `on_click` receives every menu
// click. The image is written to korvel-tray-<pid> in the user's runtime folder,
// removed with the icon; such folders of processes that no longer run are
// removed here. Answers null when no indicator library is installed (after one
// line on standard error), an error when the library refuses the icon.
result<std::unique_ptr<tray_icon>> create_tray_icon(const std::string& id, const rgba_image& image,
                                                    std::function<void(const std::string& id)> on_click);

}  // namespace korvel::platform
