// Owner names of files. Local owners come from the user database, one lookup per user id for
// the life of the process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvalis {

struct TOwnerResult {
  bool Found = false;
  std::string Owner;
  std::string Domain;
};

// platformName "WINDOWS" (any case) asks the local file system; anything else asks NetWare.
TOwnerResult OwnerOf(std::string_view path, std::string_view platformName);
// Name of a user id as the owner of a file: "Unknown Owner" when the id has no user entry.
const std::string& OwnerNameOfUid(uint32_t uid);
// Name of a user id in an access list, where ids without an entry stay apart: the number as
// text when the id has no name.
const std::string& TrusteeNameOfUid(uint32_t uid);
// Name of a group id (the number as text when the id has no name).
const std::string& GroupNameOfGid(uint32_t gid);
const std::string& HostName();

}  // namespace orvalis
