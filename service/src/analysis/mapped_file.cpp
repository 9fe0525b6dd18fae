/*
 * Maps a whole file read-only for as long as the object lives; a failed open, stat or map throws
 * after closing the descriptor, since no destructor runs for a half-built object.
 */
#include "analysis/mapped_file.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace korvel::analysis {

mapped_file::mapped_file(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot read " + path.string());
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot read " + path.string());
  }
  m_size = static_cast<std::size_t>(info.st_size);
  // mmap rejects a length of zero, so an empty file stays unmapped with a null pointer, and text()
  // gives an empty view.
  if (m_size > 0) {
    void* data = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) {
      ::close(fd);
      throw std::runtime_error("cannot map " + path.string());
    }
    m_data = static_cast<const char*>(data);
  }
  ::close(fd);  // the mapping keeps the file
}

mapped_file::~mapped_file() {
  if (m_data) ::munmap(const_cast<char*>(m_data), m_size);
}

void mapped_file::release_pages() const {
  // Leaves the mapping in place, so views from text() stay valid.
  if (m_data) ::madvise(const_cast<char*>(m_data), m_size, MADV_DONTNEED);
}

}  // namespace korvel::analysis
