// The settings file may be damaged or written by hand: whatever it holds reads as members or
// as nothing, never ends the program, and what is read writes back as it was read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "src/lib/settings_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                            ("korvel-fuzz-settings-" + std::to_string(::getpid()) + ".json");
  static const struct removal {
    ~removal() { std::filesystem::remove(file); }
  } remove_at_exit;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto members = korvel::read_settings_at(file);
  auto text = korvel::serialize_settings(members);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
  }
  if (korvel::read_settings_at(file) != members) std::abort();
  return 0;
}
