// One Sizing run: validates the input, walks each directory depth-first, fills the tree and the
// statistics, and finishes with totals, sorting and renumbering. Everything the run shows goes
// through TUserPrompts and TSizingProgress, so it runs the same with or without a window.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/DateTime.h"
#include "engine/DirKinds.h"
#include "engine/FirstMaskMatch.h"
#include "engine/MountBoundary.h"
#include "engine/SearchRec.h"
#include "platform/ThreadPriority.h"
#include "sizing/DirListingSource.h"
#include "sizing/IdentitySet.h"
#include "sizing/SizingEstimate.h"

namespace orvalis {

class TDirInfo;
class TDirListingSource;
class TReadAheadListingSource;
struct TDirQueueObj;
class TFtpSizer;
class TInputObject;
class TOutputObject;
class TRunLog;
class TSizingNode;
class TSizingProgress;
class TSizingTree;
class TTreeSortOrder;
class TUserPrompts;

// Settings of the run from the configuration and the main window.
struct TSizingSettings {
  bool UseSizeEstimate = true;
  bool UseRootNode = false;
  bool AllowInterruptSizing = true;
  bool MinimizeDuringSizing = false;
  int MinimizedPriority = 0;  // thread priority (-2..+2) while minimised
  bool BatchMode = false;     // unattended; the prompts log and print messages
  bool NetWareClientPresent = false;
  bool PlatformKeepsOwners = true;
  // Directory listings are read ahead by worker threads (the configuration switches this on);
  // off, the run reads each directory itself when it comes to it. Results are the same.
  bool UseReadAhead = false;
  // What the read-ahead may hold before the walk takes it: entries and directories.
  size_t ReadAheadEntries = 250000;
  size_t ReadAheadDirectories = 50000;
  int ReadAheadThreads = 2;
  // When readers are added to those: after a stretch of reading of ReadAheadGrowthWindow in
  // which a reader waited on the disk for this share of it (0: after every listing, as tests
  // need, since no test can make the cache cold; above 1: never).
  double ReadAheadGrowWhenBlocked = TReadAheadLimits{}.GrowWhenBlocked;
  std::chrono::nanoseconds ReadAheadGrowthWindow = TReadAheadLimits{}.GrowthWindow;
  // A file with several hard links counts once per Sizing (where the walk first meets it);
  // on, every link counts.
  bool CountEveryHardLink = false;
  std::string ApplicationTitle = "Orvalis";
};

struct TSizingServices {
  TInputObject& Input;
  TOutputObject& Output;
  TSizingTree& Tree;
  TTreeSortOrder& SortOrder;
  TUserPrompts& Prompts;
  TSizingProgress& Progress;
  TRunLog& Log;
  TFtpSizer& Ftp;
  std::atomic<bool>& AbortSizing;
};

class TSizingRun {
 public:
  TSizingRun(TSizingServices services, TSizingSettings settings);
  ~TSizingRun();

  // One whole run. addToSizing keeps the current tree and adds the new directories to it.
  // Returns false when the run did not start (validation, already busy).
  bool StartSizing(bool addToSizing);

  TDirInfo& SizeDirectory(std::string path, TSizingNode* parent);
  // The estimate pass: directories and files below each "|" entry, no filters applied, counted
  // from listings kept for the walk (an entry inside one before it is not counted again). As
  // far as the read-ahead buffer goes: beyond it the count is partial.
  void GetSizingTotals(std::string_view directoryText, double& files, double& directories);

  TSizingSettings& Settings() { return Config; }
  bool IsBusy() const { return Busy; }

  // Directories of the last run that could not be read (in full): how many, and the first
  // kNamedUnreadable of them.
  static constexpr size_t kNamedUnreadable = 20;
  size_t UnreadableCount() const { return Unreadable.Count; }
  // Directory listings the last run read, estimate included (for tests: none is read twice).
  size_t DirectoryListingsRead() const { return ListingsRead; }
  const std::vector<std::string>& FirstUnreadable() const { return Unreadable.First; }

