// A folder of the process's own in the temporary directory ($TMPDIR, else /tmp), mode 0700 and
// of an unguessable name, so another user cannot plant a link under the names made in it.
// Removed with what it holds at scope end unless kept.
#pragma once

#include <string>
#include <string_view>

namespace orvalis {

class TPrivateTempFolder {
 public:
  explicit TPrivateTempFolder(std::string_view prefix);
  ~TPrivateTempFolder();
  TPrivateTempFolder(const TPrivateTempFolder&) = delete;
  TPrivateTempFolder& operator=(const TPrivateTempFolder&) = delete;

  // Empty when the folder could not be made.
  const std::string& Path() const { return FolderPath; }
  void Keep() { Kept = true; }

 private:
  std::string FolderPath;
  bool Kept = false;
};

}  // namespace orvalis
