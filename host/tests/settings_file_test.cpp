// The settings file: what a read gives for each form a file can take, and what a
// write leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/file_io.hpp"
#include "src/lib/settings_file.hpp"
#include "test_folder.hpp"
#include "unprivileged.hpp"

namespace korvel {
namespace {

using nlohmann::json;

class SettingsFile : public ::testing::Test {
 protected:
  test_folder folder;
  std::filesystem::path path = folder.path() / "app.korvel.desktop" / "desktop-settings.json";

  void put(std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string content() { return platform::read_whole_file(path).value_or("<no file>"); }
};

TEST_F(SettingsFile, DamagedFormsReadAsEmptyAndAreReplacedByTheNextWrite) {
  const std::pair<const char*, std::string> cases[] = {
      {"array", "[1,2]"},
      {"string", "\"text\""},
      {"number", "42"},
      {"null", "null"},
      {"truncated object", "{\"captureShortcut\":\"Ctrl+K\""},
      {"invalid UTF-8", "{\"captureShortcut\":\"\xff\xfe\"}"},
      {"text after the value", "{\"a\":1} {\"b\":2}"},
      {"byte-order mark", "\xEF\xBB\xBF{\"a\":1}"},
      {"empty file", ""},
  };
  for (const auto& [name, bytes] : cases) {
    put(bytes);
    EXPECT_TRUE(read_settings_at(path).empty()) << name;
    write_setting_at(path, "autostartConfigured", true);
    EXPECT_EQ(content(), "{\"autostartConfigured\":true}") << name;
  }
}

TEST_F(SettingsFile, FirstWriteCreatesFolderAndCompactFileWithoutLineBreak) {
  EXPECT_TRUE(read_settings_at(path).empty());
  write_setting_at(path, "autostartConfigured", true);
  EXPECT_EQ(content(), "{\"autostartConfigured\":true}");
}

TEST_F(SettingsFile, WriteKeepsOtherMembersSortedByKey) {
  put("{ \"zeta\": [1, {\"b\": 2}],\n  \"captureShortcut\": \"Alt+Q\" }\n");
  write_setting_at(path, "autostartConfigured", true);
  EXPECT_EQ(content(), R"({"autostartConfigured":true,"captureShortcut":"Alt+Q","zeta":[1,{"b":2}]})");
}

TEST_F(SettingsFile, LaterDuplicateWinsAndIsWrittenOnce) {
  put(R"({"captureShortcut":"Ctrl+A","captureShortcut":"Ctrl+B"})");
  EXPECT_EQ(read_settings_at(path).at("captureShortcut"), "Ctrl+B");
  write_setting_at(path, "autostartConfigured", true);
  EXPECT_EQ(content(), R"({"autostartConfigured":true,"captureShortcut":"Ctrl+B"})");
}

TEST_F(SettingsFile, StringsKeepTheirCharactersAndEscapeOnlyWhatJsonNeeds) {
  write_setting_at(path, "captureShortcut", "Ctrl+\xC3\xA9\"\\\n");
  EXPECT_EQ(content(), "{\"captureShortcut\":\"Ctrl+\xC3\xA9\\\"\\\\\\n\"}");
  EXPECT_EQ(read_settings_at(path).at("captureShortcut"), "Ctrl+\xC3\xA9\"\\\n");
}

TEST_F(SettingsFile, NoPathMeansNothingIsReadOrWritten) {
  write_setting_at(std::nullopt, "autostartConfigured", true);
  EXPECT_TRUE(read_settings_at(std::nullopt).empty());
}

TEST_F(SettingsFile, UnwritableFolderIsSilentAndKeepsTheOldFile) {
  put(R"({"captureShortcut":"Alt+Q"})");
  const auto failure = run_unprivileged(folder.path(), [&]() -> std::string {
    chmod(path.parent_path().c_str(), 0500);
    write_setting_at(path, "autostartConfigured", true);
    chmod(path.parent_path().c_str(), 0700);
    return content() == R"({"captureShortcut":"Alt+Q"})" ? "" : "the file became " + content();
  });
  EXPECT_EQ(failure, "");
  EXPECT_EQ(content(), R"({"captureShortcut":"Alt+Q"})");
}

// A write goes through a temporary file and a rename: a reader holding the old
// file sees it whole, and no temporary file is left behind.
TEST_F(SettingsFile, WriteReplacesTheFileWithoutTruncatingIt) {
  put(R"({"captureShortcut":"Alt+Q"})");
  std::ifstream old_reader(path, std::ios::binary);
  write_setting_at(path, "autostartConfigured", true);
  std::string old_text((std::istreambuf_iterator<char>(old_reader)), {});
  EXPECT_EQ(old_text, R"({"captureShortcut":"Alt+Q"})");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
}

// A damaged file must never stop the program, however deep it nests: such a
// file once ended the host while its members were copied.
TEST_F(SettingsFile, DeeplyNestedFileReadsAsEmptyAndIsReplacedByTheNextWrite) {
  const std::size_t levels = 100'000;
  put("{\"zeta\":" + std::string(levels, '[') + std::string(levels, ']') + "}");
  EXPECT_TRUE(read_settings_at(path).empty());
  write_setting_at(path, "autostartConfigured", true);
  EXPECT_EQ(content(), "{\"autostartConfigured\":true}");

  // Nesting of a size a person writes by hand is kept, brackets inside strings do not count.
  const std::string kept =
      R"({"captureShortcut":"[[[[\"{{{{","zeta":)" + std::string(20, '[') + std::string(20, ']') + "}";
  put(kept);
  EXPECT_EQ(read_settings_at(path).at("captureShortcut"), "[[[[\"{{{{");
  write_setting_at(path, "autostartConfigured", true);
  EXPECT_EQ(content(), R"({"autostartConfigured":true,"captureShortcut":"[[[[\"{{{{","zeta":)" +
                           std::string(20, '[') + std::string(20, ']') + "}");
}

// A settings file linked from elsewhere (a dotfiles folder) stays a link; the
// write lands in the file it points to, through a chain of links too.
TEST_F(SettingsFile, SymbolicLinkIsWrittenThroughToItsTarget) {
  const auto kept = folder.path() / "dotfiles" / "korvel.json";
  std::filesystem::create_directories(kept.parent_path());
  std::ofstream(kept, std::ios::binary) << R"({"captureShortcut":"Alt+Q"})";
  const auto relay = folder.path() / "relay.json";
  std::filesystem::create_symlink("dotfiles/korvel.json", relay);  // relative to its folder
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::create_symlink(relay, path);

  EXPECT_EQ(read_settings_at(path).at("captureShortcut"), "Alt+Q");
  write_setting_at(path, "autostartConfigured", true);
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_TRUE(std::filesystem::is_symlink(relay));
  EXPECT_EQ(platform::read_whole_file(kept), R"({"autostartConfigured":true,"captureShortcut":"Alt+Q"})");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kept.parent_path()), {}), 1)
      << "no temporary file left beside the target";

  // A link that leads nowhere yet gets its target created; a loop of links is left alone.
  const auto dangling = folder.path() / "dangling.json";
  std::filesystem::remove(path);
  std::filesystem::create_symlink(dangling, path);
  write_setting_at(path, "autostartConfigured", true);
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(platform::read_whole_file(dangling), R"({"autostartConfigured":true})");
  std::filesystem::remove(path);
  std::filesystem::create_symlink(path, path);
  write_setting_at(path, "autostartConfigured", true);
  EXPECT_TRUE(std::filesystem::is_symlink(path));
}

TEST(SettingsPath, FollowsConfigHomeOrHome) {
  test_env env;
  env.set("HOME", "/home/learner");
  env.set("XDG_CONFIG_HOME", "/cfg");
  EXPECT_EQ(settings_path_for("app.korvel.desktop"), "/cfg/app.korvel.desktop/desktop-settings.json");
  env.set("XDG_CONFIG_HOME", "relative/cfg");  // not absolute: ignored
  EXPECT_EQ(settings_path_for("app.korvel.desktop"),
            "/home/learner/.config/app.korvel.desktop/desktop-settings.json");
  env.unset("XDG_CONFIG_HOME");
  EXPECT_EQ(settings_path_for("app.korvel.desktop"),
            "/home/learner/.config/app.korvel.desktop/desktop-settings.json");
}

}  // namespace
}  // namespace korvel
