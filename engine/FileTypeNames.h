// Registered type descriptions of files ("PNG image", "plain text document"), found by name in
// the system's shared MIME data without reading the files. Loaded once; lookups are safe from
// any thread.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvalis {

class TFileTypeNames {
 public:
  // Reads the name patterns of a MIME data folder (the one holding "globs2"); a folder without
  // them gives a table that knows no type.
  explicit TFileTypeNames(std::string mimeDir);
  TFileTypeNames(const TFileTypeNames&) = delete;
  TFileTypeNames& operator=(const TFileTypeNames&) = delete;

  // The MIME type of a file name, empty when no pattern matches.
  std::string_view MimeTypeOfName(std::string_view fileName) const;
  // Its description in the default language, "UnKnown" when there is none.
  const std::string& DescriptionOfName(std::string_view fileName) const;

  static const std::string& UnknownName();

 private:
  struct TMimeType {
    std::string Name;
    mutable std::once_flag Loaded;
    mutable std::string Description;
  };
  struct TGlob {
    int Weight = -1;
    size_t Length = 0;  // of the pattern: on equal weight the longer one wins
    uint32_t Type = 0;
    bool Better(const TGlob& other) const {
      return Weight > other.Weight || (Weight == other.Weight && Length > other.Length);
    }
  };
  struct TFullGlob {
    std::string Pattern;
    std::string Required;  // its longest literal run (lower case unless case-sensitive)
    bool CaseSensitive = false;
    bool Ascii = false;  // matched without fnmatch where the name is ASCII too
    TGlob Glob;
  };
  struct THash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using TGlobMap = std::unordered_map<std::string, TGlob, THash, std::equal_to<>>;
  // Patterns kept as given (case-sensitive ones) and folded to lower case (all others).
  struct TGlobSet {
    TGlobMap Literals;
    TGlobMap Suffixes;  // "*.txt" kept as ".txt"
    std::array<bool, 256> SuffixStarts{};
  };

  void Load();
  void AddGlob(int weight, std::string_view type, std::string_view pattern, bool caseSensitive);
  uint32_t TypeIndex(std::string_view type);
  const TGlob* Match(std::string_view fileName) const;
  const std::string& DescriptionOf(const TMimeType& type) const;

  std::string MimeDir;
  std::deque<TMimeType> Types;
  std::unordered_map<std::string, uint32_t, THash, std::equal_to<>> TypeByName;
  TGlobSet Exact;
  TGlobSet Folded;
  std::vector<TFullGlob> FullGlobs;
};

// The description of a file by its path (only the name part is used), from the system data.
const std::string& FileTypeName(std::string_view path);

}  // namespace orvalis
