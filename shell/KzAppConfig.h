// Every user preference of the program, kept in "Orvalis.ini", and the run-time values that
// many parts of the program share. Fields bear the names of their INI keys; callers change
// them directly and call SaveSettings when a change is to be kept.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TextConversions.h"
#include "shell/AppPaths.h"
#include "shell/KzIniFile.h"
#include "shell/ProductIdentity.h"

namespace orvalis {

class TLogToFile;
class TUserPrompts;

inline constexpr std::string_view kAppIniFileName = "Orvalis.ini";
inline constexpr std::string_view kUpdatedMarkerFileName = "Updated.txt";
inline constexpr std::string_view kAppIniDirValue = "App_Ini_Dir";

// How the comparison windows show the rows of one kind of difference.
struct TDiffStyle {
  TColor BackColor = kWhite;
  TColor FontColor = 0;
  bool FontBold = false;
};
// The kinds in the order of the preferences' rows. Their keys in Orvalis.ini are "Diff", the
// kind's name, then "BackColor", "FontColor" or "FontBold" ("DiffNewDirFontBold").
enum class TDiffStyleKind : uint8_t { Increase, Decrease, NewDir, RemoveDir, NoDiff, PerDiff };
inline constexpr size_t kDiffStyleCount = 6;
inline constexpr std::array<const char*, kDiffStyleCount> kDiffStyleNames = {"Increase",  "Decrease", "NewDir",
                                                                             "RemoveDir", "NoDiff",   "PerDiff"};

class TKzAppConfig : public TKzIniFile {
 public:
  // Reads (or on a fresh start creates) the settings file and hands the logging switches to
  // log. Problems with the file are shown through prompts; the program then goes on with
  // defaults and never overwrites a file it could not read.
  TKzAppConfig(TAppPaths paths, TLogToFile& log, TUserPrompts& prompts);

  // STARTUP
  bool ShowHintsAtStart = true;
  bool ShowTipsAtStart = true;
  int StartTip = 1;
  bool AllowTipEdit = false;
  bool ShowSplashScreen = true;
  // MISC
  std::string DefaultInputSpecs;
  bool MinimizeDuringSizing = false;
  int MinimizedPriority = 0;  // -2..+2, 0 normal
  bool AllowInterruptSizing = true;
  bool UseSizeEstimate = true;
  bool DisableNetware = false;
  bool UpdFileListAfterExpMnu = true;
  std::string DefaultDBAliasName = "DB1";
  bool FirstRun = true;
  bool CacheReports = true;
  bool UseRootNode = false;
  bool UseReadAhead = true;  // directory listings read ahead by worker threads during a Sizing
  // How many threads read ahead: more than the cores pays on a cold cache or a network volume,
  // where the number of requests in flight sets the pace.
  int ReadAheadThreads = 0;         // 0: from the processors the process may use
  bool CountEveryHardLink = false;  // off: a file with several links counts once per Sizing
  // SUPPORT: the two registration lines of an error report (the addresses are in Product).
  std::string RegisteredCompany;
  std::string RegisteredUser;
  // Server databases: seconds to wait for a connection and for one statement, unless the
  // alias's URI sets its own; 0 waits without limit.
  int DatabaseConnectTimeout = 10;
  int DatabaseStatementTimeout = 600;
  // POS
  bool UseSavePositions = true;
  bool FormMaximized = false;
  int SaveLeft = 10;
  int SaveTop = 10;
  int SaveHeight = 600;
  int SaveWidth = 790;
  // EMAIL
  std::string EmailDefaultSendTo;
  bool EmailUseDefaultClient = true;
  std::string EmailYourName;
  std::string EmailYourEmailAddress;
  std::string EmailYourSMTPServer;  // "host" or "host:port"
  // SMTP login: the password is never kept here; it comes from ORVALIS_SMTP_PASSWORD or from
  // the file named (readable by its owner only).
  std::string EmailSMTPUserName;
  std::string EmailSMTPPasswordFile;
  bool EmailSMTPRequireTLS = false;
  std::string EmailSMTPCAFile;  // a certificate to trust for the server besides the system's
  // DIFF
  std::array<TDiffStyle, kDiffStyleCount> DiffStyles{};
  TDiffStyle& DiffStyle(TDiffStyleKind kind) { return DiffStyles[static_cast<size_t>(kind)]; }
  const TDiffStyle& DiffStyle(TDiffStyleKind kind) const { return DiffStyles[static_cast<size_t>(kind)]; }
  bool DiffPerDiffIncNewRemove = false;
  int DiffPerDiffThreshold = 0;
  bool DiffPerDiffUse = false;
  // Changes smaller than this many bytes are left out of the reports of what grew; decimal text.
  std::string DiffByteThreshold = "0";
  int64_t DiffByteThresholdValue() const;
  // DEBUG
  bool ExceptionActive = false;
  int ExceptionMaxLogFileSize = 2000000;
  bool ExceptionLogINIInfo = false;
  bool LoggingActive = false;
  std::vector<std::string> LoggingTags;
  // REPORTS
  int Report_NTFSPerm_GridHeight = 1000;
  int Report_NTFSPerm_GridWidth = 5000;
  int Report_Default_GridHeight = 4800;
  int Report_Default_GridWidth = 16324;
  // The printer reports print on (Select Printer); empty for the system's default.
  std::string ReportPrinter;
  // The page of printed reports (Configure Printer), each empty for the report's own: the paper
  // ("A4", "Letter", ... or "<width>x<height>mm"), "Portrait" or "Landscape", and the margins in
  // millimetres as "left,top,right,bottom".
  std::string ReportPaper;
  std::string ReportOrientation;
  std::string ReportMargins;
  // DIRS
  std::string DirectoryDatabase;
  std::string DirectoryInputSpecs;
  std::string DirectoryTemplates;
  std::string DirectoryOutputXML;
  std::string DirectoryReports;
  std::string DirectoryADSINI;
  std::string DirectoryAppINI;  // written only, for information
  // The folder ORVALIS_HOME was when the settings were last saved, when that is another one
  // (the folder was copied or moved); paths below it were moved to the new one. Else empty.
  const std::string& MovedFrom() const { return MovedFromHome; }
  // FTP
  int FTPTimeout = 30;  // seconds to connect, for each answer and for a listing that stalls
  // The passphrase of the password cipher in "FTPServers.dat"; the default is the one every
  // installation has used, so files written before still read.
  std::string FTPPassphrase;
  std::string FTPTrustedCertificates;  // a PEM file trusted beside the system's, for TLS sites
  // DOCK
  int InputDockLimitSize = 1;
  int OutputDockLimitSize = 1;

