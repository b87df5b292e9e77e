#include "sizing/SizingRun.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <exception>
#include <functional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/DirAccumulation.h"
#include "engine/DirListing.h"
#include "engine/DirectoryOpener.h"
#include "engine/DisplayUnits.h"
#include "engine/FileTypeNames.h"
#include "engine/FindFiles.h"
#include "engine/HandledException.h"
#include "engine/InputObject.h"
#include "engine/ListRoutines.h"
#include "engine/NumberFormat.h"
#include "engine/OutputObject.h"
#include "engine/PathRoutines.h"
#include "engine/TextCase.h"
#include "engine/UserPrompts.h"
#include "platform/FileSystem.h"
#include "platform/HeapRelease.h"
#include "platform/NetWareClient.h"
#include "platform/OwnerLookup.h"
#include "platform/PhaseClock.h"
#include "platform/VolumeInfo.h"
#include "sizing/DirListingSource.h"
#include "sizing/FtpSizer.h"
#include "sizing/RunLog.h"
#include "sizing/SizingProgress.h"
#include "sizing/SizingTree.h"

namespace orvalis {
namespace {

bool IsDirectory(const TKzSearchRec& rec) { return (rec.Attr & FileAttr::Directory) != 0; }

}  // namespace

struct TDirQueueObj {
  // The entry's name in its parent: the path is put together when the walk enters it, so the
  // queues of a deep walk do not hold a path per level.
  std::string Name;
  // What the parent's listing told about the directory: its attributes, owner id and identity.
  uint32_t Attr = 0;
  uint32_t Uid = 0;
  bool HasIdentity = false;
  uint32_t Device = 0;
  uint64_t Inode = 0;
};

TSizingRun::TSizingRun(TSizingServices services, TSizingSettings settings)
    : S(services), Config(std::move(settings)), Estimate(S.Progress, S.Log) {}

TSizingRun::~TSizingRun() = default;

bool TSizingRun::Aborted() const { return S.AbortSizing.load(std::memory_order_relaxed); }

// Events are processed before the flag is read, so an abort raised by one of them is noticed in
// the same call. With interrupts not allowed, neither happens and the answer is no.
bool TSizingRun::InterruptRequested() {
  if (!Config.AllowInterruptSizing) return false;
  S.Progress.ProcessEvents();
  return Aborted();
}

void TSizingRun::Notify(std::string_view text) {
  // Batch mode's prompts write the message to standard error and the log.
  S.Prompts.ShowMessage(TMessageKind::Warning, text);
}

namespace {

// "*.*" among other specs; a spec that merely holds it ("report*.*") is a spec of its own.
bool CombinesAllFilesWithOthers(const std::string& specs) {
  bool all = false;
  size_t count = 0;
  for (const std::string& spec : SplitList(specs, ';')) {
    const std::string trimmed = Trim(spec);
    if (trimmed.empty()) continue;
    ++count;
    all = all || trimmed == "*.*";
  }
  return all && count > 1;
}

}  // namespace

bool TSizingRun::Validate() {
  const TInputObject& in = S.Input;
  if (CombinesAllFilesWithOthers(in.IncFileSpecs)) {
    Notify("Cannot have '*.*' combined with other file specs!\n\r\n\rSizing/Analysis has been aborted");
    return false;
  }
  if (in.Directory.empty()) {
    Notify("The Directory Name in the Sizing cannot be blank!\n\r\n\rSizing/Analysis has been aborted");
    return false;
  }
  if (!Config.BatchMode && HasDuplicates(SplitList(in.Directory, '|'))) {
    Notify("Duplicates in Directories to be Sized.  Please remove duplicates and try again.");
    return false;
  }
  // A mistyped directory would size to an empty node; say so instead. In a list, the others
  // are sized and the missing one is marked in the tree.
  Missing.clear();
  size_t sizable = 0;
  std::string firstMissing;
  for (const std::string& entry : SplitList(in.Directory, '|')) {
    const std::string path = Trim(entry);
    if (path.empty()) continue;
    if (IsFtpEntry(path) || DirectoryError(path) == 0) {
      ++sizable;
      continue;
    }
    if (firstMissing.empty()) firstMissing = path;
    Missing.push_back(entry);
  }
  if (!firstMissing.empty() && sizable == 0) {
    Notify("The Directory to be Sized does not exist: " + firstMissing + "\n\r\n\rSizing/Analysis has been aborted");
    return false;
  }
  return !Busy;
}

// The tree is emptied between TreeChanging and TreeChanged because views reset their models around
// that pair; nodes they still point to are gone afterwards.
void TSizingRun::ClearSizing() {
  S.Progress.TreeChanging();
  S.Tree.Clear();
  S.Output.Reset();
  S.Progress.TreeChanged();
  S.Progress.ClearDetailPanes();
}

void TSizingRun::ReadVolumeFigures() {
  const std::string& directory = S.Input.Directory;
  const std::vector<std::string> entries = SplitList(directory, '|');
  // The volume of the first entry that is there.
  std::string first = entries.empty() ? directory : Trim(entries.front());
  for (const std::string& entry : entries)
    if (std::find(Missing.begin(), Missing.end(), entry) == Missing.end()) {
      first = Trim(entry);
      break;
    }
  if (IsFtpEntry(directory)) {
    S.Output.BlockSize = 1;
    S.Output.DriveSize = S.Output.DriveFree = S.Output.DriveUsed = 0;
    S.Output.DriveType = 0;
  } else {
    S.Output.SetBlockSize(first);
    const TDiskSpace space = DiskSpace(first);
    S.Output.DriveSize = std::nearbyint(space.TotalBytes);
    // Free is what the user may write; used counts every block in use, as df has them.
    S.Output.DriveFree = std::nearbyint(space.FreeToCaller);
    S.Output.DriveUsed = S.Output.DriveSize - std::nearbyint(space.TotalFree);
    S.Output.DriveType = static_cast<uint32_t>(space.DriveType);
  }
  S.Output.DirectorySized = directory;
}

void TSizingRun::RunEstimate(TDateTime start) {
  S.Progress.ShowProgressPanel(true, true);
  S.Progress.HideProgressBar();
  S.Progress.PhaseChanged(TSizingPhase::Estimating, {});
  S.Progress.EstimateChanged(false, 0, 0);  // the previous run's totals are not this one's
  S.Progress.RunStarted(start);
  S.Log.Log("----- Start of GetSizingTotals");
  double files = 0;
  double directories = 0;
  Estimate.Reset();
  if (StartCountAlong()) return;
  GetSizingTotals(S.Input.Directory, files, directories);
  Estimate.StartBar(files, directories);
}

bool TSizingRun::StartCountAlong() {
  // With one directory, no exclusions and reader threads, the readers read every directory the
  // walk enters: they count while the walk goes on instead of the walk waiting for the count.
  const std::string& directory = S.Input.Directory;
  if (!Config.UseReadAhead || Config.ReadAheadThreads <= 0 || directory.find('|') != std::string::npos ||
      Trim(directory).empty() || IsFtpEntry(directory) || !S.Input.DirExclusion().Empty())
    return false;
  RetirePrestarted();
  std::unique_ptr<TReadAheadListingSource> source =
      MakeReadAheadSource(directory, Config.ReadAheadEntries, 1, /*countAlong=*/true);
  Estimate.CountAlong(*source);
  Prestarted.emplace_back(0, std::move(source));
  return true;
}

void TSizingRun::GetSizingTotals(std::string_view directoryText, double& files, double& directories) {
  // Each entry is counted by a source that reads ahead below it and is kept for the walk, so the
  // estimate reads no directory that the walk reads again. What the buffer cannot hold is left
  // for the walk to find: the count is then partial.
  RetirePrestarted();
  size_t room = Config.ReadAheadEntries;
  std::vector<std::string> counted;  // roots counted so far, with their trailing separators
  const std::vector<std::string> entries = SplitList(directoryText, '|');
  // Every entry's source may be alive at once: they share the descriptors held open.
  const auto sourcesAlive = static_cast<int>(std::count_if(
      entries.begin(), entries.end(), [](const std::string& e) { return !Trim(e).empty() && !IsFtpEntry(e); }));
  const auto partial = [this] { Estimate.MarkPartial(); };
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string& entry = entries[i];
    if (Trim(entry).empty() || IsFtpEntry(entry)) continue;
    // An entry inside one counted before is sized with it: the walk enters a directory once.
    const std::string root = EnsureTrailingSeparator(RemoveTrailingSeparator(entry));
    if (std::any_of(counted.begin(), counted.end(),
                    [&root](const std::string& outer) { return root.compare(0, outer.size(), outer) == 0; }))
      continue;
    // A source with little room would hardly read ahead for its own walk.
    if (room == 0 || room < Config.ReadAheadEntries / 8) {
      partial();
      continue;
    }
    std::unique_ptr<TReadAheadListingSource> source = MakeReadAheadSource(entry, room, sourcesAlive);
    if (!source->CountBelowRoot(files, directories, [this] { return InterruptRequested(); })) {
      RetireSource(*source);
      return;  // interrupted
    }
    if (source->CountWasPartial()) partial();
    const size_t held = source->BufferedEntryCount();
    room = held >= room ? 0 : room - held;
    counted.push_back(root);
    Prestarted.emplace_back(i, std::move(source));
    if (Config.AllowInterruptSizing && Aborted()) return;
  }
}

