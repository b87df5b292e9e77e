// File operations that report their failures to the user.
#pragma once

#include <string_view>

namespace orvalis {

class TUserPrompts;

// Deletes the directory and its files without asking; "Cannot Delete Directory" on failure.
bool DeleteDirectory(std::string_view path, TUserPrompts& prompts);
bool CopyDirectoryFiles(std::string_view source, std::string_view target);

}  // namespace orvalis
