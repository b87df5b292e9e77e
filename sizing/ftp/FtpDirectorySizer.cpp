/*
 * Walks a server's directories depth first and builds one tree node for each directory entered.
 * SizeEntry keeps a stack of frames: FtpSizeDirectory makes a frame from a listing, counting the
 * files at once and queueing the sub-directories, and the loop lists the queued ones one at a
 * time. A directory is finished and added to its parent only after its queue is done. Run points
 * to the caller's services for the length of one SizeFtpEntry call, and the helpers rely on it.
 */
#include "sizing/ftp/FtpDirectorySizer.h"

#include "engine/DirAccumulation.h"
#include "engine/InputObject.h"
#include "engine/ListRoutines.h"
#include "engine/OutputObject.h"
#include "engine/SearchRec.h"
#include "engine/SizingNode.h"
#include "engine/UserPrompts.h"
#include "sizing/RunLog.h"
#include "sizing/SizingProgress.h"
#include "sizing/SizingTree.h"
#include "sizing/ftp/FtpConnect.h"
#include "sizing/ftp/KzFTPSiteList.h"

namespace orvalis {
namespace {

// Failures in a row; a directory that lists properly sets the count back to zero.
constexpr int kFailuresBeforeGivingUp = 3;
const char* const kUnknownOwner = "Unknown Owner";

// The root already ends in "/": "/" and "pub" give "/pub", while "/pub" and "docs" give
// "/pub/docs".
std::string JoinServerPath(const std::string& directory, const std::string& name) {
  return directory == "/" ? "/" + name : directory + "/" + name;
}

TDateTimeParts Today() { return DecodeDateTime(TClock::Now()); }

}  // namespace

TFtpDirectorySizer::TFtpDirectorySizer(TKzFTPSiteList& sites, TFtpClientSettings settings)
    : Sites(sites), Sizing(std::move(settings)) {}

// Run must be set before SizeEntry, since the helpers dereference it. Both ways out close the
// connection and clear it, so no pointer to the caller's services stays in Run.
void TFtpDirectorySizer::SizeFtpEntry(std::string_view entry, TSizingNode* parent, const TFtpSizingServices& run) {
  Run = &run;
  Sizing.SetCancelFlag(&run.AbortSizing);
  try {
    SizeEntry(entry, parent, run);
  } catch (...) {
    Sizing.Disconnect();
    Run = nullptr;
    throw;
  }
  // Also when a step failed.
  Sizing.Disconnect();
  Run = nullptr;
}

// Where interrupting is allowed, waiting events are handled first, so that an Esc key just pressed
// already counts.
bool TFtpDirectorySizer::Interrupted() {
  if (!Run->AllowInterruptSizing) return Run->AbortSizing.load();
  Run->Progress.ProcessEvents();
  return Run->AbortSizing.load();
}

// Capturing serverPath by reference works because RunOffThread does not return before the job is
// done.
TFtpListResult TFtpDirectorySizer::ListDirectory(const std::string& serverPath) {
  return RunOffThread([this, &serverPath] { return Sizing.List(serverPath); },
                      [this] { Run->Progress.ProcessEvents(); });
}

void TFtpDirectorySizer::ShowCounts() { Run->Progress.FtpCountsChanged(DirectoriesSized, FilesSeen); }

void TFtpDirectorySizer::SizeEntry(std::string_view entry, TSizingNode* parent, const TFtpSizingServices& run) {
  const TFtpEntryName name = SplitFtpEntry(entry);
  Server = name.Server;
  if (!Sites.FindSite(Server)) {
    run.Prompts.ShowMessage(TMessageKind::Warning, kFtpSiteNotConfigured);
    return;
  }
  run.Progress.ShowProgressPanel(true, true);
  run.Progress.PhaseChanged(TSizingPhase::SizingFtpSite, Server);
  const auto pump = [&run] { run.Progress.ProcessEvents(); };
  if (!Sizing.Connected() && !ConnectFtpClient(Sites, Server, Sizing, run.Prompts, pump)) {
    // After an abort the failed login is the user's own doing, so nothing is said.
    if (!run.AbortSizing.load())
      run.Prompts.ShowMessage(TMessageKind::Warning, "Failed to connect to the FTP Server:" + Server);
    return;
  }
  const std::string top = "/" + name.Path;
  TFtpListResult listed = ListDirectory(top);
  // A top directory whose listing was cut is still sized from the part that came.
  if (!listed.Ok && !listed.Cut) {
    if (run.AbortSizing.load()) return;
    run.Prompts.ShowMessage(TMessageKind::Warning, ChangeDirProblem(top, Server, listed.Error));
    run.Prompts.ShowMessage(TMessageKind::Warning,
                            "Failed to change to Directory: " + name.Path + " on sever: " + Server);
    return;
  }
  // "FTP:srv/pub/" for the path "pub", and "FTP:srv/" for an empty path. Child names are built by
  // appending, so the closing "/" is needed.
  EntryRoot = "FTP:" + Server + "/" + (name.Path.empty() ? "" : name.Path + "/");
  // The state of the walk belongs to one entry and starts afresh for the next.
  Visited.clear();
  DirectoriesSized = FilesSeen = 0;
  FailuresInARow = 0;
  GaveUp = false;

  std::vector<TFrame> stack;
  stack.push_back(FtpSizeDirectory(listed, top, EntryRoot, kUnknownOwner, parent, 0));
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    // After an interrupt, an abort or giving up, no further child is listed, but the frames on the
    // stack are still finished below, so the totals gathered so far reach the top node.
    if (!frame.Interrupted && !GaveUp && frame.Next < frame.Queue.size() && !run.AbortSizing.load()) {
      // The child, path, node and depth are copied out before push_back, which may move the
      // stack's storage and leave frame dangling.
      const TQueued child = frame.Queue[frame.Next++];
      const std::string path = JoinServerPath(frame.ServerPath, child.Name);
      TSizingNode* node = frame.Node;
      const int depth = frame.Depth + 1;
      const std::string childName = node->Name() + child.Name + "/";
      const TFtpListResult childListing = ListDirectory(path);
      stack.push_back(FtpSizeDirectory(childListing, path, childName, child.Owner, node, depth));
      continue;
    }
    // The queue is done, so the children's totals are already in info. It has to be finished
    // before AddChild passes it on to the parent.
    TDirInfo& info = frame.Node->Data();
    FinishDirectory(info);
    CalcPercentages(*frame.Node);
    stack.pop_back();
    if (!stack.empty()) AddChild(stack.back().Node->Data(), info);
  }
  if (GaveUp)
    run.Prompts.ShowMessage(TMessageKind::Warning, "The FTP Server " + Server + " stopped answering; the Sizing of " +
                                                       std::string(entry) + " is incomplete.");
}

