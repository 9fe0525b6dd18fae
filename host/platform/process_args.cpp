/*
 * Reads the process's own argument list and current directory from the system, giving an empty
 * result on failure.
 */
#include "platform/process_args.hpp"

#include <filesystem>

#include "platform/file_io.hpp"

namespace korvel::platform {

std::vector<std::string> process_args() {
  std::vector<std::string> args;
  const auto text = read_whole_file("/proc/self/cmdline");
  if (!text) return args;
  std::size_t start = 0;
  // Each argument ends with a NUL: "a\0b\0" gives "a" and "b", and start then equals the size, so
  // no empty extra is added.
  while (start < text->size()) {
    const auto end = text->find('\0', start);
    args.push_back(text->substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return args;
}

std::string working_directory() {
  std::error_code error;
  auto path = std::filesystem::current_path(error);
  return error ? std::string() : path.string();
}

}  // namespace korvel::platform
