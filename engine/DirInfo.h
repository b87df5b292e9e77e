// The record of one directory of a Sizing (or of the root node over several directories).
// Fields without the prefix Curr cover the whole subtree; Curr fields only the directory's
// own files. Field names are also the attribute names of the results file. The directory's
// Name is kept by its node (TSizingNode::Name), as a part of its parent's.
#pragma once

#include <cstdint>
#include <string>

#include "engine/DateTime.h"
#include "engine/FileAccessStats.h"
#include "engine/NovellRightsStats.h"

namespace orvalis {

enum class TDirType : uint8_t { Ordinary = 0, Root = 3 };

struct TDirInfo {
  uint8_t DirType = 0;
  std::string Owner;
  double DirFiles = 0;
  double DirSize = 0;
  double DirCount = 0;
  double ActDirSize = 0;
  double CompDirSize = 0;
  uint32_t DirAttr = 0;
  TDateTime LastCrtDate = 0;
  double DirCrtActSize = 0;
  double DirCrtActFiles = 0;
  TDateTime LastModDate = 0;
  double DirModActSize = 0;
  double DirModActFiles = 0;
  TDateTime LastAccDate = 0;
  double DirAccActSize = 0;
  double DirAccActFiles = 0;
  double CurrDirFiles = 0;
  double CurrDirSize = 0;
  double CurrActDirSize = 0;
  double CurrDirCount = 0;
  double CurrCompDirSize = 0;
  TDateTime CurrLastCrtDate = 0;
  TDateTime CurrLastModDate = 0;
  TDateTime CurrLastAccDate = 0;
  double PercentOfParent = 0;  // in memory only
  double ClusterCount = 0;
  double Act512DirSize = 0;
  double Act4KBDirSize = 0;
  double Act8KBDirSize = 0;
  double Act16KBDirSize = 0;
  double Act32KBDirSize = 0;
  double Act64KBDirSize = 0;
  TFileAccessStats Permissions;
  TNovellRightsStats Rights;
  int32_t DirId = 0;
  int32_t ParentDirId = 0;
  // The directory (or part of it) could not be read: its figures are short by what it holds.
  // Saved only when set, so readers that do not know it are not disturbed.
  bool Unreadable = false;
  // In memory only: the kind (TDirKinds id of the Sizing) holding most of the directory's own
  // bytes, or -1 when the Sizing did not gather kinds or the directory has no files.
  int32_t LargestKind = -1;

  bool IsRoot() const { return DirType == static_cast<uint8_t>(TDirType::Root); }
};

}  // namespace orvalis
