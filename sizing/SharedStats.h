// The big directories whose entries several readers examine at once. The reader that lists one
// posts its work and takes ranges of it like everyone else; any reader between two listings,
// and the walk while it waits, take the ranges left. The listing the walk needs is then not
// read by one thread while the others read far ahead of it.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/DirListing.h"

namespace orvalis {

class TSharedStats {
 public:
  explicit TSharedStats(size_t rangeSize) : RangeSize(rangeSize < 1 ? 1 : rangeSize) {}
  TSharedStats(const TSharedStats&) = delete;
  TSharedStats& operator=(const TSharedStats&) = delete;

  // By the reader of a big directory: examines every entry of work, in ranges it takes with
  // the helpers, and returns once every range is done. posted is called once the work can be
  // helped with, to wake whoever may help.
  void StatAll(TListingStatWork& work, const std::function<void()>& posted);
  // Whether some posted work has a range nobody has taken; cheap, for wait loops.
  bool HasRange() const { return Open.load(std::memory_order_acquire) > 0; }
  // Takes and examines ranges of one posted work until none is left; false when there was none.
  bool Help();

 private:
  struct TPosted {
    TListingStatWork* Work = nullptr;
    size_t Count = 0;  // entries of Work, read once by its owner: a helper that comes too late
                       // must not look at Work, which its owner may be filling again
    size_t Ranges = 0;
    std::atomic<size_t> Next{0};
    std::atomic<size_t> Done{0};
  };
  void Run(TPosted& posted);

  const size_t RangeSize;
  std::mutex Lock;
  std::vector<std::shared_ptr<TPosted>> Posted;  // with Lock held
  std::atomic<int> Open{0};                      // posted works with a range not yet taken
};

}  // namespace orvalis
