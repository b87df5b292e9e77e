/*
 * Builds a flat list of rows by walking directories, then answers one field of one row at a time
 * from it. The walk stores a directory's path once and gives its rows an index into that list; the
 * directory row, an error row if reading failed, and the file rows stand together in that order.
 * Value reads what the walk gathered and consults the walk's options to leave blank the columns
 * that were not asked for. The page estimate stands apart and needs no walk, as it uses counts
 * already held in a TDirInfo.
 */
#include "reports/FileListRows.h"

#include <QHash>
#include <cmath>
#include <cstring>

#include "engine/DirListing.h"
#include "engine/InputEnums.h"
#include "engine/PathRoutines.h"
#include "engine/VisibleText.h"
#include "reports/AnalysisRows.h"
#include "sizing/DirectoryFiles.h"

namespace orvalis {
namespace {

constexpr double kLinesPerPage = 35;

enum class TField { FileName, FileSize, CompressedSize, Attributes, Modified, Created, Accessed, Owner, FilePath };

// The keys are in upper case because Value looks a field up by its toUpper() form; a key added in
// mixed case would not be found.
const QHash<QString, TField>& FieldsByName() {
  static const QHash<QString, TField> fields{{"FILENAME", TField::FileName},
                                             {"FILESIZE", TField::FileSize},
                                             {"COMPRESSED_SIZE", TField::CompressedSize},
                                             {"ATTRIBUTES", TField::Attributes},
                                             {"DATE MODIFIED", TField::Modified},
                                             {"DATE CREATED", TField::Created},
                                             {"DATE LAST ACCESSED", TField::Accessed},
                                             {"OWNER", TField::Owner},
                                             {"FILEPATH", TField::FilePath}};
  return fields;
}

// R H S V D A, a "-" for each bit that is clear.
QString AttributeLetters(uint32_t attr) {
  // The order of this table is the order of the printed letters: a read-only file with the archive
  // bit gives R----A.
  static constexpr std::pair<uint32_t, char> kLetters[] = {{FileAttr::ReadOnly, 'R'},  {FileAttr::Hidden, 'H'},
                                                           {FileAttr::System, 'S'},    {FileAttr::VolumeId, 'V'},
                                                           {FileAttr::Directory, 'D'}, {FileAttr::Archive, 'A'}};
  QString text;
  for (const auto& [bit, letter] : kLetters) text += (attr & bit) ? QChar::fromLatin1(letter) : QChar(u'-');
  return text;
}

// A date for which DateValue gives an invalid QVariant becomes the word Unknown, so the column
// then holds text in place of a date.
QVariant DateOrUnknown(TDateTime date) {
  const QVariant value = DateValue(date);
  return value.isValid() ? value : QVariant(QStringLiteral("Unknown"));
}

}  // namespace

// A directory counts as one line beside the files: 5 directories and 100 files make 105 lines, so
// 3 pages. Fewer than 18 lines round down to 0 pages.
TFileListEstimate EstimateFileList(const TDirInfo& dir, bool includeSubDirs) {
  const double files = includeSubDirs ? dir.DirFiles : dir.CurrDirFiles;
  const double dirs = includeSubDirs ? dir.DirCount : dir.CurrDirCount;
  return {files, std::nearbyint((dirs + files) / kLinesPerPage)};
}

std::unique_ptr<TFileListRows> TFileListRows::Walk(const std::string& directory, TInputObject& input,
                                                   const TFileListOptions& options, const TFileListWalkHooks& hooks) {
  auto rows = std::unique_ptr<TFileListRows>(new TFileListRows);
  rows->Options = options;
  const bool walked = WalkDirectoryFiles(directory, input, options.IncludeSubDirs, options.IncludeOwner, hooks.Aborted,
                                         [&](const std::string& dir, TDirectoryFiles& files, int error) {
                                           // A directory with no selected files and no error adds
                                           // no rows, so the report has no empty headings; one
                                           // that failed still gets its directory row.
                                           if (!files.Files.empty() || error) {
                                             rows->Directories.push_back(dir);
                                             const auto index = static_cast<uint32_t>(rows->Directories.size() - 1);
                                             rows->Rows.push_back({TFileListRowKind::Dir, index, {}});
                                             // The error row goes between the directory row and
                                             // any files that were delivered with the error. It
                                             // carries the system's message in FileName, which
                                             // Value reads back for this kind of row.
                                             if (error) {
                                               TFileListInfo unreadable{TFileListRowKind::Unreadable, index, {}};
                                               unreadable.File.FileName = std::strerror(error);
                                               rows->Rows.push_back(std::move(unreadable));
                                               ++rows->Unreadable;
                                             }
                                             for (TFileInfo& file : files.Files) {
                                               rows->Rows.push_back({TFileListRowKind::File, index, std::move(file)});
                                               ++rows->Files;
                                             }
                                           }
                                           // This stands outside the test above, so progress also
                                           // moves on through directories that added no rows.
                                           if (hooks.Progress) hooks.Progress(rows->Files, dir);
                                         });
  // An aborted walk drops the rows gathered so far; the caller gets either a complete list or
  // nullptr.
  if (!walked) return nullptr;
  return rows;
}

QVariant TFileListRows::Value(int row, const QString& field) const {
  if (row < 0 || row >= RowCount()) return {};
  const auto found = FieldsByName().constFind(field.toUpper());
  if (found == FieldsByName().constEnd()) return {};
  const TFileListInfo& info = Rows[static_cast<size_t>(row)];
  // VisibleText is applied on the way out, so the stored paths and names stay as the walk
  // delivered them.
  const QString directory = QString::fromStdString(VisibleText(Directories[info.Directory]));
  // The path appears on the directory row and the error row; file rows leave FilePath empty, so it
  // is not repeated for each file.
  if (info.Kind == TFileListRowKind::Dir) return *found == TField::FilePath ? QVariant(directory) : QVariant();
  if (info.Kind == TFileListRowKind::Unreadable)
    return *found == TField::FilePath
               ? QVariant(directory + QStringLiteral(" [unreadable]: ") + QString::fromStdString(info.File.FileName))
               : QVariant();
  const TFileInfo& f = info.File;
  switch (*found) {
    case TField::FileName: return QString::fromStdString(VisibleText(f.FileName));
    case TField::FileSize: return f.Size;
    case TField::CompressedSize: return Options.IncludeCompressed ? QVariant(f.CompSize) : QVariant();
    case TField::Attributes: return AttributeLetters(f.Attr);
    case TField::Modified: return DateOrUnknown(f.ModDate);
    case TField::Created: return DateOrUnknown(f.CrtDate);
    case TField::Accessed: return DateOrUnknown(f.AccDate);
    case TField::Owner: return Options.IncludeOwner ? QVariant(QString::fromStdString(f.Owner)) : QVariant();
    case TField::FilePath: return {};
  }
  return {};
}

}  // namespace orvalis
