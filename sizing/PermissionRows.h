// What the permissions pane and the permission reports make of a directory's access lists: the
// check columns of an access entry, the letters of a NetWare trustee line, and whether two
// directories carry the same entries.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FileAccessStats.h"

namespace orvalis {

// Every specific and standard right of a file: full control.
inline constexpr uint32_t kFullControlMask = 0x1F01FF;

// The rights columns of the grid, in the grid's order.
enum class TNtfsRight {
  ReadAttr,
  ReadExtAttr,
  ReadData,
  WriteAttr,
  WriteExtAttr,
  WriteData,
  Execute,
  AppendData,
  Delete,
  DeleteChild,
  FullControl,
  OwnerShip,
  ReadPerm,
  ChangePerm
};
inline constexpr int kNtfsRightCount = 14;

// The inheritance flag columns, in the grid's order.
enum class TAceFlagColumn { Container, ObjInherit, InheritOnly, NoPropagate, Inherited };
inline constexpr int kAceFlagColumnCount = 5;

// Generic read, write, execute and all rights stand for the file rights they grant, as the
// system maps them before it checks an access; other bits stay as they are.
uint32_t MapGenericRights(uint32_t mask);
// Whether the column is checked for a mask. A mask that holds all of full control checks only
// the full-control column among the rights.
bool HasNtfsRight(uint32_t mask, TNtfsRight right);
bool HasAceFlag(uint8_t flags, TAceFlagColumn column);
// "Denied" for type 1; for type 0 "Allowed", or "No rights" when the entry grants nothing.
std::string_view AceTypeText(const TFileAccessInfo& info);

// The rights letters of NetWare: supervisor, read, write, erase, create, modify, file scan,
// access control.
enum class TNovellRight { Supervisor, Read, Write, Erase, Create, Modify, FileScan, AccessControl };
inline constexpr int kNovellRightCount = 8;
inline constexpr std::array<char, kNovellRightCount> kNovellRightLetters{'S', 'R', 'W', 'E', 'C', 'M', 'F', 'A'};

struct TNovellRightsLine {
  std::string Trustee;  // the text before the first "[", trimmed
  std::array<bool, kNovellRightCount> Rights{};
};
// Other characters inside the brackets are passed over.
TNovellRightsLine ParseNovellRightsLine(std::string_view line);

// Two lists hold the same entries (trustee, mask, flags and type), whatever their order and
// counting repeats. A list without entries equals none, so an unread directory always shows.
bool SamePermissions(const TFileAccessStats& a, const TFileAccessStats& b);

// One file of a directory with the access list read from it when it was listed.
struct TFilePermissions {
  std::string Name;
  TFileAccessStats Permissions;
};

// The files of a directory (every kind but directories; the directory itself only, not below)
// in the order the system lists them, each with its access list. beforeFile is asked before
// each file is read; when it says no, nothing is returned. An unreadable directory lists none.
std::optional<std::vector<TFilePermissions>> ListFilePermissions(
    const std::string& directory, const std::function<bool(const std::string& path)>& beforeFile);

}  // namespace orvalis