// Hands over the source the estimate started for the entry at this index. Null means there is
// none, because the estimate did not run or skipped the entry, and the caller then makes a new
// source.
std::unique_ptr<TDirListingSource> TSizingRun::TakePrestarted(size_t index) {
  for (auto it = Prestarted.begin(); it != Prestarted.end(); ++it) {
    if (it->first != index) continue;
    std::unique_ptr<TDirListingSource> source = std::move(it->second);
    Prestarted.erase(it);
    return source;
  }
  return nullptr;
}

void TSizingRun::RetireSource(const TDirListingSource& source) {
  ListingsRead += source.DirectoriesRead();
  Estimate.SourceGone(source);
}

void TSizingRun::RetirePrestarted() {
  for (const auto& [index, source] : Prestarted) RetireSource(*source);
  Prestarted.clear();
}

bool TSizingRun::ConfirmAlreadySized() {
  TSizingNode* first = S.Tree.First();
  if (!first) return true;
  std::vector<const TSizingNode*> tops;
  if (first->Data().IsRoot()) {
    for (const auto& child : first->Children()) tops.push_back(child.get());
  } else {
    tops.push_back(first);
  }
  bool alreadySized = false;
  for (const std::string& entry : SplitList(S.Input.Directory, '|')) {
    const std::string wanted = UpperCase(RemoveTrailingSeparator(entry));
    for (const TSizingNode* top : tops)
      if (UpperCase(RemoveTrailingSeparator(top->Name())) == wanted) alreadySized = true;
  }
  if (!alreadySized) return true;
  return S.Prompts.AskYesNo("One of the directories in (" + S.Input.Directory +
                            ") already exists in the sizing.  Do you want to include it again?");
}

