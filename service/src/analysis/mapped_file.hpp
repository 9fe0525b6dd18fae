#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

// A data file mapped read-only into memory: its pages are read from the page cache when
// first touched and are shared with every other reader of the file, so a large dictionary
// costs the process only the pages it looks at.
namespace korvel::analysis {

class mapped_file {
 public:
  // Throws std::runtime_error when the file cannot be read.
  explicit mapped_file(const std::filesystem::path& path);
  ~mapped_file();
  mapped_file(const mapped_file&) = delete;
  mapped_file& operator=(const mapped_file&) = delete;

  std::string_view text() const { return {m_data, m_size}; }

  // Gives back the pages touched so far (after a pass over the whole file); the next look
  // at them reads them again from the page cache.
  void release_pages() const;

 private:
  const char* m_data = nullptr;
  std::size_t m_size = 0;
};

}  // namespace korvel::analysis
