// The directory scanner, upper layer: an iterator that walks a directory tree
// breadth-first and hands back, one Next call at a time, the next file that passes the input
// specification's file tests.
//
// Linux: only "." and ".." are never entered (the find-files routines never hand them out);
// hidden directories such as ".cache" are walked, since they are often the largest. Symbolic links are never followed:
// a link to a directory is an entry with the S attribute, not a directory. Directories that
// cannot be listed (no permission, vanished, too long a path, a loop) are passed over silently.
// A file that matches two masks of the list is handed out once under each, as the Sizing
// enumerates it.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "engine/FirstMaskMatch.h"
#include "engine/SearchRec.h"

namespace orvalis {

class TInputObject;

// One queued directory: its full path and the mask list to use in it (a copy of IncFileSpecs
// taken when it was queued).
struct TKzDirQueueObj {
  std::string Dir;
  std::string FileSpecs;
};

class TKzFileScanner {
 public:
  // Answers true when the user asked to abort (the application configuration's AbortSizing).
  // It may also let the user interface process its messages before answering.
  using TAbortCheck = std::function<bool()>;

  explicit TKzFileScanner(TInputObject& input, TAbortCheck abortCheck = {});
  TKzFileScanner(TInputObject& input, const std::atomic<bool>* abortFlag);
  ~TKzFileScanner();
  TKzFileScanner(const TKzFileScanner&) = delete;
  TKzFileScanner& operator=(const TKzFileScanner&) = delete;

  void SetAbortCheck(TAbortCheck abortCheck);
  void SetAbortFlag(const std::atomic<bool>* abortFlag);

  // Begins a new walk at rootDir with the next Next call.
  void Start(std::string_view rootDir);
  // True when a file was found: SearchRec() describes it and SearchRec().Path is the directory it
  // was found in. False when the walk is finished; SearchRec().Name is then empty.
  bool Next();
  // Empties the queue of directories waiting to be listed.
  void Clear();

  const std::string& RootDir() const { return FRootDir; }
  const std::string& CurrentDir() const { return FCurrentDir; }
  const TKzSearchRec& SearchRec() const { return FSearchRec; }
  // Directories waiting to be listed, oldest first.
  const std::deque<TKzDirQueueObj>& Queue() const { return FQueue; }
  // Result of the last enumeration call: 0, or the error code of the find-files routines.
  int LastResult() const { return FLastResult; }

  // Walk into sub-directories; true after creation.
  bool IncludeSubDirs = true;

 private:
  bool AbortRequested() const;
  uint32_t IncludeMask() const;
  // Takes the first mask off the remaining masks.
  std::string TakeNextMask();
  int FindFirstWithMask(std::string_view mask);
  // While the last result is a failure and masks remain, FindFirst with the next mask.
  void MoveOnThroughMasks();
  bool IsEnterable(std::string_view name) const;
  void QueueIfIncluded(std::string_view name);
  // Lists CurrentDir with "*.*" and queues its sub-directories (used when IncFileSpecs is not
  // exactly "*.*").
  void QueueSubDirectories();
  void CloseListing();

  TInputObject& Input;
  TAbortCheck AbortCheck;
  std::deque<TKzDirQueueObj> FQueue;
  std::string FRootDir;
  std::string FCurrentDir;
  bool Restart = false;
  TKzSearchRec FSearchRec;
  TKzSearchRec SubDirRec;  // the separate record of the sub-directory listing
  bool InListing = false;
  int FLastResult = 1;
  std::string RemainingMasks;
  TFirstMaskMatch CountedOnce;  // the files of the current directory handed out so far
  std::string PathScratch;      // reused for the paths of directories tested for exclusion
};

}  // namespace orvalis