void TSizingRun::CreateRootNode(bool addToSizing) {
  const auto makeRoot = [&] {
    TDirInfo info;
    info.DirType = static_cast<uint8_t>(TDirType::Root);
    info.DirId = S.Tree.NextId();
    return info;
  };
  S.Progress.TreeChanging();
  const bool several = Config.UseRootNode || S.Input.Directory.find('|') != std::string::npos;
  if (several && (S.Tree.IsEmpty() || !addToSizing)) S.Tree.AddTopLevel(makeRoot()).SetName(S.Input.RootNodeTitle);
  TSizingNode* first = S.Tree.First();
  if (first && !first->Data().IsRoot()) {
    // Adding to a Sizing of one directory: the old first node moves under a new root.
    std::unique_ptr<TSizingNode> old = S.Tree.ReleaseTopLevel(0);
    TSizingNode& root = S.Tree.AddTopLevel(makeRoot());
    root.SetName(S.Input.RootNodeTitle);
    old->Data().ParentDirId = root.Data().DirId;
    root.AdoptChild(std::move(old));
  }
  S.Progress.TreeChanged();
}

void TSizingRun::WriteScanDumpHeader() {
  if (!S.Log.DumpEnabled()) return;
  for (int i = 0; i < 5; ++i) S.Log.Dump("");
  const std::string rule(52, '-');
  S.Log.Dump(rule);
  S.Log.Dump("          Start of Scan of : " + S.Input.Directory);
  S.Log.Dump("              Date: " + ShortDateTimeText(TClock::Now()));
  S.Log.Dump(rule);
}

// Indents by one space per level, and files by two more: a file in a directory at depth 2 starts
// after four spaces. An empty line goes before each directory.
void TSizingRun::ScanDumpLine(std::string_view text, int depth, bool isDirectory) {
  if (!S.Log.DumpEnabled()) return;
  std::string line(static_cast<size_t>(depth), ' ');
  if (isDirectory) {
    S.Log.Dump("");
  } else {
    line += "  ";
  }
  line += text;
  S.Log.Dump(line);
}

