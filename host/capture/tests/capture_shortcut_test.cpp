/*
 * Exercises the life of the capture shortcut with a fake key service, in-memory settings and
 * counters in place of the application. The tests go through loading, start-up fallback, change
 * with rollback, and suspend and resume, comparing what the service holds with what the shared
 * state says. Table-driven cases cover the display form and the session check, which need no
 * fixture.
 */
#include "capture/capture_shortcut.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

namespace korvel::capture {
namespace {

using platform::accelerator;
using platform::shortcut_state;

// A shortcut service that holds what it is given, refuses the combinations listed in
// `taken` as a display would, and lets the test press the held shortcut.
class fake_shortcut_service final : public platform::global_shortcut_service {
 public:
  std::vector<accelerator> taken;
  std::optional<accelerator> held;
  platform::shortcut_handler handler;
  int unregister_calls = 0;

  // A refusal leaves `held` and `handler` untouched. What a failed change leaves registered
  // therefore depends on the code under test, which has released the old shortcut by then.
  platform::result<void> register_shortcut(const accelerator& shortcut,
                                           platform::shortcut_handler on_event) override {
    for (const auto& t : taken) {
      if (t == shortcut) return platform::fail("the key combination is already taken by another program");
    }
    held = shortcut;
    handler = std::move(on_event);
    return {};
  }
  platform::result<void> unregister_all() override {
    ++unregister_calls;
    // Dropping the handler along with the accelerator makes later presses silent, which the
    // suspend test relies on.
    held.reset();
    handler = nullptr;
    return {};
  }
  void send(shortcut_state state) {
    if (handler) handler(state);
  }
};

// For texts known to be valid: the parse result is unwrapped without a check. Comparing parsed
// accelerators lets differently spelled but equal combinations match.
accelerator parsed(std::string_view text) {
  return platform::parse_accelerator(text).value();
}

// The shortcut's surroundings: a settings "file" in memory, the shared state, and
// counters of presses and tray rebuilds.
struct shortcut_fixture {
  fake_shortcut_service service;
  // Starts with the default accelerator, so a test may register the default directly and have
  // state and service agree.
  platform::managed_state<CaptureShortcut> shortcut{CaptureShortcut{}};
  settings_map settings;
  int presses = 0;
  int tray_rebuilds = 0;

