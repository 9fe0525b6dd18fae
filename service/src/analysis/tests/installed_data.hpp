#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "analysis/system_data.hpp"

namespace korvel::analysis {

// Whether the data file `path` under `folder` is installed; when it is not, the failure names
// the Debian package that brings it, so that a machine set up by hand shows what it lacks.
inline testing::AssertionResult installed(data_folder folder, std::string_view path) {
  const auto* file = system_data_file_of(folder, path);
  if (!file) return testing::AssertionFailure() << path << " is not in the system data table";
  auto where = default_location(folder) / std::string(path);
  if (std::filesystem::exists(where)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << where.string() << " is missing: install Debian's " << file->package
                                     << " (scripts/setup installs every package of scripts/apt-packages.txt)";
}

}  // namespace korvel::analysis