void TSizingRun::SizeEntries() {
  std::string currentEntry;
  try {
    const std::vector<std::string> entries = SplitList(S.Input.Directory, '|');
    for (size_t i = 0; i < entries.size(); ++i) {
      const std::string& entry = entries[i];
      currentEntry = entry;
      ProgressMarker = entry;
      if (Trim(entry).empty()) continue;
      if (std::find(Missing.begin(), Missing.end(), entry) != Missing.end()) {
        AddMissingEntry(entry);
      } else if (IsFtpEntry(entry)) {
        S.Ftp.SizeFtpEntry(
            entry, S.Tree.First(),
            {S.Input, S.Output, S.Tree, S.Progress, S.Prompts, S.Log, S.AbortSizing, Config.AllowInterruptSizing});
      } else {
        uint32_t device = 0;
        uint64_t inode = 0;
        const bool known = DirectoryIdentity(entry, device, inode);
        if (!FirstVisit(entry, known, device, inode)) continue;
        S.Log.Log("----- Start of SizeDirectory");
        EntryBoundary = known ? Boundary.StartingOn(device) : Boundary;
        std::unique_ptr<TDirListingSource> source = TakePrestarted(i);
        if (!source) source = MakeListingSource(entry);
        // Retired also when the walk throws: the estimate must not ask a source that is gone.
        struct TRetire {
          TSizingRun& Run;
          const TDirListingSource& Source;
          ~TRetire() { Run.RetireSource(Source); }
        } retire{*this, *source};
        SizeListedDirectory(*source, entry, S.Tree.First(), nullptr);
        Estimate.WalkEnded(*source);
        S.Log.Log("----- End   of SizeDirectory");
      }
      if (Aborted()) break;
    }
  } catch (const std::exception& error) {
    NoteHandledException("Sizing a directory entry", error);
    S.Log.Log("*** An Error occurred while sizing individual directory: " + currentEntry);
    S.Log.Log(std::string("--- ") + error.what());
    S.Progress.ReportError("An error occurred while sizing " + currentEntry + ": " + error.what());
  }
}

// The walk's source for an entry the estimate left none for. Live listing is used when read-ahead
// is off.
std::unique_ptr<TDirListingSource> TSizingRun::MakeListingSource(const std::string& entry) const {
  if (!Config.UseReadAhead) return std::make_unique<TLiveListingSource>();
  // Sources the estimate prestarted for later entries read along with this one.
  return MakeReadAheadSource(entry, Config.ReadAheadEntries, 1 + static_cast<int>(Prestarted.size()));
}

TMountBoundary TSizingRun::BoundaryOf(const std::string& entry) const {
  uint32_t device = 0;
  uint64_t inode = 0;
  return DirectoryIdentity(entry, device, inode) ? Boundary.StartingOn(device) : Boundary;
}

std::unique_ptr<TReadAheadListingSource> TSizingRun::MakeReadAheadSource(const std::string& entry, size_t entries,
                                                                         int sourcesAlive, bool countAlong) const {
  const std::string root = EnsureTrailingSeparator(RemoveTrailingSeparator(entry));
  TReadAheadLimits limits;
  limits.MaxBufferedEntries = entries;
  limits.MaxBufferedDirectories = Config.ReadAheadDirectories;
  limits.Workers = Config.UseReadAhead ? Config.ReadAheadThreads : 0;
  limits.SourcesAlive = sourcesAlive;
  limits.GrowWhenBlocked = Config.ReadAheadGrowWhenBlocked;
  limits.GrowthWindow = Config.ReadAheadGrowthWindow;
  limits.CountAlong = countAlong;
  return std::make_unique<TReadAheadListingSource>(root, S.Input.DirExclusion(), S.AbortSizing, limits,
                                                   BoundaryOf(entry));
}

const std::vector<std::string>& TSizingRun::IncludeMasks() {
  // Split once, not for every directory.
  if (MasksSplitFrom != S.Input.IncFileSpecs) {
    MasksSplitFrom = S.Input.IncFileSpecs;
    SplitMasks = SplitList(MasksSplitFrom, ';');
  }
  return SplitMasks;
}

// Sizes one directory and everything below it with a live source. The start directory itself does
// not pass FirstVisit here, though its sub-directories do.
TDirInfo& TSizingRun::SizeDirectory(std::string path, TSizingNode* parent) {
  TLiveListingSource source;
  return SizeListedDirectory(source, std::move(path), parent, nullptr);
}

struct TSizingRun::TWalkFrame {
  TSizingNode* Node = nullptr;
  int Depth = 0;
  bool Interrupted = false;  // the run was aborted while the directory was read: left as it is
  bool Listed = false;       // the parent's listing told the owner id
  bool ListingOpened = false;
  uint32_t Uid = 0;
  std::vector<TDirQueueObj> Queue;  // sub-directories to size, in order
  size_t NextChild = 0;
};

class TSizingRun::TStackQueues final : public TWalkQueues {
 public:
  explicit TStackQueues(const std::vector<TWalkFrame>& stack) : Stack(stack) {}
  void ForEachQueued(const std::function<void(size_t, int)>& visit) const override {
    for (const TWalkFrame& frame : Stack) visit(frame.Queue.size() - frame.NextChild, frame.Depth);
  }

 private:
  const std::vector<TWalkFrame>& Stack;
};

