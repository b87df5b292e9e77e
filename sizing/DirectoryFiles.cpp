/*
 * Lists the files of one directory that pass an input's masks and filters, walks a tree handing
 * such a list per directory to a callback, and takes a single file's share back out of a sizing
 * node. The walk gets each directory's files from the single-directory listing and finds the
 * sub-directories in a listing of its own. Removal rebuilds a search record from the size,
 * attributes and on-disk size stored in a file's entry, so those fields must still hold what the
 * listing put there.
 */
#include "sizing/DirectoryFiles.h"

#include <deque>

#include "engine/DateTime.h"
#include "engine/DirAccumulation.h"
#include "engine/DirListing.h"
#include "engine/FindFiles.h"
#include "engine/FirstMaskMatch.h"
#include "engine/InputEnums.h"
#include "engine/InputObject.h"
#include "engine/ListRoutines.h"
#include "engine/PathRoutines.h"
#include "engine/SizingNode.h"
#include "platform/OwnerLookup.h"

namespace orvalis {
namespace {

// A packed value that does not unpack yields kNoDate, so the file stays in the list without that
// date.
TDateTime DateOf(uint32_t packed) { return UnpackDateTime(packed).value_or(kNoDate); }

// The sub-directories a Sizing would enter, in listing order.
void QueueSubDirectories(const TDirListing& listing, const std::string& dir, const TInputObject& input,
                         std::deque<std::string>& queue) {
  for (const TListedEntry& entry : listing.Entries) {
    if (!(entry.Attr & FileAttr::Directory)) continue;
    const std::string_view name = listing.NameOf(entry);
    // Queuing "." or ".." would send the walk back to the same directory or up to its parent,
    // without end.
    if (name.empty() || name == "." || name == "..") continue;
    std::string path = JoinPath(dir, name);
    // An excluded directory is not queued, so nothing below it is reached through it either.
    if (input.IsDirectoryIncluded(path)) queue.push_back(std::move(path));
  }
}

}  // namespace

TDirectoryFiles ListDirectoryFiles(const std::string& directory, TInputObject& input, bool isNovellShare,
                                   bool withOwner) {
  TDirectoryFiles result;
  const std::string path = EnsureTrailingSeparator(directory);
  const auto exclude = static_cast<uint32_t>(input.ExcFileAttr);
  const auto mustHave = static_cast<uint32_t>(input.MustHaveFileAttr);
  // Shared by all masks: with "*.txt;a*", a.txt matches twice but is listed, and added to Bytes,
  // once.
  TFirstMaskMatch once;
  const auto add = [&](const TKzSearchRec& rec) {
    if ((rec.Attr & FileAttr::Directory) || !input.AcceptsFile(rec, path, isNovellShare) || !once.First(rec.Name))
      return;
    TFileInfo file;
    file.FileName = rec.Name;
    file.Size = static_cast<double>(rec.Size);
    file.CrtDate = DateOf(rec.CreateTime);
    file.ModDate = DateOf(rec.WriteTime);
    file.AccDate = DateOf(rec.AccessTime);
    file.Attr = rec.Attr;
    file.CompSize = static_cast<double>(CompressedSize(path, rec));
    if (withOwner) file.Owner = OwnerOf(JoinPath(path, rec.Name), "WINDOWS").Owner;
    result.Bytes += file.Size;
    result.Files.push_back(std::move(file));
  };

  // Read once, then selected per mask from memory, as the Sizing does.
  TDirListing listing;
  // Set by the first mask the listing can serve; later ones reuse it. When no mask needs the
  // listing, the directory is not read and Error keeps its initial value.
  bool listed = false;
  TKzSearchRec rec;
  const std::vector<std::string> masks = SplitList(input.IncFileSpecs, ';');
  once.Start(masks.size());
  for (const std::string& mask : masks) {
    once.SetMask(mask);
    if (ListingServesMask(mask)) {
      if (!listed) {
        ReadDirListing(path, listing);
        listed = true;
        result.Error = listing.Error;
      }
      TListingCursor cursor(listing, mask, exclude, mustHave);
      for (int found = cursor.First(rec); found == 0; found = cursor.Next(rec)) add(rec);
      continue;
    }
    // A mask without wildcards names one entry.
    TKzSearchRec named;
    TFindGuard guard(named);
    // Directories found under this name pass the search and are then dropped by add.
    const auto include = static_cast<uint32_t>(input.IncFileAttr) | FileAttr::Directory;
    for (int found = FindFirst(JoinPath(path, mask), include, exclude, named, mustHave); found == 0;
         found = FindNext(named))
      add(named);
  }
  return result;
}

// blockSize must be the one the Sizing used, or the clusters taken away differ from those added.
void RemoveFileFigures(TSizingNode& node, const TFileInfo& file, int32_t blockSize) {
  // The file's record built as the Sizing built it, then taken away again.
  TKzSearchRec rec;
  rec.Name = file.FileName;
  rec.Size = static_cast<int64_t>(file.Size);
  rec.Attr = file.Attr;
  // What it held on disk, as the listing told: the clusters it took go with it.
  rec.Platform.HasStat = true;
  rec.Platform.AllocatedBytes = static_cast<uint64_t>(file.CompSize);
  TInputObject noActivity;
  noActivity.DoUpdateActivityStats = false;
  TDirInfo removed;
  AddFile(removed, rec, true, blockSize, noActivity, {});
  // The ancestors' totals and the node's own Curr figures are separate steps, both fed from the
  // same removed record.
  SubtractFromAncestors(node, removed);
  TDirInfo& own = node.Data();
  own.CurrDirSize -= removed.CurrDirSize;
  own.CurrDirFiles -= removed.CurrDirFiles;
  own.CurrActDirSize -= removed.CurrActDirSize;
  own.CurrCompDirSize -= removed.CurrCompDirSize;
}

}  // namespace orvalis

namespace orvalis {

TFileListOptions ParseFileListFlags(const std::string& flags) {
  TFileListOptions options;
  // Flags go by position, and a missing one counts as off: "101" sets both options, "1" only the
  // sub-directories. The second character is not looked at.
  options.IncludeSubDirs = flags.size() > 0 && flags[0] == '1';
  options.IncludeOwner = flags.size() > 2 && flags[2] == '1';
  return options;
}

// Breadth-first: sub-directories join the end of the queue, so a root with x and y, and z inside
// x, is visited as root, x, y, z. False means aborted, which is checked between directories; a
// read error goes to visit and the walk carries on.
bool WalkDirectoryFiles(const std::string& directory, TInputObject& input, bool includeSubDirs, bool withOwner,
                        const std::function<bool()>& aborted,
                        const std::function<void(const std::string& dir, TDirectoryFiles& files, int error)>& visit) {
  std::deque<std::string> queue{RemoveTrailingSeparator(directory)};
  TDirListing listing;
  while (!queue.empty()) {
    if (aborted && aborted()) return false;
    // Taken out before the pop, which destroys the queue's element.
    const std::string dir = std::move(queue.front());
    queue.pop_front();
    int error = 0;
    if (includeSubDirs) {
      ReadDirListing(dir, listing);
      QueueSubDirectories(listing, dir, input, queue);
      error = listing.Error;
    }
    TDirectoryFiles files = ListDirectoryFiles(dir, input, false, withOwner);
    // An error from the sub-directory read wins over one from listing the files.
    visit(dir, files, error ? error : files.Error);
  }
  return true;
}

}  // namespace orvalis
