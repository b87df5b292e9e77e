// Names as the user is shown them: two names that differ never look the same. Characters that
// show nothing or look like others are written as escapes: control characters ("\n", "\t",
// "\x01"), bytes that are no UTF-8 ("\xff"), invisible and direction-changing characters
// ("\u{200b}"), and the backslash itself ("\\"). A blank at either end of a path component is
// written "\x20" too. The names themselves, in files and databases, stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace orvalis {

// Valid UTF-8 whatever the input; a name with nothing to mark comes back unchanged.
std::string VisibleText(std::string_view bytes);
// The last component of a directory's path as LastPathComponent gives it (the separator after
// it as a blank), the name part visible.
std::string VisibleLastComponent(std::string_view path);

}  // namespace orvalis
