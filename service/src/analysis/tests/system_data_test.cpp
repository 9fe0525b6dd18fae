// The table of system data files against what the analysis opens and what the set-up installs.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analysis/bilingual_transducer.hpp"
#include "analysis/languages.hpp"
#include "analysis/system_data.hpp"
#include "analysis/tests/installed_data.hpp"

namespace korvel::analysis {
namespace {

// Reads one package name a line, trimmed of blanks and a trailing carriage return. A file that
// cannot be opened gives an empty set, which the caller must check for.
std::set<std::string> listed_packages() {
  std::ifstream list(std::string(KORVEL_SOURCE_DIR) + "/scripts/apt-packages.txt");
  std::set<std::string> names;
  std::string line;
  while (std::getline(list, line)) {
    auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    names.insert(line.substr(start, line.find_last_not_of(" \t\r") + 1 - start));
  }
  return names;
}

// The package `dpkg -S` names as the owner of each of `paths` that one owns, in one call.
std::map<std::string, std::string> owners_of(const std::vector<std::filesystem::path>& paths) {
  std::string command = "dpkg -S";
  for (const auto& path : paths) command += " '" + path.string() + "'";
  // dpkg complains on stderr about paths that no package owns; those simply get no entry in the
  // result.
  command += " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> out(popen(command.c_str(), "r"), pclose);
  std::map<std::string, std::string> owners;
  if (!out) return owners;
  std::array<char, 1024> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), out.get())) {
    std::string line(buffer.data());  // "espeak-ng-data:amd64: /usr/lib/.../phontab\n"
    auto colon = line.find(": ");
    // A line too long for the buffer arrives in pieces, and its first piece has no newline, so it
    // is skipped rather than read as a shortened path.
    if (colon == std::string::npos || line.back() != '\n') continue;
    auto package = line.substr(0, colon);
    // The 3 taken off are the colon, the space and the newline. The package is cut at its own
    // first colon, so "espeak-ng-data:amd64" becomes "espeak-ng-data".
    owners[line.substr(colon + 2, line.size() - colon - 3)] = package.substr(0, package.find(':'));
  }
  return owners;
}

// Checks the table in two passes: each package must be in the set-up list and each file on disk,
// then dpkg must name that same package as the file's owner.
TEST(SystemDataTest, EveryFileIsInstalledByAPackageTheSetUpInstalls) {
  auto listed = listed_packages();
  ASSERT_FALSE(listed.empty()) << "scripts/apt-packages.txt was not read";
  std::vector<std::filesystem::path> present;
  for (const auto& file : system_data_files()) {
    auto where = default_location(file.folder) / std::string(file.path);
    EXPECT_TRUE(listed.contains(std::string(file.package)))
        << file.package << " (" << where.string() << ") is not in scripts/apt-packages.txt";
    if (auto found = installed(file.folder, file.path); !found)
      ADD_FAILURE() << found.message();
    else
      present.push_back(where);
  }
  auto owners = owners_of(present);
  for (const auto& file : system_data_files()) {
    auto where = default_location(file.folder) / std::string(file.path);
    // operator[] gives an empty owner for a path dpkg did not report, so a file nobody owns fails
    // the comparison instead of being passed over.
    if (std::filesystem::exists(where)) EXPECT_EQ(owners[where.string()], file.package) << where.string();
  }
}

// Goes the other way, from the names the analysis uses to the table, so that a newly used file
// cannot be left out of it.
TEST(SystemDataTest, EveryFileTheAnalysisOpensIsInTheTable) {
  auto in_table = [](data_folder folder, std::string_view path) {
    return system_data_file_of(folder, path) != nullptr;
  };
  for (const auto& language : learning_languages()) {
    if (!language.spelling_dictionary.empty()) {
      // The language holds only the stem of the name; the affix file and the word list are looked
      // up separately.
      for (const char* suffix : {".aff", ".dic"}) {
        auto path = std::string(language.spelling_dictionary) + suffix;
        EXPECT_TRUE(in_table(data_folder::spelling, path)) << path;
      }
    }
    for (auto path : language.form_analysers) {
      if (!path.empty()) EXPECT_TRUE(in_table(data_folder::analysers, path)) << path;
    }
    if (!language.form_lists.empty())
      EXPECT_TRUE(in_table(data_folder::dictionaries, language.form_lists)) << language.form_lists;
  }
  for (auto path : bilingual_shelf::files()) EXPECT_TRUE(in_table(data_folder::analysers, path)) << path;
  // the Russian dictionary, read backwards, is opened by its name
  for (const char* path : {"mueller7.index", "mueller7.dict.dz"})
    EXPECT_TRUE(in_table(data_folder::dictionaries, path)) << path;
}

}  // namespace
}  // namespace korvel::analysis
