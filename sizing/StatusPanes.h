// The main window's status panes for the Sizing on screen: size, files and directories of the
// first node as its cells show them (so following ShowAccumulated), the duration and the block
// size. A run, a load, a refresh and a deletion all write them through here.
#pragma once

namespace orvalis {

class TInputObject;
class TOutputObject;
class TSizingProgress;
struct TDirInfo;

// first null: the empty texts ("Size :   " and so on). withDuration false leaves that pane alone.
void WriteStatusPanes(TSizingProgress& progress, const TDirInfo* first, const TInputObject& input,
                      const TOutputObject& output, bool withDuration);

}  // namespace orvalis
