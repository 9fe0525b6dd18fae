#pragma once
// The global shortcut service: holds at most a few system-wide key combinations and
// calls a handler when one is pressed or released. On X11 it grabs the keys on the
// root window through a display connection and a thread of its own; the thread only
// reads X events and hands each press or release to the main thread.

#include <functional>
#include <memory>

#include "platform/global_shortcut_accelerator.hpp"
#include "platform/result.hpp"

namespace korvel::platform {

enum class shortcut_state { pressed, released };
using shortcut_handler = std::function<void(shortcut_state)>;

class global_shortcut_service {
 public:
  virtual ~global_shortcut_service() = default;
  // Starts delivering presses and releases of `shortcut` to `handler`, on the main
  // thread. Fails with a text when the display refuses the grab.
  virtual result<void> register_shortcut(const accelerator& shortcut, shortcut_handler handler) = 0;
  // Gives back every combination this service holds.
  virtual result<void> unregister_all() = 0;
};

// The X11 service. It connects to the display named by DISPLAY at its first
// registration; without one every registration fails with an error text.
std::unique_ptr<global_shortcut_service> make_x11_global_shortcut_service();

}  // namespace korvel::platform
