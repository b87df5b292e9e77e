// The figures of a directory record that the tree rolls up, each with its one rule, so that
// AddChild, UpdateRootTotals and SubtractFromAncestors walk the same list and a new figure
// cannot be left out of one of them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

#include "engine/DirFields.h"
#include "engine/DirInfo.h"

namespace orvalis {

struct TDirFigure {
  std::string_view Name;
  double TDirInfo::*Member = nullptr;
  TFigureRollUp RollUp = TFigureRollUp::SubtreeSum;
};

// The sizes, counts and dates of the table of a directory's fields, in its order.
inline constexpr auto kDirFigures = [] {
  constexpr auto isFigure = [](const TDirField& field) {
    return field.Kind == TDirFieldKind::Real || field.Kind == TDirFieldKind::Date;
  };
  constexpr size_t count = [isFigure] {
    size_t n = 0;
    for (const TDirField& field : kDirFields) n += isFigure(field) ? 1 : 0;
    return n;
  }();
  std::array<TDirFigure, count> figures{};
  size_t n = 0;
  for (const TDirField& field : kDirFields)
    if (isFigure(field)) figures[n++] = {field.XmlName, std::get<double TDirInfo::*>(field.Member), field.RollUp};
  return figures;
}();

}  // namespace orvalis
