#include "sizing/DirListingSource.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "engine/HandledException.h"
#include "engine/InputEnums.h"
#include "platform/DescriptorTable.h"

namespace orvalis {
namespace {

// Workers and the walk look at the abort flag at least this often while they wait.
constexpr auto kAbortPoll = std::chrono::milliseconds(20);
// A slot's key grows with its depth; below this the walk reads live (deep chains are rare and
// keys as long as the chain would cost memory by the square of its length).
constexpr size_t kMaxReadAheadDepth = 256;

// Takes the lock, trying a while before sleeping on it: it is held for microseconds at a
// time, and each reader put to sleep costs whoever lets it go a wake-up system call.
void LockSoon(std::unique_lock<std::mutex>& guard) {
  for (int i = 0; i < 256; ++i) {
    if (guard.try_lock()) return;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  guard.lock();
}

// Moves spare nodes from the back of one pool to another while that holds fewer than limit.
template <typename TNode>
void MoveNodes(std::vector<TNode>& from, std::vector<TNode>& to, size_t limit) {
  while (!from.empty() && to.size() < limit) {
    to.push_back(std::move(from.back()));
    from.pop_back();
  }
}

}  // namespace

std::unique_ptr<TDirListing> TLiveListingSource::Next(const std::string& path) {
  auto listing = Spare ? std::move(Spare) : std::make_unique<TDirListing>();
  ++Reads;
  TUniqueFd fd = Opener.Open(path);
  ReadDirListing(fd, path, *listing);
  Opener.Keep(path, std::move(fd));
  return listing;
}

void TLiveListingSource::Recycle(std::unique_ptr<TDirListing> listing) { Spare = std::move(listing); }

namespace {

// A quarter of the descriptors the process may open, at most 1024, for directories held open.
int QuarterOfDescriptors() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1024;
  return static_cast<int>(std::min<rlim_t>(limit.rlim_cur / 4, 1024));
}

int HeldOpenLimit(int wanted, int sources) {
  if (wanted >= 0) return wanted;
  return QuarterOfDescriptors() / std::max(1, sources);
}

// Each reader holds descriptors of its own (the directory it reads, its scheduler and I/O
// figures): one reader per four directories the source may hold open at most, but never fewer
// than asked for.
int ReaderLimit(const TReadAheadLimits& limits, int maxHeldOpen) {
  if (limits.Workers <= 0) return 0;
  return std::max(limits.Workers, std::min(limits.MaxWorkers, maxHeldOpen / 4));
}

}  // namespace

int ReadersForProcessors(int processors) { return std::clamp(processors - 1, 2, 12); }

TReadAheadListingSource::TReadAheadListingSource(std::string root, TDirExclusion exclusion,
                                                 const std::atomic<bool>& abort, TReadAheadLimits limits,
                                                 TMountBoundary boundary)
    : Exclusion(std::move(exclusion)),
      Boundary(std::move(boundary)),
      Abort(abort),
      Limits(limits),
      MaxHeldOpen(HeldOpenLimit(limits.MaxOpenDirectories, limits.SourcesAlive)),
      SharedStats(limits.ShareStatRange),
      MaxReaders(ReaderLimit(limits, MaxHeldOpen)),
      GrowWhenBlocked(limits.GrowWhenBlocked),
      GrowthWindow(limits.GrowthWindow) {
  // The directories held open, and each reader's own, fit the descriptor table from the start.
  ReserveDescriptorTable(MaxHeldOpen * std::max(1, limits.SourcesAlive) + 4 * MaxReaders + 64);
  const auto first = Slots.emplace(TKey{}, TSlot{std::move(root), nullptr, false, TUniqueFd()}).first;
  Pending.insert(first);
  Along.On = limits.CountAlong;  // before any worker reads
  try {
    // Workers grows under the lock only: the readers read its size. One reader to begin with:
    // the others start as work appears for them, so a small tree starts no idle threads.
    std::lock_guard guard(Lock);
    if (Limits.Workers > 0) Workers.emplace_back([this] { Work(); });
  } catch (...) {
    StopWorkers();
    throw;
  }
}

std::atomic<size_t> TReadAheadListingSource::ReadersAdded{0};

int TReadAheadListingSource::ReaderCount() const {
  std::lock_guard guard(Lock);
  return static_cast<int>(Workers.size());
}

TReadAheadListingSource::~TReadAheadListingSource() { StopWorkers(); }

size_t TReadAheadListingSource::BufferedEntryCount() const {
  std::lock_guard guard(Lock);
  return BufferedEntries;
}

bool TReadAheadListingSource::Stopping() const {
  return Stop.load(std::memory_order_relaxed) || Abort.load(std::memory_order_relaxed);
}

bool TReadAheadListingSource::HasRoom() const { return Refilling; }

bool TReadAheadListingSource::BufferChanged() {
  if (BufferedEntries >= Limits.MaxBufferedEntries || BufferedDirectories >= Limits.MaxBufferedDirectories) {
    Refilling = false;
    return false;
  }
  if (Refilling || BufferedEntries > Limits.MaxBufferedEntries / 2 ||
      BufferedDirectories > Limits.MaxBufferedDirectories / 2)
    return false;
  Refilling = true;
  return true;
}

bool TReadAheadListingSource::MayWorkerStart() const {
  // While the count thread reads along, one worker stands aside: no more threads read than
  // there are workers.
  return MayStart() &&
         !(CountReads.load(std::memory_order_relaxed) && ReadsRunning >= std::max(1, static_cast<int>(Workers.size())));
}

bool TReadAheadListingSource::ReadingStalled() const { return ReadsRunning == 0 && !MayStart(); }

bool TReadAheadListingSource::MayStart() const {
  if (Pending.empty()) return false;
  // The first directory of the walk not yet taken is read whatever the buffers hold, so the walk
  // never waits for a listing nobody may read.
  return HasRoom() || *Pending.begin() == Slots.begin();
}

void TReadAheadListingSource::WaitFor(std::unique_lock<std::mutex>& guard, TSlots::iterator slot) {
  WalkWaiting = true;
  WaitedSlot = slot;
  FiledWhileWalkWaits = 0;
  ListingChanged.wait_for(guard, kAbortPoll);
  WalkWaiting = false;
}

bool TReadAheadListingSource::WalkMayGoOn() const {
  if (!WaitedSlot->second.Listing) return false;
  // A stretch of listings after it, or as many as there will be soon: no other read may start.
  return FiledWhileWalkWaits >= kWalkWakeBatch || !MayWorkerStart();
}

std::unique_ptr<TDirListing> TReadAheadListingSource::TakeSpare() { return Spares.Take(); }

size_t TReadAheadListingSource::TSpares::BytesOf(const TDirListing& listing) {
  return sizeof(TDirListing) + listing.Entries.capacity() * sizeof(TListedEntry) + listing.Names.capacity() +
         listing.Directory.capacity();
}

bool TReadAheadListingSource::TSpares::Put(std::unique_ptr<TDirListing>& listing) {
  const size_t bytes = BytesOf(*listing);
  if (Listings.size() >= kMaxCount || Bytes + bytes > kMaxBytes) return false;
  Bytes += bytes;
  Listings.push_back(std::move(listing));
  return true;
}

void TReadAheadListingSource::TSpares::MoveTo(TSpares& other) {
  while (!Listings.empty()) {
    std::unique_ptr<TDirListing> listing = Take();
    if (!other.Put(listing)) {
      Put(listing);  // room for it again: it just came out
      return;
    }
  }
}

std::unique_ptr<TDirListing> TReadAheadListingSource::TSpares::Take() {
  if (Listings.empty()) return std::make_unique<TDirListing>();
  std::unique_ptr<TDirListing> listing = std::move(Listings.back());
  Listings.pop_back();
  Bytes -= BytesOf(*listing);
  return listing;
}

void TReadAheadListingSource::Read(TSlots::iterator slot, TDirListing& listing, TChildren& children) {
  // The claimed slot is this reader's alone until it is handed back under the lock.
  const std::string& path = slot->second.Path;
  Reads.fetch_add(1, std::memory_order_relaxed);
  TUniqueFd fd = std::move(slot->second.Opened);
  if (fd.IsValid()) HeldOpen.fetch_sub(1, std::memory_order_relaxed);
  ReadDirListing(fd, path, listing, &Stop, Limits.ShareStatAbove > 0 ? &Sharing : nullptr);
  if (!fd.IsValid() || slot->first.size() >= kMaxReadAheadDepth) return;
  // The sub-directories become slots here, outside the lock; AddChildren only links them in.
  TKey key = slot->first;
  uint32_t position = 0;
  std::string name;
  for (const TListedEntry& entry : listing.Entries) {
    if (!(entry.Attr & FileAttr::Directory)) continue;
    if (!Boundary.Enters(entry.Platform.Device)) continue;
    std::string child = path;
    child += listing.NameOf(entry);
    if (!Exclusion.Includes(child)) continue;
    child += '/';
    TUniqueFd opened;
    if (HeldOpen.load(std::memory_order_relaxed) < MaxHeldOpen) {
      name.assign(listing.NameOf(entry));
      opened.Reset(OpenListingSubdirectory(fd.Get(), name.c_str()));
      if (opened.IsValid()) HeldOpen.fetch_add(1, std::memory_order_relaxed);
    }
    key.push_back(position++);
    if (children.Spares.empty()) {
      children.Slots.emplace_hint(children.Slots.end(), key,
                                  TSlot{std::move(child), nullptr, false, std::move(opened)});
    } else {
      TSlotNode node = std::move(children.Spares.back());
      children.Spares.pop_back();
      node.key().assign(key.begin(), key.end());
      TSlot& reused = node.mapped();
      reused.Path.assign(child);
      reused.Listing.reset();
      reused.Reading = false;
      reused.Opened = std::move(opened);
      children.Slots.insert(children.Slots.end(), std::move(node));
    }
    key.pop_back();
  }
}

void TReadAheadListingSource::AddChildren(TChildren& children) {
  MoveNodes(children.Spares, SpareNodes, kMaxSpareNodes);
  if (children.Slots.empty()) return;
  // Siblings follow each other in walk order: only the first is looked for, each of the others
  // goes in just after the one before, which keeps the time the lock is held short.
  auto slotAfter = Slots.upper_bound(children.Slots.begin()->first);
  auto pendingAfter = Pending.end();
  bool first = true;
  while (!children.Slots.empty()) {
    const TSlots::iterator slot = Slots.insert(slotAfter, children.Slots.extract(children.Slots.begin()));
    slotAfter = std::next(slot);
    const auto pending = first ? Pending.insert(slot).first : Pending.insert(pendingAfter, slot);
    pendingAfter = std::next(pending);
    first = false;
  }
  StartReadersFor(Pending.size() + static_cast<size_t>(ReadsRunning));
  if (IdleWorkers > 0) WorkChanged.notify_all();
}

void TReadAheadListingSource::StartReadersFor(size_t work) {
  const size_t wanted = std::min(work, static_cast<size_t>(std::max(0, Limits.Workers)));
  while (Workers.size() < wanted && !Stopping()) {
    try {
      Workers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      NoteHandledException("Starting a read-ahead reader");
      return;  // no thread to be had: the readers there are go on
    }
  }
}

std::unique_ptr<TDirListing> TReadAheadListingSource::ReadClaimed(std::unique_lock<std::mutex>& guard,
                                                                  TSlots::iterator slot, TReaderPace* pace,
                                                                  double* blocked) {
  if (!Pending.empty() && *Pending.begin() == slot)
    Pending.erase(Pending.begin());
  else
    Pending.erase(slot);
  slot->second.Reading = true;
  ++ReadsRunning;
  std::unique_ptr<TDirListing> listing = TakeSpare();
  TChildren children;
  MoveNodes(SpareNodes, children.Spares, kSpareNodesPerRead);
  guard.unlock();
  if (pace) pace->BeforeRead();
  Read(slot, *listing, children);
  if (pace) *blocked = pace->AfterRead();
  LockSoon(guard);
  --ReadsRunning;
  AddChildren(children);
  return listing;
}

void TReadAheadListingSource::TSharing::StatAll(TListingStatWork& work) {
  Source.SharedStats.StatAll(work, [this] {
    std::lock_guard guard(Source.Lock);
    // A big directory is examined in ranges by every reader there may be.
    Source.StartReadersFor(static_cast<size_t>(std::max(0, Source.Limits.Workers)));
    if (Source.IdleWorkers > 0) Source.WorkChanged.notify_all();
    if (Source.WalkWaiting) Source.ListingChanged.notify_all();
  });
}

bool TReadAheadListingSource::HelpWithSharedStat(std::unique_lock<std::mutex>& guard) {
  if (!SharedStats.HasRange()) return false;
  guard.unlock();
  const bool helped = SharedStats.Help();
  LockSoon(guard);
  return helped;
}

void TReadAheadListingSource::Work() {
  TReaderPace pace(GrowthWindow);
  std::unique_lock guard(Lock, std::defer_lock);
  LockSoon(guard);
  for (;;) {
    // A big directory being examined comes first: it is earlier in the walk than any pending.
    if (HelpWithSharedStat(guard)) {
      pace.Break();
      continue;
    }
    while (!Stopping() && !MayWorkerStart() && !SharedStats.HasRange()) {
      // A worker standing aside for the count is not idle: new work must not wake it.
      const bool idle = !MayStart();
      if (idle) ++IdleWorkers;
      WorkChanged.wait_for(guard, kAbortPoll);
      if (idle) --IdleWorkers;
      pace.Break();
    }
    if (SharedStats.HasRange()) continue;
    // The wait may have ended for a range that another thread took meanwhile (the ranges are
    // counted outside the lock): there may be nothing to read yet.
    if (Stopping()) break;
    if (!MayWorkerStart()) continue;
    double blocked = -1;
    // Once no reader can be added, the reads go untimed.
    const bool timed = static_cast<int>(Workers.size()) < MaxReaders && GrowWhenBlocked > 0 && GrowWhenBlocked <= 1;
    if (!ReadFirstPending(guard, timed ? &pace : nullptr, &blocked)) break;
    ConsiderAddingReader(blocked);
  }
  ListingChanged.notify_all();
}

void TReadAheadListingSource::ConsiderAddingReader(double blocked) {
  if (static_cast<int>(Workers.size()) >= MaxReaders || Stopping()) return;
  if (GrowWhenBlocked > 0) {
    if (blocked < GrowWhenBlocked) return;
    // Only while there is reading to do: with the buffer full the readers are ahead anyway.
    if (!HasRoom() || Pending.empty()) return;
  }
  const auto now = std::chrono::steady_clock::now();
  if (now - LastAdded < GrowthWindow) return;
  LastAdded = now;
  AddReader();
}

void TReadAheadListingSource::AddReader() {
  try {
    Workers.emplace_back([this] { Work(); });
    ReadersAdded.fetch_add(1, std::memory_order_relaxed);
  } catch (const std::system_error&) {
    NoteHandledException("Starting a read-ahead reader");
    // No thread to be had: the readers there are go on.
  }
}

bool TReadAheadListingSource::ReadFirstPending(std::unique_lock<std::mutex>& guard, TReaderPace* pace,
                                               double* blocked) {
  const TSlots::iterator slot = *Pending.begin();
  std::unique_ptr<TDirListing> listing = ReadClaimed(guard, slot, pace, blocked);
  if (Stopping()) return false;
  BufferedEntries += listing->Entries.size();
  BufferedDirectories += 1;
  BufferChanged();
  if (Along.On) CountRead(slot->first, *listing);
  slot->second.Listing = std::move(listing);
  slot->second.Reading = false;
  // Wake the walk only when its listing and a stretch after it are in, the count only when
  // reading stalls: each wake is a system call.
  if (WalkWaiting) ++FiledWhileWalkWaits;
  if ((WalkWaiting && WalkMayGoOn()) || (CountWaiting && ReadingStalled())) ListingChanged.notify_all();
  return true;
}

void TReadAheadListingSource::KeepSpareNode(TSlotNode node) {
  if (SpareNodes.size() < kMaxSpareNodes) SpareNodes.push_back(std::move(node));
}

std::unique_ptr<TDirListing> TReadAheadListingSource::Next(const std::string& path) {
  if (!Live && !Taken.empty()) {
    if (Taken.front().mapped().Path == path) {
      std::unique_ptr<TDirListing> listing = std::move(Taken.front().mapped().Listing);
      if (WalkSpareNodes.size() < kMaxSpareNodes) WalkSpareNodes.push_back(std::move(Taken.front()));
      Taken.pop_front();
      return listing;
    }
  } else if (!Live) {
    std::unique_lock guard(Lock, std::defer_lock);
    LockSoon(guard);
    // Spares go back while the lock is held anyway.
    WalkSpares.MoveTo(Spares);
    MoveNodes(WalkSpareNodes, SpareNodes, kMaxSpareNodes);
    for (;;) {
      if (Slots.empty() || Slots.begin()->second.Path != path || Abort.load(std::memory_order_relaxed)) break;
      const TSlots::iterator first = Slots.begin();
      if (first->second.Listing) {
        // Takes every listing ready in walk order, so the next directories need no lock.
        std::unique_ptr<TDirListing> listing = std::move(first->second.Listing);
        BufferedEntries -= listing->Entries.size();
        BufferedDirectories -= 1;
        KeepSpareNode(Slots.extract(first));
        while (!Slots.empty() && Slots.begin()->second.Listing && Taken.size() < kMaxTaken) {
          const TSlots::iterator next = Slots.begin();
          BufferedEntries -= next->second.Listing->Entries.size();
          BufferedDirectories -= 1;
          Taken.push_back(Slots.extract(next));
        }
        if (BufferChanged() && IdleWorkers > 0) WorkChanged.notify_all();
        return listing;
      }
      if (!first->second.Reading) {
        // No worker has come to it: rather than wait, the walk reads it itself.
        std::unique_ptr<TDirListing> listing = ReadClaimed(guard, first);
        if (Along.On) CountRead(first->first, *listing);
        KeepSpareNode(Slots.extract(first));
        ConsiderAddingReader(-1);
        return listing;
      }
      // Its reader may be sharing it out: the walk helps rather than waits.
      if (!HelpWithSharedStat(guard)) WaitFor(guard, first);
    }
  }
  if (!Live) {
    // Not the directory expected (or the run was aborted meanwhile): read live from now on.
    Live = true;
    Taken.clear();
    StopWorkers();
  }
  Reads.fetch_add(1, std::memory_order_relaxed);
  return LiveSource.Next(path);
}

bool TReadAheadListingSource::CountBelowRoot(double& files, double& directories,
                                             const std::function<bool()>& interrupted) {
  std::vector<std::string> excluded;  // directories the walk never enters
  {
    std::unique_lock guard(Lock);
    // The counting thread reads along with the workers rather than wait for them: the listings
    // it reads come from its own heap, which the tree reuses once the walk has taken them.
    auto asked = std::chrono::steady_clock::now();
    CountReads.store(true);
    struct TStandAsideEnd {
      TReadAheadListingSource& Source;
      ~TStandAsideEnd() {
        Source.CountReads.store(false);
        Source.WorkChanged.notify_all();
      }
    } standAsideEnd{*this};
    while (!Stopping() && !ReadingStalled()) {
      if (MayStart()) {
        if (!ReadFirstPending(guard)) break;
        ConsiderAddingReader(-1);
      } else {
        CountWaiting = true;
        ListingChanged.wait_for(guard, kAbortPoll);
        CountWaiting = false;
      }
      const auto now = std::chrono::steady_clock::now();
      if (now - asked < kAbortPoll) continue;
      asked = now;
      guard.unlock();
      const bool stop = interrupted();
      guard.lock();
      if (stop) return false;
    }
    if (Stopping() || Live) return false;
    Partial = false;
    for (const auto& [key, slot] : Slots) {
      if (!slot.Listing) {
        Partial = true;  // the walk reads it: not read twice for the estimate
        continue;
      }
      const TDirListing& listing = *slot.Listing;
      const bool deepest = key.size() >= kMaxReadAheadDepth;
      for (const TListedEntry& entry : listing.Entries) {
        if (!(entry.Attr & FileAttr::Directory)) {
          files += 1;
          continue;
        }
        directories += 1;
        if (Exclusion.Empty() && !deepest) continue;
        std::string child = slot.Path;
        child += listing.NameOf(entry);
        // The workers skip excluded directories, which the walk never enters: counted here. Those
        // too deep for the workers the walk reads live.
        if (!Exclusion.Includes(child))
          excluded.push_back(std::move(child));
        else if (deepest)
          Partial = true;
      }
    }
  }
  if (interrupted()) return false;
  for (const std::string& path : excluded) {
    Reads.fetch_add(1, std::memory_order_relaxed);
    if (!CountEntryTypes(path, files, directories, interrupted)) return false;
  }
  return true;
}

bool TReadAheadListingSource::CountedAlong(double& files, double& directories, bool& partial) const {
  if (!Counted.load(std::memory_order_acquire)) return false;
  files = Along.Landed.Files;
  directories = Along.Landed.Directories;
  partial = Along.Landed.Partial;
  return true;
}

bool TReadAheadListingSource::CountedWholeTree(double& files, double& directories) const {
  if (!CountedAll.load(std::memory_order_acquire)) return false;
  files = Along.All.Files;
  directories = Along.All.Directories;
  return true;
}

void TReadAheadListingSource::CountRead(const TKey& key, const TDirListing& listing) {
  if (Along.Done) return;
  const bool deepest = key.size() >= kMaxReadAheadDepth;
  for (const TListedEntry& entry : listing.Entries) {
    if (!(entry.Attr & FileAttr::Directory)) {
      Along.Files += 1;
      continue;
    }
    Along.Directories += 1;
    if (deepest) Along.Deep = true;  // below it the walk reads live
  }
  // The walk reads the figures it is given once the flag says so; the count goes on meanwhile.
  const auto settle = [this](TCountAlong::TFigures& figures, std::atomic<bool>& flag, bool partial) {
    figures = {Along.Files, Along.Directories, partial};
    flag.store(true, std::memory_order_release);
  };
  // Every directory read (the one counted is no longer pending nor being read): the whole tree,
  // unless some of it lay below the depth the readers go to.
  if (Pending.empty() && ReadsRunning == 0) {
    Along.Done = true;
    if (!Counted.load(std::memory_order_relaxed)) settle(Along.Landed, Counted, Along.Deep);
    if (!Along.Deep) settle(Along.All, CountedAll, false);
    return;
  }
  // As much read as the buffer holds, which is what CountBelowRoot would have counted: the walk
  // takes the listings as they come, so the buffer itself may never fill. The count goes on
  // for the whole tree.
  if (!Counted.load(std::memory_order_relaxed) &&
      (!HasRoom() || Along.Files + Along.Directories >= static_cast<double>(Limits.MaxBufferedEntries) ||
       Along.Directories >= static_cast<double>(Limits.MaxBufferedDirectories)))
    settle(Along.Landed, Counted, true);
}

void TReadAheadListingSource::Recycle(std::unique_ptr<TDirListing> listing) {
  if (Live)
    LiveSource.Recycle(std::move(listing));
  else
    WalkSpares.Put(listing);  // freed here when the pool is full
}

void TReadAheadListingSource::StopWorkers() {
  {
    std::lock_guard guard(Lock);
    Stop.store(true);
  }
  WorkChanged.notify_all();
  for (std::thread& worker : Workers)
    if (worker.joinable()) worker.join();
}

}  // namespace orvalis
