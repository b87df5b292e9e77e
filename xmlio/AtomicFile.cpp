#include "xmlio/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

TAtomicFileWriter::TAtomicFileWriter(std::string target) : TargetPath(std::move(target)) {
  TempPath = TargetPath + ".tmp-XXXXXX";
  Fd = ::mkstemp(TempPath.data());
  if (Fd < 0) Fail("Cannot create file");
  ::fchmod(Fd, ModeFor(TargetPath));
  Buffer.reserve(kFlushSize + 4096);
}

TAtomicFileWriter::~TAtomicFileWriter() {
  if (Fd >= 0) ::close(Fd);
  if (!Committed) ::unlink(TempPath.c_str());
}

void TAtomicFileWriter::Fail(std::string_view what) const {
  throw TXmlFileError(std::string(what) + " \"" + TargetPath + "\": " + std::strerror(errno));
}

void TAtomicFileWriter::Flush() {
  const char* data = Buffer.data();
  size_t left = Buffer.size();
  while (left > 0) {
    const ssize_t written = ::write(Fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write file");
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  Buffer.clear();
}

void TAtomicFileWriter::Commit() {
  Flush();
  if (::fsync(Fd) != 0) Fail("Cannot write file");
  const int fd = Fd;
  Fd = -1;
  if (::close(fd) != 0) Fail("Cannot write file");
  if (::rename(TempPath.c_str(), TargetPath.c_str()) != 0) Fail("Cannot replace file");
  Committed = true;
}

}  // namespace orvalis
