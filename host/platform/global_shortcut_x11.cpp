// X11 key grabs for the global shortcut service. The service opens its own display
// connection and reads its events on its own thread. Requests on that connection
// (grab, ungrab, keymap reads) are made on the caller's thread under `m_mutex`; the
// reader thread takes the same mutex around XPending/XNextEvent only, so the
// connection is never used by two threads at once.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdk.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/global_shortcut.hpp"

namespace korvel::platform {
namespace {

// Xlib's error handler is process-wide and GDK has installed its own. While a
// trap is set, errors of our connection are recorded here; every other error goes
// on to the handler that was installed before.
struct error_trap_state {
  Display* display = nullptr;
  unsigned char first_error = 0;
  XErrorHandler previous = nullptr;
};
error_trap_state g_trap;
std::mutex g_trap_mutex;

int on_x_error(Display* display, XErrorEvent* event) {
  if (display == g_trap.display) {
    if (g_trap.first_error == 0) g_trap.first_error = event->error_code;
    return 0;
  }
  return g_trap.previous ? g_trap.previous(display, event) : 0;
}

// Runs `requests` with the trap set, waits for the server's answers and returns the
// first error code they caused (0 for none).
template <typename Requests>
unsigned char trapped(Display* display, Requests&& requests) {
  std::lock_guard lock(g_trap_mutex);
  g_trap = {display, 0, XSetErrorHandler(on_x_error)};
  requests();
  XSync(display, False);
  XSetErrorHandler(g_trap.previous);
  const auto first = g_trap.first_error;
  g_trap = {};
  return first;
}

std::string describe_x_error(Display* display, unsigned char code) {
  std::array<char, 256> text{};
  XGetErrorText(display, code, text.data(), static_cast<int>(text.size()));
  return text.data();
}

struct posted_event {
  shortcut_handler handler;
  shortcut_state state;
  std::uint64_t generation;
  std::shared_ptr<std::atomic<std::uint64_t>> current_generation;
};

gboolean deliver_event(gpointer data) {
  const auto* event = static_cast<posted_event*>(data);
  // A press read just before the shortcut was given back is dropped.
  if (event->generation == event->current_generation->load()) {
    try {
      event->handler(event->state);
    } catch (...) {
      // A handler's failure must not travel into the main loop.
    }
  }
  return G_SOURCE_REMOVE;
}

class x11_global_shortcut final : public global_shortcut_service {
 public:
  ~x11_global_shortcut() override {
    if (!m_display) return;
    m_stopping = true;
    wake_reader();
    m_reader.join();
    XCloseDisplay(m_display);
    close(m_wake_fd);
  }

  result<void> register_shortcut(const accelerator& shortcut, shortcut_handler handler) override {
    if (auto connected = connect(); !connected) return connected;
    result<void> outcome;
    {
      std::lock_guard lock(m_mutex);
      const KeySym keysym = shortcut.character != 0 ? gdk_unicode_to_keyval(shortcut.character)
                                                    : XStringToKeysym(shortcut.keysym_name.c_str());
      const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(m_display, keysym);
      if (keycode == 0) return fail("the keyboard has no key for this shortcut");
      const unsigned modifiers = x_modifiers(shortcut.modifiers);
      const Window root = DefaultRootWindow(m_display);
      const auto x_error = trapped(m_display, [&] {
        for (const unsigned variant : lock_variants()) {
          XGrabKey(m_display, keycode, modifiers | variant, root, False, GrabModeAsync, GrabModeAsync);
        }
      });
      if (x_error != 0) {
        trapped(m_display, [&] {
          for (const unsigned variant : lock_variants())
            XUngrabKey(m_display, keycode, modifiers | variant, root);
        });
        outcome = fail(x_error == BadAccess
                           ? "the key combination is already taken by another program"
                           : "the display refused the key grab: " + describe_x_error(m_display, x_error));
      } else {
        m_grabs.push_back({keycode, modifiers, std::move(handler)});
      }
    }
    wake_reader();
    return outcome;
  }

  result<void> unregister_all() override {
    if (!m_display) return {};
    result<void> outcome;
    {
      std::lock_guard lock(m_mutex);
      ++*m_generation;
      const Window root = DefaultRootWindow(m_display);
      const auto x_error = trapped(m_display, [&] {
        for (const auto& grab : m_grabs) {
          for (const unsigned variant : lock_variants()) {
            XUngrabKey(m_display, grab.keycode, grab.modifiers | variant, root);
          }
        }
      });
      m_grabs.clear();
      if (x_error != 0) {
        outcome =
            fail("the display refused to release the shortcut: " + describe_x_error(m_display, x_error));
      }
    }
    wake_reader();
    return outcome;
  }

 private:
  struct held_grab {
    KeyCode keycode;
    unsigned modifiers;  // X modifier mask
    shortcut_handler handler;
  };

