/*
 * Builds each treemap picture on a worker thread, which Start launches after Stop has cancelled
 * and joined the one before.
 */
#include "analysis/ui/TreemapRenderer.h"

namespace orvalis {

void TTreemapRenderer::Start(TTreemapRequest request) {
  Stop();
  if (!request.Root) return;
  Cancel = std::make_shared<std::atomic<bool>>(false);
  Worker = std::thread([this, request = std::move(request), cancel = Cancel] {
    auto result = std::make_shared<TTreemapResult>();
    result->Generation = request.Generation;
    if (BuildTreemapPicture(*request.Root, request.Options, request.Kinds, result->Picture, cancel.get()) &&
        !cancel->load())
      Deliver(std::move(result));
  });
}

void TTreemapRenderer::Stop() {
  if (Cancel) Cancel->store(true);
  // Start needs this join, since assigning to a joinable std::thread ends the program.
  if (Worker.joinable()) Worker.join();
  Cancel.reset();
}

}  // namespace orvalis
