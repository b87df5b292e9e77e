// Where a Sizing gets its directory listings. The run asks for them one by one in its walk
// order (each directory before its sub-directories, sub-directories in listing order); a live
// source reads each when asked, a read-ahead source has worker threads read them before they
// are asked for. Both hand out the same listings, so the run's results do not depend on which
// one it uses.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/DirExclusion.h"
#include "engine/DirListing.h"
#include "engine/DirectoryOpener.h"
#include "engine/MountBoundary.h"
#include "platform/UniqueFd.h"
#include "sizing/ReaderPace.h"
#include "sizing/SharedStats.h"

namespace orvalis {

class TDirListingSource {
 public:
  virtual ~TDirListingSource() = default;
  // The listing of path (with its trailing separator), the next directory of the walk.
  virtual std::unique_ptr<TDirListing> Next(const std::string& path) = 0;
  // Hands a listing back once the run is done with it, for its storage to be reused.
  virtual void Recycle(std::unique_ptr<TDirListing> listing) = 0;
  // The estimate pass's count below the root (files and directories, no filters, as
  // CountEntryTypes gives them), from what the source has read; asked before the first Next.
  // False when the source cannot count (the caller counts by itself) or interrupted said stop.
  virtual bool CountBelowRoot(double& /*files*/, double& /*directories*/,
                              const std::function<bool()>& /*interrupted*/) {
    return false;
  }
  // After CountBelowRoot: true when it counted only part of the tree, because counting the rest
  // would have meant reading directories that the walk reads again.
  virtual bool CountWasPartial() const { return false; }
  // Directory listings read so far, for the walk and the estimate alike (for tests).
  virtual size_t DirectoriesRead() const = 0;
};

class TLiveListingSource final : public TDirListingSource {
 public:
  std::unique_ptr<TDirListing> Next(const std::string& path) override;
  void Recycle(std::unique_ptr<TDirListing> listing) override;
  size_t DirectoriesRead() const override { return Reads; }

 private:
  std::unique_ptr<TDirListing> Spare;
  TDirectoryOpener Opener;
  size_t Reads = 0;
};

struct TReadAheadLimits {
  // Threads that read ahead at the start. With none, only the estimate's count reads ahead (on
  // the calling thread, as far as the buffer goes) and the walk reads the rest itself: the
  // estimate then reads no directory that the walk reads again.
  int Workers = 2;
  // Listings read but not yet taken, counted in entries and in directories. The listing the
  // walk waits for is always read, whatever these say.
  // Filled up, the buffer is refilled once the walk has taken half of it, so the workers read
  // long stretches rather than waking for every listing taken.
  size_t MaxBufferedEntries = 250000;  // some 25 MB at most
  size_t MaxBufferedDirectories = 50000;
  // Sub-directories opened while their parent is open, waiting to be read; -1 for a quarter of
  // the process's descriptor limit (at most 1024). The others are opened by path.
  int MaxOpenDirectories = -1;
  // Sources that may read at the same time (the entries of one Sizing): each holds open its
  // share of that quarter, so that together they leave the process descriptors to spare.
  int SourcesAlive = 1;
  // On a cold cache the readers wait on the disk, and more reads in flight pay; on a warm one
  // more threads than cores only compete with the walk. So readers are added, one at a time and
  // at most one per GrowthWindow, while a reader has waited on the disk (blocked, neither
  // running nor waiting for a CPU, while it read from the disk) for at least GrowWhenBlocked of
  // a stretch of GrowthWindow of its reading: up to
  // MaxWorkers, and no more than one per four directories the source may hold open. Above 1,
  // none is added; 0 or less adds one after every listing read. With no Workers none is added.
  int MaxWorkers = 16;
  // A quarter: where the disk answers fast, the kernel's own work for a cold listing is most of
  // a reader's time, and readers blocked a third of it still read faster with more in flight.
  double GrowWhenBlocked = 0.25;
  std::chrono::nanoseconds GrowthWindow = std::chrono::milliseconds(10);
  // The estimate without waiting for it: the listings are counted as they are read (files and
  // directories below the root, as CountBelowRoot), from the first one, while the walk goes on.
  // The count is final once the whole tree is read, or partial once as much has been read as the
  // buffer holds, or the buffer fills. For a source without exclusions, whose workers read every
  // directory the walk enters.
  bool CountAlong = false;
  // A big directory is examined by several threads: the entries beyond its first ShareStatAbove
  // are shared out ShareStatRange at a time to whichever readers are between two listings and
  // to the walk while it waits. 0 shares none.
  size_t ShareStatAbove = 1024;
  size_t ShareStatRange = 256;
};

// Readers to start with on a machine with this many usable processors. The walk keeps one busy;
// a reader for each of the others pays while system calls dominate (the kernel's work of
// statx and getdents64 spreads over them), up to where the kernel's own locks make more
// of them cost more than they bring. Two at least: on two processors they still overlap the
// walk's own work with the kernel's.
int ReadersForProcessors(int processors);

// Reads the tree below one root ahead of the walk, in the walk's order, entering the
// sub-directories that exclusion includes. Should the walk ask for another directory than the
// one expected, the source stops its workers and reads live from then on.
class TReadAheadListingSource final : public TDirListingSource {
 public:
  // root as the walk names it (with its trailing separator). abort stops the workers as soon as
  // it is set.
  TReadAheadListingSource(std::string root, TDirExclusion exclusion, const std::atomic<bool>& abort,
                          TReadAheadLimits limits = {}, TMountBoundary boundary = {});
  ~TReadAheadListingSource() override;
  TReadAheadListingSource(const TReadAheadListingSource&) = delete;
  TReadAheadListingSource& operator=(const TReadAheadListingSource&) = delete;