TDirInfo& TSizingRun::SizeListedDirectory(TDirListingSource& source, std::string path, TSizingNode* parent,
                                          const TDirQueueObj* listed) {
  std::vector<TWalkFrame> stack;
  const TStackQueues queues(stack);
  Estimate.WatchWalk(&queues);
  struct TForget {
    TSizingEstimate& Estimate;
    ~TForget() { Estimate.WatchWalk(nullptr); }
  } forget{Estimate};
  stack.push_back(EnterDirectory(source, std::move(path), parent, parent ? parent->Level() + 1 : 0, listed));
  TDirInfo& top = stack.front().Node->Data();
  while (!stack.empty()) {
    TWalkFrame& frame = stack.back();
    // After an abort the Sizing is discarded: no nodes for the rest of the queue.
    if (!frame.Interrupted && frame.NextChild < frame.Queue.size() && !Aborted()) {
      TDirQueueObj child = std::move(frame.Queue[frame.NextChild++]);
      TSizingNode* node = frame.Node;
      std::string childPath = JoinPath(node->DiskPath(), child.Name);
      if (!FirstVisit(childPath, child.HasIdentity, child.Device, child.Inode)) continue;
      const int depth = frame.Depth + 1;
      stack.push_back(EnterDirectory(source, std::move(childPath), node, depth, &child));
      continue;
    }
    if (!frame.Interrupted) LeaveDirectory(frame);
    const TDirInfo& done = frame.Node->Data();
    stack.pop_back();
    if (!stack.empty()) AddChild(stack.back().Node->Data(), done);
  }
  return top;
}

bool TSizingRun::FirstVisit(const std::string& path, bool known, uint32_t device, uint64_t inode) {
  if (!known || VisitedDirectories.Insert(device, inode)) return true;
  S.Log.Log("Directory already sized in this Sizing, not entered again - " + path);
  return false;
}

void TSizingRun::NoteUnreadable(TDirInfo& info, const std::string& path, int error) {
  // A directory that vanished (or became a file) since its parent was listed holds nothing.
  if (error == ENOENT || error == ENOTDIR) return;
  info.Unreadable = true;
  ++Unreadable.Count;
  // Count goes on past the limit while the list of paths stops there, which keeps memory bounded
  // however many directories fail.
  if (Unreadable.First.size() < kNamedUnreadable) Unreadable.First.push_back(path);
  S.Log.Log("Directory could not be read (" + std::generic_category().message(error) + ") - " + path);
}

void TSizingRun::AddMissingEntry(const std::string& entry) {
  const std::string path = Trim(entry);
  const int error = DirectoryError(path);
  Notify("The Directory to be Sized does not exist: " + path + " (" +
         std::generic_category().message(error ? error : ENOENT) + "); the other directories are sized");
  // A node of its own with nothing in it, marked as not read, so that the results say so.
  TSizingNode& node = S.Tree.AddEmptyNode(S.Tree.First());
  TDirInfo& info = node.Data();
  node.SetName(EnsureTrailingSeparator(path));
  info.DirId = S.Tree.NextId();
  info.ParentDirId = node.Parent() ? node.Parent()->Data().DirId : 0;
  info.Unreadable = true;
  ++Unreadable.Count;
  if (Unreadable.First.size() < kNamedUnreadable) Unreadable.First.push_back(path);
  S.Log.Log("Directory could not be read (" + std::generic_category().message(error ? error : ENOENT) + ") - " + path);
}

void TSizingRun::ReportUnreadable() {
  if (Unreadable.Count == 0) return;
  S.Log.Log("Directories that could not be read: " + std::to_string(Unreadable.Count));
  std::string shown = "Directories that could not be read: " + std::to_string(Unreadable.Count);
  for (const std::string& path : Unreadable.First) {
    S.Log.Log("  " + path);
    shown += "\n  " + path;
  }
  if (Unreadable.Count > Unreadable.First.size()) {
    const std::string more = "  ... and " + std::to_string(Unreadable.Count - Unreadable.First.size()) + " more";
    S.Log.Log(more);
    shown += "\n" + more;
  }
  S.Progress.ReportError(shown);
}

