// Texts mapped to numbers (positions in a caller's list), for look-ups made once or more per file.
// Open addressing with a cheap hash and its upper half kept beside each slot: a hit costs one
// hash and one comparison, a miss mostly none, where the standard map hashes the nodes of a
// bucket again and divides by a prime.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TextHash.h"

namespace orvalis {

class TTextIndex {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  // The number stored for the text, npos when there is none.
  size_t Find(std::string_view text) const {
    if (Keys.empty()) return npos;
    const size_t hash = TTextHash{}(text);
    const auto tag = static_cast<uint32_t>(hash >> 32);
    for (size_t at = hash & Mask;; at = (at + 1) & Mask) {
      const TBucket bucket = Buckets[at];
      if (bucket.Item == 0) return npos;
      if (bucket.Tag == tag && Keys[bucket.Item - 1] == text) return Values[bucket.Item - 1];
    }
  }
  // Stores the number for the text, replacing any stored before.
  void Set(std::string_view text, size_t value);
  void Clear();
  size_t Size() const { return Keys.size(); }

 private:
  struct TBucket {
    uint32_t Tag = 0;   // the upper half of the text's hash
    uint32_t Item = 0;  // 1 + its position in Keys, 0 when free
  };
  // The position of the text's bucket, or of the free one where it would go.
  size_t BucketOf(std::string_view text, size_t hash) const;
  void Place(size_t item, size_t hash);

  std::vector<std::string> Keys;
  std::vector<size_t> Values;
  std::vector<TBucket> Buckets;  // a power of two long, at most half full
  size_t Mask = 0;
};

}  // namespace orvalis
