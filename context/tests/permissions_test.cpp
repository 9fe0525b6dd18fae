/*
 * Tests who may call which command, how a page address is classed as local or remote, and which
 * links the shell may open. Access depends on the exact command key, the window's label and the
 * page context together. check_access returns the entries that allow a call, or nothing when it is
 * refused. The tests therefore vary the command for a fixed caller, then the caller over the whole
 * grant, and finally inspect the returned entries.
 */
#include "korvel/context/permissions.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace korvel::context {
namespace {

// The one label fills both name fields of the caller.
command_caller local_page(std::string_view window) {
  return {window, window, page_context::local};
}

TEST(Permissions, GrantsTheSameCommandsToLocalPagesOfBothWindows) {
  struct row {
    std::string_view command;
    bool allowed;
  } rows[] = {
      {"plugin:window|hide", true},  // the capture panel dismisses itself
      {"plugin:window|start_dragging", true},
      {"plugin:window|close", true},
      {"plugin:window|minimize", true},
      {"plugin:window|toggle_maximize", true},
      {"plugin:window|internal_toggle_maximize", true},
      {"plugin:window|set_fullscreen", true},
      {"plugin:window|inner_size", true},
      {"plugin:window|scale_factor", true},
      {"plugin:webview|webview_size", true},
      {"plugin:event|listen", true},
      {"plugin:event|emit_to", true},
      {"plugin:app|version", true},
      {"plugin:app|platform_version", true},
      {"plugin:path|resolve_directory", true},
      {"plugin:image|from_bytes", true},
      {"plugin:menu|popup", true},
      {"plugin:tray|set_tooltip", true},
      {"plugin:resources|close", true},
      {"plugin:deep-link|get_current", true},
      {"plugin:dialog|message", true},
      {"plugin:shell|open", true},
      // Reached through the program's own commands instead.
      {"plugin:dialog|save", false},
      {"plugin:dialog|open", false},
      {"plugin:dialog|ask", false},
      {"plugin:clipboard-manager|read_text", false},
      {"plugin:clipboard-manager|write_text", false},
      {"plugin:global-shortcut|register", false},
      {"plugin:autostart|enable", false},
      {"plugin:shell|execute", false},
      {"plugin:shell|spawn", false},
      {"plugin:shell|kill", false},
      {"plugin:shell|stdin_write", false},
      {"plugin:deep-link|register", false},
      {"plugin:deep-link|is_registered", false},
      {"plugin:window|set_size", false},
      {"plugin:window|set_position", false},
      {"plugin:window|show", false},
      {"plugin:window|set_focus", false},
      {"plugin:window|set_title", false},
      {"plugin:window|create", false},
      {"plugin:window|center", false},
      {"plugin:window|unminimize", false},
      {"plugin:window|maximize", false},
      {"plugin:window|set_always_on_top", false},
      {"plugin:window|set_decorations", false},
      {"plugin:webview|create_webview", false},
      {"plugin:webview|print", false},
      {"plugin:webview|set_webview_zoom", false},
      {"plugin:webview|clear_all_browsing_data", false},
      // Keys match exactly.
      {"plugin:Window|hide", false},
      {"window|hide", false},
      {"plugin:window|hide ", false},
      {"", false},
  };
  // Both windows run through the same rows, so a command granted to just one of them fails for the
  // other.
  for (std::string_view window : {"main", "capture"}) {
    for (const row& r : rows) {
      auto result = check_access(r.command, local_page(window));
      EXPECT_EQ(result.has_value(), r.allowed) << r.command << " from " << window;
    }
  }
}

TEST(Permissions, PagesFromOutsideAndOtherWindowsGetNothing) {
  // Walks the real grant, so each refusal is due to the caller and not to an unknown command. The
  // two accepted calls at the end prove that the same key does work for a proper caller.
  for (const granted_command& command : granted_commands()) {
    EXPECT_FALSE(check_access(command.key, {"main", "main", page_context::remote})) << command.key;
    EXPECT_FALSE(check_access(command.key, {"capture", "capture", page_context::remote})) << command.key;
    EXPECT_FALSE(check_access(command.key, {"settings", "settings", page_context::local})) << command.key;
    // Window labels are compared with case, so "Main" is not "main".
    EXPECT_FALSE(check_access(command.key, {"Main", "Main", page_context::local})) << command.key;
    EXPECT_TRUE(check_access(command.key, local_page("main"))) << command.key;
    EXPECT_TRUE(check_access(command.key, local_page("capture"))) << command.key;
  }
}

TEST(Permissions, TheGrantIs101CommandsWithEntriesForBothWindows) {
  // The set counts distinct keys and the map counts entries per namespace. Both come to 101, so no
  // key can appear twice in the grant.
  std::set<std::string_view> keys;
  std::map<std::string_view, int> per_namespace;
  for (const granted_command& command : granted_commands()) {
    keys.insert(command.key);
    ASSERT_TRUE(command.key.starts_with("plugin:")) << command.key;
    auto bar = command.key.find('|');
    // The substring below needs the bar's position, so a key without one ends the test.
    ASSERT_NE(bar, std::string_view::npos) << command.key;
    // "plugin:" is 7 characters long. In "plugin:window|hide" the bar is at 13, so 13 - 7 = 6
    // characters from position 7 give "window".
    ++per_namespace[command.key.substr(7, bar - 7)];
  }
  EXPECT_EQ(keys.size(), 101u);
  const std::map<std::string_view, int> expected = {
      {"app", 8},  {"deep-link", 1}, {"dialog", 1}, {"event", 4}, {"image", 5},   {"menu", 22},
      {"path", 8}, {"resources", 1}, {"shell", 1},  {"tray", 12}, {"webview", 4}, {"window", 34},
  };
  // Comparing whole maps also catches a namespace that is missing or new. A newly granted command
  // needs its count here and the total of 101 raised, here and in the configuration test.
  EXPECT_EQ(per_namespace, expected);

  auto message = check_access("plugin:dialog|message", local_page("capture"));
  ASSERT_TRUE(message);
  EXPECT_EQ(message->size(), 2u);  // two dialog permissions resolve to it
  auto hide = check_access("plugin:window|hide", local_page("capture"));
  ASSERT_TRUE(hide);
  ASSERT_EQ(hide->size(), 1u);
  EXPECT_EQ(hide->front().context, page_context::local);
  // Copied into a vector to compare with a literal list; the order of the labels counts, capture
  // before main.
  EXPECT_EQ(std::vector<std::string_view>(hide->front().windows.begin(), hide->front().windows.end()),
            (std::vector<std::string_view>{"capture", "main"}));
  // The entry names no webviews, so the call is allowed by the window's label alone.
  EXPECT_TRUE(hide->front().webviews.empty());
}

TEST(Permissions, RejectionText) {
  // The command's key appears in the text unchanged, so code that matches on this message depends
  // on the exact wording.
  EXPECT_EQ(command_not_allowed_message("plugin:dialog|save"),
            "Command plugin:dialog|save not allowed by ACL");
}

TEST(Permissions, PageContextOfAnAddress) {
  struct row {
    std::string_view address;
    page_context context;
  } rows[] = {
      {"korvel-app://localhost", page_context::local},
      {"korvel-app://localhost/", page_context::local},
      {"korvel-app://localhost/index.html#/vocabulary", page_context::local},
      {"korvel-app://localhost?x", page_context::local},
      {"korvel-app://localhost.evil.example/", page_context::remote},
      {"korvel-app://localhostx/", page_context::remote},
      {"korvel-app://other/", page_context::remote},
      {"https://localhost/", page_context::remote},
      {"https://example.com/korvel-app://localhost/", page_context::remote},
      {"about:blank", page_context::remote},
      {"", page_context::remote},
  };
  for (const row& r : rows) EXPECT_EQ(page_context_of(r.address), r.context) << r.address;
}

TEST(ShellOpen, AcceptsMailTelephoneAndWebLinksOnly) {
  struct row {
    std::string_view address;
    bool allowed;
  } rows[] = {
      {"https://korvel.app/help", true},
      {"http://example.com", true},
      {"mailto:learner@example.com", true},
      {"tel:0123456789", true},
      {"https://a", false},  // something must follow the first word character
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/file", false},
      {"HTTPS://example.com", false},  // the pattern is case-sensitive
      {" https://example.com", false},
      {"mailto:", false},
      {"tel:+49123", false},  // "+" is not a word character
      {"korvel://auth/callback", false},
      {"", false},
  };
  for (const row& r : rows) EXPECT_EQ(shell_open_allowed(r.address), r.allowed) << r.address;
}

}  // namespace
}  // namespace korvel::context