 private:
  void Notify(std::string_view text);
  bool Validate();
  void ClearSizing();
  void ReadVolumeFigures();
  void RunEstimate(TDateTime start);
  bool ConfirmAlreadySized();
  void CreateRootNode(bool addToSizing);
  void SizeEntries();
  void FillStatusBar(bool aborted);
  void Complete(TDateTime start, bool aborted);
  void WriteScanDumpHeader();
  void ScanDumpLine(std::string_view text, int depth, bool isDirectory);
  std::unique_ptr<TDirListingSource> MakeListingSource(const std::string& entry) const;
  // A source that reads ahead below entry, holding at most `entries` listed entries; with the
  // read-ahead off it has no threads of its own (only the estimate's count reads ahead).
  // sourcesAlive: how many sources may read at the same time, sharing the descriptors;
  // countAlong: the source counts what it reads, for the estimate.
  TMountBoundary BoundaryOf(const std::string& entry) const;
  std::unique_ptr<TReadAheadListingSource> MakeReadAheadSource(const std::string& entry, size_t entries,
                                                               int sourcesAlive, bool countAlong = false) const;
  // The source the estimate prestarted for the entry at position index of the directory text,
  // if any.
  std::unique_ptr<TDirListingSource> TakePrestarted(size_t index);
  // Notes the listings a source read, once the run is done with it.
  void RetireSource(const TDirListingSource& source);
  void RetirePrestarted();
  // SizeDirectory with the listings from source; listed holds what the parent's listing told
  // about the directory (nullptr for a directory named by the input). Walks with a stack of its
  // own: a deep tree must not exhaust the call stack.
  TDirInfo& SizeListedDirectory(TDirListingSource& source, std::string path, TSizingNode* parent,
                                const TDirQueueObj* listed);
  struct TWalkFrame;
  // Creates the node of one directory and takes in its listing (files counted, sub-directories
  // queued in the frame).
  TWalkFrame EnterDirectory(TDirListingSource& source, std::string path, TSizingNode* parent, int depth,
                            const TDirQueueObj* listed);
  void LeaveDirectory(TWalkFrame& frame);
  // False (with a log line) when the directory was entered before in this Sizing.
  bool FirstVisit(const std::string& path, bool known, uint32_t device, uint64_t inode);
  void NoteUnreadable(TDirInfo& info, const std::string& path, int error);
  void ReportUnreadable();
  // An entry of the list that is no directory: named, marked in the tree, counted as unreadable.
  void AddMissingEntry(const std::string& entry);
  void UpdateNewDirInfo(TSizingNode& node, TDirInfo& info, bool onlyModificationDate, std::string_view dirPath,
                        const TKzSearchRec& rec);
  const std::vector<std::string>& IncludeMasks();  // the masks of IncFileSpecs
  bool Aborted() const;
  bool InterruptRequested();

  TSizingServices S;
  TSizingSettings Config;
  bool Busy = false;
  std::string ProgressMarker;                               // the last step reached, for the error log
  std::optional<TLoweredThreadPriority> MinimizedPriority;  // while the run is minimised
  // Reading ahead for entries of the directory text (by position), started by the estimate,
  // which counted their listings instead of reading the trees a second time.
  std::vector<std::pair<size_t, std::unique_ptr<TDirListingSource>>> Prestarted;
  size_t ListingsRead = 0;
  TKzSearchRec EntryRec;  // the entry being looked at; reused, so names are not reallocated
  std::string MasksSplitFrom;
  std::vector<std::string> SplitMasks;
  TFirstMaskMatch CountedOnce;
  // The file systems the run enters: the run's rule, and that rule for the entry being sized.
  TMountBoundary Boundary;
  TMountBoundary EntryBoundary;  // the files of the directory being listed, by name
  // Identities (device, inode) met in this Sizing: directories entered, files with several links.
  TIdentitySet VisitedDirectories;
  TIdentitySet CountedLinks;
  TDirKindTally KindTally;  // the current directory's files by kind, when kinds are gathered
  struct {
    size_t Count = 0;
    std::vector<std::string> First;
  } Unreadable;
  std::vector<std::string> Missing;  // entries of the directory list that are no directory
  TSizingEstimate Estimate;
  // A single directory read ahead without exclusions is counted by its readers as they read,
  // and the walk starts at once (the bar starts once the count is in): false when that does not
  // apply and the estimate counts before the walk.
  bool StartCountAlong();
  class TStackQueues;  // the walk's stack, as the estimate sees it
};

}  // namespace orvalis
