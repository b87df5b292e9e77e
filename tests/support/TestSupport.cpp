/*
 * Builds the surroundings tests run in: a temporary folder removed with its object, files of a
 * given size and time, a deep chain of directories, and a fixed time zone. The TTempDir helpers
 * throw when they fail, whereas TDirectoryChain notes in Complete whether its leaf was made, and
 * its destructor removes whatever part of the chain exists.
 */
#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace orvalis::test {

std::string ReadWholeFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
namespace fs = std::filesystem;

TTempDir::TTempDir() {
  // mkdtemp overwrites the six X in place, so the pattern has to be a writable string.
  std::string pattern = (fs::temp_directory_path() / "orvalis-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  Root = pattern;
}

TTempDir::~TTempDir() {
  std::error_code error;
  // Tests may leave directories without permissions; give them back before removing.
  for (auto it = fs::recursive_directory_iterator(Root, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // This runs before the iterator steps into the directory, so one with mode 000 can still be
    // entered. Links are skipped because chmod would follow them to their targets.
    if (it->is_directory(error) && !it->is_symlink(error)) ::chmod(it->path().c_str(), 0755);
  }
  ::chmod(Root.c_str(), 0755);
  // The error_code form keeps a failed removal from throwing out of the destructor.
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
  // Written up to a MiB, so that the file holds its bytes on disk as files do; larger ones are
  // sparse (holes take no blocks).
  constexpr int64_t kWrittenUpTo = 1 << 20;
  bool sized = true;
  // 1048576 bytes are still written, 1048577 become a hole, and 0 leaves the file empty.
  if (size > kWrittenUpTo) {
    sized = ::ftruncate(fd, size) == 0;
  } else if (size > 0) {
    static const std::vector<char> zeros(kWrittenUpTo, 'x');
    sized = ::write(fd, zeros.data(), static_cast<size_t>(size)) == size;
  }
  if (!sized) {
    ::close(fd);
    throw std::runtime_error("cannot size " + path);
  }
  ::close(fd);
  return path;
}

void TTempDir::SetTimes(const std::string& path, TDateTime modified, TDateTime accessed) {
  struct timespec times[2]{};
  // utimensat takes the access time first, then the modification time; with AT_SYMLINK_NOFOLLOW a
  // link's own times change, not its target's.
  times[0].tv_sec = LocalDateTimeToUnix(accessed);
  times[1].tv_sec = LocalDateTimeToUnix(modified);
  if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
    throw std::runtime_error("cannot set times of " + path);
}

}  // namespace orvalis::test

namespace orvalis::test {

TDirectoryChain::TDirectoryChain(const std::string& parent, int depth, int64_t leafSize, std::string name)
    : Parent(parent), Depth(depth), Name(std::move(name)) {
  // Each level is made and opened relative to the one above, so the path length limit does not
  // bound the depth. A depth of 0 puts the leaf into parent itself.
  int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int i = 0; i < depth && fd >= 0; ++i) {
    const int next =
        ::mkdirat(fd, Name.c_str(), 0755) == 0 ? ::openat(fd, Name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    ::close(fd);
    fd = next;
  }
  if (fd < 0) return;
  const int leaf = ::openat(fd, "leaf", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  Complete = leaf >= 0 && ::ftruncate(leaf, leafSize) == 0;
  if (leaf >= 0) ::close(leaf);
  ::close(fd);
}

TDirectoryChain::~TDirectoryChain() {
  // Down to the deepest directory that exists, then up through "..", removing on the way.
  int fd = ::open(Parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int depth = 0;
  // Counts the levels that exist instead of trusting Depth: a chain of 3 that stopped after 2 is
  // climbed by 2.
  for (int next; fd >= 0 && (next = ::openat(fd, Name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) >= 0; ++depth) {
    ::close(fd);
    fd = next;
  }
  if (fd < 0) return;
  ::unlinkat(fd, "leaf", 0);
  for (; depth > 0; --depth) {
    // A directory is removed by name from its parent, so the descriptor moves up first. The climb
    // ends at the first one that cannot be removed, such as one still holding other files.
    const int up = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = up;
    if (fd < 0 || ::unlinkat(fd, Name.c_str(), AT_REMOVEDIR) != 0) break;
  }
  if (fd >= 0) ::close(fd);
}

}  // namespace orvalis::test

namespace orvalis::test {

void UseTestTimeZone() {
  // POSIX signs run backwards, so CET-1 is one hour ahead of UTC. Summer time lasts from the last
  // Sunday of March to the last Sunday of October; the rule is spelled out, so no zone database is
  // needed.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
}

}  // namespace orvalis::test
