// A real Sizing of a small tree with every statistic on, and the report context over it.
#pragma once

#include <atomic>
#include <memory>

#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "reports/ReportBuilder.h"
#include "sizing/FtpSizer.h"
#include "sizing/RunLog.h"
#include "sizing/SizingProgress.h"
#include "sizing/SizingRun.h"
#include "sizing/SizingTree.h"
#include "tests/support/TestSupport.h"

namespace orvalis::test {

class TSizedTree {
 public:
  TSizedTree();
  TReportContext Context() const { return {Output, Tree, Product, Reports, ""}; }

  TTempDir Dir;
  std::string Reports;  // the user's template folder
  TInputObject Input;
  TOutputObject Output{Input};
  TSizingTree Tree;
  TProductIdentity Product;  // no addresses, as the program ships

 private:
  TTreeSortOrder SortOrder{{{TTreeColumn::DirSize, TSortMark::Up}}};
  TRecordingPrompts Prompts;
  TRecordingSizingProgress Progress;
  TRecordingRunLog Log;
  TFtpUnavailable Ftp{Prompts};
  std::atomic<bool> Abort{false};
};

}  // namespace orvalis::test
