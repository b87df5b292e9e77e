/*
 * Open addressing over two parallel vectors: a bucket holds a key's position plus one, and linear
 * probing finds it. Keys leave only all together through Clear, so a search may stop at the first
 * free bucket.
 */
#include "engine/TextIndex.h"

#include <algorithm>

namespace orvalis {

// Needs at least one free bucket, or a search for an absent text would not end.
size_t TTextIndex::BucketOf(std::string_view text, size_t hash) const {
  const auto tag = static_cast<uint32_t>(hash >> 32);
  for (size_t at = hash & Mask;; at = (at + 1) & Mask) {
    const TBucket bucket = Buckets[at];
    if (bucket.Item == 0 || (bucket.Tag == tag && Keys[bucket.Item - 1] == text)) return at;
  }
}

void TTextIndex::Place(size_t item, size_t hash) {
  Buckets[BucketOf(Keys[item], hash)] = {static_cast<uint32_t>(hash >> 32), static_cast<uint32_t>(item + 1)};
}

void TTextIndex::Set(std::string_view text, size_t value) {
  const size_t hash = TTextHash{}(text);
  if (!Keys.empty()) {
    if (const TBucket bucket = Buckets[BucketOf(text, hash)]; bucket.Item != 0) {
      Values[bucket.Item - 1] = value;
      return;
    }
  }
  Keys.emplace_back(text);
  Values.push_back(value);
  // The 9th key turns 16 buckets into 32; the new mask moves positions, so every key is placed
  // again.
  if (Keys.size() * 2 > Buckets.size()) {
    Buckets.assign(std::max<size_t>(16, Buckets.size() * 2), TBucket());
    Mask = Buckets.size() - 1;
    for (size_t i = 0; i < Keys.size(); ++i) Place(i, TTextHash{}(Keys[i]));
  } else {
    Place(Keys.size() - 1, hash);
  }
}

void TTextIndex::Clear() {
  Keys.clear();
  Values.clear();
  Buckets.clear();
  Mask = 0;
}

}  // namespace orvalis
