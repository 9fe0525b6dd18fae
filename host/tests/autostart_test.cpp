// Launch at login: the entry's text, the first-run default and the two commands,
// in a temporary folder.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/file_io.hpp"
#include "src/lib/autostart.hpp"
#include "src/lib/settings_file.hpp"
#include "test_folder.hpp"

namespace korvel {
namespace {

using nlohmann::json;

// Every test gets a new fixture and so starts without a settings file or an autostart entry. The
// members are initialised in the order they are declared: `folder` has to stay first and
// `autostart_dir` ahead of `entry`, because the later ones are built from them.
class LaunchAtLogin : public ::testing::Test {
 protected:
  test_folder folder;
  std::filesystem::path autostart_dir = folder.path() / "config" / "autostart";
  std::filesystem::path settings = folder.path() / "config" / "app.korvel.desktop" / "desktop-settings.json";
  platform::launch_at_login entry{"Korvel", "/opt/korvel/korvel-desktop", autostart_dir};

  std::string entry_text() {
    return platform::read_whole_file(autostart_dir / "Korvel.desktop").value_or("<none>");
  }
  std::string settings_text() { return platform::read_whole_file(settings).value_or("<none>"); }
  // Writes the text directly and not through the settings functions, so a test can also plant
  // damaged content. The temporary stream closes at the end of its statement, which puts the text
  // on disk before the code under test reads it.
  void put_settings(std::string_view text) {
    std::filesystem::create_directories(settings.parent_path());
    std::ofstream(settings) << text;
  }
};

// Compared byte for byte, including the blank after the program's path and the missing line break
// at the end.
constexpr const char* expected_entry =
    "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Korvel\nComment=Korvelstartup script\n"
    "Exec=/opt/korvel/korvel-desktop \nStartupNotify=false\nTerminal=false";

TEST_F(LaunchAtLogin, FirstRunCreatesEntryAndSettlesTheChoice) {
  configure_autostart_once(entry, settings);
  // The parents of the autostart folder were missing too.
  EXPECT_EQ(entry_text(), expected_entry);
  EXPECT_EQ(settings_text(), "{\"autostartConfigured\":true}");
}

// Only the JSON value true counts as settled. False, the string "true", a missing key and a
// damaged file all lead to a new entry, and the key is then written as true. Other members
// survive, as `captureShortcut` shows, while text that is not JSON reads as empty and is replaced.
TEST_F(LaunchAtLogin, FirstRunDependsOnlyOnABooleanTrue) {
  struct run_case {
    const char* settings;
    bool creates_entry;
    const char* afterwards;
  };
  const run_case cases[] = {
      {R"({"autostartConfigured":true})", false, R"({"autostartConfigured":true})"},
      {R"({"autostartConfigured":false})", true, R"({"autostartConfigured":true})"},
      {R"({"autostartConfigured":"true"})", true, R"({"autostartConfigured":true})"},
      {R"({"captureShortcut":"Alt+Q"})", true, R"({"autostartConfigured":true,"captureShortcut":"Alt+Q"})"},
      {"not json", true, R"({"autostartConfigured":true})"},
  };
  for (const auto& c : cases) {
    // Without this the entry made by one case would still be there in the next, and `is_enabled`
    // would report the old one.
    std::filesystem::remove_all(folder.path() / "config");
    put_settings(c.settings);
    configure_autostart_once(entry, settings);
    EXPECT_EQ(entry.is_enabled(), c.creates_entry) << c.settings;
    EXPECT_EQ(settings_text(), c.afterwards) << c.settings;
  }
}

// The second call finds the key already true and leaves the entry alone, so a user who deletes the
// file does not get it back at the next start.
TEST_F(LaunchAtLogin, ADeletedEntryIsNotRecreatedOnceSettled) {
  configure_autostart_once(entry, settings);
  std::filesystem::remove(autostart_dir / "Korvel.desktop");
  configure_autostart_once(entry, settings);
  EXPECT_FALSE(entry.is_enabled());
  // The answer comes from the entry, not from the settings: the key is true here and the result is
  // still false.
  EXPECT_EQ(is_autostart_enabled(entry).value(), false);
}

TEST_F(LaunchAtLogin, FailedFirstRunStillSettlesTheChoice) {
  // The autostart "folder" is a file: enabling fails, the key is written anyway.
  std::filesystem::create_directories(autostart_dir.parent_path());
  std::ofstream(autostart_dir) << "in the way";
  configure_autostart_once(entry, settings);
  EXPECT_FALSE(entry.is_enabled());
  // The first run is not tried again after a failure. A failed command differs: it leaves the
  // settings untouched, as a later test checks.
  EXPECT_EQ(settings_text(), "{\"autostartConfigured\":true}");
}

TEST_F(LaunchAtLogin, CommandsChangeTheEntryAndSettleTheChoice) {
  // Disabling without an entry succeeds.
  auto off = set_autostart_enabled(entry, settings, false);
  EXPECT_TRUE(off.is_ok());
  // A successful change carries JSON null as its answer.
  EXPECT_EQ(off.value(), nullptr);
  EXPECT_EQ(settings_text(), "{\"autostartConfigured\":true}");
  EXPECT_EQ(is_autostart_enabled(entry).value(), false);

  // Enabling twice leaves one entry with the same content.
  ASSERT_TRUE(set_autostart_enabled(entry, settings, true).is_ok());
  ASSERT_TRUE(set_autostart_enabled(entry, settings, true).is_ok());
  EXPECT_EQ(entry_text(), expected_entry);
  // The default-constructed iterator marks the end of the folder. Counting everything in it means
  // a temporary file left behind by the write would fail the test too.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(autostart_dir), {}), 1);
  EXPECT_EQ(is_autostart_enabled(entry).value(), true);

  ASSERT_TRUE(set_autostart_enabled(entry, settings, false).is_ok());
  // Disabling removes the file itself; it is not merely marked as off.
  EXPECT_FALSE(std::filesystem::exists(autostart_dir / "Korvel.desktop"));
}

TEST_F(LaunchAtLogin, FailedChangeAnswersTheSystemTextAndWritesNothing) {
  std::filesystem::create_directories(autostart_dir.parent_path());
  std::ofstream(autostart_dir) << "in the way";
  auto on = set_autostart_enabled(entry, settings, true);
  ASSERT_FALSE(on.is_ok());
  // Only this fragment is checked, because the rest of the text depends on the system.
  EXPECT_NE(on.error_text().find("os error"), std::string::npos) << on.error_text();
  EXPECT_EQ(settings_text(), "<none>");
}

// A blank or an apostrophe puts the whole path in quotes, while a percent sign is doubled without
// quotes, since a single one would start a field code such as `%u`.
TEST(LaunchEntry, ExecLineQuotesWhatTheDesktopEntryRulesReserve) {
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/bin/korvel-desktop", "/usr/bin/korvel-desktop"},
      {"/home/a b/korvel", "\"/home/a b/korvel\""},
      {"/opt/it's/korvel", "\"/opt/it's/korvel\""},
      // Inside quotes $ and " get a backslash; the file format doubles every backslash.
      {"/opt/$x/\"k\"", "\"/opt/\\\\$x/\\\\\"k\\\\\"\""},
      {"/opt/100%/korvel", "/opt/100%%/korvel"},
  };
  for (const auto& [path, exec] : cases) {
    auto text = platform::launch_entry_text("Korvel", path);
    ASSERT_TRUE(text.ok()) << path;
    // The line break and key in front and the blank and line break behind make this match the
    // whole value, not just a part of a longer one.
    EXPECT_NE(text.value().find(std::string("\nExec=") + exec + " \n"), std::string::npos) << text.value();
  }
  // Control characters are refused outright; a line break, for one, would end the Exec line and
  // start another.
  for (const char* refused : {"/opt/a\nb", "/opt/a\tb", "/opt/\x7f"}) {
    EXPECT_FALSE(platform::launch_entry_text("Korvel", refused).ok()) << refused;
  }
}

TEST(LaunchEntry, FolderFollowsConfigHome) {
  test_env env;
  env.set("HOME", "/home/learner");
  env.unset("XDG_CONFIG_HOME");
  EXPECT_EQ(platform::launch_at_login::user_autostart_dir(), "/home/learner/.config/autostart");
  // `HOME` is still set, so this also shows that `XDG_CONFIG_HOME` takes precedence over it.
  env.set("XDG_CONFIG_HOME", "/cfg");
  EXPECT_EQ(platform::launch_at_login::user_autostart_dir(), "/cfg/autostart");
}

}  // namespace
}  // namespace korvel