TSizingRun::TWalkFrame TSizingRun::EnterDirectory(TDirListingSource& source, std::string path, TSizingNode* parent,
                                                  int depth, const TDirQueueObj* listed) {
  TInputObject& in = S.Input;
  TSizingNode& node = S.Tree.AddEmptyNode(parent);
  TDirInfo& info = node.Data();
  TWalkFrame frame;
  frame.Node = &node;
  frame.Depth = depth;
  frame.Listed = listed != nullptr;
  frame.Uid = listed ? listed->Uid : 0;
  if (S.Log.LogEnabled()) S.Log.Log("Directory Being Sized - " + path);
  ScanDumpLine(path, depth, true);
  S.Progress.DirectoryEntered(path);
  S.Progress.SetCodeSection("SizeDirectory");

  // One separator at the end, put right in place: a new string per directory costs more
  // than the rest of an empty directory's bookkeeping.
  if (path.size() > 1 && path.back() == kPathSeparator) path.pop_back();
  if (listed) {
    // The parent's listing examined this directory already.
    info.DirAttr = listed->Attr;
  } else {
    TKzSearchRec self;
    TFindGuard guard(self);
    info.DirAttr = FindFirst(path, 0xFFFF, 0, self, 0) == 0 ? self.Attr : 0;
  }
  if (!path.empty() && path.back() != kPathSeparator) path += kPathSeparator;
  info.DirId = S.Tree.NextId();
  info.ParentDirId = parent ? parent->Data().DirId : 0;
  if (in.DoUpdateFileAccessStats) {
    if (S.Output.IsNovellShare)
      info.Rights.Gather(path);
    else
      info.Permissions.Gather(path);
  }

  std::vector<TDirQueueObj>& queue = frame.Queue;
  const bool everyFile = in.IncFileSpecs == "*.*";
  const auto excludeMask = static_cast<uint32_t>(in.ExcFileAttr);
  const auto mustHaveMask = static_cast<uint32_t>(in.MustHaveFileAttr);
  std::unique_ptr<TDirListing> listing = source.Next(path);
  frame.ListingOpened = listing->Opened;
  if (!listing->Opened || listing->Error != 0) NoteUnreadable(info, path, listing->Error);
  const auto queueDirectory = [&](const TKzSearchRec& rec) {
    std::string child = JoinPath(path, rec.Name);
    if (rec.Platform.HasStat && !EntryBoundary.Enters(rec.Platform.Device)) {
      S.Log.Log("Directory not entered, " + EntryBoundary.Refusal(rec.Platform.Device) + " - " + child);
      return;
    }
    if (in.IsDirectoryIncluded(child))
      queue.push_back(
          {rec.Name, rec.Attr, rec.Platform.Uid, rec.Platform.HasStat, rec.Platform.Device, rec.Platform.Inode});
  };
  // Returns false when the run was interrupted.
  const auto forEachSelected = [&](std::string_view mask, uint32_t exclude, uint32_t mustHave, bool stopOnAbort,
                                   const auto& onEntry) {
    TKzSearchRec& rec = EntryRec;
    if (ListingServesMask(mask)) {
      TListingCursor cursor(*listing, mask, exclude, mustHave);
      for (int result = cursor.First(rec); result == 0 && !(stopOnAbort && Aborted());) {
        onEntry(rec);
        result = cursor.Next(rec);
        if (InterruptRequested()) return false;
      }
      return true;
    }
    // A mask the listing cannot serve (one that holds a separator) goes to the find-files routines.
    TKzSearchRec named;
    TFindGuard guard(named);
    const auto includeMask = static_cast<uint32_t>(in.IncFileAttr) | FileAttr::Directory;
    for (int result = FindFirst(JoinPath(path, mask), includeMask, exclude, named, mustHave);
         result == 0 && !(stopOnAbort && Aborted());) {
      onEntry(named);
      result = FindNext(named);
      if (InterruptRequested()) return false;
    }
    return true;
  };

  bool interrupted = false;
  KindTally.Start();
  bool inFileSection = false;                // the section is named once per directory, not per file
  const bool dumping = S.Log.DumpEnabled();  // asked once per directory, not per file
  S.Progress.SetFileDirectory(path);
  CountedOnce.Start(IncludeMasks().size());
  for (const std::string& mask : IncludeMasks()) {
    CountedOnce.SetMask(mask);
    interrupted = !forEachSelected(mask, excludeMask, mustHaveMask, false, [&](const TKzSearchRec& rec) {
      S.Progress.SetFileName(rec.Name);
      if (IsDirectory(rec)) {
        if (everyFile) queueDirectory(rec);
      } else if (CountedOnce.First(rec.Name)) {
        if (!std::exchange(inFileSection, true)) S.Progress.SetCodeSection("UpdateNewDirInfo");
        if (dumping) ScanDumpLine(rec.Name, depth, false);
        UpdateNewDirInfo(node, info, false, path, rec);
      }
    });
    if (interrupted) break;
  }
  if (!interrupted && !everyFile) {
    interrupted = !forEachSelected("*.*", 0, 0, true, [&](const TKzSearchRec& rec) {
      if (IsDirectory(rec)) queueDirectory(rec);
    });
  }
  if (!KindTally.Empty()) info.LargestKind = S.Output.DirKinds.Intern(KindTally.Winner());
  source.Recycle(std::move(listing));
  // Named from the start, so that a view of the tree shows the directories still being sized.
  frame.Node->SetName(path);
  frame.Interrupted = interrupted;
  if (!interrupted && Config.UseSizeEstimate) Estimate.Step(queue.size(), listed == nullptr, depth);
  return frame;
}

