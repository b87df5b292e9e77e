/*
 * Picks the directories whose size changed most from a compared tree and writes them as an aligned
 * text table or as CSV. TopChanges walks the tree, lets the thresholds drop rows, splits the rest
 * by the sign of the size difference and cuts both lists to the count asked for. The two writers
 * only format what it returns. The result points into the tree's own rows, so the tree must stay
 * alive and unchanged until the text has been made.
 */
#include "compare/TopChanges.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/DisplayUnits.h"
#include "engine/NumberFormat.h"
#include "engine/VisibleText.h"
#include "shell/KzAppConfig.h"

namespace orvalis {
namespace {

const char* Mark(const TDirDiffInfo& row) {
  if (!row.InOld) return "new";
  if (!row.InNew) return "removed";
  return "";
}

std::string Sized(double bytes, TSizeUnit unit) { return FormatNumber(ToDisplayUnit(bytes, unit), 0); }

// The plus depends on the bytes, not on the converted text; zero and negative values keep the text
// as formatted.
std::string Signed(double bytes, TSizeUnit unit) {
  const std::string text = Sized(bytes, unit);
  return bytes > 0 ? "+" + text : text;
}

// Columns line up by characters: the names are UTF-8.
size_t Characters(const std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter such as
  // C3 A9 counts as one character.
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Padded(const std::string& text, size_t width, bool right) {
  // This return also protects the subtraction below: both sizes are unsigned, and a text wider
  // than the column would wrap round to a huge pad.
  if (Characters(text) >= width) return text;
  const std::string pad(width - Characters(text), ' ');
  return right ? pad + text : text + pad;
}

std::string Table(const std::vector<const TDirDiffInfo*>& rows, TSizeUnit unit) {
  const std::string u(SizeUnitName(unit));
  // The heads are the first line of cells, so they take part in the column widths and are printed
  // even when there are no rows.
  std::vector<std::vector<std::string>> cells{
      {"Directory", "Old (" + u + ")", "New (" + u + ")", "Change (" + u + ")", "%", ""}};
  for (const TDirDiffInfo* r : rows)
    // A name's line breaks and terminal controls must not reach the terminal as they are.
    cells.push_back({VisibleText(r->DirName), Sized(r->OldSize, unit), Sized(r->NewSize, unit),
                     Signed(r->DiffSize, unit), std::to_string(r->PercentDiff), Mark(*r)});
  std::vector<size_t> width(6, 0);
  for (const auto& line : cells)
    for (size_t c = 0; c < line.size(); ++c) width[c] = std::max(width[c], Characters(line[c]));
  std::string text;
  for (const auto& line : cells) {
    std::string out = "  " + Padded(line[0], width[0], false);
    for (size_t c = 1; c < 5; ++c) out += "  " + Padded(line[c], width[c], true);
    // The mark is the last column and is not padded; leaving out an empty one keeps trailing
    // spaces off the line.
    if (!line[5].empty()) out += "  " + line[5];
    text += out + "\n";
  }
  if (rows.empty()) text += "  (none)\n";
  return text;
}

// Plain digits without grouping, so a number brings no comma of its own into the CSV line.
std::string Whole(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

}  // namespace

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  // Each quote inside is doubled: a"b becomes "a""b".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

TChangeThresholds TChangeThresholds::FromConfig(const TKzAppConfig& c) {
  TChangeThresholds t;
  t.UsePercent = c.DiffPerDiffUse;
  t.Percent = c.DiffPerDiffThreshold;
  t.IncludeNewAndRemoved = c.DiffPerDiffIncNewRemove;
  t.Bytes = c.DiffByteThresholdValue();
  return t;
}

bool TChangeThresholds::Pass(const TDirDiffInfo& row, TTreeCompareField field) const {
  // The byte threshold applies to new and removed directories too, and to the size difference
  // whatever field is compared. With 1000 bytes, a change of -1000 goes on and one of -999 is
  // refused.
  if (std::fabs(row.DiffSize) < static_cast<double>(Bytes)) return false;
  if (!UsePercent) return true;
  const TDiffStatus status = RowStatus(row, field);
  const bool oneSided = status == TDiffStatus::NewDirectory || status == TDiffStatus::RemovedDirectory;
  // For a directory present on one side only, the preference decides alone and its percentage is
  // not looked at.
  if (oneSided) return IncludeNewAndRemoved;
  return PercentDiff(row, field) >= Percent;
}

TTopChanges TopChanges(const TDiffTree& tree, size_t count, const TChangeThresholds& thresholds) {
  TTopChanges top;
  tree.ForEach([&](TDiffNode& node) {
    const TDirDiffInfo& row = node.Data();
    // A row of unchanged size belongs to neither list, and a byte threshold of 0 would let it
    // through, so it is dropped here.
    if (row.NotRecorded || row.DiffSize == 0 || !thresholds.Pass(row, TTreeCompareField::Size)) return;
    (row.DiffSize > 0 ? top.Grew : top.Shrank).push_back(&row);
  });
  const auto keep = [count](std::vector<const TDirDiffInfo*>& rows, auto before) {
    // Only the first n rows need their final order. With a count of 10 and 3 rows, n is 3, which
    // keeps the sort's middle iterator inside the list.
    const size_t n = std::min(count, rows.size());
    std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(n), rows.end(), before);
    rows.resize(n);
  };
  // Equal changes keep the tree's order: the name decides, so runs give the same table.
  keep(top.Grew, [](const TDirDiffInfo* a, const TDirDiffInfo* b) {
    return a->DiffSize != b->DiffSize ? a->DiffSize > b->DiffSize : a->DirName < b->DirName;
  });
  keep(top.Shrank, [](const TDirDiffInfo* a, const TDirDiffInfo* b) {
    // Differences are negative here, so the smallest value is the largest decrease: -500 comes
    // before -20.
    return a->DiffSize != b->DiffSize ? a->DiffSize < b->DiffSize : a->DirName < b->DirName;
  });
  return top;
}

std::string TopChangesText(const TTopChanges& top, const std::string& olderLabel, const std::string& newerLabel,
                           TSizeUnit unit) {
  std::string text = "Older: " + olderLabel + "\nNewer: " + newerLabel + "\n\nGrew most:\n";
  text += Table(top.Grew, unit);
  text += "\nShrank most:\n";
  text += Table(top.Shrank, unit);
  return text;
}

std::string TopChangesCsv(const TTopChanges& top) {
  std::string csv = "Change,Status,Directory,Old,New,Difference,Percent\n";
  const auto rows = [&csv](const std::vector<const TDirDiffInfo*>& list, const char* change) {
    for (const TDirDiffInfo* r : list) {
      // A new or removed directory shows that as its status; a row found on both sides gets
      // increase or decrease from the sign instead.
      const std::string mark = Mark(*r);
      csv += std::string(change) + "," +
             (mark.empty() ? std::string(r->DiffSize > 0 ? "increase" : "decrease") : mark) + "," +
             CsvField(r->DirName) + "," + Whole(r->OldSize) + "," + Whole(r->NewSize) + "," + Whole(r->DiffSize) + "," +
             std::to_string(r->PercentDiff) + "\n";
    }
  };
  rows(top.Grew, "grew");
  rows(top.Shrank, "shrank");
  return csv;
}

}  // namespace orvalis
