// Writes a file under a temporary name beside the target and renames it over the target only
// when complete, so a failed or interrupted save never destroys the file already there. A
// symbolic link is followed and the file it names replaced; a target that exists and is not a
// regular file (a device, a FIFO, a directory) is refused.
#pragma once

#include <string>
#include <string_view>

namespace orvalis {

class TAtomicFileWriter {
 public:
  // Throws TXmlFileError when the target is refused or the temporary file cannot be created.
  explicit TAtomicFileWriter(std::string target);
  ~TAtomicFileWriter();  // an uncommitted temporary file is removed
  TAtomicFileWriter(const TAtomicFileWriter&) = delete;
  TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

  void Write(std::string_view bytes) {
    Buffer.append(bytes);
    if (Buffer.size() >= kFlushSize) Flush();
  }
  void Write(char c) {
    Buffer.push_back(c);
    if (Buffer.size() >= kFlushSize) Flush();
  }
  // Flushes, syncs and renames over the target. Throws TXmlFileError on any failure.
  void Commit();

  const std::string& Target() const { return TargetPath; }

 private:
  static constexpr size_t kFlushSize = 1 << 18;
  void Flush();
  [[noreturn]] void Fail(std::string_view what) const;

  std::string TargetPath;
  std::string ReplacedPath;  // TargetPath with symbolic links followed
  std::string TempPath;
  std::string Buffer;
  int Fd = -1;
  bool Committed = false;
};

}  // namespace orvalis
