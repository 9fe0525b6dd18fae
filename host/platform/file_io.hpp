// Whole-file reads and writes for the host's small files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.hpp"

namespace korvel::platform {

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// Replaces the file's content with `bytes`: writes a temporary file in the
// same folder, flushes it and renames it over the target, so a reader sees the
// old content or the new one, never a part. A symbolic link is written
// through: its final target gets the new content and the link stays. The
// error text is the system's.
result<void> write_file_replacing(const std::filesystem::path& path, std::string_view bytes);

// Creates the folder and every missing parent (permissions from the umask).
result<void> create_folders(const std::filesystem::path& path);

}  // namespace korvel::platform
