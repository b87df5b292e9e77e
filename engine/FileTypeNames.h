// Registered type descriptions of files ("PNG image", "plain text document"), found by name in
// the system's shared MIME data without reading the files. Loaded once; lookups are safe from
// any thread.
#pragma once

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/TextHash.h"
#include "engine/TextIndex.h"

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
  // Longer names have no type.
  static constexpr size_t kMaxLookupName = 4096;

 private:
  struct TMimeType {
    std::string Name;
    mutable std::once_flag Loaded;
    mutable std::atomic<bool> Ready{false};  // spares call_once for every file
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
    size_t MinLength = 0;  // in characters, so in bytes too; 0 unless ASCII
  };
  // The general patterns a name may match by its first and last byte, when ASCII: for each byte
  // a bit set over FullGlobs, [0] for ASCII names and [1] for others.
  struct TEndCandidates {
    size_t Words = 0;
    std::vector<uint64_t> First[2];
    std::vector<uint64_t> Last[2];
  };
  // The patterns of one text in lower case: the one without the case flag, and any with it.
  struct TPatternEntry {
    bool HasFolded = false;
    TGlob Folded;
    std::vector<std::pair<std::string, TGlob>> Exact;
  };
  // Whole names, or the suffixes of "*.txt" patterns (kept as ".txt"), by their lower case, with
  // the lengths and first bytes present, so that most names and suffixes are never hashed.
  class TGlobTable {
   public:
    TGlob& Slot(std::string_view pattern, bool caseSensitive);
    bool MayStartAt(unsigned char lowerByte) const { return Starts[lowerByte]; }
    const TPatternEntry* Find(std::string_view lower) const {
      if (lower.empty() || !Lengths[lower.size()] || !Starts[static_cast<unsigned char>(lower.front())]) return nullptr;
      const size_t item = Index.Find(lower);
      return item == TTextIndex::npos ? nullptr : &Items[item];
    }

   private:
    std::vector<TPatternEntry> Items;
    TTextIndex Index;
    std::bitset<kMaxLookupName + 1> Lengths;
    std::array<bool, 256> Starts{};
  };

  void Load();
  void IndexGlobEnds();
  void AddGlob(int weight, std::string_view type, std::string_view pattern, bool caseSensitive);
  uint32_t TypeIndex(std::string_view type);
  const TGlob* Match(std::string_view fileName) const;
  const std::string& DescriptionOf(const TMimeType& type) const;

  std::string MimeDir;
  std::deque<TMimeType> Types;
  std::unordered_map<std::string, uint32_t, TTextHash, std::equal_to<>> TypeByName;
  TGlobTable Literals;
  TGlobTable Suffixes;
  std::vector<TFullGlob> FullGlobs;
  TEndCandidates Candidates;
};

// The description of a file by its path (only the name part is used), from the system data.
const std::string& FileTypeName(std::string_view path);

}  // namespace orvalis