  // Run-time values, never stored.
  bool IsWinNT = true;  // files have owners and access lists here
  std::atomic<bool> AbortSizing{false};
  bool IsFirstStart = false;
  // What the program is working on, for the error report: the state a run last set, or the
  // file it looks at since then. The file is kept as its two parts and the text put together
  // when read: per file only the name is copied, into a fixed buffer (a report's context can do
  // without the end of a longer one); the directory is copied when it changes.
  std::string SizingState;
  struct TFileStatus {
    bool Set = false;
    size_t NameLength = 0;
    std::array<char, 256> Name{};
    std::string Directory;
  } CurrentFile;
  void SetSizingState(std::string_view text) {
    SizingState = text;
    CurrentFile.Set = false;
  }
  void SetFileStatus(std::string_view name, std::string_view directory) {
    if (directory != CurrentFile.Directory) SetFileDirectory(directory);
    SetFileName(name);
  }
  // The same in two steps: the directory once, then each of its files.
  void SetFileDirectory(std::string_view directory) { CurrentFile.Directory.assign(directory); }
  void SetFileName(std::string_view name) {
    CurrentFile.Set = true;
    CurrentFile.NameLength = std::min(name.size(), CurrentFile.Name.size());
    std::memcpy(CurrentFile.Name.data(), name.data(), CurrentFile.NameLength);
  }
  // "File: " + name + "  Directory: " + directory after SetFileStatus, else SizingState.
  std::string WorkingOn() const;
  std::string CodeSection;  // the routine at work, for the error report
  // The addresses are read from and written to [SUPPORT] with the other settings.
  TProductIdentity Product;

  // For the scanner and the run driver, which poll the abort request without knowing
  // about the configuration.
  const std::atomic<bool>& AbortSizingFlag() const { return AbortSizing; }
  const TAppPaths& Paths() const { return AppPaths; }

  void SetDefaultSettings();
  void LoadSettings();
  // False when the file could not be written; LastError says why.
  bool SaveSettings();

 private:
  void MoveToHome();
  std::string FolderForRegistry(const std::string& folder) const;
  std::string FolderFromRegistry(const std::string& value) const;
  std::string MovedFromHome;
  template <class TVisitor>
  void VisitSettings(TVisitor& visitor);
  void ReportFileProblem();
  void LogIgnoredLines();
  void LogUnreadSettings();

  TAppPaths AppPaths;
  TLogToFile& Log;
  TUserPrompts& Prompts;
};

}  // namespace orvalis
