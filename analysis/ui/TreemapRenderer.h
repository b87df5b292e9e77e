// Makes treemap pictures on a worker thread, one at a time: a new request cancels the one in
// progress. Stop returns once the worker no longer reads the tree, so whoever is about to
// change the tree calls it first.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "analysis/treemap/TreemapPicture.h"

namespace orvalis {

struct TTreemapRequest {
  const TSizingNode* Root = nullptr;
  TTreemapOptions Options;
  TTreemapKinds Kinds;
  uint64_t Generation = 0;
};

struct TTreemapResult {
  TTreemapPicture Picture;
  uint64_t Generation = 0;
};

class TTreemapRenderer {
 public:
  // deliver is called on the worker thread with each picture finished uncancelled.
  explicit TTreemapRenderer(std::function<void(std::shared_ptr<TTreemapResult>)> deliver)
      : Deliver(std::move(deliver)) {}
  ~TTreemapRenderer() { Stop(); }
  TTreemapRenderer(const TTreemapRenderer&) = delete;
  TTreemapRenderer& operator=(const TTreemapRenderer&) = delete;

  void Start(TTreemapRequest request);
  void Stop();

 private:
  std::function<void(std::shared_ptr<TTreemapResult>)> Deliver;
  std::thread Worker;
  std::shared_ptr<std::atomic<bool>> Cancel;
};

}  // namespace orvalis
