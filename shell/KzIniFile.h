// An INI file read with default write-back: after one load every key the program knows is in
// the file, so a person can see and edit each setting. Writes go straight to disk (through
// a temporary file and a rename) unless a TWriteBatch collects them into one write.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvalis {

class TIniDocument;

class TKzIniFile {
 public:
  // programDirectory: where a bare FileName is looked for.
  explicit TKzIniFile(std::string programDirectory);
  virtual ~TKzIniFile();
  TKzIniFile(const TKzIniFile&) = delete;
  TKzIniFile& operator=(const TKzIniFile&) = delete;

  std::string FileName;

  // Opens the named file, or FileName (relative to the program directory unless absolute).
  // A missing file is an empty one. False when the file exists but cannot be read: reads
  // then give defaults and the file is never written, so nothing in it is lost. A file
  // without write permission is read but never written either.
  bool OpenFile(std::string_view name = {});

  // A missing key reads as the sentinel; a value equal to the sentinel (a malformed number
  // included) is replaced by the default in the file and returned.
  // A missing key gets defaultValue, written to the file; text that is no whole number keeps
  // its place in the file and unreadDefault (else defaultValue) serves the run, listed in
  // UnreadSettings.
  int ReadIntKey(std::string_view section, std::string_view key, int sentinel, int defaultValue,
                 std::optional<int> unreadDefault = std::nullopt);
  std::string ReadStrKey(std::string_view section, std::string_view key, std::string_view sentinel,
                         std::string_view defaultValue);
  // Reads 1/0, true/false, yes/no, on/off (any case). A missing key is written with the
  // default; a value not understood gives the default, is listed in UnreadValues and stays
  // in the file until the setting is changed.
  bool ReadBoolKey(std::string_view section, std::string_view key, bool defaultValue);

  struct TUnreadValue {
    std::string Section;
    std::string Key;
    std::string Text;
    bool DefaultUsed;
    std::string DefaultText;  // the value used for the run, as the file would hold it
    bool Number = false;      // a number, not a switch
  };
  const std::vector<TUnreadValue>& UnreadSettings() const { return UnreadValues; }

  // False when the file could not be written; LastError says why.
  bool WriteIntKey(std::string_view section, std::string_view key, int value);
  bool WriteStrKey(std::string_view section, std::string_view key, std::string_view value);
  bool WriteBoolKey(std::string_view section, std::string_view key, bool value);

  // Removes one trailing separator unless the path is the root.
  static std::string StripTrailingBackslash(std::string_view path);

  const std::string& Path() const { return OpenPath; }
  const std::string& LastError() const { return Error; }
  // Lines of the file that are not settings and were left as they are (see TIniDocument).
  const std::vector<int>& IgnoredLines() const;

  // Collects the writes made during its life into one write of the file at its end.
  class TWriteBatch {
   public:
    explicit TWriteBatch(TKzIniFile& file) : File(file) { ++File.BatchDepth; }
    ~TWriteBatch() {
      if (--File.BatchDepth == 0) File.Flush();
    }
    TWriteBatch(const TWriteBatch&) = delete;
    TWriteBatch& operator=(const TWriteBatch&) = delete;

   private:
    TKzIniFile& File;
  };

  // Writes pending changes now; false (with LastError) when that fails or the file is not
  // to be written.
  bool Flush();

 protected:
  const std::string& ProgramDirectory() const { return ProgramDir; }

 private:
  bool WriteValue(std::string_view section, std::string_view key, std::string_view value);

  std::string ProgramDir;
  std::string OpenPath;
  std::unique_ptr<TIniDocument> IniFile;
  bool Unreadable = false;
  bool ReadOnly = false;  // its permissions forbid writing: it is never written
  std::vector<TUnreadValue> UnreadValues;
  std::vector<TUnreadValue> KeptValues;  // not understood, not to be overwritten by the default
  bool Dirty = false;
  int BatchDepth = 0;
  std::string Error;
};

}  // namespace orvalis