  std::unique_ptr<TDirListing> Next(const std::string& path) override;
  void Recycle(std::unique_ptr<TDirListing> listing) override;
  // Waits until the workers have read the whole tree or filled the buffer and counts the
  // listings read, and the entry types of the excluded directories (which the walk never reads).
  // Directories the walk will read but nobody has read yet are left out, so no directory is
  // read twice: the count is then partial.
  bool CountBelowRoot(double& files, double& directories, const std::function<bool()>& interrupted) override;
  bool CountWasPartial() const override { return Partial; }
  // With CountAlong in its limits: true once the count is in (partial or whole), with its
  // figures; a cheap check for the walk's every directory.
  bool CountedAlong(double& files, double& directories, bool& partial) const;
  // True once every directory below the root has been read and counted, with the exact figures
  // (after a partial count, the readers count on to the end of the tree).
  bool CountedWholeTree(double& files, double& directories) const;
  // By the workers, the walk and the estimate.
  size_t DirectoriesRead() const override { return Reads.load(); }
  // Entries of the listings read and not yet taken by the walk.
  size_t BufferedEntryCount() const;

  // True once the source has given up reading ahead (for tests).
  bool FellBackToLive() const { return Live; }
  // Threads that read ahead so far, those added included.
  int ReaderCount() const;
  // Readers added by all sources of the process so far (for tests).
  static size_t ReadersAddedInProcess() { return ReadersAdded.load(); }

 private:
  // A directory's place in the walk: the positions of it and its ancestors among their
  // siblings. Ordered as vectors, keys give the walk order.
  using TKey = std::vector<uint32_t>;
  struct TSlot {
    std::string Path;
    std::unique_ptr<TDirListing> Listing;  // set once read
    bool Reading = false;
    // The directory opened relative to its parent while the parent was open, if it was.
    TUniqueFd Opened;
  };
  using TSlots = std::map<TKey, TSlot>;
  struct TByKey {
    bool operator()(TSlots::iterator a, TSlots::iterator b) const { return a->first < b->first; }
  };

  using TSlotNode = TSlots::node_type;
  // Sub-directories of a listing as new slots, made outside the lock, in nodes the walk has
  // done with where there are some: their key and path keep their storage.
  struct TChildren {
    TSlots Slots;
    std::vector<TSlotNode> Spares;
  };
  // Shares a big directory's statx out through SharedStats, waking the readers and the walk.
  class TSharing final : public TStatSharing {
   public:
    explicit TSharing(TReadAheadListingSource& source) : Source(source) {}
    size_t StatAlone() const override { return Source.Limits.ShareStatAbove; }
    void StatAll(TListingStatWork& work) override;

   private:
    TReadAheadListingSource& Source;
  };
  // Helps with a shared directory, the lock let go meanwhile (with Lock held by guard); false
  // when there was nothing to help with.
  bool HelpWithSharedStat(std::unique_lock<std::mutex>& guard);
  void Work();
  // Starts another reader (with Lock held), if a thread can be had.
  void AddReader();
  // With Lock held: starts readers (up to Workers) until there is one for each piece of work.
  void StartReadersFor(size_t work);
  // After a read (with Lock held): blocked is the share of the reader's last stretch spent
  // blocked, -1 when no stretch ended or the reader was not timed (the walk, the count).
  void ConsiderAddingReader(double blocked);
  // Reads the directory of a claimed slot and makes the slots of the sub-directories the walk
  // will enter.
  void Read(TSlots::iterator slot, TDirListing& listing, TChildren& children);
  // Links the new slots in (with Lock held).
  void AddChildren(TChildren& children);
  // Claims a pending slot and reads it, the lock let go meanwhile; returns with it held.
  // pace, when given, times the read for a worker.
  std::unique_ptr<TDirListing> ReadClaimed(std::unique_lock<std::mutex>& guard, TSlots::iterator slot,
                                           TReaderPace* pace = nullptr, double* blocked = nullptr);
  // Reads the first pending slot (there must be one) and files its listing (with Lock held by
  // guard); false when the source is stopping.
  bool ReadFirstPending(std::unique_lock<std::mutex>& guard, TReaderPace* pace = nullptr, double* blocked = nullptr);
  bool MayStart() const;        // with Lock held
  bool MayWorkerStart() const;  // with Lock held
  bool HasRoom() const;         // with Lock held
  // Notes a change of the buffered figures (with Lock held); true when the workers may go on
  // reading after waiting for room.
  bool BufferChanged();
  // Whether every worker waits and none can start (with Lock held).
  bool ReadingStalled() const;
  // Counts a listing read for CountAlong and settles the count when it is final (with Lock held).
  void CountRead(const TKey& key, const TDirListing& listing);
  // Whether the waiting walk is to be woken (with Lock held).
  bool WalkMayGoOn() const;
  // Waits (with Lock held by guard) for a worker to finish reading slot.
  void WaitFor(std::unique_lock<std::mutex>& guard, TSlots::iterator slot);
  bool Stopping() const;
  void StopWorkers();
  std::unique_ptr<TDirListing> TakeSpare();  // with Lock held
  void KeepSpareNode(TSlotNode node);        // with Lock held

