#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace orvalis::test {
namespace fs = std::filesystem;

TTempDir::TTempDir() {
  std::string pattern = (fs::temp_directory_path() / "orvalis-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  Root = pattern;
}

TTempDir::~TTempDir() {
  std::error_code error;
  // Tests may leave directories without permissions; give them back before removing.
  for (auto it = fs::recursive_directory_iterator(Root, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_directory(error) && !it->is_symlink(error)) ::chmod(it->path().c_str(), 0755);
  }
  ::chmod(Root.c_str(), 0755);
  fs::remove_all(Root, error);
}

std::string TTempDir::operator/(std::string_view relative) const { return Root + "/" + std::string(relative); }

std::string TTempDir::MakeDir(std::string_view relative) const {
  const std::string path = *this / relative;
  fs::create_directories(path);
  return path;
}

std::string TTempDir::MakeFile(std::string_view relative, int64_t size) const {
  const std::string path = *this / relative;
  fs::create_directories(fs::path(path).parent_path());
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  if (size > 0 && ::ftruncate(fd, size) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot size " + path);
  }
  ::close(fd);
  return path;
}

void TTempDir::SetTimes(const std::string& path, TDateTime modified, TDateTime accessed) {
  struct timespec times[2] {};
  times[0].tv_sec = LocalDateTimeToUnix(accessed);
  times[1].tv_sec = LocalDateTimeToUnix(modified);
  if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
    throw std::runtime_error("cannot set times of " + path);
}


}  // namespace orvalis::test