void TSizingRun::LeaveDirectory(TWalkFrame& frame) {
  const TInputObject& in = S.Input;
  TDirInfo& info = frame.Node->Data();
  const std::string path = frame.Node->DiskPath();  // with its trailing separator
  FinishDirectory(info);
  if (S.Output.IsNovellShare) {
    const auto owner = NetWareClient().OwnerOf(RemoveTrailingSeparator(path));
    info.Owner = owner ? (in.TreeView_GetDirOwner ? *owner : std::string()) : std::string("Unknown Owner");
  } else if (Config.PlatformKeepsOwners) {
    if (!in.TreeView_GetDirOwner) info.Owner.clear();
    // The owner id came with the parent's listing; a directory that could not be opened is
    // looked at again, as it may be gone.
    else if (frame.Listed && frame.ListingOpened)
      info.Owner = OwnerNameOfUid(frame.Uid);
    else
      info.Owner = OwnerOf(path, "WINDOWS").Owner;
  }
  CalcPercentages(*frame.Node);
}

void TSizingRun::UpdateNewDirInfo(TSizingNode&, TDirInfo& info, bool onlyModificationDate, std::string_view dirPath,
                                  const TKzSearchRec& rec) {
  if (!S.Input.AcceptsFile(rec, dirPath, S.Output.IsNovellShare)) return;
  // The other links of a file already counted add nothing.
  if (rec.Platform.Links > 1 && !Config.CountEveryHardLink &&
      !CountedLinks.Insert(rec.Platform.Device, rec.Platform.Inode))
    return;
  AddFile(info, rec, onlyModificationDate, S.Output.BlockSize, S.Input, dirPath);
  S.Output.UpdateStatistics(rec, dirPath);
  // The extension when those statistics are gathered, else the registered type.
  if (S.Input.DoUpdateFileExtentStats) {
    KindTally.Add(TFileExtentStats::ExtentOf(rec.Name), static_cast<double>(rec.Size));
    S.Output.DirKinds.Source = TDirKindSource::Extension;
  } else if (S.Input.DoUpdateFileTypeStats) {
    KindTally.Add(FileTypeName(rec.Name), static_cast<double>(rec.Size));
    S.Output.DirKinds.Source = TDirKindSource::RegisteredType;
  }
}

void TSizingRun::FillStatusBar(bool aborted) {
  TSizingNode* first = S.Tree.First();
  if (aborted || !first) {
    S.Progress.FiguresCleared();
    return;
  }
  const TDirInfo& d = first->Data();
  S.Progress.FiguresReady(d, S.Input, S.Output);
  SetSizingTotals(S.Output, d);
}

void TSizingRun::Complete(TDateTime start, bool aborted) {
  RetirePrestarted();
  S.Log.Log("----- Sizing Completed!  - Now Sorting, etc");
  S.Progress.PhaseChanged(TSizingPhase::Updating, {});
  const TDateTime now = TClock::Now();
  if (S.Input.ActivityUseNumofDays) {
    S.Output.ActivityStartDate = now - S.Input.ActivityNumofDays;
    S.Output.ActivityEndDate = now;
  } else {
    S.Output.ActivityStartDate = S.Input.ActivityStartDate;
    S.Output.ActivityEndDate = S.Input.ActivityEndDate;
  }
  ProgressMarker = "Sizing Done - Now performing updates";
  S.Progress.PhaseChanged(TSizingPhase::Sorting, {});
  S.Progress.ProcessEvents();
  S.Progress.TreeChanging();
  S.Tree.Sort(S.SortOrder, S.Input);
  S.Output.SortListsBySize();
  const TDateTime end = TClock::Now();
  S.Output.TotalDuration = static_cast<int32_t>(std::nearbyint((end - start) * 86400.0));
  S.Progress.DurationKnown(S.Output.TotalDuration);
  S.Output.RunDateTime = end;
  S.Tree.Renumber();
  S.Progress.TreeChanged();
  S.Progress.SetSizingRunning(false);
  if (!aborted) S.Progress.RefreshViews(!IsFtpEntry(S.Input.Directory));
  if (Config.MinimizeDuringSizing) S.Progress.MinimizeApplication(false);
  MinimizedPriority.reset();
  Busy = false;
  S.Progress.SetBusy(false);
  S.Progress.ShowProgressPanel(false, false);
  S.Progress.HideProgressBar();
  S.Progress.PhaseChanged(TSizingPhase::Finished, {});
}

