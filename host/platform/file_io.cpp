#include "platform/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace korvel::platform {

namespace {

std::string os_error_text(int code) {
  return std::system_category().message(code) + " (os error " + std::to_string(code) + ")";
}

// The file a write lands in: a symbolic link is followed to its final target,
// so a file the user keeps elsewhere and links into place stays linked.
result<std::filesystem::path> write_target(const std::filesystem::path& path) {
  constexpr int max_links = 40;  // as the kernel's path resolution allows
  std::filesystem::path target = path;
  for (int followed = 0; followed <= max_links; ++followed) {
    std::error_code failure;
    if (!std::filesystem::is_symlink(target, failure)) return target;
    const auto next = std::filesystem::read_symlink(target, failure);
    if (failure) return fail(failure.message() + " (os error " + std::to_string(failure.value()) + ")");
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return fail(os_error_text(ELOOP));
}

}  // namespace

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(bytes).str();
}

result<void> write_file_replacing(const std::filesystem::path& link_or_file, std::string_view bytes) {
  const auto target = write_target(link_or_file);
  if (!target) return fail(target.error_text());
  const std::filesystem::path& path = target.value();
  std::string temp = path.string() + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return fail(os_error_text(errno));
  // mkstemp creates the file 0600: give it the mode of the file it replaces, or
  // the one a plain create would have.
  if (struct stat existing{}; ::stat(path.c_str(), &existing) == 0) {
    fchmod(fd, existing.st_mode & 07777);
  } else {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }

  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      int code = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      return fail(os_error_text(code));
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  int code = ::fsync(fd) == 0 ? 0 : errno;
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code != 0) {
    ::unlink(temp.c_str());
    return fail(os_error_text(code));
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    code = errno;
    ::unlink(temp.c_str());
    return fail(os_error_text(code));
  }
  return {};
}

result<void> create_folders(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) return fail(ec.message() + " (os error " + std::to_string(ec.value()) + ")");
  return {};
}

}  // namespace korvel::platform
