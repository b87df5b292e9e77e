/*
 * Splits the entries of one listing into ranges that its owner and any helpers claim from an
 * atomic counter. StatAll posts the work, joins in, withdraws it and waits for the last range;
 * Help joins the first posted work with ranges left.
 */
#include "sizing/SharedStats.h"

#include <algorithm>

namespace orvalis {

void TSharedStats::StatAll(TListingStatWork& work, const std::function<void()>& posted) {
  const size_t count = work.Count();
  // Rounded up: 250 entries at 100 a range make 3, the last of 50.
  const size_t ranges = (count + RangeSize - 1) / RangeSize;
  if (ranges <= 1) {
    work.StatRange(0, count);
    return;
  }
  // Shared ownership, because a helper may still hold the record after StatAll has returned.
  auto shared = std::make_shared<TPosted>();
  shared->Work = &work;
  shared->Count = count;
  shared->Ranges = ranges;
  {
    std::lock_guard guard(Lock);
    Posted.push_back(shared);
    Open.fetch_add(1, std::memory_order_release);
  }
  posted();
  Run(*shared);
  {
    std::lock_guard guard(Lock);
    Posted.erase(std::find(Posted.begin(), Posted.end(), shared));
  }
  // Ranges that helpers took may still be under way; work must outlive them.
  for (size_t done = shared->Done.load(std::memory_order_acquire); done < ranges;
       done = shared->Done.load(std::memory_order_acquire))
    shared->Done.wait(done, std::memory_order_acquire);
}

bool TSharedStats::Help() {
  std::shared_ptr<TPosted> shared;
  {
    std::lock_guard guard(Lock);
    for (const auto& posted : Posted)
      if (posted->Next.load(std::memory_order_relaxed) < posted->Ranges) {
        shared = posted;
        break;
      }
  }
  if (!shared) return false;
  Run(*shared);
  return true;
}

void TSharedStats::Run(TPosted& posted) {
  const size_t count = posted.Count;
  for (size_t range; (range = posted.Next.fetch_add(1, std::memory_order_relaxed)) < posted.Ranges;) {
    // Whoever takes the last range closes the work to helpers.
    if (range + 1 == posted.Ranges) Open.fetch_sub(1, std::memory_order_release);
    const size_t begin = range * RangeSize;
    posted.Work->StatRange(begin, std::min(begin + RangeSize, count));
    // Counted only after the range is examined: at the last count the owner may return and reuse
    // the work.
    if (posted.Done.fetch_add(1, std::memory_order_acq_rel) + 1 == posted.Ranges) posted.Done.notify_all();
  }
}

}  // namespace orvalis