  // The context refers to the fixture's members and its callbacks hold `this`, so the fixture must
  // stay in place while a context or a registered handler is in use.
  shortcut_context context() {
    return {
        service,
        shortcut,
        [this] { return settings; },
        [this](std::string_view key, nlohmann::json value) { settings[std::string(key)] = std::move(value); },
        [this] { ++presses; },
        [this] { ++tray_rebuilds; }};
  }
  std::string in_effect() const { return shortcut.get().accelerator; }
};

TEST(LoadShortcut, TakesASavedStringAsItIsAndTheDefaultOtherwise) {
  // Padding and an empty string come back unaltered because loading does not validate. A number,
  // null or array under the right key gives the default, as does a key spelled differently.
  const std::pair<settings_map, std::string> cases[] = {
      {{}, "CmdOrCtrl+Shift+V"},
      {{{"captureShortcut", "Alt+K"}}, "Alt+K"},
      {{{"captureShortcut", "  Alt+K  "}}, "  Alt+K  "},
      {{{"captureShortcut", ""}}, ""},
      {{{"captureShortcut", 5}}, "CmdOrCtrl+Shift+V"},
      {{{"captureShortcut", nullptr}}, "CmdOrCtrl+Shift+V"},
      {{{"captureShortcut", {"Alt", "K"}}}, "CmdOrCtrl+Shift+V"},
      {{{"capture_shortcut", "Alt+K"}}, "CmdOrCtrl+Shift+V"},
  };
  for (const auto& [settings, expected] : cases) {
    // Prints the settings in a failure message, to tell the rows apart.
    EXPECT_EQ(load_shortcut(settings), expected) << serialize_settings(settings);
  }
}

TEST(StartupShortcut, RegistersTheSavedOneOrFallsBackWithoutSaving) {
  // `in_effect` is what the state must say and `held` what the service must hold. They differ only
  // when the default is refused as well.
  struct row {
    settings_map saved;
    std::vector<std::string> taken;
    std::string in_effect;
    std::optional<std::string> held;
  };
  // The empty string is loaded as it is and falls back only because registering it fails. In the
  // last row the taken "Ctrl+Shift+V" has to parse equal to the default "CmdOrCtrl+Shift+V", or
  // the fallback would succeed.
  const row rows[] = {
      {{}, {}, "CmdOrCtrl+Shift+V", "CmdOrCtrl+Shift+V"},
      {{{"captureShortcut", "Alt+K"}}, {}, "Alt+K", "Alt+K"},
      {{{"captureShortcut", ""}}, {}, "CmdOrCtrl+Shift+V", "CmdOrCtrl+Shift+V"},
      {{{"captureShortcut", 7}}, {}, "CmdOrCtrl+Shift+V", "CmdOrCtrl+Shift+V"},
      {{{"captureShortcut", "Ctrl+Nonsense"}}, {}, "CmdOrCtrl+Shift+V", "CmdOrCtrl+Shift+V"},
      {{{"captureShortcut", "Alt+K"}}, {"Alt+K"}, "CmdOrCtrl+Shift+V", "CmdOrCtrl+Shift+V"},
      // Even the default refused (a session without key grabs): the default is in
      // effect and nothing is held.
      {{{"captureShortcut", "Alt+K"}}, {"Alt+K", "Ctrl+Shift+V"}, "CmdOrCtrl+Shift+V", std::nullopt},
  };
  for (const auto& r : rows) {
    shortcut_fixture f;
    f.settings = r.saved;
    for (const auto& t : r.taken) f.service.taken.push_back(parsed(t));
    // Copied before the call, so that a fallback written to the settings would show as a
    // difference.
    const auto saved_before = f.settings;

    EXPECT_EQ(register_startup_shortcut(f.context()), r.in_effect);
    EXPECT_EQ(f.in_effect(), r.in_effect);
    // Both sides are optionals, so a row without a held accelerator also checks that the service
    // ended up empty.
    EXPECT_EQ(f.service.held, r.held ? std::optional(parsed(*r.held)) : std::nullopt) << r.in_effect;
    EXPECT_EQ(f.settings, saved_before) << "the start-up never writes the setting";
    EXPECT_EQ(f.tray_rebuilds, 0);
  }
}

TEST(ChangeCaptureShortcut, StoresSavesAndShowsATrimmedAccelerator) {
  shortcut_fixture f;
  // Registers without start-up, so the change below has an earlier shortcut to release.
  ASSERT_TRUE(register_capture_shortcut(f.context(), "CmdOrCtrl+Shift+V"));

  // The trailing U+3000 is an ideographic space of three UTF-8 bytes, so this also checks trimming
  // beyond ASCII.
  ASSERT_TRUE(change_capture_shortcut(f.context(), " \t Alt+K \u3000"));
  EXPECT_EQ(f.in_effect(), "Alt+K");
  EXPECT_EQ(f.settings.at("captureShortcut"), "Alt+K");
  EXPECT_EQ(f.service.held, parsed("Alt+K"));
  EXPECT_EQ(f.tray_rebuilds, 1);
  // Sending a press through the service shows that the new registration came with a working
  // handler.
  f.service.send(shortcut_state::pressed);
  EXPECT_EQ(f.presses, 1);
}

TEST(ChangeCaptureShortcut, AFailedChangeKeepsThePreviousShortcutWorking) {
  struct row {
    const char* wanted;
    const char* error;
  };
  // The rows fail at three depths. Blank texts are rejected before the service is touched,
  // unparsable ones before the old shortcut is released, and the taken combination after it, where
  // only registering the previous accelerator again brings it back.
  const row rows[] = {
      {"", "empty shortcut"},
      {"   ", "empty shortcut"},
      {"\u00A0\n", "empty shortcut"},
      {"Ctrl+Nonsense", "unsupported key \"Nonsense\" in accelerator \"Ctrl+Nonsense\""},
      {"Ctrl+Shift", "invalid accelerator format \"Ctrl+Shift\": no key"},
      {"Ctrl+Alt+T", "the key combination is already taken by another program"},
  };
  for (const auto& r : rows) {
    shortcut_fixture f;
    f.service.taken.push_back(parsed("Ctrl+Alt+T"));
    f.settings = {{"captureShortcut", "Alt+K"}};
    // Puts "Alt+K" into both the service and the state; the state is where the rollback reads the
    // previous accelerator.
    register_startup_shortcut(f.context());

    const auto changed = change_capture_shortcut(f.context(), r.wanted);
    ASSERT_FALSE(changed) << r.wanted;
    // Comparing the exact text also shows that the rollback's own outcome does not replace the
    // first error.
    EXPECT_EQ(changed.error_text(), r.error);
    EXPECT_EQ(f.in_effect(), "Alt+K") << r.wanted;
    EXPECT_EQ(f.settings.at("captureShortcut"), "Alt+K") << r.wanted;
    EXPECT_EQ(f.tray_rebuilds, 0) << r.wanted;
    EXPECT_EQ(f.service.held, parsed("Alt+K")) << r.wanted;
    f.service.send(shortcut_state::pressed);
    EXPECT_EQ(f.presses, 1) << r.wanted << ": the previous shortcut still captures";
  }
}

TEST(CaptureShortcutPresses, OnlyPressesCaptureAndNotWhileSuspended) {
  shortcut_fixture f;
  register_startup_shortcut(f.context());

  f.service.send(shortcut_state::pressed);
  // The handler is still held here, so the unchanged count comes from its filter on the pressed
  // state.
  f.service.send(shortcut_state::released);
  EXPECT_EQ(f.presses, 1) << "a release never captures";

  ASSERT_TRUE(suspend_shortcut(f.context()));
  EXPECT_FALSE(f.service.held);
  EXPECT_EQ(f.in_effect(), "CmdOrCtrl+Shift+V") << "the accelerator is kept while suspended";
  // Suspending cleared the handler, so this press reaches nothing and the count stays at 1.
  f.service.send(shortcut_state::pressed);
  EXPECT_EQ(f.presses, 1);

  // Resuming takes no accelerator: it reads the one kept in the state, and the press after it must
  // count again.
  ASSERT_TRUE(resume_shortcut(f.context()));
  EXPECT_EQ(f.service.held, parsed("CmdOrCtrl+Shift+V"));
  f.service.send(shortcut_state::pressed);
  EXPECT_EQ(f.presses, 2);
}

TEST(PrettyShortcut, ShowsModifiersAsSymbolsAndKeysInCapitals) {
  // Symbols follow the typed order, with no sorting and no merging of repeats, so Command, Super
  // and Cmd each add their own ⌘. A part that is not a modifier is capitalised without checking
  // that it names a key, as "constructor" shows.
  const std::pair<const char*, const char*> cases[] = {
      {"CmdOrCtrl+Shift+V", "⌘⇧V"},
      {"cmdorctrl+SHIFT+v", "⌘⇧V"},
      {"Shift+CmdOrCtrl+K", "⇧⌘K"},
      {"ctrl + alt + f5", "⌃⌥F5"},
      {"Alt+F4", "⌥F4"},
      {"Command+Option+Control+Super+Cmd+Ctrl+k", "⌘⌥⌃⌘⌘⌃K"},
      {"Ctrl++", "⌃"},
      {"", ""},
      // Only a to z change case: accented letters stay as they are.
      {"Alt+é", "⌥é"},
      {"Ctrl+ß", "⌃ß"},
      {"Ctrl+constructor", "⌃CONSTRUCTOR"},
  };
  for (const auto& [accelerator_text, shown] : cases) {
    EXPECT_EQ(pretty_shortcut(accelerator_text), shown) << accelerator_text;
  }
}

TEST(SessionSupportsKeyGrabs, FollowsTheSessionTypeAndWaylandDisplay) {
  struct row {
    const char* session_type;
    const char* wayland_display;
    bool allowed;
  };
  // Either variable alone can forbid grabs. Text that is not valid UTF-8 is treated as absent, so
  // "wayland" followed by C0 AF becomes an empty session type and grabs are allowed.
  const row rows[] = {
      {"x11", nullptr, true},
      {nullptr, nullptr, true},
      {"wayland", nullptr, false},
      {"Wayland", nullptr, false},
      {"WAYLAND", nullptr, false},
      {" wayland", nullptr, true},  // compared without trimming
      {"x11", "", false},           // set, even empty
      {"x11", "wayland-0", false},
      {"x11", "\xFF", true},  // not valid text: counts as not set
      {"\xFF", nullptr, true},
      {"wayland\xC0\xAF", nullptr, true},  // an overlong form is not valid text either
  };
  for (const auto& r : rows) {
    // Null pointers are replaced in the message, because streaming a null char pointer is
    // undefined.
    EXPECT_EQ(session_supports_key_grabs(r.session_type, r.wayland_display), r.allowed)
        << (r.session_type ? r.session_type : "(unset)") << " / "
        << (r.wayland_display ? r.wayland_display : "(unset)");
  }
}

}  // namespace
}  // namespace korvel::capture
