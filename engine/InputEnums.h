// The coded enumerations of the input specification; the numeric values are what files and
// databases store.
#pragma once

#include <array>
#include <cstdint>

namespace orvalis {

enum class TSizeUnit : uint8_t { MB = 0, Bytes = 1, KB = 2, GB = 3 };
enum class TComparison : uint8_t { None = 0, Equal = 1, Greater = 2, Less = 3, GreaterOrEqual = 4, LessOrEqual = 5 };
enum class TDateKind : uint8_t { Created = 0, Modified = 1, Accessed = 2 };
enum class TAgeCategory : uint8_t {
  None = 0,
  Day = 1,
  Week = 2,
  Month = 3,
  TwoMonths = 4,
  SixMonths = 5,
  Year = 6,
  TwoYears = 7,
  FourYears = 8,
  OverFourYears = 9
};
enum class TSliceRule : uint8_t { None = 0, Percentage = 1, Number = 2 };

// File attribute bits of a search record.
namespace FileAttr {
inline constexpr uint32_t ReadOnly = 0x1;
inline constexpr uint32_t Hidden = 0x2;
inline constexpr uint32_t System = 0x4;
inline constexpr uint32_t VolumeId = 0x8;
inline constexpr uint32_t Directory = 0x10;
inline constexpr uint32_t Archive = 0x20;
inline constexpr uint32_t Normal = 0x80;
inline constexpr uint32_t Temporary = 0x100;
inline constexpr uint32_t Compressed = 0x800;
inline constexpr uint32_t Offline = 0x1000;
}  // namespace FileAttr

// An attribute-letter set: bit i stands for kAttributeLetters[i].
using TAttrSet = uint16_t;
inline constexpr TAttrSet kAllAttributeLetters = 0x1FF;
inline constexpr std::array<char, 9> kAttributeLetters{'R', 'H', 'S', 'V', 'A', 'N', 'T', 'C', 'O'};
inline constexpr std::array<uint32_t, 9> kAttributeLetterMasks{
    FileAttr::ReadOnly, FileAttr::Hidden,    FileAttr::System,     FileAttr::VolumeId, FileAttr::Archive,
    FileAttr::Normal,   FileAttr::Temporary, FileAttr::Compressed, FileAttr::Offline};

// The attribute mask that corresponds to a letter set.
constexpr int32_t AttrMaskOf(TAttrSet set) {
  uint32_t mask = 0;
  for (size_t i = 0; i < kAttributeLetterMasks.size(); ++i)
    if (set & (1u << i)) mask |= kAttributeLetterMasks[i];
  return static_cast<int32_t>(mask);
}

template <typename T>
bool CompareBy(TComparison comparison, T value, T reference) {
  switch (comparison) {
    case TComparison::Equal: return value == reference;
    case TComparison::Greater: return value > reference;
    case TComparison::Less: return value < reference;
    case TComparison::GreaterOrEqual: return value >= reference;
    case TComparison::LessOrEqual: return value <= reference;
    case TComparison::None: break;
  }
  return true;
}

}  // namespace orvalis
