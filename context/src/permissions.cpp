/*
 * Decides whether a page may call a command, using a constant table of granted commands sorted by
 * key. check_access finds the command by binary search and keeps the entries that fit the caller's
 * page context and its window or web-view label. page_context_of tells local from remote
 * addresses, the same distinction that the entries make. Separate helpers word the refusal and
 * test addresses against the pattern for opening them. The table and the pattern stay unchanged
 * once built, so calls do not affect one another.
 */
#include "korvel/context/permissions.hpp"

#include <algorithm>
#include <array>
#include <regex>

#include "korvel/context/configuration.hpp"

namespace korvel::context {
namespace {

// These labels are compared with the caller's window label. A window under a new label gets none
// of the commands until its label is added here.
constexpr std::array<std::string_view, 2> both_windows = {"capture", "main"};
// An empty list matches no web-view label, so with the entries below the window label alone
// decides.
constexpr std::span<const std::string_view> no_webviews;

// Every granted command has this one entry: local pages of either window.
constexpr std::array<grant_entry, 1> local_pages = {
    grant_entry{page_context::local, both_windows, no_webviews},
};
// Two dialog permissions (alert-type messages and confirmation questions) resolve
// to the same command, so it carries two equal entries; either suffices.
constexpr std::array<grant_entry, 2> local_pages_twice = {
    grant_entry{page_context::local, both_windows, no_webviews},
    grant_entry{page_context::local, both_windows, no_webviews},
};

// Pairs a key with the shared single entry. A command that needs other entries is written out in
// the table, as the dialog message is.
constexpr granted_command local(std::string_view key) {
  return {key, local_pages};
}

// The resolved grant, sorted by key for binary search. It is the union of: the
// default sets of the core namespaces (window and web-view queries, event, path,
// image, resources, menu, tray, app); the window permissions close, hide, minimize,
// set_fullscreen, start_dragging and toggle_maximize; the deep-link default set
// (get_current); the dialog's message; and the shell's open.
constexpr std::array grant = {
    local("plugin:app|bundle_type"),
    local("plugin:app|identifier"),
    local("plugin:app|name"),
    local("plugin:app|platform_version"),
    local("plugin:app|register_listener"),
    local("plugin:app|remove_listener"),
    local("plugin:app|supports_multiple_windows"),
    local("plugin:app|version"),
    local("plugin:deep-link|get_current"),
    granted_command{"plugin:dialog|message", local_pages_twice},
    local("plugin:event|emit"),
    local("plugin:event|emit_to"),
    local("plugin:event|listen"),
    local("plugin:event|unlisten"),
    local("plugin:image|from_bytes"),
    local("plugin:image|from_path"),
    local("plugin:image|new"),
    local("plugin:image|rgba"),
    local("plugin:image|size"),
    local("plugin:menu|append"),
    local("plugin:menu|create_default"),
    local("plugin:menu|get"),
    local("plugin:menu|insert"),
    local("plugin:menu|is_checked"),
    local("plugin:menu|is_enabled"),
    local("plugin:menu|items"),
    local("plugin:menu|new"),
    local("plugin:menu|popup"),
    local("plugin:menu|prepend"),
    local("plugin:menu|remove"),
    local("plugin:menu|remove_at"),
    local("plugin:menu|set_accelerator"),
    local("plugin:menu|set_as_app_menu"),
    local("plugin:menu|set_as_help_menu_for_nsapp"),
    local("plugin:menu|set_as_window_menu"),
    local("plugin:menu|set_as_windows_menu_for_nsapp"),
    local("plugin:menu|set_checked"),
    local("plugin:menu|set_enabled"),
    local("plugin:menu|set_icon"),
    local("plugin:menu|set_text"),
    local("plugin:menu|text"),
    local("plugin:path|basename"),
    local("plugin:path|dirname"),
    local("plugin:path|extname"),
    local("plugin:path|is_absolute"),
    local("plugin:path|join"),
    local("plugin:path|normalize"),
    local("plugin:path|resolve"),
    local("plugin:path|resolve_directory"),
    local("plugin:resources|close"),
    local("plugin:shell|open"),
    local("plugin:tray|get_by_id"),
    local("plugin:tray|new"),
    local("plugin:tray|remove_by_id"),
    local("plugin:tray|set_icon"),
    local("plugin:tray|set_icon_as_template"),
    local("plugin:tray|set_icon_with_as_template"),
    local("plugin:tray|set_menu"),
    local("plugin:tray|set_show_menu_on_left_click"),
    local("plugin:tray|set_temp_dir_path"),
    local("plugin:tray|set_title"),
    local("plugin:tray|set_tooltip"),
    local("plugin:tray|set_visible"),
    local("plugin:webview|get_all_webviews"),
    local("plugin:webview|internal_toggle_devtools"),
    local("plugin:webview|webview_position"),
    local("plugin:webview|webview_size"),
    local("plugin:window|activity_name"),
    local("plugin:window|available_monitors"),
    local("plugin:window|close"),
    local("plugin:window|current_monitor"),
    local("plugin:window|cursor_position"),
    local("plugin:window|get_all_windows"),
    local("plugin:window|hide"),
    local("plugin:window|inner_position"),
    local("plugin:window|inner_size"),
    local("plugin:window|internal_toggle_maximize"),
    local("plugin:window|is_always_on_top"),
    local("plugin:window|is_closable"),
    local("plugin:window|is_decorated"),
    local("plugin:window|is_enabled"),
    local("plugin:window|is_focused"),
    local("plugin:window|is_fullscreen"),
    local("plugin:window|is_maximizable"),
    local("plugin:window|is_maximized"),
    local("plugin:window|is_minimizable"),
    local("plugin:window|is_minimized"),
    local("plugin:window|is_resizable"),
    local("plugin:window|is_visible"),
    local("plugin:window|minimize"),
    local("plugin:window|monitor_from_point"),
    local("plugin:window|outer_position"),
    local("plugin:window|outer_size"),
    local("plugin:window|primary_monitor"),
    local("plugin:window|scale_factor"),
    local("plugin:window|scene_identifier"),
    local("plugin:window|set_fullscreen"),
    local("plugin:window|start_dragging"),
    local("plugin:window|theme"),
    local("plugin:window|title"),
    local("plugin:window|toggle_maximize"),
};

// Adding or removing a command means changing this number too, so a line lost or doubled by
// accident stops the build.
static_assert(grant.size() == 101);
// The binary search in check_access relies on this order; a key out of place could be missed and
// its command refused. A key sorts before its own extensions, as "emit" before "emit_to". Equal
// neighbours pass this test, but the search would stop at the first of them.
static_assert(std::is_sorted(grant.begin(), grant.end(),
                             [](const granted_command& a, const granted_command& b) {
                               return a.key < b.key;
                             }));

// The page context must agree first; after that either label is enough. A remote page in "main"
// therefore fails although the window is listed.
bool matches(const grant_entry& entry, const command_caller& caller) {
  if (entry.context != caller.context) return false;
  // Despite the parameter's name, labels are compared whole: a "*" in the list would match only a
  // label that is itself "*".
  auto has = [](std::span<const std::string_view> patterns, std::string_view label) {
    return std::find(patterns.begin(), patterns.end(), label) != patterns.end();
  };
  return has(entry.windows, caller.window_label) || has(entry.webviews, caller.webview_label);
}

}  // namespace

// The span refers to the constant table, so it stays valid for the whole run and lists the
// commands in key order.
std::span<const granted_command> granted_commands() {
  return grant;
}

// Returns the matching entries, or nullopt both for an unknown command and for a caller that no
// entry fits. A local page in "main" asking for "plugin:dialog|message" gets two entries, for
// other granted commands one.
std::optional<std::vector<grant_entry>> check_access(std::string_view command_key,
                                                     const command_caller& caller) {
  // No command is denied, so the check starts with the grant.
  auto it = std::lower_bound(grant.begin(), grant.end(), command_key,
                             [](const granted_command& c, std::string_view key) { return c.key < key; });
  // lower_bound gives the first key not less than the one sought, which may be a neighbour:
  // "plugin:app|names" lands on "plugin:app|platform_version". The end test comes first because
  // the end iterator must not be dereferenced.
  if (it == grant.end() || it->key != command_key) return std::nullopt;
  std::vector<grant_entry> allowed;
  for (const grant_entry& entry : it->entries) {
    if (matches(entry, caller)) allowed.push_back(entry);
  }
  // An empty list becomes nullopt, so a result with a value always holds at least one entry.
  if (allowed.empty()) return std::nullopt;
  return allowed;
}

std::string command_not_allowed_message(std::string_view command_key) {
  return "Command " + std::string(command_key) + " not allowed by ACL";
}

// The prefix alone is not enough, since a longer host name can begin with the same text.
// page_origin followed by "/a" or by nothing is local; followed by "x/a" it is remote.
page_context page_context_of(std::string_view page_address) {
  // The origin ends where the path, query or fragment begins.
  if (!page_address.starts_with(page_origin)) return page_context::remote;
  std::string_view rest = page_address.substr(page_origin.size());
  // The empty case is tested first because front() needs at least one character.
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#'
             ? page_context::local
             : page_context::remote;
}

bool shell_open_allowed(std::string_view address) {
  // Built once, at the first call, because compiling a regex is costly. After the scheme it wants
  // a word character and at least one more character: "tel:12" passes, as \w+ leaves the "2" to
  // .+, while "tel:1" does not. Schemes match in lower case only.
  static const std::regex pattern(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)");
  return std::regex_search(address.begin(), address.end(), pattern);
}

}  // namespace korvel::context
