/*
 * Holds the results of one Sizing and hands each file on to the statistics. Reset must come before
 * the first file of a new Sizing, and SortListsBySize after the last. The input is kept by
 * reference, so it must outlive this object, and its switches are read again for every file.
 */
#include "engine/OutputObject.h"

#include "engine/InputObject.h"
#include "platform/VolumeInfo.h"

namespace orvalis {

// InputSpec is declared last and so bound after the statistics; Reset reads it, which is fine only
// from the body.
TOutputObject::TOutputObject(const TInputObject& input) : InputSpec(input) { Reset(); }

void TOutputObject::Reset() {
  BlockSize = 0;
  TotalSize = TotalFiles = TotalDirectories = 0;
  TotalDuration = 0;
  RunDateTime = 0;
  DriveSize = DriveUsed = DriveFree = 0;
  DriveType = 0;
  DirectorySized.clear();
  ActivityStartDate = ActivityEndDate = 0;

  FileCustSizeStats.Rebuild(InputSpec);
  FileCustNameSizeStats.Rebuild(InputSpec);
  FileCustCreateDateStats.Rebuild(InputSpec);
  FileCustWriteDateStats.Rebuild(InputSpec);
  FileCustAccessDateStats.Rebuild(InputSpec);
  AttrStats.Clear();
  CreateTimeStats.Clear();
  WriteTimeStats.Clear();
  AccessTimeStats.Clear();
  FileTypeStats.Clear();
  FileExtentStats.Clear();
  DirKinds.Clear();
  FileOwnerStats.Clear();
  Top10FileSizeStats.Clear();
  Top10FileOldDateStats.Clear();
}

// Touches the statistics alone: TotalSize, TotalFiles and TotalDirectories have to be added up by
// the caller.
void TOutputObject::UpdateStatistics(const TKzSearchRec& rec, std::string_view dirPath) {
  const TInputObject& in = InputSpec;
  FileCustSizeStats.UpdateStats(in, rec);
  AttrStats.UpdateStats(rec);
  FileCustCreateDateStats.UpdateStats(in, rec);
  FileCustWriteDateStats.UpdateStats(in, rec);
  FileCustAccessDateStats.UpdateStats(in, rec);
  CreateTimeStats.UpdateStats(rec);
  WriteTimeStats.UpdateStats(rec);
  AccessTimeStats.UpdateStats(rec);
  if (in.DoUpdateFileTypeStats) FileTypeStats.UpdateStats(rec);
  if (in.DoUpdateFileExtentStats) FileExtentStats.UpdateStats(rec);
  if (in.DoUpdateFileNameSizeStats) FileCustNameSizeStats.UpdateStats(in, rec);
  // IsNovellShare survives Reset, so a value from the previous Sizing applies here unless it is
  // set again first.
  if (in.DoUpdateFileOwnerStats) FileOwnerStats.UpdateStats(rec, dirPath, IsNovellShare);
  if (in.DoUpdateTop10SizeStats) Top10FileSizeStats.UpdateStats(rec, dirPath, in.Top10Elements);
  if (in.DoUpdateTop10OldDateStats) Top10FileOldDateStats.UpdateStats(rec, dirPath, in.Top10Elements);
}

void TOutputObject::SetBlockSize(std::string_view path) { BlockSize = ClusterSizeOf(path); }

// The oldest-files and owner lists are not re-sorted here.
void TOutputObject::SortListsBySize() {
  const auto bySize = static_cast<uint8_t>(TStatsSortMode::BySize);
  FileTypeStats.SortBy(bySize);
  FileExtentStats.SortBy(bySize);
  Top10FileSizeStats.SortBy(bySize);
}

}  // namespace orvalis
