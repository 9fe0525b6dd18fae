#pragma once
// Which platform commands the pages of the windows may call. Platform commands
// are named "plugin:<namespace>|<command>" (as in "plugin:window|start_dragging");
// the program's own commands stand outside this list and are not checked here.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::context {

// Where a calling page comes from. Only pages served from the application's own
// assets (the asset scheme's origin) are local.
enum class page_context { local, remote };

// One grant of a command: the pages it applies to. No grant carries a scope.
struct grant_entry {
  page_context context = page_context::local;
  std::span<const std::string_view> windows;   // exact window labels
  std::span<const std::string_view> webviews;  // exact web-view labels
};

struct granted_command {
  std::string_view key;  // "plugin:<namespace>|<command>"
  std::span<const grant_entry> entries;
};

// The resolved grant: 101 commands, sorted by key, shared by the pages of the
// windows "main" and "capture".
std::span<const granted_command> granted_commands();

// The caller of a bridge command.
struct command_caller {
  std::string_view window_label;
  std::string_view webview_label;
  page_context context = page_context::remote;
};

// The grant entries that allow `command_key` for this caller, or nothing when
// the call must be rejected (the command is not granted, the page is not local,
// or neither its window nor its web view matches an entry).
std::optional<std::vector<grant_entry>> check_access(std::string_view command_key,
                                                     const command_caller& caller);

// The error text of a rejected call: "Command <key> not allowed by ACL".
std::string command_not_allowed_message(std::string_view command_key);

// Whether a page address is of the application's own origin
// ("korvel-app://localhost", any path), that is, a local page.
page_context page_context_of(std::string_view page_address);

// Whether the shell opener accepts this address: mail, telephone and web links,
// matching ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+
bool shell_open_allowed(std::string_view address);

}  // namespace korvel::context
