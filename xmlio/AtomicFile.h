// Writes a file under a temporary name beside the target and renames it over the target only
// when complete, so a failed or interrupted save never destroys the file already there. A
// symbolic link is followed and the file it names replaced; a target that exists and is not a
// regular file (a device, a FIFO, a directory) is refused.
#pragma once

#include <string>
#include <string_view>

#include "xmlio/ByteSink.h"

namespace orvalis {

class TAtomicFileWriter final : public TByteSink {
 public:
  // Throws TXmlFileError when the target is refused or the temporary file cannot be created.
  explicit TAtomicFileWriter(std::string target);
  ~TAtomicFileWriter() override;  // an uncommitted temporary file is removed
  // Flushes, syncs and renames over the target. Throws TXmlFileError on any failure.
  void Commit();

  const std::string& Target() const { return TargetPath; }

 private:
  static constexpr size_t kFlushSize = 1 << 18;
  static constexpr size_t kWritebackStep = 1 << 22;
  void Flush() override;
  void HandOn(std::string_view bytes) override { WriteOut(bytes); }
  void WriteOut(std::string_view bytes);
  [[noreturn]] void Fail(std::string_view what) const;

  std::string TargetPath;
  std::string ReplacedPath;  // TargetPath with symbolic links followed
  std::string TempPath;
  int Fd = -1;
  size_t Written = 0;
  size_t WritebackStarted = 0;
  bool Committed = false;
};

}  // namespace orvalis
