#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/mapped_file.hpp"

// A reader of dictd dictionaries: the `.index` file (headword, base64 offset, base64
// length per line) and the `.dict.dz` file, a gzip stream in independently
// compressed chunks (the dictzip "RA" extra field) so that one entry is read without
// inflating the whole file.
namespace korvel::analysis {

class dictzip_file {
 public:
  // Throws std::runtime_error when the file cannot be read or is not a dictzip file.
  explicit dictzip_file(const std::filesystem::path& path);

  // `length` bytes of the uncompressed text from `offset`.
  std::string read(std::uint64_t offset, std::uint64_t length);

  // The uncompressed text of one chunk (of `chunk_length()` bytes, the last one may be
  // shorter); empty past the last chunk.
  std::string chunk(std::size_t index);
  std::uint32_t chunk_length() const { return m_chunk_length; }

 private:
  std::string inflate_chunk(std::size_t chunk);

  std::ifstream m_file;
  std::uint32_t m_chunk_length = 0;
  std::vector<std::uint64_t> m_chunk_starts;  // file offset of every chunk, plus the end of the last
  std::mutex m_mutex;
};

class dictd_dictionary {
 public:
  dictd_dictionary(const std::filesystem::path& index_path, const std::filesystem::path& dict_path);

  // The entry texts filed under `headword` (compared without letter case), in file order.
  std::vector<std::string> entries(std::string_view headword);
  // The entry texts of the first `limit` headwords that begin with `prefix` (compared without
  // letter case), in the index's order: "ich habe hunger ich auch" for "ich habe hunger ".
  std::vector<std::string> entries_beginning(std::string_view prefix, std::size_t limit);

  // Every entry with its headword (in lower case), in the order of the text; the file is
  // inflated once, a chunk at a time.
  void for_each_entry(const std::function<void(std::string_view headword, std::string_view text)>& visit);

 private:
  struct location {
    std::uint64_t offset;
    std::uint64_t length;
  };
  struct index_line {
    std::string_view headword;  // as written
    location where;
  };
  index_line line_at(std::uint32_t start) const;
  std::string_view headword_at(std::uint32_t start) const;

  // The index stays in the mapped file; what is kept is where each of its entry lines
  // starts, ordered by headword without letter case (then by place in the file).
  mapped_file m_index_file;
  std::vector<std::uint32_t> m_lines;
  dictzip_file m_dict;
};

// "house" for "HOUSE"; letters outside ASCII are left as they are.
std::string lower_ascii(std::string_view text);
// The text without the spaces, tabs and line breaks at its ends.
std::string trimmed(std::string_view text);

}  // namespace korvel::analysis
