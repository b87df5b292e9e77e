// The figures of a directory record that the tree rolls up, each with its one rule, so that
// AddChild, UpdateRootTotals and SubtractFromAncestors walk the same list and a new figure
// cannot be left out of one of them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/DirInfo.h"

namespace orvalis {

// How a figure moves between a child, its parent and a root node. The three operations differ
// on purpose, and only here:
enum class TFigureRollUp : uint8_t {
  SubtreeSum,     // added by AddChild and the root totals, subtracted when a subtree is deleted
  SubtreeLatest,  // latest date: the maximum in AddChild and the root totals; kept on delete
  Activity,       // added by AddChild only: the root keeps its own, a delete keeps them
  OwnFiles,       // the directory's own files: never rolled up, zero in a root node
  OwnDirCount,    // CurrDirCount: one per child in AddChild, the children's sum in a root node
};

struct TDirFigure {
  std::string_view Name;
  double TDirInfo::*Member;
  TFigureRollUp RollUp;
};

inline constexpr std::array<TDirFigure, 29> kDirFigures{{
    {"DirFiles", &TDirInfo::DirFiles, TFigureRollUp::SubtreeSum},
    {"DirSize", &TDirInfo::DirSize, TFigureRollUp::SubtreeSum},
    {"DirCount", &TDirInfo::DirCount, TFigureRollUp::SubtreeSum},
    {"ActDirSize", &TDirInfo::ActDirSize, TFigureRollUp::SubtreeSum},
    {"CompDirSize", &TDirInfo::CompDirSize, TFigureRollUp::SubtreeSum},
    {"LastCrtDate", &TDirInfo::LastCrtDate, TFigureRollUp::SubtreeLatest},
    {"DirCrtActSize", &TDirInfo::DirCrtActSize, TFigureRollUp::Activity},
    {"DirCrtActFiles", &TDirInfo::DirCrtActFiles, TFigureRollUp::Activity},
    {"LastModDate", &TDirInfo::LastModDate, TFigureRollUp::SubtreeLatest},
    {"DirModActSize", &TDirInfo::DirModActSize, TFigureRollUp::Activity},
    {"DirModActFiles", &TDirInfo::DirModActFiles, TFigureRollUp::Activity},
    {"LastAccDate", &TDirInfo::LastAccDate, TFigureRollUp::SubtreeLatest},
    {"DirAccActSize", &TDirInfo::DirAccActSize, TFigureRollUp::Activity},
    {"DirAccActFiles", &TDirInfo::DirAccActFiles, TFigureRollUp::Activity},
    {"CurrDirFiles", &TDirInfo::CurrDirFiles, TFigureRollUp::OwnFiles},
    {"CurrDirSize", &TDirInfo::CurrDirSize, TFigureRollUp::OwnFiles},
    {"CurrActDirSize", &TDirInfo::CurrActDirSize, TFigureRollUp::OwnFiles},
    {"CurrDirCount", &TDirInfo::CurrDirCount, TFigureRollUp::OwnDirCount},
    {"CurrCompDirSize", &TDirInfo::CurrCompDirSize, TFigureRollUp::OwnFiles},
    {"CurrLastCrtDate", &TDirInfo::CurrLastCrtDate, TFigureRollUp::OwnFiles},
    {"CurrLastModDate", &TDirInfo::CurrLastModDate, TFigureRollUp::OwnFiles},
    {"CurrLastAccDate", &TDirInfo::CurrLastAccDate, TFigureRollUp::OwnFiles},
    {"ClusterCount", &TDirInfo::ClusterCount, TFigureRollUp::SubtreeSum},
    {"Act512DirSize", &TDirInfo::Act512DirSize, TFigureRollUp::SubtreeSum},
    {"Act4KBDirSize", &TDirInfo::Act4KBDirSize, TFigureRollUp::SubtreeSum},
    {"Act8KBDirSize", &TDirInfo::Act8KBDirSize, TFigureRollUp::SubtreeSum},
    {"Act16KBDirSize", &TDirInfo::Act16KBDirSize, TFigureRollUp::SubtreeSum},
    {"Act32KBDirSize", &TDirInfo::Act32KBDirSize, TFigureRollUp::SubtreeSum},
    {"Act64KBDirSize", &TDirInfo::Act64KBDirSize, TFigureRollUp::SubtreeSum},
}};

}  // namespace orvalis