// Adds the node even when the listing failed, so the directory appears in the tree marked
// Unreadable. The returned frame then has an empty queue, unless a cut listing supplied some
// entries.
TFtpDirectorySizer::TFrame TFtpDirectorySizer::FtpSizeDirectory(const TFtpListResult& listed, std::string serverPath,
                                                                std::string name, std::string owner,
                                                                TSizingNode* parent, int depth) {
  const TFtpSizingServices& run = *Run;
  TInputObject& in = run.Input;
  TSizingNode& node = run.Tree.AddEmptyNode(parent);
  TDirInfo& info = node.Data();
  TFrame frame;
  frame.Node = &node;
  frame.ServerPath = std::move(serverPath);
  frame.Depth = depth;
  node.SetName(name);  // named from the start, for the view of a running Sizing
  info.DirId = run.Tree.NextId();
  info.ParentDirId = parent ? parent->Data().DirId : 0;
  info.Owner = std::move(owner);
  run.Progress.FtpDirectoryEntered(name);
  run.Progress.SetFileDirectory(name);
  run.Progress.SetCodeSection("SizeDirectory");
  if (run.Log.LogEnabled()) run.Log.Log("Directory Being Sized - " + name);
  ++DirectoriesSized;

  if (!listed.Ok) {
    info.Unreadable = true;
    run.Log.Log("FTP directory could not be listed (" + listed.Error + ") - " + name);
    // Only failures that suggest a silent server count: a refused directory, a cut listing or an
    // abort neither adds to the count nor resets it. The increment comes last in the condition, so
    // it runs only when the other tests pass. The third such failure in a row ends the walk.
    if (!listed.CannotEnter && !listed.Cut && !run.AbortSizing.load() && ++FailuresInARow >= kFailuresBeforeGivingUp)
      GaveUp = true;
    // A cut listing goes on to be parsed, though the node stays marked Unreadable.
    if (!listed.Cut) return frame;
  } else {
    FailuresInARow = 0;
  }
  const TFtpListing items = listed.Mlsd ? ParseMlsdListing(listed.Text) : ParseListListing(listed.Text, Today());
  for (const std::string& problem : items.Problems) run.Log.Log(problem + " - in " + name);

  // Directories once, whatever the number of masks.
  for (const TFtpItem& item : items.Items) {
    if (item.Kind != TFtpItemKind::Directory) continue;
    const std::string child = name + item.Name;
    if (!in.IsDirectoryIncluded(child)) continue;
    // The entry itself has depth 0, so directories at depth 100 are still entered and those at 101
    // are not.
    if (depth + 1 > kMaxFtpDepth) {
      run.Log.Log("FTP directory deeper than " + std::to_string(kMaxFtpDepth) + " levels, not entered - " + child +
                  "/");
      continue;
    }
    // insert reports false when the value is already there. Servers that send no "unique" fact
    // leave it empty, and such directories are entered each time. The depth test comes first, so a
    // directory refused for its depth is not recorded as visited.
    if (!item.Unique.empty() && !Visited.insert(item.Unique).second) {
      run.Log.Log("Directory already sized in this Sizing, not entered again - " + child + "/");
      continue;
    }
    frame.Queue.push_back({item.Name, item.Owner.empty() ? kUnknownOwner : item.Owner});
  }
  run.Progress.SetCodeSection("UpdateNewDirInfo");
  for (const TFtpItem* item : FilesOfMasks(items.Items, in.IncFileSpecs, MaskMatcher, run.Prompts)) {
    run.Progress.SetFileName(item->Name);
    AddItem(node, info, *item, name);
  }
  // Asked after the files are counted, so an interrupted directory keeps its own files and only
  // its queue is left out.
  frame.Interrupted = Interrupted();
  ShowCounts();
  return frame;
}

void TFtpDirectorySizer::AddItem(TSizingNode&, TDirInfo& info, const TFtpItem& item, const std::string& dirName) {
  const TFtpSizingServices& run = *Run;
  TKzSearchRec rec;
  rec.Name = item.Name;
  rec.Path = dirName;
  rec.WriteTime = item.WriteTime;
  rec.Size = item.Size;
  rec.Attr = 0;
  rec.Owner = item.Owner.empty() ? kUnknownOwner : item.Owner;
  // A refused file enters neither the directory's totals, the statistics nor FilesSeen.
  if (!run.Input.AcceptsFile(rec, dirName, false)) return;
  // A server tells no clusters: the actual size is the size, whatever block size the local
  // entries of the same Sizing have (a Sizing that starts with an FTP entry has block size 1).
  AddFile(info, rec, true, 1, run.Input, dirName);
  run.Output.UpdateStatistics(rec, dirName);
  ++FilesSeen;
}

}  // namespace orvalis