  const TDirExclusion Exclusion;
  const TMountBoundary Boundary;  // the walk does not enter what this refuses, nor do the readers
  const std::atomic<bool>& Abort;
  const TReadAheadLimits Limits;

  mutable std::mutex Lock;
  std::condition_variable WorkChanged;         // workers wait for work or room
  std::condition_variable ListingChanged;      // the walk waits for its listing
  TSlots Slots;                                // known and not yet taken, in walk order
  std::set<TSlots::iterator, TByKey> Pending;  // not yet being read, in walk order
  size_t BufferedEntries = 0;
  size_t BufferedDirectories = 0;
  bool Refilling = true;                // false from a full buffer until half of it is taken
  int IdleWorkers = 0;                  // workers waiting for work or room
  int ReadsRunning = 0;                 // listings being read
  bool WalkWaiting = false;             // the walk waits for the listing of WaitedSlot
  bool CountWaiting = false;            // the estimate waits for the workers to stall
  std::atomic<bool> CountReads{false};  // the estimate reads along with the workers
  TSlots::iterator WaitedSlot;
  // Listings filed since the walk began to wait. Caught up with the readers, the walk is woken
  // once a stretch of listings is ready rather than for each one: otherwise every directory
  // costs it a sleep and a wake-up, and on few cores it takes the readers' processor to do so.
  static constexpr size_t kWalkWakeBatch = 32;
  size_t FiledWhileWalkWaits = 0;
  // The walk's own: listings taken ahead in walk order, and listings handed back.
  static constexpr size_t kMaxTaken = 256;
  // Listings kept for reuse, within a count and a size: the readers fill them again instead of
  // growing new ones, and the walk does not free, one by one, what other threads allocated. As
  // many as the walk takes at once, so none of those is freed; but not the storage of a few
  // huge directories kept for the small ones.
  class TSpares {
   public:
    // False (the listing left to the caller) when the pool is full.
    bool Put(std::unique_ptr<TDirListing>& listing);
    std::unique_ptr<TDirListing> Take();  // a new one when the pool is empty
    // As many as other has room for; the rest stay.
    void MoveTo(TSpares& other);

   private:
    static constexpr size_t kMaxCount = 1024;
    static constexpr size_t kMaxBytes = size_t{8} << 20;
    static size_t BytesOf(const TDirListing& listing);
    std::vector<std::unique_ptr<TDirListing>> Listings;
    size_t Bytes = 0;
  };
  std::deque<TSlotNode> Taken;
  // Slot nodes the walk has done with, for the readers' next sub-directories: reused rather
  // than freed by the walk, one by one, after other threads allocated them.
  static constexpr size_t kMaxSpareNodes = 4096;
  static constexpr size_t kSpareNodesPerRead = 4;
  std::vector<TSlotNode> WalkSpareNodes;
  std::vector<TSlotNode> SpareNodes;  // with Lock held
  TSpares WalkSpares;
  TSpares Spares;  // with Lock held
  std::atomic<bool> Stop{false};
  // Directories held open in slots, and how many may be (a share of the process's limit).
  std::atomic<int> HeldOpen{0};
  const int MaxHeldOpen;
  bool Live = false;
  bool Partial = false;
  // CountAlong's count, with Lock held; the walk reads Landed once Counted is set and All once
  // CountedAll is.
  struct TCountAlong {
    struct TFigures {
      double Files = 0;
      double Directories = 0;
      bool Partial = false;
    };
    bool On = false;
    bool Done = false;  // the whole tree read
    bool Deep = false;  // some directories lie below the readers' depth
    double Files = 0;
    double Directories = 0;
    TFigures Landed;
    TFigures All;
  } Along;
  std::atomic<bool> Counted{false};
  std::atomic<bool> CountedAll{false};
  std::atomic<size_t> Reads{0};
  TLiveListingSource LiveSource;
  TSharedStats SharedStats;
  TSharing Sharing{*this};
  // Readers may be added up to this many; the threshold and window in force.
  const int MaxReaders;
  const double GrowWhenBlocked;
  const std::chrono::nanoseconds GrowthWindow;
  static std::atomic<size_t> ReadersAdded;
  std::chrono::steady_clock::time_point LastAdded;  // with Lock held
  std::vector<std::thread> Workers;                 // grows with Lock held, until Stop
};

}  // namespace orvalis
