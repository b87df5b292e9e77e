// The kind of file (extension, or registered type) that holds most of each directory's own
// bytes, for the views that colour directories by what fills them. A Sizing tallies each
// directory's files as it reads them and keeps one small id per directory; the names are
// kept once for the whole Sizing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvalis {

enum class TDirKindSource : uint8_t { None, Extension, RegisteredType };

// The names of the kinds, one per spelling without regard to letter case; ids stay valid for
// the Sizing.
class TDirKinds {
 public:
  void Clear();
  int32_t Intern(std::string_view name);
  const std::vector<std::string>& Names() const { return KindNames; }
  TDirKindSource Source = TDirKindSource::None;

 private:
  std::vector<std::string> KindNames;
  std::unordered_map<std::string, int32_t> IdByUpperName;
  std::string Upper;
};

// The files of one directory, by kind. Kinds are told apart as given: the files of one
// directory rarely spell one extension in two ways.
class TDirKindTally {
 public:
  void Start() {
    Kinds.clear();
    Last = 0;
  }
  void Add(std::string_view kind, double bytes) {
    if (Last < Kinds.size() && Kinds[Last].Name == kind) {
      Kinds[Last].Bytes += bytes;
      return;
    }
    for (Last = 0; Last < Kinds.size(); ++Last)
      if (Kinds[Last].Name == kind) {
        Kinds[Last].Bytes += bytes;
        return;
      }
    Kinds.push_back({std::string(kind), bytes});
  }
  bool Empty() const { return Kinds.empty(); }
  // The kind with the most bytes; the first met of equals.
  std::string_view Winner() const;

 private:
  struct TCount {
    std::string Name;
    double Bytes;
  };
  std::vector<TCount> Kinds;
  size_t Last = 0;
};

}  // namespace orvalis
