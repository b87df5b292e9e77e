// A hash for the short texts looked up once or more per file (type patterns, statistic keys).
// The library's string hash costs about a hundred instructions for a name and is computed again
// for the nodes of a bucket; this one reads a few words. Lookups only: it is not stable across
// builds and must not be stored.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace orvalis {

struct TTextHash {
  using is_transparent = void;

  size_t operator()(std::string_view text) const noexcept {
    const char* p = text.data();
    const size_t n = text.size();
    uint64_t h = n * kMul1;
    if (n >= 8) {
      size_t i = 0;
      for (; i + 8 < n; i += 8) h = Mix(h ^ Word(p + i));
      h = Mix(h ^ Word(p + n - 8));  // the last word, overlapping the one before
    } else if (n >= 4) {
      h = Mix(h ^ (Half(p) << 32 | Half(p + n - 4)));
    } else if (n > 0) {
      const auto a = static_cast<unsigned char>(p[0]);
      const auto b = static_cast<unsigned char>(p[n / 2]);
      const auto c = static_cast<unsigned char>(p[n - 1]);
      h = Mix(h ^ (uint64_t{a} << 16 | uint64_t{b} << 8 | c));
    }
    return static_cast<size_t>(h ^ (h >> 32));
  }

 private:
  static constexpr uint64_t kMul1 = 0x9E3779B97F4A7C15ull;
  static constexpr uint64_t kMul2 = 0xFF51AFD7ED558CCDull;
  static uint64_t Mix(uint64_t h) {
    h *= kMul2;
    return h ^ (h >> 29);
  }
  static uint64_t Word(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  }
  static uint64_t Half(const char* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
  }
};

}  // namespace orvalis
