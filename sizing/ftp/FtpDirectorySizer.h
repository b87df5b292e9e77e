// Sizes "FTP:" entries on the configured sites: a walk of the server's directories with a stack
// of its own (no recursion per level), bounded in depth, that enters a directory the server
// names as the same entry (its "unique" fact) once. Every request to the server runs off the
// window's thread; between them the run's progress and the Esc key are served.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/ExclusionMatcher.h"
#include "sizing/FtpSizer.h"
#include "sizing/ftp/FtpClient.h"
#include "sizing/ftp/FtpListingParser.h"

namespace orvalis {

class TDirInfo;
class TKzFTPSiteList;
struct TKzSearchRec;

// Directories deeper than this below the entry are not entered (a server whose directories
// lead into themselves would be walked for ever).
inline constexpr int kMaxFtpDepth = 100;

class TFtpDirectorySizer final : public TFtpSizer {
 public:
  TFtpDirectorySizer(TKzFTPSiteList& sites, TFtpClientSettings settings);
  void SizeFtpEntry(std::string_view entry, TSizingNode* parent, const TFtpSizingServices& run) override;

  TFtpClient& Client() { return Sizing; }

 private:
  struct TQueued {
    std::string Name;
    std::string Owner;
  };
  struct TFrame {
    TSizingNode* Node = nullptr;
    std::string ServerPath;  // "/pub/docs"
    int Depth = 0;
    std::vector<TQueued> Queue;
    size_t Next = 0;
    bool Interrupted = false;
  };
  void SizeEntry(std::string_view entry, TSizingNode* parent, const TFtpSizingServices& run);
  // FtpSizeDirectory: the node of one directory with its files; sub-directories queued.
  TFrame FtpSizeDirectory(const TFtpListResult& listed, std::string serverPath, std::string name, std::string owner,
                          TSizingNode* parent, int depth);
  TFtpListResult ListDirectory(const std::string& serverPath);
  void AddItem(TSizingNode& node, TDirInfo& info, const TFtpItem& item, const std::string& dirName);
  bool Interrupted();
  void ShowCounts();

  TKzFTPSiteList& Sites;
  TFtpClient Sizing;
  const TFtpSizingServices* Run = nullptr;
  std::string Server;
  std::string EntryRoot;  // "FTP:srv/pub/"
  std::set<std::string> Visited;
  TExclusionMatcher MaskMatcher;
  double DirectoriesSized = 0;
  double FilesSeen = 0;
  int FailuresInARow = 0;
  bool GaveUp = false;
};

}  // namespace orvalis
