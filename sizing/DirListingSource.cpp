#include "sizing/DirListingSource.h"

#include <chrono>

#include "engine/InputEnums.h"

namespace orvalis {
namespace {

// Workers and the walk look at the abort flag at least this often while they wait.
constexpr auto kAbortPoll = std::chrono::milliseconds(20);

}  // namespace

std::unique_ptr<TDirListing> TLiveListingSource::Next(const std::string& path) {
  auto listing = Spare ? std::move(Spare) : std::make_unique<TDirListing>();
  ReadDirListing(path, *listing);
  return listing;
}

void TLiveListingSource::Recycle(std::unique_ptr<TDirListing> listing) { Spare = std::move(listing); }

TReadAheadListingSource::TReadAheadListingSource(std::string root, TDirExclusion exclusion,
                                                 const std::atomic<bool>& abort, TReadAheadLimits limits)
    : Exclusion(std::move(exclusion)), Abort(abort), Limits(limits) {
  const auto first = Slots.emplace(TKey{}, TSlot{std::move(root), nullptr, false}).first;
  Pending.insert(first);
  try {
    for (int i = 0; i < std::max(1, Limits.Workers); ++i) Workers.emplace_back([this] { Work(); });
  } catch (...) {
    StopWorkers();
    throw;
  }
}

TReadAheadListingSource::~TReadAheadListingSource() { StopWorkers(); }

bool TReadAheadListingSource::Stopping() const {
  return Stop.load(std::memory_order_relaxed) || Abort.load(std::memory_order_relaxed);
}

bool TReadAheadListingSource::MayStart() const {
  if (Pending.empty()) return false;
  const bool room = BufferedEntries < Limits.MaxBufferedEntries && BufferedDirectories < Limits.MaxBufferedDirectories;
  // The first directory of the walk not yet taken is read whatever the buffers hold, so the walk
  // never waits for a listing nobody may read.
  return room || *Pending.begin() == Slots.begin();
}

std::unique_ptr<TDirListing> TReadAheadListingSource::TakeSpare() {
  if (Spares.empty()) return std::make_unique<TDirListing>();
  auto listing = std::move(Spares.back());
  Spares.pop_back();
  return listing;
}

void TReadAheadListingSource::Work() {
  std::unique_lock guard(Lock);
  std::vector<std::string> children;
  for (;;) {
    while (!Stopping() && !MayStart()) WorkChanged.wait_for(guard, kAbortPoll);
    if (Stopping()) break;
    const TSlots::iterator slot = *Pending.begin();
    Pending.erase(Pending.begin());
    slot->second.Reading = true;
    const std::string path = slot->second.Path;
    std::unique_ptr<TDirListing> listing = TakeSpare();
    guard.unlock();

    ReadDirListing(path, *listing, &Stop);
    children.clear();
    for (const TListedEntry& entry : listing->Entries) {
      if (!(entry.Attr & FileAttr::Directory)) continue;
      std::string child = path;
      child += listing->NameOf(entry);
      if (!Exclusion.Includes(child)) continue;
      child += '/';
      children.push_back(std::move(child));
    }

    guard.lock();
    if (Stopping()) break;
    TKey key = slot->first;
    for (size_t i = 0; i < children.size(); ++i) {
      key.push_back(static_cast<uint32_t>(i));
      Pending.insert(Slots.emplace(key, TSlot{std::move(children[i]), nullptr, false}).first);
      key.pop_back();
    }
    BufferedEntries += listing->Entries.size();
    BufferedDirectories += 1;
    slot->second.Listing = std::move(listing);
    slot->second.Reading = false;
    ListingChanged.notify_all();
    if (!children.empty()) WorkChanged.notify_all();
  }
  ListingChanged.notify_all();
}

std::unique_ptr<TDirListing> TReadAheadListingSource::Next(const std::string& path) {
  if (!Live) {
    std::unique_lock guard(Lock);
    const auto ready = [&] {
      return Slots.empty() || Slots.begin()->second.Listing || Slots.begin()->second.Path != path ||
             Abort.load(std::memory_order_relaxed);
    };
    while (!ready()) ListingChanged.wait_for(guard, kAbortPoll);
    if (!Slots.empty() && Slots.begin()->second.Listing && Slots.begin()->second.Path == path) {
      std::unique_ptr<TDirListing> listing = std::move(Slots.begin()->second.Listing);
      Slots.erase(Slots.begin());
      BufferedEntries -= listing->Entries.size();
      BufferedDirectories -= 1;
      WorkChanged.notify_all();
      return listing;
    }
    // Not the directory expected (or the run was aborted meanwhile): read live from now on.
    Live = true;
    guard.unlock();
    StopWorkers();
  }
  return LiveSource.Next(path);
}

void TReadAheadListingSource::Recycle(std::unique_ptr<TDirListing> listing) {
  if (Live) {
    LiveSource.Recycle(std::move(listing));
    return;
  }
  std::lock_guard guard(Lock);
  if (Spares.size() < Workers.size() + 2) Spares.push_back(std::move(listing));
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
