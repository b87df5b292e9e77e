// The Sizing written out as fixed-column text: the tree as a column file, and the files of a
// directory tree as a file list. Both go through the atomic writer: a failed or aborted export
// keeps the file already there.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/DirInfo.h"
#include "engine/InputEnums.h"
#include "sizing/DirectoryFiles.h"

namespace orvalis {

class TByteSink;
class TInputObject;
class TSizingTree;

// R H S V D A, a "-" for each bit that is clear.
std::string SixLetterAttributes(uint32_t attr);

// Pads text with blanks to width characters (UTF-8 characters, not bytes), on the right when
// leftAlign, else on the left; longer texts stay whole.
std::string PadText(std::string_view text, size_t width, bool leftAlign);

// The column tree file of the first top-level node and everything below it, sizes in unit.
void WriteColumnFile(const TSizingTree& tree, TSizeUnit unit, TByteSink& sink);
// Replaces fileName; throws TXmlFileError with the reason when it cannot be written.
void SaveColumnFile(const TSizingTree& tree, TSizeUnit unit, const std::string& fileName);

// Date-times of the file list: "YYYY-MM-DD hh:mm:ss" local time, the same on every machine;
// "Unknown" for no date.
std::string FileListDate(TDateTime value);

struct TFileListExport {
  size_t Files = 0;
  bool Aborted = false;  // nothing was written: the file already there stays
};

// The file list of startDir (and, with sub-directories, every directory below it that a Sizing enters),
// the files the input specification accepts. Owners are looked up only when asked. Throws
// TXmlFileError when the file cannot be written.
TFileListExport ExportFileList(const std::string& fileName, const std::string& startDir, TInputObject& input,
                               const TFileListOptions& options, const std::atomic<bool>* abortFlag = nullptr);

}  // namespace orvalis