  result<void> connect() {
    if (m_display) return {};
    m_display = XOpenDisplay(nullptr);
    if (!m_display) return fail("no X11 display to hold a global shortcut");
    m_wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    Bool supported = False;
    // Holding the keys then repeats presses only, and the release comes once.
    XkbSetDetectableAutoRepeat(m_display, True, &supported);
    read_modifier_masks();
    m_reader = std::thread([this] { read_events(); });
    return {};
  }

  // Which of Mod1 to Mod5 carry Alt, Super and NumLock on this display.
  void read_modifier_masks() {
    XModifierKeymap* map = XGetModifierMapping(m_display);
    if (!map) return;
    for (int mod = Mod1MapIndex; mod <= Mod5MapIndex; ++mod) {
      for (int i = 0; i < map->max_keypermod; ++i) {
        const KeyCode code = map->modifiermap[mod * map->max_keypermod + i];
        if (code == 0) continue;
        const KeySym sym = XkbKeycodeToKeysym(m_display, code, 0, 0);
        const unsigned mask = 1u << mod;
        if (sym == XK_Num_Lock) m_numlock_mask = mask;
        if (sym == XK_Super_L || sym == XK_Super_R) m_super_mask = mask;
        if (sym == XK_Alt_L || sym == XK_Alt_R) m_alt_mask = mask;
      }
    }
    XFreeModifiermap(map);
  }

  unsigned x_modifiers(unsigned modifiers) const {
    unsigned mask = 0;
    if (modifiers & modifier_shift) mask |= ShiftMask;
    if (modifiers & modifier_control) mask |= ControlMask;
    if (modifiers & modifier_alt) mask |= m_alt_mask;
    if (modifiers & modifier_super) mask |= m_super_mask;
    return mask;
  }

  // CapsLock and NumLock must not stop the shortcut, so each grab is made with
  // every combination of the two.
  std::array<unsigned, 4> lock_variants() const {
    return {0u, static_cast<unsigned>(LockMask), m_numlock_mask, LockMask | m_numlock_mask};
  }

  unsigned relevant_modifiers() const { return ShiftMask | ControlMask | m_alt_mask | m_super_mask; }

  void wake_reader() {
    if (m_wake_fd < 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(m_wake_fd, &one, sizeof one);
  }

  void read_events() {
    std::array<pollfd, 2> fds = {{{ConnectionNumber(m_display), POLLIN, 0}, {m_wake_fd, POLLIN, 0}}};
    while (!m_stopping) {
      if (poll(fds.data(), fds.size(), -1) < 0) continue;
      if (fds[1].revents & POLLIN) {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto got = read(m_wake_fd, &count, sizeof count);
      }
      std::lock_guard lock(m_mutex);
      while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        handle_event(event);
      }
    }
  }

  void handle_event(XEvent& event) {
    if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
      return;
    }
    if (event.type != KeyPress && event.type != KeyRelease) return;
    const held_grab* matched = nullptr;
    if (event.type == KeyPress) {
      const unsigned state = event.xkey.state & relevant_modifiers();
      for (const auto& grab : m_grabs) {
        if (grab.keycode == event.xkey.keycode && grab.modifiers == state) matched = &grab;
      }
      m_pressed_keycode = matched ? event.xkey.keycode : 0;
    } else {
      // The modifiers may be let go first, so a release is matched by its key alone:
      // it ends the press this service reported.
      if (event.xkey.keycode != m_pressed_keycode) return;
      m_pressed_keycode = 0;
      for (const auto& grab : m_grabs) {
        if (grab.keycode == event.xkey.keycode) matched = &grab;
      }
    }
    if (!matched) return;
    auto* posted = new posted_event{
        matched->handler, event.type == KeyPress ? shortcut_state::pressed : shortcut_state::released,
        m_generation->load(), m_generation};
    g_main_context_invoke_full(nullptr, G_PRIORITY_HIGH, deliver_event, posted,
                               [](gpointer p) { delete static_cast<posted_event*>(p); });
  }

  Display* m_display = nullptr;
  int m_wake_fd = -1;
  std::thread m_reader;
  std::atomic<bool> m_stopping = false;
  std::mutex m_mutex;
  std::vector<held_grab> m_grabs;
  unsigned m_pressed_keycode = 0;  // the grabbed key held down now, 0 for none
  std::shared_ptr<std::atomic<std::uint64_t>> m_generation = std::make_shared<std::atomic<std::uint64_t>>(0);
  unsigned m_alt_mask = Mod1Mask, m_super_mask = Mod4Mask, m_numlock_mask = Mod2Mask;
};

}  // namespace

std::unique_ptr<global_shortcut_service> make_x11_global_shortcut_service() {
  return std::make_unique<x11_global_shortcut>();
}

}  // namespace korvel::platform
