// What `save_export_file` answers for each answer of the save dialog, and what
// it leaves on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/file_io.hpp"
#include "platform/save_dialog.hpp"
#include "src/app/export_save.hpp"
#include "test_folder.hpp"
#include "unprivileged.hpp"

namespace korvel {
namespace {

using platform::save_choice;
using path_choice = std::optional<std::filesystem::path>;

// The stream is a temporary, so the file is flushed and closed when the statement ends and callers
// can read it or change its mode at once. The folder must exist already: a failed open goes
// unreported.
void put_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A successful choice that holds no path means no file was picked. That is not an error, so the
// answer is ok and holds false, whereas a failed choice answers with its error text.
TEST(ExportSave, NoFileChosenAnswersFalseAndWritesNothing) {
  test_folder folder;
  const auto answer = write_chosen_export(save_choice(path_choice{}), "Word,Definition");
  ASSERT_TRUE(answer.is_ok());
  EXPECT_EQ(answer.value(), false);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(ExportSave, WritesTheTextByteForByte) {
  test_folder folder;
  // UTF-8 of several scripts, a CR, no final line break: nothing is added or converted.
  const std::string text =
      "Word,Definition\n\"a \"\"b\"\"\",\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d\r\xf0\x9f\x98\x80";
  struct write_case {
    const char* name;
    const char* existing;  // null: no file there yet
  };
  for (const auto& c :
       {write_case{"new.csv", nullptr}, write_case{"old.csv", "a much longer earlier content"}}) {
    const auto path = folder.path() / c.name;
    if (c.existing) put_file(path, c.existing);
    const auto answer = write_chosen_export(save_choice(path_choice(path)), text);
    ASSERT_TRUE(answer.is_ok()) << c.name << ": " << answer.error_text();
    EXPECT_EQ(answer.value(), true) << c.name;
    EXPECT_EQ(platform::read_whole_file(path), text) << c.name;
  }
  // Nothing of the atomic write is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST(ExportSave, FailuresAnswerTheirTextAndKeepWhatWasThere) {
  test_folder folder;
  put_file(folder.path() / "plain-file", "kept");
  struct failure_case {
    const char* what;
    save_choice choice;
    const char* text_contains;
  };
  // The first choice has already failed, and its text must come through to the answer. The other
  // two hold a path and fail only at the write, with the system's wording for ENOENT and ENOTDIR;
  // just a fragment is compared, so the text around it may vary.
  const failure_case cases[] = {
      {"a location that is not a local file", platform::fail("not a local file: sftp://host/w.csv"),
       "not a local file: sftp://host/w.csv"},
      {"a folder that does not exist", path_choice(folder.path() / "missing" / "w.csv"), "No such file"},
      {"a path under a plain file", path_choice(folder.path() / "plain-file" / "w.csv"), "Not a directory"},
  };
  for (const auto& c : cases) {
    const auto answer = write_chosen_export(c.choice, "text");
    ASSERT_FALSE(answer.is_ok()) << c.what;
    EXPECT_NE(answer.error_text().find(c.text_contains), std::string::npos)
        << c.what << ": " << answer.error_text();
  }
  EXPECT_EQ(platform::read_whole_file(folder.path() / "plain-file"), "kept");
}

TEST(ExportSave, AReadOnlyFileIsNotReplaced) {
  test_folder folder;
  const auto path = folder.path() / "locked.csv";
  put_file(path, "kept");
  // Replacing a file by rename needs write permission on its folder, not on the file, so a rename
  // alone would succeed here. The folder stays writable so that the refusal depends on the file's
  // own mode.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  // The check may run in a forked child, where a failed EXPECT would not reach this process's test
  // result. It therefore returns its finding as text, with "" for the expected refusal.
  const auto failure = run_unprivileged(folder.path(), [&]() -> std::string {
    const auto answer = write_chosen_export(save_choice(path_choice(path)), "new");
    if (answer.is_ok()) return "a read-only file was replaced";
    if (answer.error_text().find("Permission denied") == std::string::npos) return answer.error_text();
    return "";
  });
  EXPECT_EQ(failure, "");
  EXPECT_EQ(platform::read_whole_file(path), "kept");
}

// The print dialog's file is named after what is printed; a title must not name another
// folder, a hidden file or nothing at all.
TEST(PrintFileName, IsATitleAFileNameCanHold) {
  // Slashes, backslashes and line breaks act as blanks, runs of blanks become one, and dots and
  // blanks at the ends go: "../../etc/passwd" leaves "etc passwd". When nothing remains, as with "
  // / ", the name is "Korvel".
  const std::pair<std::string, std::string> cases[] = {
      {"Vocabulary Review", "Vocabulary Review"},
      {"Kochen: Brot, Käse", "Kochen: Brot, Käse"},
      {"../../etc/passwd", "etc passwd"},
      {"a/b\\c", "a b c"},
      {"two\nlines\tand  spaces ", "two lines and spaces"},
      {"...hidden.", "hidden"},
      {"", "Korvel"},
      {" / ", "Korvel"},
  };
  for (const auto& [title, expected] : cases) EXPECT_EQ(platform::print_file_name(title), expected) << title;
}

}  // namespace
}  // namespace korvel
