// Directory listings as FTP servers send them, turned into items: the facts of MLSD, and the
// LIST styles met in the field (Unix "ls -l" with or without a year, with or without a group,
// and DOS/IIS). Entries whose names cannot be taken (".", "..", a "/" or NUL inside), absurd
// sizes and lines that cannot be read are left out and named in Problems.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DateTime.h"

namespace orvalis {

enum class TFtpItemKind { File, Directory, Link };

struct TFtpItem {
  std::string Name;
  TFtpItemKind Kind = TFtpItemKind::File;
  int64_t Size = 0;
  uint32_t WriteTime = 0;  // packed local date-time, 0 when unknown
  std::string Owner;       // empty when the listing names none
  std::string LinkTarget;  // of a link, when the listing tells it
  std::string Unique;      // the server's identity of the entry (MLSD "unique"), when given
};

struct TFtpListing {
  std::vector<TFtpItem> Items;
  std::vector<std::string> Problems;  // one line each, for the log
};

// Sizes above this are taken for a broken listing: beyond it a sum of sizes loses bytes.
inline constexpr int64_t kMaxFtpFileSize = (int64_t{1} << 53) - 1;

TFtpListing ParseMlsdListing(std::string_view text);
// today: the server's listings leave the year out for dates of the last six months.
TFtpListing ParseListListing(std::string_view text, const TDateTimeParts& today);

}  // namespace orvalis
