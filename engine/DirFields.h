// The stored fields of a directory record, in the order of the results file's attributes: the
// attribute, the TreeInfo column and its place, the member, how it is kept and, for the sizes,
// counts and dates, how it rolls up the tree (DirFigures.h). The results file's
// writer and reader, the TreeInfo table and the database's writer and reader all walk this list,
// so a new field reaches every store or none.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/DirInfo.h"

namespace orvalis {

enum class TDirFieldKind : uint8_t {
  Name,      // the node's Name (not a member of the record)
  NameHash,  // the digest of the Name the database looks directories up by
  Text,
  Id,        // DirId, ParentDirId
  Whole,     // another 32-bit number
  Unsigned,  // DirAttr
  Real,
  Date,
  DirKind,  // DirType, stored as a code
  Flag,     // stored as "T" or "F"
};

// How a figure moves between a child, its parent and a root node. The three operations differ
// on purpose, and only here:
enum class TFigureRollUp : uint8_t {
  SubtreeSum,     // added by AddChild and the root totals, subtracted when a subtree is deleted
  SubtreeLatest,  // latest date: the maximum in AddChild and the root totals; kept on delete
  Activity,       // added by AddChild only: the root keeps its own, a delete keeps them
  OwnFiles,       // the directory's own files: never rolled up, zero in a root node
  OwnDirCount,    // CurrDirCount: one per child in AddChild, the children's sum in a root node
};

using TDirFieldMember = std::variant<std::monostate, std::string TDirInfo::*, int32_t TDirInfo::*, uint32_t TDirInfo::*,
                                     double TDirInfo::*, uint8_t TDirInfo::*, bool TDirInfo::*>;

enum TDirFieldFlag : uint8_t {
  kXmlOptional = 1,  // results files of earlier versions lack it: read as 0
  kXmlWhenSet = 2,   // written only when set, so that readers that do not know it are not disturbed
  kDbLater = 4,      // a column the earlier layout lacks, added when a database is upgraded
};

struct TDirField {
  std::string_view XmlName;  // empty: not in the results file
  std::string_view DbColumn;
  int DbOrder;  // place among TreeInfo's columns after SIZINGKEY
  TDirFieldKind Kind;
  TDirFieldMember Member;
  uint8_t Flags = 0;
  TFigureRollUp RollUp = TFigureRollUp::SubtreeSum;  // of the sizes, counts and dates (Real, Date)
};

#ifndef ORVALIS_EXTRA_DIR_FIELDS
#define ORVALIS_EXTRA_DIR_FIELDS  // a test build adds a field here
#endif

namespace dir_fields {
using K = TDirFieldKind;
using D = TDirInfo;
using R = TFigureRollUp;
inline constexpr TDirField kTable[] = {
    {"Name", "DIRNAME", 2, K::Name, {}},
    {"Owner", "OWNER", 4, K::Text, &D::Owner},
    {"DirId", "DIRID", 0, K::Id, &D::DirId},
    {"ParentDirId", "PARENTID", 1, K::Id, &D::ParentDirId},
    {"DirFiles", "DIRFILES", 6, K::Real, &D::DirFiles, 0, R::SubtreeSum},
    {"DirSize", "DIRSIZE", 5, K::Real, &D::DirSize, 0, R::SubtreeSum},
    {"DirCount", "DIRCOUNT", 7, K::Real, &D::DirCount, 0, R::SubtreeSum},
    {"DirAttr", "DIRATTR", 10, K::Unsigned, &D::DirAttr},
    {"ActDirSize", "ACTDIRSIZE", 8, K::Real, &D::ActDirSize, 0, R::SubtreeSum},
    {"CompDirSize", "COMPDIRSIZE", 9, K::Real, &D::CompDirSize, 0, R::SubtreeSum},
    {"CurrDirFiles", "CURRDIRFILES", 12, K::Real, &D::CurrDirFiles, 0, R::OwnFiles},
    {"CurrDirSize", "CURRDIRSIZE", 11, K::Real, &D::CurrDirSize, 0, R::OwnFiles},
    {"CurrDirCount", "CURRDIRCOUNT", 14, K::Real, &D::CurrDirCount, 0, R::OwnDirCount},
    {"CurrActDirSize", "CURRACTDIRSIZE", 13, K::Real, &D::CurrActDirSize, 0, R::OwnFiles},
    {"CurrCompDirSize", "CURRCOMPDIRSIZE", 15, K::Real, &D::CurrCompDirSize, 0, R::OwnFiles},
    {"ClusterCount", "CLUSTERCOUNT", 16, K::Real, &D::ClusterCount, 0, R::SubtreeSum},
    {"Act512DirSize", "ACT512DIRSIZE", 17, K::Real, &D::Act512DirSize, 0, R::SubtreeSum},
    {"Act4KBDirSize", "ACT4KBDIRSIZE", 18, K::Real, &D::Act4KBDirSize, 0, R::SubtreeSum},
    {"Act8KBDirSize", "ACT8KBDIRSIZE", 19, K::Real, &D::Act8KBDirSize, 0, R::SubtreeSum},
    {"Act16KBDirSize", "ACT16KBDIRSIZE", 20, K::Real, &D::Act16KBDirSize, 0, R::SubtreeSum},
    {"Act32KBDirSize", "ACT32KBDIRSIZE", 21, K::Real, &D::Act32KBDirSize, 0, R::SubtreeSum},
    {"Act64KBDirSize", "ACT64KBDIRSIZE", 22, K::Real, &D::Act64KBDirSize, 0, R::SubtreeSum},
    {"LastCrtDate", "LASTCRTDATE", 23, K::Date, &D::LastCrtDate, kDbLater, R::SubtreeLatest},
    {"LastModDate", "LASTMODDATE", 24, K::Date, &D::LastModDate, kDbLater, R::SubtreeLatest},
    {"LastAccDate", "LASTACCDATE", 25, K::Date, &D::LastAccDate, kDbLater, R::SubtreeLatest},
    {"CurrLastCrtDate", "CURRLASTCRTDATE", 26, K::Date, &D::CurrLastCrtDate, kDbLater, R::OwnFiles},
    {"CurrLastModDate", "CURRLASTMODDATE", 27, K::Date, &D::CurrLastModDate, kDbLater, R::OwnFiles},
    {"CurrLastAccDate", "CURRLASTACCDATE", 28, K::Date, &D::CurrLastAccDate, kDbLater, R::OwnFiles},
    {"DirCrtActSize", "DIRCRTACTSIZE", 29, K::Real, &D::DirCrtActSize, kXmlOptional | kDbLater, R::Activity},
    {"DirCrtActFiles", "DIRCRTACTFILES", 30, K::Real, &D::DirCrtActFiles, kXmlOptional | kDbLater, R::Activity},
    {"DirModActSize", "DIRMODACTSIZE", 31, K::Real, &D::DirModActSize, kXmlOptional | kDbLater, R::Activity},
    {"DirModActFiles", "DIRMODACTFILES", 32, K::Real, &D::DirModActFiles, kXmlOptional | kDbLater, R::Activity},
    {"DirAccActSize", "DIRACCACTSIZE", 33, K::Real, &D::DirAccActSize, kXmlOptional | kDbLater, R::Activity},
    {"DirAccActFiles", "DIRACCACTFILES", 34, K::Real, &D::DirAccActFiles, kXmlOptional | kDbLater, R::Activity},
    {"Unreadable", "UNREADABLE", 36, K::Flag, &D::Unreadable, kXmlWhenSet | kDbLater},
    {"", "DIRTYPE", 3, K::DirKind, &D::DirType},
    {"", "DIRNAMEHASH", 35, K::NameHash, {}, kDbLater},
    ORVALIS_EXTRA_DIR_FIELDS};
}  // namespace dir_fields

inline constexpr auto& kDirFields = dir_fields::kTable;
inline constexpr size_t kDirFieldCount = std::size(kDirFields);

// Calls visit(field, value) for each stored size, count and date of the record, in table order.
template <typename Record, typename Visit>
void ForEachStoredNumber(Record& record, Visit&& visit) {
  for (const TDirField& field : kDirFields)
    if (field.Kind == TDirFieldKind::Real || field.Kind == TDirFieldKind::Date)
      visit(field, record.*std::get<double TDirInfo::*>(field.Member));
}

// Every field has a TreeInfo column: each place once.
static_assert(
    [] {
      std::array<bool, kDirFieldCount> taken{};
      for (const TDirField& field : kDirFields) {
        if (field.DbOrder < 0 || static_cast<size_t>(field.DbOrder) >= kDirFieldCount) return false;
        if (std::exchange(taken[static_cast<size_t>(field.DbOrder)], true)) return false;
      }
      return true;
    }(),
    "each field needs a TreeInfo column place of its own");

// The fields in the order of TreeInfo's columns (after SIZINGKEY).
inline constexpr auto kDbFieldOrder = [] {
  std::array<size_t, kDirFieldCount> order{};
  for (size_t i = 0; i < kDirFieldCount; ++i) order[static_cast<size_t>(kDirFields[i].DbOrder)] = i;
  return order;
}();

}  // namespace orvalis
