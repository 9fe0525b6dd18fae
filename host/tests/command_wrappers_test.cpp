// The page's wrappers of the program's commands (frontend/bridge/host-commands.ts)
// and the host's command table name the same commands: a wrapper of a command the
// host lacks would always answer its neutral value, and a command without a
// wrapper cannot be reached by the interface.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "src/app/commands.hpp"

namespace korvel {
namespace {

// The command names the wrappers pass to their calling helpers, without the
// platform's own "plugin:" commands.
std::set<std::string> wrapped_command_names(const std::string& source) {
  static const std::regex call(R"((?:askHost|invokeHost|tellHost)\(\s*'([^']*)')");
  std::set<std::string> names;
  for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
    const std::string name = (*it)[1];
    if (!name.starts_with("plugin:")) names.insert(name);
  }
  return names;
}

TEST(CommandWrappers, EveryWrapperNamesACommandAndEveryCommandHasAWrapper) {
  std::ifstream file(KORVEL_SOURCE_DIR "/frontend/bridge/host-commands.ts");
  ASSERT_TRUE(file) << "cannot read host-commands.ts";
  std::stringstream source;
  source << file.rdbuf();
  const auto wrapped = wrapped_command_names(source.str());

  std::set<std::string> registered;
  for (const auto& command : program_commands().commands()) registered.insert(command.name);

  for (const auto& name : wrapped) EXPECT_TRUE(registered.contains(name)) << "no host command " << name;
  for (const auto& name : registered) EXPECT_TRUE(wrapped.contains(name)) << "no wrapper of " << name;
}

TEST(CommandWrappers, TheWrapperReaderFindsEachCallingForm) {
  const std::string source = R"(
    askHost('get_capture_shortcut', undefined, null, read);
    tellHost(
      'resize_capture_panel', { height });
    await invokeHost('save_export_file', {});
    askHost('plugin:shell|open', { path: url }, false, succeeded);
  )";
  EXPECT_EQ(wrapped_command_names(source),
            (std::set<std::string>{"get_capture_shortcut", "resize_capture_panel", "save_export_file"}));
}

TEST(CommandTable, EachCommandIsRegisteredOnce) {
  std::set<std::string> seen;
  for (const auto& command : program_commands().commands())
    EXPECT_TRUE(seen.insert(command.name).second) << command.name << " registered twice";
}

}  // namespace
}  // namespace korvel
