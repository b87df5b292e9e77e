/*
 * Makes the folder with mkdtemp, which fills in the six X of the pattern in place. A failure
 * leaves the path empty, and the destructor then removes nothing.
 */
#include "platform/PrivateTempFolder.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace orvalis {

TPrivateTempFolder::TPrivateTempFolder(std::string_view prefix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + std::string(prefix) + "-XXXXXX";
  if (::mkdtemp(pattern.data())) FolderPath = pattern;
}

TPrivateTempFolder::~TPrivateTempFolder() {
  std::error_code ignored;
  if (!FolderPath.empty() && !Kept) std::filesystem::remove_all(FolderPath, ignored);
}

}  // namespace orvalis
