// The one way a file the user names (reports, exports, results, lists) is replaced. The new
// content goes to a temporary file beside the target, which is renamed over it on Commit, so a
// failed save leaves the old file. An existing target that is not a regular file (a device, a
// FIFO, a directory) is refused. A symbolic link is followed only as the kernel's own
// protected_symlinks rule allows: in a sticky folder anyone may write to, only a link owned by
// the running user or by the folder's owner. The final name is opened and renamed relative to
// its checked folder, never through a link. A replaced file keeps its owner, group and mode
// where the running user may set them; a writable file in a folder where no temporary file can
// be made is written in place, and OutputNotice says so.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/UniqueFd.h"

namespace orvalis {

class ESafeTargetError : public std::runtime_error {
 public:
  ESafeTargetError(const std::string& message, std::string reason)
      : std::runtime_error(message), ReasonText(std::move(reason)) {}
  // Why, without the file's name: the system's reason or the refusal.
  const std::string& Reason() const { return ReasonText; }

 private:
  std::string ReasonText;
};

class TSafeTargetFile {
 public:
  // Throws ESafeTargetError with the reason when the target is refused or cannot be written.
  explicit TSafeTargetFile(const std::string& target);
  ~TSafeTargetFile();  // an uncommitted temporary file is removed
  TSafeTargetFile(const TSafeTargetFile&) = delete;
  TSafeTargetFile& operator=(const TSafeTargetFile&) = delete;

  int Fd() const { return File.Get(); }
  bool InPlace() const { return WrittenInPlace; }
  const std::string& Target() const { return TargetPath; }
  // Writes all of bytes; throws ESafeTargetError with the system's reason.
  void Write(std::string_view bytes);
  // Syncs and puts the file in place. Throws ESafeTargetError with the system's reason.
  void Commit();
  // The message for a failure of this target: what, the name, the system's reason.
  [[noreturn]] void Fail(std::string_view what, int error) const;
  [[noreturn]] void Refuse(const std::string& reason) const;

 private:
  std::string TargetPath;
  TUniqueFd Folder;       // the checked folder that holds the file really written
  std::string FinalName;  // its name in that folder
  std::string TempName;   // empty when written in place
  TUniqueFd File;
  bool WrittenInPlace = false;
  bool Committed = false;
};

}  // namespace orvalis
