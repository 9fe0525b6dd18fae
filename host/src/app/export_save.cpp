#include "src/app/export_save.hpp"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/file_io.hpp"

namespace korvel {

platform::command_result write_chosen_export(const platform::save_choice& choice, std::string_view contents) {
  if (!choice) return platform::command_result::error(choice.error_text());
  if (!choice.value()) return platform::command_result::ok(false);
  const auto& path = *choice.value();
  // The write replaces the file by renaming a new one over it, which a
  // read-only file would not stop; ask the file itself first.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
    const int code = errno;
    return platform::command_result::error(std::system_category().message(code) + " (os error " +
                                           std::to_string(code) + ")");
  }
  if (auto written = platform::write_file_replacing(path, contents); !written) {
    return platform::command_result::error(written.error_text());
  }
  return platform::command_result::ok(true);
}

platform::command_result save_export_file(platform::app& app, const std::string& suggested_name,
                                          const std::string& contents) {
  return write_chosen_export(platform::ask_save_path(app, suggested_name), contents);
}

}  // namespace korvel
