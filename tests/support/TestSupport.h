// Helpers for tests: real temporary directory trees and a fixed clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/SearchRec.h"

namespace orvalis::test {

// One fixed time zone with daylight saving for the whole test program, so local-time conversions
// are exercised the same way on every machine.
void UseTestTimeZone();

// A fresh directory under the temporary folder, removed with everything in it at scope end.
// The bytes of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& file);

class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::string& Path() const { return Root; }
  // Path joined with a relative name.
  std::string operator/(std::string_view relative) const;

  // Creates the directory (with parents) and returns its full path.
  std::string MakeDir(std::string_view relative) const;
  // Creates a file of the given size (sparse when large) and returns its full path.
  std::string MakeFile(std::string_view relative, int64_t size = 0) const;
  // Sets the modification and access time of a path to a local date-time.
  static void SetTimes(const std::string& path, TDateTime modified, TDateTime accessed);

 private:
  std::string Root;
};

// A chain of nested directories "d/d/d/..." (or another name at each level) below parent, made
// with mkdirat relative to an open descriptor (its paths grow far beyond what the kernel takes
// at once), a file of leafSize bytes named "leaf" in the deepest directory. Removed bottom-up
// through ".." at scope end.
class TDirectoryChain {
 public:
  TDirectoryChain(const std::string& parent, int depth, int64_t leafSize, std::string name = "d");
  ~TDirectoryChain();
  TDirectoryChain(const TDirectoryChain&) = delete;
  TDirectoryChain& operator=(const TDirectoryChain&) = delete;

  bool Made() const { return Complete; }

 private:
  std::string Parent;
  int Depth;
  std::string Name;
  bool Complete = false;
};

// The packed local form of a date-time, as a listing would carry it.
inline uint32_t Packed(TDateTime t) { return PackDateTimeParts(DecodeDateTime(t)); }

// A search record of an archive file with all three dates set to one local date-time.
inline TKzSearchRec FileRecord(std::string name, TDateTime dated, int64_t size) {
  TKzSearchRec rec;
  rec.Name = std::move(name);
  rec.WriteTime = rec.CreateTime = rec.AccessTime = Packed(dated);
  rec.Size = size;
  rec.Attr = 0x20;
  return rec;
}

// Sets the nodump flag (chattr +d), which takes the archive bit away; fails the test when the
// file system refuses.
void SetNoDump(const std::string& path);

// Fixes "now" for the life of the object.
class TFixedClock {
 public:
  explicit TFixedClock(TDateTime now) { TClock::SetFixedNow(now); }
  ~TFixedClock() { TClock::UseSystemTime(); }
  TFixedClock(const TFixedClock&) = delete;
  TFixedClock& operator=(const TFixedClock&) = delete;
};

}  // namespace orvalis::test
