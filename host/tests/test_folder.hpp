// Test helpers: a temporary folder removed at the end of the test, and
// environment variables restored at the end of the test.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace korvel {

class test_folder {
 public:
  test_folder() {
    // mkdtemp overwrites the six X in place, so it needs a writable string, and the pointer it
    // returns points into that string; m_path takes a copy before the string goes.
    std::string pattern = (std::filesystem::temp_directory_path() / "korvel-test-XXXXXX").string();
    m_path = mkdtemp(pattern.data());
  }
  ~test_folder() {
    std::error_code ignored;
    // A test may have left the folder without write permission, which would keep its entries from
    // being removed.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(m_path, ignored);
  }
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

class test_env {
 public:
  ~test_env() {
    for (const auto& [name, value] : m_saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  void set(const std::string& name, const std::string& value) {
    save(name);
    setenv(name.c_str(), value.c_str(), 1);
  }
  void unset(const std::string& name) {
    save(name);
    unsetenv(name.c_str());
  }

 private:
  void save(const std::string& name) {
    // Only the value from before the first change is kept, so setting a name twice still restores
    // the original; an empty optional records that it was unset.
    if (m_saved.contains(name)) return;
    const char* value = getenv(name.c_str());
    m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
  }
  std::map<std::string, std::optional<std::string>> m_saved;
};

}  // namespace korvel
