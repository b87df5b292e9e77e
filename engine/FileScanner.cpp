/*
 * Walks a directory tree breadth-first and hands out one accepted file per Next call. Start only
 * records the root; the following Next resets the queue. For each directory taken from the queue,
 * the masks of its list are enumerated one after another, and sub-directories go to the back of
 * the queue. The position is kept between calls in FSearchRec, RemainingMasks and InListing, so a
 * caller can stop after any file and continue later.
 */
#include "engine/FileScanner.h"

#include <algorithm>
#include <utility>

#include "engine/FindFiles.h"
#include "engine/InputEnums.h"
#include "engine/InputObject.h"
#include "engine/PathRoutines.h"

namespace orvalis {
namespace {

constexpr std::string_view kAllFiles = "*.*";

}  // namespace

TKzFileScanner::TKzFileScanner(TInputObject& input, TAbortCheck abortCheck)
    : Input(input), AbortCheck(std::move(abortCheck)) {}

TKzFileScanner::TKzFileScanner(TInputObject& input, const std::atomic<bool>* abortFlag) : Input(input) {
  SetAbortFlag(abortFlag);
}

TKzFileScanner::~TKzFileScanner() {
  FindClose(FSearchRec);
  FindClose(SubDirRec);
}

void TKzFileScanner::SetAbortCheck(TAbortCheck abortCheck) { AbortCheck = std::move(abortCheck); }

// The check keeps the pointer, not the value, so the flag must outlive its use by the scanner.
// Null removes the check.
void TKzFileScanner::SetAbortFlag(const std::atomic<bool>* abortFlag) {
  if (abortFlag)
    AbortCheck = [abortFlag] { return abortFlag->load(std::memory_order_relaxed); };
  else
    AbortCheck = nullptr;
}

bool TKzFileScanner::AbortRequested() const { return AbortCheck && AbortCheck(); }

void TKzFileScanner::Start(std::string_view rootDir) {
  FRootDir.assign(rootDir);
  FCurrentDir.assign(rootDir);
  Restart = true;
}

void TKzFileScanner::Clear() { FQueue.clear(); }

// FindFirst only records this mask. What it selects depends on the exclude and must-have
// attributes, and directories pass those regardless.
uint32_t TKzFileScanner::IncludeMask() const { return static_cast<uint32_t>(Input.IncFileAttr) | FileAttr::Directory; }

std::string TKzFileScanner::TakeNextMask() {
  std::string mask;
  const size_t separator = RemainingMasks.find(';');
  if (separator == std::string::npos) {
    mask = std::move(RemainingMasks);
    // A moved-from string has no guaranteed content; MoveOnThroughMasks relies on it being empty
    // to end its loop.
    RemainingMasks.clear();
  } else {
    // "*.cpp;*.h" gives "*.cpp" and leaves "*.h" for the next call.
    mask = RemainingMasks.substr(0, separator);
    RemainingMasks.erase(0, separator + 1);
  }
  return mask;
}

int TKzFileScanner::FindFirstWithMask(std::string_view mask) {
  CountedOnce.SetMask(mask);
  return FindFirst(JoinPath(FCurrentDir, mask), IncludeMask(), static_cast<uint32_t>(Input.ExcFileAttr), FSearchRec,
                   static_cast<uint32_t>(Input.MustHaveFileAttr));
}

// A mask without matches and a listing that has ended both leave a nonzero result, so this goes on
// until some mask yields an entry or none is left.
void TKzFileScanner::MoveOnThroughMasks() {
  while (FLastResult != 0 && !RemainingMasks.empty()) FLastResult = FindFirstWithMask(TakeNextMask());
}

bool TKzFileScanner::IsEnterable(std::string_view name) const {
  // On Linux a leading dot marks a hidden directory, which is walked; only "." and ".." are not.
  return !name.empty() && name != "." && name != "..";
}

void TKzFileScanner::QueueIfIncluded(std::string_view name) {
  if (!IsEnterable(name)) return;
  PathScratch = JoinPath(FCurrentDir, name);
  if (!Input.IsDirectoryIncluded(PathScratch)) return;
  FQueue.push_back(TKzDirQueueObj{PathScratch, Input.IncFileSpecs});
}

// Uses its own search record and the all-files mask, since a mask such as "*.txt" would also
// filter directories by name and hide most of the tree.
void TKzFileScanner::QueueSubDirectories() {
  int result = FindFirst(JoinPath(FCurrentDir, kAllFiles), IncludeMask(), static_cast<uint32_t>(Input.ExcFileAttr),
                         SubDirRec, static_cast<uint32_t>(Input.MustHaveFileAttr));
  while (result == 0 && !AbortRequested()) {
    if (SubDirRec.Attr & FileAttr::Directory) QueueIfIncluded(SubDirRec.Name);
    result = FindNext(SubDirRec);
  }
  FindClose(SubDirRec);
}

void TKzFileScanner::CloseListing() { FindClose(FSearchRec); }

bool TKzFileScanner::Next() {
  if (Restart) {
    Clear();
    // The root is queued without the exclusion test that sub-directories go through.
    FQueue.push_back(TKzDirQueueObj{FRootDir, Input.IncFileSpecs});
    Restart = false;
    InListing = false;
    FLastResult = 1;  // nothing open
  }

  for (;;) {
    if (InListing) {
      // The record still holds the file handed out by the previous call, so the listing moves on
      // before anything is tested.
      FLastResult = FindNext(FSearchRec);
      MoveOnThroughMasks();
    } else {
      if (FQueue.empty()) {
        CloseListing();
        FSearchRec.Name.clear();
        return false;
      }
      TKzDirQueueObj next = std::move(FQueue.front());
      FQueue.pop_front();
      FCurrentDir = std::move(next.Dir);
      RemainingMasks = std::move(next.FileSpecs);
      // One mask more than there are separators: "a;b;c" has two and counts three.
      CountedOnce.Start(std::count(RemainingMasks.begin(), RemainingMasks.end(), ';') + size_t{1});
      const std::string firstMask = TakeNextMask();
      CloseListing();
      // With exactly "*.*" the file listing below meets the sub-directories itself and queues
      // them, so a second pass over the directory is needed only for other mask lists.
      if (Input.IncFileSpecs != kAllFiles && IncludeSubDirs) QueueSubDirectories();
      FLastResult = FindFirstWithMask(firstMask);
      MoveOnThroughMasks();
    }

    bool found = false;
    while (!found && FLastResult == 0) {
      if (FSearchRec.Attr & FileAttr::Directory) {
        if (IncludeSubDirs && Input.IncFileSpecs == kAllFiles) QueueIfIncluded(FSearchRec.Name);
        FLastResult = FindNext(FSearchRec);
        // A directory that is the last entry of one mask's listing must not end the whole
        // directory: like a rejected file, it moves on through the remaining masks.
        MoveOnThroughMasks();
      } else if (Input.AcceptsFile(FSearchRec, FCurrentDir) && CountedOnce.First(FSearchRec.Name)) {
        found = true;
        InListing = true;
      } else {
        FLastResult = FindNext(FSearchRec);
        MoveOnThroughMasks();
      }
    }
    // All masks are used up, so the next round takes a directory from the queue instead of
    // continuing this listing.
    if (FLastResult != 0) {
      InListing = false;
      CloseListing();
    }
    if (found) break;
  }

  FSearchRec.Path = FCurrentDir;
  return true;
}

}  // namespace orvalis
