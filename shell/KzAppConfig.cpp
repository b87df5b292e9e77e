/*
 * Fills the program's preferences from the INI file at start-up and writes them back when asked.
 * One table, VisitSettings, names every key, field and default; three visitors walk it to set
 * defaults, to load and to save, so a setting added there gets all three. The constructor sets
 * defaults first, then finds the folder through the key file, opens the INI file, and loads it or
 * creates it. Loading may also move paths when the home folder was copied, and hands the logging
 * switches to the log. File problems and odd lines are reported last, once the switches and the
 * final save are settled.
 */
#include "shell/KzAppConfig.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>

#include "engine/HandledException.h"
#include "engine/ListRoutines.h"
#include "engine/PathRoutines.h"
#include "engine/UserPrompts.h"
#include "platform/FileSystem.h"
#include "shell/LogToFile.h"
#include "shell/RegistryKey.h"
#include "sizing/SizingProgress.h"
#include "sizing/ftp/FtpPasswordCipher.h"

namespace orvalis {
namespace {

// Sets every field to its value for a new file.
struct TNewFileDefaults {
  void Bool(const char*, const char*, bool& field, bool value) { field = value; }
  // Takes the new-file value and drops the missing-key one, which matters only where they differ:
  // StartTip is 1 here, but 0 when an existing file lacks the key.
  void Int(const char*, const char*, int& field, int newFile, int, int) { field = newFile; }
  void Str(const char*, const char*, std::string& field, const std::string& value, const char*) { field = value; }
  void Color(const char*, const char*, TColor& field, TColor value) { field = value; }
  void Tags(const char*, const char*, std::vector<std::string>& field) { field.clear(); }
};

// Reads each field from the open file. Reading is not free of writes: a key that is absent, or
// equal to its sentinel, is put into the document with its default.
struct TLoader {
  TKzIniFile& Ini;
  void Bool(const char* section, const char* key, bool& field, bool value) {
    field = Ini.ReadBoolKey(section, key, value);
  }
  // ReadIntKey takes the sentinel first, then the missing-key default, then the value for text
  // that is no number. So StartTip absent, empty or -1 becomes 0 and is written back, while
  // StartTip=abc gives 1 for this run and stays in the file as typed.
  void Int(const char* section, const char* key, int& field, int newFile, int missing, int sentinel) {
    field = Ini.ReadIntKey(section, key, sentinel, missing, newFile);
  }
  // An absent key reads as the sentinel, and a value equal to the sentinel becomes the default.
  // With "" as sentinel, an emptied DirectoryReports therefore returns to its default folder; with
  // "XXX", an emptied DefaultInputSpecs stays empty.
  void Str(const char* section, const char* key, std::string& field, const std::string& value, const char* sentinel) {
    field = Ini.ReadStrKey(section, key, sentinel, value);
  }
  void Color(const char* section, const char* key, TColor& field, TColor value) {
    field = TextToColor(Ini.ReadStrKey(section, key, "", ColorToText(value)));
  }
  void Tags(const char* section, const char* key, std::vector<std::string>& field) {
    field = SplitList(Ini.ReadStrKey(section, key, "", ""), ';');
  }
};

// Writes each field back. The defaults are parameters only so that VisitSettings can call all
// three visitors alike; a value that equals the one in the document leaves its line alone.
struct TSaver {
  TKzIniFile& Ini;
  void Bool(const char* section, const char* key, bool& field, bool) { Ini.WriteBoolKey(section, key, field); }
  // Text that was not a number survives a save until the setting changes: SaveWidth=wide loads as
  // 790, saving 790 keeps "wide", and saving 800 replaces it.
  void Int(const char* section, const char* key, int& field, int, int, int) { Ini.WriteIntKey(section, key, field); }
  void Str(const char* section, const char* key, std::string& field, const std::string&, const char*) {
    Ini.WriteStrKey(section, key, field);
  }
  void Color(const char* section, const char* key, TColor& field, TColor) {
    Ini.WriteStrKey(section, key, ColorToText(field));
  }
  void Tags(const char* section, const char* key, std::vector<std::string>& field) {
    Ini.WriteStrKey(section, key, JoinList(field, ';'));
  }
};

}  // namespace

// The settings in file order: section, key, field, defaults (new file, then missing key where
// they differ) and the sentinel that marks a key as missing.
template <class TVisitor>
void TKzAppConfig::VisitSettings(TVisitor& v) {
  // The defaults below append names directly, so the separator must be there. They are worked out
  // from AppPaths on each walk, which is why AppPaths must be set before the first one.
  const std::string data = EnsureTrailingSeparator(AppPaths.DataDirectory);
  constexpr TColor kBlack = 0;

  // In a new file, keys are added in the order of these calls, and a section that comes up again,
  // such as MISC, gets its later keys at its end.
  v.Bool("STARTUP", "ShowHintsAtStart", ShowHintsAtStart, true);
  v.Bool("STARTUP", "ShowTipsAtStart", ShowTipsAtStart, true);
  v.Int("STARTUP", "StartTip", StartTip, 1, 0, -1);
  v.Bool("STARTUP", "AllowTipEdit", AllowTipEdit, false);
  v.Bool("STARTUP", "ShowSplashScreen", ShowSplashScreen, true);
  v.Str("MISC", "DefaultInputSpecs", DefaultInputSpecs, data + "InputSpecs/Default.INP", "XXX");
  v.Bool("MISC", "MinimizeDuringSizing", MinimizeDuringSizing, false);
  // The sentinel is -20 because -1 is a valid priority and would otherwise be taken for a missing
  // key.
  v.Int("MISC", "MinimizedPriority", MinimizedPriority, 0, 0, -20);
  v.Bool("MISC", "AllowInterruptSizing", AllowInterruptSizing, true);
  v.Bool("MISC", "UseSizeEstimate", UseSizeEstimate, true);
  v.Bool("MISC", "DisableNetware", DisableNetware, false);
  v.Bool("MISC", "UpdFileListAfterExpMnu", UpdFileListAfterExpMnu, true);
  v.Bool("POS", "UseSavePositions", UseSavePositions, true);
  v.Bool("POS", "FormMaximized", FormMaximized, false);
  v.Int("POS", "SaveLeft", SaveLeft, 10, 1, -1);
  v.Int("POS", "SaveTop", SaveTop, 10, 1, -1);
  v.Int("POS", "SaveHeight", SaveHeight, 600, 600, -1);
  v.Int("POS", "SaveWidth", SaveWidth, 790, 790, -1);
  v.Str("EMAIL", "EmailDefaultSendTo", EmailDefaultSendTo, "", "");
  v.Bool("EMAIL", "EmailUseDefaultClient", EmailUseDefaultClient, true);
  v.Str("EMAIL", "EmailYourName", EmailYourName, "", "");
  v.Str("EMAIL", "EmailYourEmailAddress", EmailYourEmailAddress, "", "");
  v.Str("EMAIL", "EmailYourSMTPServer", EmailYourSMTPServer, "", "");
  v.Str("EMAIL", "EmailSMTPUserName", EmailSMTPUserName, "", "");
  v.Str("EMAIL", "EmailSMTPPasswordFile", EmailSMTPPasswordFile, "", "");
  v.Bool("EMAIL", "EmailSMTPRequireTLS", EmailSMTPRequireTLS, false);
  v.Str("EMAIL", "EmailSMTPCAFile", EmailSMTPCAFile, "", "");
  // The names array must keep the order of TDiffStyleKind, since DiffStyle() indexes the same
  // array by the enum. The joined key strings live until their call returns, so a visitor must not
  // keep the pointer.
  for (size_t kind = 0; kind < kDiffStyleCount; ++kind) {
    const std::string key = std::string("Diff") + kDiffStyleNames[kind];
    TDiffStyle& style = DiffStyles[kind];
    v.Color("DIFF", (key + "BackColor").c_str(), style.BackColor, kWhite);
    v.Color("DIFF", (key + "FontColor").c_str(), style.FontColor, kBlack);
    v.Bool("DIFF", (key + "FontBold").c_str(), style.FontBold, false);
  }
  v.Bool("DIFF", "DiffPerDiffIncNewRemove", DiffPerDiffIncNewRemove, false);
  v.Int("DIFF", "DiffPerDiffThreshold", DiffPerDiffThreshold, 0, 0, -1);
  v.Bool("DIFF", "DiffPerDiffUse", DiffPerDiffUse, false);
  v.Str("DIFF", "DiffByteThreshold", DiffByteThreshold, "0", "");
  v.Bool("DEBUG", "ExceptionActive", ExceptionActive, false);
  v.Int("DEBUG", "ExceptionMaxLogFileSize", ExceptionMaxLogFileSize, 2000000, 2000000, -1);
  v.Bool("DEBUG", "ExceptionLogINIInfo", ExceptionLogINIInfo, false);
  v.Bool("DEBUG", "LoggingActive", LoggingActive, false);
  v.Tags("DEBUG", "LoggingTags", LoggingTags);
  v.Int("REPORTS", "Report_NTFSPerm_GridHeight", Report_NTFSPerm_GridHeight, 1000, 1000, -1);
  v.Int("REPORTS", "Report_NTFSPerm_GridWidth", Report_NTFSPerm_GridWidth, 5000, 5000, -1);
  v.Int("REPORTS", "Report_Default_GridHeight", Report_Default_GridHeight, 4800, 4800, -1);
  v.Int("REPORTS", "Report_Default_GridWidth", Report_Default_GridWidth, 16324, 16934, -1);
  v.Str("REPORTS", "ReportPrinter", ReportPrinter, "", "");
  v.Str("REPORTS", "ReportPaper", ReportPaper, "", "");
  v.Str("REPORTS", "ReportOrientation", ReportOrientation, "", "");
  v.Str("REPORTS", "ReportMargins", ReportMargins, "", "");
  v.Str("DIRS", "DirectoryDatabase", DirectoryDatabase, data + "Data", "");
  v.Str("DIRS", "DirectoryInputSpecs", DirectoryInputSpecs, data + "InputSpecs", "");
  // Templates ship with the program, so their default lies in the share folder and not below the
  // data folder like its neighbours.
  v.Str("DIRS", "DirectoryTemplates", DirectoryTemplates, JoinPath(AppPaths.ShareDirectory, "Templates"), "");
  v.Str("DIRS", "DirectoryOutputXML", DirectoryOutputXML, data + "OutputResults", "");
  v.Str("DIRS", "DirectoryReports", DirectoryReports, data + "Reports", "");
  v.Str("DIRS", "DirectoryADSINI", DirectoryADSINI, RemoveTrailingSeparator(AppPaths.IniDirectory), "");
  v.Str("MISC", "DefaultDBAliasName", DefaultDBAliasName, "DB1", "");
  // An existing file without this key counts as a first start, as the default is true.
  v.Bool("MISC", "FirstRun", FirstRun, true);
  v.Bool("MISC", "CacheReports", CacheReports, true);
  v.Bool("MISC", "UseRootNode", UseRootNode, false);
  v.Bool("MISC", "UseReadAhead", UseReadAhead, true);
  v.Int("MISC", "ReadAheadThreads", ReadAheadThreads, 0, 0, -1);
  v.Bool("MISC", "CountEveryHardLink", CountEveryHardLink, false);
  v.Str("SUPPORT", "SupportEmail", Product.SupportEmail, "", "");
  v.Str("SUPPORT", "WebSite", Product.WebSite, "", "");
  v.Str("SUPPORT", "RegisteredCompany", RegisteredCompany, "", "");
  v.Str("SUPPORT", "RegisteredUser", RegisteredUser, "", "");
  v.Int("MISC", "DatabaseConnectTimeout", DatabaseConnectTimeout, 10, 10, -1);
  v.Int("MISC", "DatabaseStatementTimeout", DatabaseStatementTimeout, 600, 600, -1);
  v.Int("FTP", "FTPTimeout", FTPTimeout, 30, 30, -1);
  v.Str("FTP", "FTPPassphrase", FTPPassphrase, std::string(kDefaultFtpPassphrase), "");
  v.Str("FTP", "FTPTrustedCertificates", FTPTrustedCertificates, "", "");
  v.Int("DOCK", "InputDockLimitSize", InputDockLimitSize, 1, 1, -1);
  v.Int("DOCK", "OutputDockLimitSize", OutputDockLimitSize, 1, 1, -1);
}

// The base class gets IniDirectory before paths is moved into AppPaths; bases are initialised
// before members, so the order is sound.
TKzAppConfig::TKzAppConfig(TAppPaths paths, TLogToFile& log, TUserPrompts& prompts)
    : TKzIniFile(paths.IniDirectory), AppPaths(std::move(paths)), Log(log), Prompts(prompts) {
  FileName = std::string(kAppIniFileName);
  // Comes before any file access, so that every field has a usable value even when the file cannot
  // be read.
  SetDefaultSettings();

  // The settings file lives where the registry value says, else in the program directory;
  // the existence test and the file opened are the same one.
  std::string directory =
      Trim(TRegistryKey(AppPaths.RegistryFile, std::string(kProgramRegistryKey)).ReadString(kAppIniDirValue));
  directory = FolderFromRegistry(directory);
  const std::string path = JoinPath(directory, kAppIniFileName);

  // Tested before the open, because a true result from OpenFile does not tell a file that was read
  // from one that is yet to be created.
  const bool exists = FileExists(path);
  if (!OpenFile(path)) {
    // Unreadable: run on the new-file defaults, but do not take this for a first start.
    FirstRun = false;
  } else if (exists) {
    LoadSettings();
  } else {
    // FirstRun is still true from the defaults here, so a fresh file goes through the first-start
    // branch below as well.
    SaveSettings();
  }
  IsWinNT = true;

  // An installer or updater drops this file to mark the next start as the first one.
  const std::string marker = JoinPath(AppPaths.IniDirectory, kUpdatedMarkerFileName);
  // The marker is looked for in IniDirectory even when the settings file lies elsewhere. Removing
  // it keeps the following start from counting as a first one again.
  if (FileExists(marker)) {
    FirstRun = true;
    ::unlink(marker.c_str());
  }
  // IsFirstStart keeps the answer for this run, while FirstRun is cleared and saved at once so
  // that the next start is an ordinary one.
  IsFirstStart = FirstRun;
  if (FirstRun) {
    FirstRun = false;
    SaveSettings();
  }
  // Follows the last save, so a single message covers opening, loading and saving.
  ReportFileProblem();
  LogIgnoredLines();
  LogUnreadSettings();
}

// The name buffer has no end mark and may hold the tail of an earlier, longer name, so it is read
// by NameLength only.
std::string TKzAppConfig::WorkingOn() const {
  if (!CurrentFile.Set) return SizingState;
  std::string text;
  FormatFileStatus(text, std::string_view(CurrentFile.Name.data(), CurrentFile.NameLength), CurrentFile.Directory);
  return text;
}

// Changes memory only; the file stays as it is until SaveSettings. It also drops a pending abort
// request and switches logging off, which LoadSettings may switch on again.
void TKzAppConfig::SetDefaultSettings() {
  TNewFileDefaults defaults;
  VisitSettings(defaults);
  DirectoryAppINI.clear();
  SetSizingState("");
  CodeSection.clear();
  AbortSizing = false;
  Log.LoggingActive = false;
  Log.LogTags.clear();
}

void TKzAppConfig::LoadSettings() {
  // Loading writes missing keys into the document; without the batch each of them would rewrite
  // the whole file.
  TWriteBatch batch(*this);
  TLoader loader{*this};
  VisitSettings(loader);
  // Must follow the walk, because it changes the paths just loaded. The moved paths reach the file
  // with the next SaveSettings.
  MoveToHome();
  Log.LoggingActive = LoggingActive;
  Log.LogTags = LoggingTags;
}

bool TKzAppConfig::SaveSettings() {
  // Taken from the file actually open, which may lie outside IniDirectory. MoveToHome compares
  // this folder with the current home at a later load.
  DirectoryAppINI = RemoveTrailingSeparator(std::filesystem::path(Path()).parent_path().string());
  {
    // The inner block ends the batch before LastError is looked at; inside it, the writes only
    // change the document and report no file failure.
    TWriteBatch batch(*this);
    TSaver saver{*this};
    VisitSettings(saver);
    // Kept out of VisitSettings because loading must not take the saved folder for the present
    // one.
    WriteStrKey("DIRS", "DirectoryAppINI", DirectoryAppINI);
  }
  const bool saved = LastError().empty();
  // Only a settings file that exists is worth pointing to.
  if (saved)
    TRegistryKey(AppPaths.RegistryFile, std::string(kProgramRegistryKey))
        .WriteString(kAppIniDirValue, FolderForRegistry(DirectoryAppINI));
  return saved;
}

// Under ORVALIS_HOME the key names a folder below it relative to it, so that a copy of the
// folder keeps to its own settings.
constexpr std::string_view kHomeMark = "$ORVALIS_HOME";

// The rest of the path keeps its leading slash: with home /mnt/a, the folder /mnt/a/Config is
// stored as $ORVALIS_HOME/Config.
std::string TKzAppConfig::FolderForRegistry(const std::string& folder) const {
  if (AppPaths.Home.empty() || !IsBelow(folder, AppPaths.Home)) return folder;
  return std::string(kHomeMark) + folder.substr(AppPaths.Home.size());
}

// Undoes FolderForRegistry against the present home: $ORVALIS_HOME/Config becomes /mnt/b/Config
// when the home is /mnt/b. The mark counts only when it stands alone or a slash follows. An empty
// value, as with no key stored, is not absolute either and gives IniDirectory.
std::string TKzAppConfig::FolderFromRegistry(const std::string& value) const {
  const std::string& home = AppPaths.Home;
  if (!home.empty() && (value == kHomeMark || value.starts_with(std::string(kHomeMark) + "/")))
    return home + value.substr(kHomeMark.size());
  // A relative folder would depend on where the program happened to be started.
  if (!value.starts_with('/')) return AppPaths.IniDirectory;
  // A folder with a key file of its own is the ORVALIS_HOME this one was copied from.
  if (!home.empty() && !IsBelow(value, home) && IsBelow(AppPaths.RegistryFile, home) &&
      FileExists(JoinPath(value, AppPaths.RegistryFile.substr(home.size() + 1))))
    return AppPaths.IniDirectory;
  // What is left is an absolute folder, used as it stands even when it lies outside the home.
  return value;
}

// Under ORVALIS_HOME, the file names the folder it was saved in; when that is another one, the
// folder was copied or moved, and paths below the old one go to the same place below this one.
void TKzAppConfig::MoveToHome() {
  // Cleared first, so that a second load does not still report the move found by an earlier one.
  MovedFromHome.clear();
  if (AppPaths.Home.empty()) return;
  const std::string saved = RemoveTrailingSeparator(ReadStrKey("DIRS", "DirectoryAppINI", "", ""));
  // An absent key reads as empty and ends here, as does a folder at or below the present home,
  // whose paths need no change.
  if (!saved.starts_with('/') || saved == AppPaths.Home || IsBelow(saved, AppPaths.Home)) return;
  MovedFromHome = saved;
  // With /mnt/a saved and /mnt/b as home, a database folder /mnt/a/Data becomes /mnt/b/Data.
  for (std::string* path : {&DirectoryDatabase, &DirectoryInputSpecs, &DirectoryTemplates, &DirectoryOutputXML,
                            &DirectoryReports, &DirectoryADSINI, &DefaultInputSpecs})
    *path = RebasedPath(*path, saved, AppPaths.Home);
}

void TKzAppConfig::ReportFileProblem() {
  if (LastError().empty()) return;
  const std::string text =
      LastError() + "\nThe program goes on with the settings it has; " + "changes to them may not be kept.";
  // Writing the log can fail too, perhaps for the same reason as the settings file, and that must
  // not keep the message from the user.
  try {
    Log.LogLine(text);
  } catch (const ELogFileError&) {
    NoteHandledException("Settings file problem");
    // The message box below still tells the user.
  }
  Prompts.ShowMessage(TMessageKind::Warning, text);
}

// Tells which values were replaced for this run, for example "[POS] SaveWidth=wide is not a whole
// number; SaveWidth is 790 for this run".
void TKzAppConfig::LogUnreadSettings() {
  for (const TUnreadValue& v : UnreadSettings())
    Log.WriteForced(
        Path() + ": [" + v.Section + "] " + v.Key + "=" + v.Text +
            (v.Number ? " is not a whole number; " : " is not understood (1/0, true/false, yes/no, on/off); ") + v.Key +
            " is " + v.DefaultText + " for this run",
        0);
}

// The try block encloses the loop, so the first failed write ends the listing instead of failing
// once per line.
void TKzAppConfig::LogIgnoredLines() {
  try {
    for (const int line : IgnoredLines())
      Log.LogLine(Path() + " line " + std::to_string(line) + " ignored: not a [section], key=value or comment line");
  } catch (const ELogFileError&) {
    NoteHandledException("Settings file problem");
    // Diagnostics only.
  }
}

}  // namespace orvalis

namespace orvalis {

// Reads the digits at the start and ignores what follows, so "1500 bytes" gives 1500. Text that
// starts with a blank, a plus sign or a letter, a negative number, and one too large for 64 bits
// all give 0.
int64_t TKzAppConfig::DiffByteThresholdValue() const {
  int64_t value = 0;
  const std::string& text = DiffByteThreshold;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && value > 0 ? value : 0;
}

}  // namespace orvalis
