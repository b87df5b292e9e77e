/*
 * Answers an FTP entry with an information message that names it; the parent node and the run's
 * services stay untouched.
 */
#include "sizing/FtpSizer.h"

#include "engine/UserPrompts.h"

namespace orvalis {

void TFtpUnavailable::SizeFtpEntry(std::string_view entry, TSizingNode*, const TFtpSizingServices&) {
  Prompts.ShowMessage(TMessageKind::Information, "FTP sizing is not available in this version; the entry " +
                                                     std::string(entry) + " was not sized.");
}

}  // namespace orvalis
