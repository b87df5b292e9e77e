// A Sizing run whose "FTP:" entries go to the real FTP sizer, with sites set up in memory, and
// the per-directory figures of a sized tree keyed by path below its top, for comparing trees.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "engine/PathRoutines.h"
#include "engine/SizingNode.h"
#include "sizing/ftp/FtpDirectorySizer.h"
#include "sizing/ftp/KzFTPSiteList.h"
#include "tests/support/FtpTestServer.h"
#include "tests/support/RunHarness.h"

namespace orvalis::test {

struct TFtpRunHarness {
  explicit TFtpRunHarness(TFtpClientSettings settings = {})
      : Sizer(Sites, std::move(settings)), Run(RunSettings(), &Sizer) {
    Input.SetPrompts(&Prompts);
  }
  static TSizingSettings RunSettings() {
    TSizingSettings settings;
    settings.BatchMode = true;
    return settings;
  }
  void AddSite(std::string alias, std::string address, std::string user = "anonymous", std::string password = "",
               bool tls = false) {
    Sites.AddSite({std::move(alias), std::move(address), std::move(user), std::move(password), tls, ""}, Prompts);
  }
  bool Size(const std::string& directory) {
    Input.Directory = directory;
    return Run.Run.StartSizing(false);
  }

  TKzFTPSiteList Sites{"test passphrase"};
  TFtpDirectorySizer Sizer;
  TRunHarness Run;
  TInputObject& Input = Run.Input;
  TOutputObject& Output = Run.Output;
  TSizingTree& Tree = Run.Tree;
  TRecordingPrompts& Prompts = Run.Prompts;
  TScriptedProgress& Progress = Run.Progress;
  TRecordingRunLog& Log = Run.Log;
  std::atomic<bool>& Abort = Run.Abort;
};

// Size and files of the subtree, and of the directory's own files, and the count of directories.
using TDirFiguresRow = std::tuple<double, double, double, double, double>;

inline std::map<std::string, TDirFiguresRow> FiguresByPath(const TSizingNode& top) {
  std::map<std::string, TDirFiguresRow> rows;
  std::vector<std::pair<const TSizingNode*, std::string>> stack{{&top, "."}};
  while (!stack.empty()) {
    auto [node, path] = stack.back();
    stack.pop_back();
    const TDirInfo& d = node->Data();
    rows[path] = {d.DirSize, d.DirFiles, d.CurrDirSize, d.CurrDirFiles, d.DirCount};
    for (const auto& child : node->Children())
      stack.push_back({child.get(), path + "/" + Trim(LastPathComponent(child->Name()))});
  }
  return rows;
}

}  // namespace orvalis::test
