#include "xmlio/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "xmlio/XmlErrors.h"

namespace orvalis {
namespace {

// Permissions a plain create would have given: those of the file being replaced, else the
// umask's default.
mode_t ModeFor(const std::string& target) {
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save really replaces: symbolic links are followed (the link stays, its target is
// replaced), also when the target does not exist yet. Empty, with errno set, on a loop.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length < 0) return path;
    link.resize(static_cast<size_t>(length));
    path = link.starts_with('/') ? link : DirectoryOf(path) + "/" + link;
  }
  errno = ELOOP;
  return {};
}

}  // namespace

TAtomicFileWriter::TAtomicFileWriter(std::string target) : TByteSink(kFlushSize), TargetPath(std::move(target)) {
  ReplacedPath = FollowLinks(TargetPath);
  if (ReplacedPath.empty()) Fail("Cannot create file");
  // Renaming over a device, a FIFO or a directory would put a plain file in its place.
  struct stat existing {};
  if (::lstat(ReplacedPath.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
    throw TXmlFileError("\"" + TargetPath + "\" exists and is not a regular file; it is not replaced");
  // A short name beside the target, so that a long valid name stays within the name limit.
  TempPath = DirectoryOf(ReplacedPath) + "/.orvalis-XXXXXX";
  Fd = ::mkostemp(TempPath.data(), O_CLOEXEC);
  if (Fd < 0) Fail("Cannot create file");
  ::fchmod(Fd, ModeFor(ReplacedPath));
  Reserve(kFlushSize + 4096);
}

TAtomicFileWriter::~TAtomicFileWriter() {
  if (Fd >= 0) ::close(Fd);
  if (!Committed) ::unlink(TempPath.c_str());
}

void TAtomicFileWriter::Fail(std::string_view what) const {
  throw TXmlFileError(std::string(what) + " \"" + TargetPath + "\": " + std::strerror(errno));
}

void TAtomicFileWriter::Flush() {
  WriteOut(Bytes());
  Clear();
}

void TAtomicFileWriter::WriteOut(std::string_view bytes) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(Fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write file");
    }
    data += written;
    left -= static_cast<size_t>(written);
    Written += static_cast<size_t>(written);
  }
  if (Written - WritebackStarted >= kWritebackStep) {
    // Writeback starts now for what is written, without waiting: the sync at the end then waits
    // for the last stretch only, not for the whole file.
    ::sync_file_range(Fd, static_cast<off_t>(WritebackStarted), static_cast<off_t>(Written - WritebackStarted),
                      SYNC_FILE_RANGE_WRITE);
    WritebackStarted = Written;
  }
}

void TAtomicFileWriter::Commit() {
  Flush();
  if (::fsync(Fd) != 0) Fail("Cannot write file");
  const int fd = Fd;
  Fd = -1;
  if (::close(fd) != 0) Fail("Cannot write file");
  if (::rename(TempPath.c_str(), ReplacedPath.c_str()) != 0) Fail("Cannot replace file");
  Committed = true;
}

}  // namespace orvalis
