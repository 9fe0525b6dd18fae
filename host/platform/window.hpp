// Web-view windows: what a window is made from (window_options) and what the
// host can do with one (window).
//
// Threads: every method of `window` may be called from any thread. GTK work
// always happens on the main thread; a call from another thread waits for it.
// A window whose native window is gone (closed) answers every operation with
// the error "window destroyed" and does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.hpp"

namespace korvel::platform {

// An image as raw pixels: 4 bytes (R, G, B, A) per pixel, rows from the top.
struct rgba_image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Positions and sizes in physical pixels (logical pixels x scale factor).
struct physical_position {
  int x = 0;
  int y = 0;
};
struct physical_size {
  int width = 0;
  int height = 0;
};

struct monitor_info {
  std::string name;
  physical_position position;
  physical_size size;
  double scale_factor = 1.0;
};

// The windows' ground before any page has named the learner's theme: the colour the main
// window's page draws first in every theme (the launch splash starts on it and only then fades
// in the theme's own page colour), and the default theme's page colour. Windows made after a
// page has named its theme start on that colour instead. As 0xRRGGBB.
inline constexpr std::uint32_t first_page_ground = 0x1A1A1A;

// A colour written "#RRGGBB" (either case) as 0xRRGGBB; nothing for any other text.
std::optional<std::uint32_t> rgb_from_text(std::string_view text);

// What a transparent window paints itself until its page has drawn its first frame: a colour
// inside the page's rounded corners. The window then never shows empty (black on a desktop
// without a compositor) between being mapped and the page's first frame.

struct window_ground {
  std::uint32_t rgb = first_page_ground;
  double corner_radius = 0;
};

// How a web-view window is created. Sizes are logical pixels.
struct window_options {
  std::string label;
  std::string url = "index.html";  // a page of the app's own assets, relative to korvel-app://localhost/
  std::string title;
  double width = 800;
  double height = 600;
  std::optional<double> min_width, min_height, max_width, max_height;
  std::optional<double> x, y;  // logical position; unset leaves placement to `center` or the desktop
  bool center = false;         // centre on the primary monitor when created
  bool decorations = true;
  bool transparent = false;  // transparent window (RGBA visual) and web view background
  bool shadow = true;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool visible = true;
  bool focus = true;  // take the keyboard focus when shown
  bool focusable = true;
  bool fullscreen = false;
  bool maximized = false;
  bool always_on_top = false;
  bool always_on_bottom = false;
  bool visible_on_all_workspaces = false;
  bool skip_taskbar = false;
  bool drag_drop_enabled = true;
  bool zoom_hotkeys_enabled = false;
  std::optional<window_ground> ground;  // transparent windows only
  // The page is opaque inside its rounded corners and nothing else of it is see-through (the
  // main window). Such a window may be painted without compositing: see window_gtk.cpp.
  bool opaque_page = false;
  // The window is hidden between showings while its page goes on (the capture panel). A hidden
  // view paints nothing, so at each showing the view still holds the frame it had when it was
  // hidden: from each showing until the page has drawn again the window shows its ground over
  // the view, in the colour the page names as its own (its theme colour) and inside these
  // rounded corners where the window can be see-through.
  std::optional<double> reshown_corner_radius;
};

class window {
 public:
  struct native;  // GTK side, see window_gtk.hpp
  explicit window(std::unique_ptr<native> handle);
  ~window();
  window(const window&) = delete;
  window& operator=(const window&) = delete;

  const std::string& label() const;
  // True until the native window is destroyed.
  bool is_alive() const;

  result<void> show();
  result<void> hide();
  // Raises the window and gives it the keyboard focus.
  result<void> focus();
  result<void> minimize();
  result<void> unminimize();
  result<void> toggle_maximize();
  result<void> set_fullscreen(bool fullscreen);
  // Asks the window to close, as the desktop's close button does (the
  // window-event handler sees close_requested first).
  result<void> close();
  // Starts a move of the window driven by the pointer (the button held now).
  result<void> start_dragging();

  result<bool> is_visible();
  result<bool> is_maximized();
  result<bool> is_minimized();
  result<bool> is_fullscreen();
  result<bool> is_focused();
  result<bool> is_decorated();
  result<bool> is_resizable();
  result<bool> is_closable();
  // A window that may not be resized cannot be maximised either.
  result<bool> is_maximizable();
  result<bool> is_minimizable();
  // Whether the window takes input.
  result<bool> is_enabled();
  // Whether the window asks the window manager to keep it above the others.
  result<bool> is_always_on_top();
  result<std::string> title();
  result<double> scale_factor();
  result<physical_size> inner_size();
  result<physical_size> outer_size();
  result<physical_position> inner_position();
  result<physical_position> outer_position();
  // The monitor that holds most of the window, if any.
  result<std::optional<monitor_info>> current_monitor();

  // Inner size in logical pixels.
  result<void> set_inner_size(double width, double height);
  // Top-left corner of the frame in physical pixels (desktop coordinates).
  result<void> set_position(physical_position position);
  result<void> set_title(std::string_view title);
  result<void> set_icon(const rgba_image& icon);

  // Sends an event to the pages of this window (see app::emit_to).
  void emit(std::string_view event, const nlohmann::json& payload);

  native& handle() { return *m_native; }

 private:
  std::unique_ptr<native> m_native;
};

}  // namespace korvel::platform
