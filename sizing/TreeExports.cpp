#include "sizing/TreeExports.h"

#include <cstdio>
#include <vector>

#include "database/CodeConversions.h"
#include "engine/DateTime.h"
#include "engine/DisplayUnits.h"
#include "engine/PathRoutines.h"
#include "sizing/DirectoryFiles.h"
#include "sizing/SizingTree.h"
#include "xmlio/AtomicFile.h"

namespace orvalis {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

std::string Number(const char* format, double value) {
  char text[400];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Right(std::string_view text, size_t width) { return PadText(text, width, false); }
std::string Left(std::string_view text, size_t width) { return PadText(text, width, true); }

// The tree's first top-level node and its descendants, in tree order.
template <typename TVisit>
void ForFirstSubtree(const TSizingTree& tree, TVisit visit) {
  std::vector<const TSizingNode*> pending{tree.First()};
  while (!pending.empty()) {
    const TSizingNode* node = pending.back();
    pending.pop_back();
    visit(*node);
    for (size_t i = node->ChildCount(); i-- > 0;) pending.push_back(&node->Child(i));
  }
}

std::string ColumnLine(const TSizingNode& node, size_t width, TSizeUnit unit) {
  const TDirInfo& d = node.Data();
  const auto size = [unit](double bytes) { return Number("%15.0f", ToDisplayUnit(bytes, unit)); };
  std::string line = Left(node.Name(), width);
  line += size(d.DirSize);
  line += "  " + Number("%10.0f", d.DirFiles);
  line += size(d.ActDirSize);
  line += " " + Number("%10.0f", d.DirCount);
  line += size(d.CurrDirSize);
  line += " " + Number("%10.0f", d.CurrDirFiles);
  line += size(d.CurrActDirSize);
  line += "   " + Number("%7.0f", d.CurrDirCount);
  line += size(d.CompDirSize);
  line += "   " + Right(AttrDisplayText(d.DirAttr), 10);
  line += " " + d.Owner;
  return line;
}

std::string FileListLine(const std::string& dir, const TFileInfo& file, bool withOwners) {
  std::string line = Left(file.FileName, 100) + " ";
  line += Right(Number("%.0f", file.Size), 15) + " ";
  line += Left(SixLetterAttributes(file.Attr), 10) + " ";
  for (const TDateTime date : {file.CrtDate, file.ModDate, file.AccDate}) line += Left(FileListDate(date), 22) + " ";
  line += Left(withOwners ? file.Owner : std::string(" "), 40) + " ";
  line += JoinPath(dir, file.FileName);
  return line;
}

}  // namespace

std::string SixLetterAttributes(uint32_t attr) {
  static constexpr char kLetters[] = {'R', 'H', 'S', 'V', 'D', 'A'};
  std::string text;
  for (int bit = 0; bit < 6; ++bit) text += (attr & (1u << bit)) ? kLetters[bit] : '-';
  return text;
}

std::string PadText(std::string_view text, size_t width, bool leftAlign) {
  const size_t count = CharacterCount(text);
  if (count >= width) return std::string(text);
  const std::string blanks(width - count, ' ');
  return leftAlign ? std::string(text) + blanks : blanks + std::string(text);
}

void WriteColumnFile(const TSizingTree& tree, TSizeUnit unit, TByteSink& sink) {
  size_t width = 0;
  tree.ForEachNode([&width](const TSizingNode& node) { width = std::max(width, CharacterCount(node.Name())); });
  const auto line = [&sink](const std::string& text) {
    sink.Write(text);
    sink.Write(kLineEnd);
  };
  line(Left("Directory Name", width) + Right("Total Size", 15) + " " + Right("Total Files", 10) +
       Right("Total Actual", 15) + " " + Right("Total Dirs", 10) + Right("Curr Size", 15) + " " +
       Right("Curr Files", 10) + Right("Curr Actual", 15) + " " + Right("Curr Dirs", 7) + " " +
       Right("Compressed", 14) + "   " + Right("Attributes", 10) + " " + Right("Owner", 5));
  const auto bar = [](size_t n) { return std::string(n, '='); };
  line(Left(bar(14), width) + Right(bar(10), 15) + " " + Right(bar(11), 10) + Right(bar(12), 15) + " " +
       Right(bar(10), 10) + Right(bar(9), 15) + " " + Right(bar(10), 10) + Right(bar(11), 15) + " " + Right(bar(9), 7) +
       "   " + Right(bar(10), 12) + "   " + Right(bar(10), 10) + " " + Right(bar(30), 30));
  if (tree.IsEmpty()) return;
  ForFirstSubtree(tree, [&](const TSizingNode& node) { line(ColumnLine(node, width, unit)); });
}

void SaveColumnFile(const TSizingTree& tree, TSizeUnit unit, const std::string& fileName) {
  TAtomicFileWriter file(fileName);
  WriteColumnFile(tree, unit, file);
  file.Commit();
}

std::string FileListDate(TDateTime value) {
  if (value == kNoDate) return "Unknown";
  const TDateTimeParts p = DecodeDateTime(value);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second);
  return text;
}

TFileListExport ExportFileList(const std::string& fileName, const std::string& startDir, TInputObject& input,
                               const TFileListOptions& options, const std::atomic<bool>* abortFlag) {
  const bool withOwners = options.IncludeOwner;
  TAtomicFileWriter file(fileName);
  const auto line = [&file](const std::string& text) {
    file.Write(text);
    file.Write(kLineEnd);
  };
  line(Left("File", 100) + " " + Left("Size", 15) + " " + Left("Attribute", 10) + " " + Left("Create Date", 22) + " " +
       Left("Modify Date", 22) + " " + Left("Access Date", 22) + " " + Left("Owner", 40) + " " + "Full Path");
  const auto bar = [](size_t n) { return std::string(n, '='); };
  line(bar(100) + " " + bar(15) + " " + bar(10) + " " + bar(22) + " " + bar(22) + " " + bar(22) + " " + bar(40) + " " +
       bar(20));
  TFileListExport result;
  const bool walked = WalkDirectoryFiles(
      startDir, input, options.IncludeSubDirs, withOwners, [abortFlag] { return abortFlag && abortFlag->load(); },
      [&](const std::string& dir, TDirectoryFiles& files, int) {
        for (const TFileInfo& f : files.Files) line(FileListLine(dir, f, withOwners));
        result.Files += files.Files.size();
      });
  if (!walked) {
    result.Aborted = true;
    return result;
  }
  line(" ");
  file.Commit();
  return result;
}

}  // namespace orvalis
