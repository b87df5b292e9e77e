// Writes a results or input specification file through the safe-target routine: aside and
// renamed over the target when complete, so a failed or interrupted save never destroys the file
// already there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/SafeTarget.h"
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

  std::string TargetPath;
  std::optional<TSafeTargetFile> File;
  size_t Written = 0;
  size_t WritebackStarted = 0;
};

}  // namespace orvalis
