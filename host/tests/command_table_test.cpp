// Reading the arguments of the program's own commands, with the rejection texts
// pages see.
#include <gtest/gtest.h>

#include "src/app/commands.hpp"

namespace korvel {
namespace {

using nlohmann::json;

// One call that must be refused, with the complete text expected in return.
struct rejection_case {
  const char* command;
  json args;
  const char* expected;
};

// The texts are compared whole because pages receive them unchanged. Only the reading of arguments
// runs here; no command body is called.
TEST(CommandArgs, RejectionTexts) {
  // An absent key and a null are told apart: the first gives the missing-key text, the second a
  // type error. Nothing is converted to fit either, so 1 is no boolean and "300" is no number.
  const rejection_case cases[] = {
      {"set_app_icon", json::object(),
       "invalid args `mark` for command `set_app_icon`: command set_app_icon missing required key mark"},
      // Arguments that are not an object read as missing keys.
      {"set_app_icon", json::array({"ink"}),
       "invalid args `mark` for command `set_app_icon`: command set_app_icon missing required key mark"},
      {"set_app_icon",
       {{"mark", 5}},
       "invalid args `mark` for command `set_app_icon`: invalid type: integer `5`, expected a string"},
      {"set_app_icon",
       {{"mark", nullptr}},
       "invalid args `mark` for command `set_app_icon`: invalid type: null, expected a string"},
      {"set_autostart_enabled",
       {{"enabled", "true"}},
       "invalid args `enabled` for command `set_autostart_enabled`: invalid type: string \"true\", expected "
       "a boolean"},
      {"set_autostart_enabled",
       {{"enabled", 1}},
       "invalid args `enabled` for command `set_autostart_enabled`: invalid type: integer `1`, expected a "
       "boolean"},
      {"resize_capture_panel",
       {{"height", "300"}},
       "invalid args `height` for command `resize_capture_panel`: invalid type: string \"300\", expected "
       "f64"},
      // The first failing key in table order is the one reported.
      {"set_panel_vibrancy",
       {{"dark", "no"}},
       "invalid args `enabled` for command `set_panel_vibrancy`: command set_panel_vibrancy missing required "
       "key "
       "enabled"},
      {"set_panel_vibrancy",
       {{"enabled", true}, {"dark", 0.5}},
       "invalid args `dark` for command `set_panel_vibrancy`: invalid type: floating point `0.5`, expected a "
       "boolean"},
      {"save_export_file",
       {{"suggestedName", "words.csv"}},
       "invalid args `contents` for command `save_export_file`: command save_export_file missing required "
       "key "
       "contents"},
      {"set_tray_menu", json::object(),
       "invalid args `labels` for command `set_tray_menu`: command set_tray_menu missing required key "
       "labels"},
  };
  for (const auto& c : cases) {
    const auto* command = program_commands().find(c.command);
    // Has to be an ASSERT, since the next step dereferences the pointer.
    ASSERT_NE(command, nullptr) << c.command;
    // False means that the call carried JSON and not raw bytes.
    auto read = read_command_args(*command, c.args, false);
    ASSERT_FALSE(read.ok()) << c.command << " " << c.args.dump();
    EXPECT_EQ(read.error_text(), c.expected) << c.args.dump();
  }
}

// A bytes payload has no keys to look up, so the first key of the table is reported. The object
// passed here is empty as well, yet the text speaks of the payload and not of a missing key, so
// the payload check comes first.
TEST(CommandArgs, BytesPayloadNamesTheFirstKey) {
  auto read = read_command_args(*program_commands().find("set_capture_shortcut"), json::object(), true);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(
      read.error_text(),
      "invalid args `shortcut` for command `set_capture_shortcut`: command set_capture_shortcut expected a "
      "value for key shortcut but the IPC call used a bytes payload");
}

// Command bodies pick their arguments by position, so this order is what they depend on. The two
// cases with two keys prove it: the JSON library keeps object keys sorted, which would put `dark`
// before `enabled` and `contents` before `suggestedName`, while the expected lists have them the
// other way round.
TEST(CommandArgs, ValuesComeInTableOrderAndUnknownKeysAreIgnored) {
  struct accepted_case {
    const char* command;
    json args;
    // The values alone, as an array in the order in which a command body would index them.
    json expected;
  };
  const accepted_case cases[] = {
      {"focus_main_window", {{"unused", 1}, {"label", "main"}}, json::array()},
      // Commands without arguments ignore the arguments whole, whatever they are.
      {"is_autostart_enabled", json("not an object"), json::array()},
      {"resize_capture_panel", {{"height", 300}}, json::array({300})},
      {"resize_capture_panel", {{"height", 300.5}}, json::array({300.5})},
      {"set_panel_vibrancy", {{"dark", false}, {"enabled", true}}, json::array({true, false})},
      {"save_export_file", {{"contents", "a,b"}, {"suggestedName", "w.csv"}}, json::array({"w.csv", "a,b"})},
      // The tray labels are read by their command; any present value passes here.
      {"set_tray_menu", {{"labels", nullptr}}, json::array({nullptr})},
  };
  for (const auto& c : cases) {
    auto read = read_command_args(*program_commands().find(c.command), c.args, false);
    ASSERT_TRUE(read.ok()) << c.command << ": " << read.error_text();
    // Turning the list into JSON allows one comparison for every case; an empty list becomes an
    // empty array, not null.
    EXPECT_EQ(json(read.value()), c.expected) << c.command;
  }
}

TEST(CommandTable, NamesMatchExactly) {
  // Has to change with every command added or removed. The handler map behind the dispatcher has
  // sixteen entries as well, and the two must stay in step.
  EXPECT_EQ(program_commands().commands().size(), 16u);
  // Another case, a trailing blank, the empty name and a plugin's command each miss: names are
  // neither folded nor trimmed.
  for (const char* name : {"Set_app_icon", "SET_APP_ICON", "set_app_icon ", "", "plugin:window|hide"}) {
    EXPECT_EQ(program_commands().find(name), nullptr) << name;
  }
  // The name appears as the caller wrote it, not as the table spells it.
  EXPECT_EQ(command_not_found_text("Set_app_icon"), "Command Set_app_icon not found");
}

// `dispatch_command` moves a command marked as a task off the direct path and runs the others
// before it returns.
TEST(CommandTable, OnlyTheTwoLongCommandsRunAsTasks) {
  for (const auto& command : program_commands().commands()) {
    const bool task = command.name == "start_web_auth" || command.name == "save_export_file";
    // Comparing the two flags checks both directions: a listed command that stops being a task
    // fails, and so does any other that becomes one.
    EXPECT_EQ(command.where == runs_on::task, task) << command.name;
  }
}

}  // namespace
}  // namespace korvel
