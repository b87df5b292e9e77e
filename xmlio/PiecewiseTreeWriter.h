// Writes the XML of a directory tree with helper threads: the tree is cut into pieces (small
// subtrees, in pre-order), the helpers put pieces together in memory a few ahead of the writing
// thread, and the writing thread writes the others itself and the helpers' pieces as they come,
// in order. The bytes are those of writing the tree in one go.
#pragma once

#include <cstddef>
#include <functional>

namespace orvalis {

class TByteSink;
class TSizingNode;
class TXmlWriter;

class TPiecewiseTreeWriter {
 public:
  using TNodeStep = std::function<void(TXmlWriter&, const TSizingNode&)>;
  // A node's element is written by Start, its children's elements, then End.
  struct TSteps {
    TNodeStep Start;
    TNodeStep End;
  };

  // threads: the writing thread and threads - 1 helpers, 1 writes in one go; pieceNodes: nodes
  // per piece at most, 0 to choose by tree size.
  TPiecewiseTreeWriter(TSteps steps, int threads, size_t pieceNodes);

  // Writes top and everything below it through xml, whose bytes go to out.
  void Write(TXmlWriter& xml, TByteSink& out, const TSizingNode& top) const;
  // The same in one go, on this thread, with a stack of its own (a deep tree must not exhaust
  // the call stack).
  void WriteSubtree(TXmlWriter& xml, const TSizingNode& top) const;

 private:
  TSteps Steps;
  int Threads;
  size_t PieceNodes;
};

}  // namespace orvalis
