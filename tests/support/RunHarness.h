// A run driver with recording services, as batch mode has it, for the sizing tests.
#pragma once

#include <atomic>
#include <functional>

#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "sizing/FtpSizer.h"
#include "sizing/RunLog.h"
#include "sizing/SizingProgress.h"
#include "sizing/SizingRun.h"
#include "sizing/SizingTree.h"

namespace orvalis::test {

// Lets a test act in the middle of a run (abort, remove a directory) at the n-th file.
class TScriptedProgress final : public TRecordingSizingProgress {
 public:
  void ProcessEvents() override {
    TRecordingSizingProgress::ProcessEvents();
    if (OnEvents) OnEvents(EventsProcessed);
  }
  std::function<void(long)> OnEvents;
};

struct TRunHarness {
  // ftp: the sizer of "FTP:" entries; by default they are refused.
  explicit TRunHarness(TSizingSettings settings, TFtpSizer* ftp = nullptr)
      : Output(Input),
        Ftp(Prompts),
        Run({Input, Output, Tree, Order, Prompts, Progress, Log, ftp ? *ftp : Ftp, Abort}, settings) {}
  TInputObject Input;
  TOutputObject Output;
  TSizingTree Tree;
  TTreeSortOrder Order{{{TTreeColumn::DirSize, TSortMark::Up}, {TTreeColumn::DirName, TSortMark::Down}}};
  TRecordingPrompts Prompts;
  TScriptedProgress Progress;
  TRecordingRunLog Log;
  TFtpUnavailable Ftp;
  std::atomic<bool> Abort{false};
  TSizingRun Run;
};

}  // namespace orvalis::test