bool TSizingRun::StartSizing(bool addToSizing) {
  S.Progress.PhaseChanged(TSizingPhase::Starting, {});
  S.Progress.SetCodeSection("StartSizing");
  S.Progress.ReadEditorsIntoInput();
  WriteScanDumpHeader();
  S.Output.IsNovellShare = !IsFtpEntry(S.Input.Directory) && Config.NetWareClientPresent &&
                           !S.Input.Directory.empty() && NetWareClient().IsNetWareVolume(S.Input.Directory.front());
  TDateTime start = TClock::Now();
  S.AbortSizing.store(false);
  if (!Validate()) return false;
  VisitedDirectories.Clear();
  CountedLinks.Clear();
  Boundary = TMountBoundary::FromMountTable(S.Input.StayOnOneFileSystem);
  EntryBoundary = Boundary;
  Unreadable = {};
  RetirePrestarted();  // from an estimate asked for outside a run
  Estimate.Reset();
  ListingsRead = 0;

  Busy = true;
  // The run is kept from one Sizing to the next: whatever ends this one, the next may start.
  struct TNotBusyAtEnd {
    bool& Busy;
    ~TNotBusyAtEnd() { Busy = false; }
  } notBusyAtEnd{Busy};
  S.Progress.SetBusy(true);
  if (Config.MinimizeDuringSizing) {
    S.Progress.MinimizeApplication(true);
    // Worker threads started from here on inherit the lowered priority.
    MinimizedPriority.emplace(Config.MinimizedPriority);
  }
  bool aborted = false;
  // Every file of the Sizing is aged from its start.
  struct TAgeReferenceHold {
    TInputObject& Input;
    ~TAgeReferenceHold() { Input.HoldAgeReference(std::nullopt); }
  } ageHold{S.Input};
  try {
    S.Progress.FiguresCleared();
    start = TClock::Now();
    S.Input.HoldAgeReference(start);
    if (!addToSizing) ClearSizing();
    S.SortOrder.KeepFirstColumnOnly();
    S.Progress.SetSizingRunning(true);
    ReadVolumeFigures();
    S.Progress.SetUnitText(S.Input.UnitSuffix(false));
    if (!addToSizing) S.Tree.ResetCounter();

    MarkPhase("sizing-setup");
    if (Config.UseSizeEstimate && !IsFtpEntry(S.Input.Directory)) {
      RunEstimate(start);
      MarkPhase("estimate-first-phase");
    } else {
      S.Progress.ShowProgressPanel(false, false);
    }
    if (!ConfirmAlreadySized()) {
      Complete(start, false);
      return true;
    }
    CreateRootNode(addToSizing);

    const bool namedByDirectory =
        !Config.UseRootNode && S.Input.Directory.find('|') == std::string::npos && S.Tree.IsEmpty();
    S.Progress.SizingNamed(Config.ApplicationTitle, namedByDirectory ? S.Input.Directory : S.Tree.First()->Name());

    S.Progress.TreeChanging();
    SizeEntries();
    MarkPhase("walk");
    // The read-ahead buffer and listings, freed in the readers' heaps, go back to the system
    // before the tree is saved or shown: otherwise they stay resident beside what comes next.
    ReleaseFreeHeapMemory();
    S.Progress.TreeChanged();
    if (!Aborted()) Estimate.FinishWalk();

    if (TSizingNode* first = S.Tree.First()) {
      ProgressMarker = "Before UpdateRootNode";
      UpdateRootTotals(*first);
      ProgressMarker = "Before CalcDirPercentages";
      CalcPercentages(*first);
    }
    aborted = Aborted();
    if (aborted) {
      Notify("Sizing has been Interrupted before completing!\n\rSizing Data is not accurate... and will be deleted!");
      ClearSizing();
    }
    if (!aborted) ReportUnreadable();
    ProgressMarker = "Before Update of Status Bar";
    FillStatusBar(aborted);
    Complete(start, aborted);
  } catch (const std::exception& error) {
    NoteHandledException("Sizing a directory", error);
    S.Log.Log("*** An Error occurred while sizing the following directory: " + S.Input.Directory);
    S.Log.Log("--- The Error Code is : " + ProgressMarker);
    S.Log.Log(std::string("--- ") + error.what());
    S.Progress.ReportError("The Sizing of " + S.Input.Directory + " ended with an error (" + ProgressMarker +
                           "): " + error.what());
    S.Progress.PhaseChanged(TSizingPhase::Failed, {});
    Complete(start, aborted);
  }
  return true;
}

}  // namespace orvalis
