#pragma once

#include <filesystem>
#include <span>
#include <string_view>

// Every file the analysis reads from the system's data folders, with the Debian package that
// installs it. The code that opens a file names it by its path in this table, the service says at
// start which of them it found, and a test checks each against the package list the set-up installs,
// so a package installed by hand on one machine cannot go unnoticed.
namespace korvel::analysis {

enum class data_folder { wordnet, dictionaries, spelling, analysers };

struct system_data_file {
  data_folder folder;
  std::string_view path;     // under its folder
  std::string_view package;  // the Debian package that installs it
  std::string_view serves;   // what it is for, as the start-up line names it
};

// Where Debian puts each folder.
std::filesystem::path default_location(data_folder folder);

std::span<const system_data_file> system_data_files();

// The entry of `path` under `folder`; null for a file the table does not know.
const system_data_file* system_data_file_of(data_folder folder, std::string_view path);

}  // namespace korvel::analysis
