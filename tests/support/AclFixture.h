// A small tree with real access lists, for the permission tests: the top directory "t" grants a
// named user read and execute through a mask and hands its entries down as default entries;
// "same" and "same/inner" inherit them unchanged; "dup" holds as many entries as "t" but one of
// them twice; "other" has one entry more, and "other/inner" inherits "t"'s entries again.
#pragma once

#include <sys/acl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "tests/support/TestSupport.h"

namespace orvalis::test {

inline void SetAcl(const std::string& path, acl_type_t type, const std::string& text) {
  acl_t acl = acl_from_text(text.c_str());
  if (!acl) throw std::runtime_error("bad ACL text " + text);
  const int rc = acl_set_file(path.c_str(), type, acl);
  acl_free(acl);
  if (rc != 0) throw std::runtime_error("acl_set_file failed on " + path);
}

// uid and gid 1 exist on every Debian system (daemon).
inline constexpr const char* kTopAcl = "u::rwx,u:1:rwx,g::r-x,m::r-x,o::---";

struct TAclTree {
  explicit TAclTree(const TTempDir& dir) : Top(dir.MakeDir("t")) {
    SetAcl(Top, ACL_TYPE_ACCESS, kTopAcl);
    SetAcl(Top, ACL_TYPE_DEFAULT, kTopAcl);
    dir.MakeDir("t/same/inner");
    dir.MakeDir("t/dup");
    dir.MakeDir("t/other/inner");
    for (const char* file : {"t/a.txt", "t/b.txt", "t/c.txt"}) dir.MakeFile(file, 100);
    dir.MakeFile("t/other/inner/x.bin", 10);
    // The named user's place taken by the owning group once more: same count, one entry twice.
    SetAcl(dir / "t/dup", ACL_TYPE_ACCESS, "u::rwx,g:" + std::to_string(getegid()) + ":r-x,g::r-x,m::r-x,o::---");
    SetAcl(dir / "t/other", ACL_TYPE_ACCESS, std::string(kTopAcl) + ",u:2:rwx");
  }
  std::string Top;
};

}  // namespace orvalis::test
