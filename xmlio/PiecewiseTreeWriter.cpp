#include "xmlio/PiecewiseTreeWriter.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/HandledException.h"
#include "engine/SizingNode.h"
#include "xmlio/ByteSink.h"
#include "xmlio/XmlWriter.h"

namespace orvalis {
namespace {

// Pieces each helper may have ready ahead of the writing thread: bounds the memory they take.
constexpr size_t kPiecesAheadPerHelper = 2;

// The tree in pre-order with the size of each node's subtree.
struct TPreOrder {
  std::vector<const TSizingNode*> Nodes;
  std::vector<size_t> Sizes;
};

TPreOrder ListPreOrder(const TSizingNode& top) {
  TPreOrder order;
  struct TOpen {
    const TSizingNode* Node;
    size_t Index;
    size_t NextChild;
  };
  std::vector<TOpen> open{{&top, 0, 0}};
  order.Nodes.push_back(&top);
  order.Sizes.push_back(0);
  while (!open.empty()) {
    TOpen& current = open.back();
    if (current.NextChild < current.Node->ChildCount()) {
      const TSizingNode& child = current.Node->Child(current.NextChild++);
      open.push_back({&child, order.Nodes.size(), 0});
      order.Nodes.push_back(&child);
      order.Sizes.push_back(0);
      continue;
    }
    order.Sizes[current.Index] = order.Nodes.size() - current.Index;
    open.pop_back();
  }
  return order;
}

// What the writing thread does, in order: a node's start or end, or a piece (whole subtrees of
// siblings, one after the other).
struct TItem {
  enum class TKind { Start, Piece, End } Kind;
  const TSizingNode* Node;
  size_t Piece = 0;  // of a piece: its number
};

struct TPiece {
  size_t Begin = 0;  // the pre-order positions of its subtrees
  size_t End = 0;
  size_t Depth = 0;  // the writer's open elements where the piece goes
  bool ByHelper = false;
  bool Done = false;
  std::string Bytes;  // at its full size: the first Used bytes are the piece
  size_t Used = 0;
};

}  // namespace

TPiecewiseTreeWriter::TPiecewiseTreeWriter(TSteps steps, int threads, size_t pieceNodes)
    : Steps(std::move(steps)), Threads(threads), PieceNodes(pieceNodes) {}

void TPiecewiseTreeWriter::WriteSubtree(TXmlWriter& xml, const TSizingNode& top) const {
  struct TOpenNode {
    const TSizingNode* Node;
    size_t NextChild;
  };
  std::vector<TOpenNode> open;
  Steps.Start(xml, top);
  open.push_back({&top, 0});
  while (!open.empty()) {
    TOpenNode& current = open.back();
    if (current.NextChild < current.Node->ChildCount()) {
      const TSizingNode& child = current.Node->Child(current.NextChild++);
      Steps.Start(xml, child);
      open.push_back({&child, 0});
      continue;
    }
    Steps.End(xml, *current.Node);
    open.pop_back();
  }
}

void TPiecewiseTreeWriter::Write(TXmlWriter& xml, TByteSink& out, const TSizingNode& top) const {
  if (Threads < 2) {
    WriteSubtree(xml, top);
    return;
  }
  const TPreOrder order = ListPreOrder(top);
  const size_t count = order.Nodes.size();
  // Some hundred pieces or more: enough for every thread to stay busy to the end, few enough
  // that handing them over costs nothing worth counting. A piece of a large tree is at most 512
  // directories (about half a megabyte), so that the pieces ahead add little to the tree's memory.
  const size_t pieceNodes = PieceNodes > 0 ? PieceNodes : std::clamp<size_t>(count / 256, 64, 512);
  if (count <= pieceNodes) {
    WriteSubtree(xml, top);
    return;
  }

  // Nodes with more than a piece below them are written by the writing thread; the subtrees
  // below them that fit become pieces.
  std::vector<TItem> items;
  std::vector<TPiece> pieces;
  std::vector<size_t> openEnds;  // where the subtrees of the started nodes end
  std::vector<const TSizingNode*> openNodes;
  for (size_t i = 0; i < count;) {
    while (!openEnds.empty() && openEnds.back() <= i) {
      items.push_back({TItem::TKind::End, openNodes.back()});
      openEnds.pop_back();
      openNodes.pop_back();
    }
    if (order.Sizes[i] <= pieceNodes) {
      // A small subtree right after a piece is its next sibling: it joins that piece while the
      // piece stays within its size, so that a wide directory of leaves is not handed over one
      // leaf at a time (the hand-over costs more than writing a leaf).
      if (!items.empty() && items.back().Kind == TItem::TKind::Piece &&
          pieces.back().End - pieces.back().Begin + order.Sizes[i] <= pieceNodes) {
        pieces.back().End = i + order.Sizes[i];
      } else {
        items.push_back({TItem::TKind::Piece, order.Nodes[i], pieces.size()});
        TPiece& piece = pieces.emplace_back();
        piece.Begin = i;
        piece.End = i + order.Sizes[i];
        piece.Depth = xml.Depth() + openNodes.size();
      }
      i += order.Sizes[i];
    } else {
      items.push_back({TItem::TKind::Start, order.Nodes[i]});
      openEnds.push_back(i + order.Sizes[i]);
      openNodes.push_back(order.Nodes[i]);
      ++i;
    }
  }
  for (; !openNodes.empty(); openNodes.pop_back()) items.push_back({TItem::TKind::End, openNodes.back()});

  const size_t helpers = static_cast<size_t>(Threads - 1);
  const size_t piecesAhead = kPiecesAheadPerHelper * helpers;
  std::mutex lock;
  // Each waiter is woken only for what it waits for: a wake-up of every thread for every piece
  // cost more than small pieces take to write.
  std::condition_variable roomChanged;  // helpers wait for a piece they may take
  std::condition_variable pieceDone;    // the writing thread waits for the piece it is at
  size_t idleHelpers = 0;
  size_t nextFree = 0;              // the first piece nobody has taken
  std::vector<std::string> spares;  // piece buffers written out, for the helper to reuse
  size_t writing = 0;               // the piece the writing thread is at
  bool stop = false;
  std::exception_ptr helperError;
  const auto writePiece = [&](TXmlWriter& pieceXml, const TPiece& piece) {
    for (size_t at = piece.Begin; at < piece.End; at += order.Sizes[at]) WriteSubtree(pieceXml, *order.Nodes[at]);
  };
  const auto help = [&] {
    try {
      for (;;) {
        std::unique_lock guard(lock);
        ++idleHelpers;
        roomChanged.wait(guard, [&] { return stop || nextFree >= pieces.size() || nextFree < writing + piecesAhead; });
        --idleHelpers;
        if (stop || nextFree >= pieces.size()) return;
        TPiece& piece = pieces[nextFree++];
        piece.ByHelper = true;
        // A buffer the writing thread is done with, so that pieces do not grow (and zero-fill)
        // buffers of their own.
        std::string buffer;
        if (!spares.empty()) {
          buffer = std::move(spares.back());
          spares.pop_back();
        }
        guard.unlock();
        TMemorySink sink(std::move(buffer));
        TXmlWriter pieceXml(sink, piece.Depth);
        writePiece(pieceXml, piece);
        guard.lock();
        piece.Bytes = sink.TakeBuffer(piece.Used);
        piece.Done = true;
        pieceDone.notify_one();
      }
    } catch (...) {
      std::lock_guard guard(lock);
      if (!helperError) helperError = std::current_exception();
      stop = true;
      roomChanged.notify_all();
      pieceDone.notify_one();
    }
  };
  // The helpers are stopped and joined however this thread leaves.
  struct TJoin {
    std::vector<std::thread>& Helpers;
    std::mutex& Lock;
    std::condition_variable& RoomChanged;
    bool& Stop;
    ~TJoin() {
      {
        std::lock_guard guard(Lock);
        Stop = true;
      }
      RoomChanged.notify_all();
      for (std::thread& helper : Helpers) helper.join();
    }
  };
  std::vector<std::thread> helperThreads;
  TJoin join{helperThreads, lock, roomChanged, stop};
  try {
    for (size_t i = 0; i < helpers; ++i) helperThreads.emplace_back(help);
  } catch (const std::system_error&) {
    NoteHandledException("Starting a results file writer");
    // Fewer helpers than asked (none at worst): the writing thread writes the rest itself.
  }

  for (const TItem& item : items) {
    if (item.Kind == TItem::TKind::Start) {
      Steps.Start(xml, *item.Node);
      continue;
    }
    if (item.Kind == TItem::TKind::End) {
      Steps.End(xml, *item.Node);
      continue;
    }
    TPiece& piece = pieces[item.Piece];
    std::unique_lock guard(lock);
    writing = item.Piece;
    const bool mine = !piece.ByHelper;
    if (mine) nextFree = std::max(nextFree, item.Piece + 1);
    if (idleHelpers > 0) roomChanged.notify_all();
    if (mine) {
      guard.unlock();
      writePiece(xml, piece);
      continue;
    }
    pieceDone.wait(guard, [&] { return piece.Done || helperError; });
    if (helperError) std::rethrow_exception(helperError);
    std::string bytes = std::move(piece.Bytes);
    guard.unlock();
    xml.OpenContent();
    out.WriteWhole(std::string_view(bytes.data(), piece.Used));
    guard.lock();
    if (spares.size() < piecesAhead) spares.push_back(std::move(bytes));
  }
}

}  // namespace orvalis
