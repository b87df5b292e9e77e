// Where the running program lies, so it finds what was installed with it wherever the whole
// was put (another prefix, DESTDIR, the build tree).
#pragma once

#include <string>

namespace orvalis {

// The folder of the running executable, without a trailing separator; empty when unknown.
std::string ExecutableDirectory();

}  // namespace orvalis
