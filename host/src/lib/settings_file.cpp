#include "src/lib/settings_file.hpp"

#include "platform/file_io.hpp"
#include "platform/user_dirs.hpp"

namespace korvel {

namespace {

// Far deeper than any settings file needs. The JSON reader parses without
// recursion, but copying and writing a value recurse once per level, so a file
// nested thousands of levels deep would end the program.
constexpr int max_settings_depth = 64;

// Whether arrays and objects in `text` nest deeper than `limit`, counted
// before parsing (brackets inside strings do not count).
bool nests_deeper_than(std::string_view text, int limit) {
  int depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

std::optional<std::filesystem::path> settings_path_for(std::string_view identifier) {
  auto dir = platform::app_config_dir(identifier);
  if (!dir) return std::nullopt;
  return *dir / settings_file_name;
}

settings_map read_settings_at(const std::optional<std::filesystem::path>& path) {
  if (!path) return {};
  auto text = platform::read_whole_file(*path);
  if (!text) return {};
  // A byte-order mark is not JSON; the parser would skip it silently.
  if (text->starts_with("\xEF\xBB\xBF")) return {};
  if (nests_deeper_than(*text, max_settings_depth)) return {};
  // The parser rejects bytes that are not UTF-8, and text after the value.
  nlohmann::json value = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded() || !value.is_object()) return {};
  settings_map members;
  for (auto& [key, member] : value.items()) members[key] = member;
  return members;
}

std::string serialize_settings(const settings_map& settings) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : settings) object[key] = value;
  return object.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace);
}

void write_setting_at(const std::optional<std::filesystem::path>& path, std::string_view key,
                      nlohmann::json value) {
  if (!path) return;
  (void)platform::create_folders(path->parent_path());
  settings_map members = read_settings_at(path);
  members[std::string(key)] = std::move(value);
  (void)platform::write_file_replacing(*path, serialize_settings(members));
}

}  // namespace korvel
