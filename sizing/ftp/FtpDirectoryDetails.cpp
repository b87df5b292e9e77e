/*
 * Lists one FTP directory and turns the files that pass the masks and filters into TFileInfo
 * records with a byte total. The connection is reused while the server name stays the same and the
 * client is still connected. Stop is shared by the client, the quiet prompts and List: pump may
 * set it through Interrupt, and List looks at it after each step run off the thread.
 */
#include "sizing/ftp/FtpDirectoryDetails.h"

#include "engine/InputObject.h"
#include "engine/ListRoutines.h"
#include "engine/SearchRec.h"
#include "engine/TextCase.h"
#include "engine/UserPrompts.h"
#include "sizing/ftp/FtpConnect.h"
#include "sizing/ftp/FtpListingParser.h"
#include "sizing/ftp/KzFTPSiteList.h"

namespace orvalis {
namespace {

// An interrupted connection is no problem to report.
class TQuietOnceStopped final : public TUserPrompts {
 public:
  TQuietOnceStopped(TUserPrompts& prompts, const std::atomic<bool>& stop) : Prompts(prompts), Stop(stop) {}
  void ShowMessage(TMessageKind kind, std::string_view text) override {
    if (!Stop) Prompts.ShowMessage(kind, text);
  }
  // Once stopped, the answer is no without asking.
  bool AskYesNo(std::string_view question) override { return !Stop && Prompts.AskYesNo(question); }

 private:
  TUserPrompts& Prompts;
  const std::atomic<bool>& Stop;
};

}  // namespace

TDirectoryFiles TFtpDirectoryDetails::List(const std::string& nodeName, TInputObject& input, TUserPrompts& prompts,
                                           const std::function<void()>& pump) {
  TDirectoryFiles files;
  // Cleared before any request, or an interrupt of the previous list would end this one at once.
  Stop = false;
  // An interrupted transfer leaves the connection in no known state: the next list connects again.
  const auto stopped = [this] {
    if (!Stop) return false;
    Details.Disconnect();
    LastServer.clear();
    return true;
  };
  const TFtpEntryName name = SplitFtpEntry(nodeName);
  if (!SameTextIgnoringCase(name.Server, LastServer) || !Details.Connected()) {
    TQuietOnceStopped quiet(prompts, Stop);
    const bool connected = ConnectFtpClient(Sites, name.Server, Details, quiet, pump);
    // Tested before the connection result, so an interrupted login is not reported as a failed
    // one.
    if (stopped()) return files;
    if (!connected) {
      prompts.ShowMessage(TMessageKind::Warning, "Failed to connect to the File List FTP Server:" + name.Server);
      LastServer.clear();
      return files;
    }
    LastServer = name.Server;
  }
  const std::string directory = "/" + name.Path;
  const TFtpListResult listed = RunOffThread([this, &directory] { return Details.List(directory); }, pump);
  if (stopped()) return files;
  // A cut listing passes on: the entries that did arrive are shown.
  if (!listed.Ok && !listed.Cut) {
    prompts.ShowMessage(TMessageKind::Warning, ChangeDirProblem(directory, name.Server, listed.Error));
    files.Error = 1;
    return files;
  }
  // LIST lines may carry a date without a year, so that parser needs today's date; MLSD times are
  // complete.
  const TFtpListing items =
      listed.Mlsd ? ParseMlsdListing(listed.Text) : ParseListListing(listed.Text, DecodeDateTime(TClock::Now()));
  for (const TFtpItem* selected : FilesOfMasks(items.Items, input.IncFileSpecs, MaskMatcher, prompts)) {
    const TFtpItem& item = *selected;
    TKzSearchRec rec;
    rec.Name = item.Name;
    rec.WriteTime = item.WriteTime;
    rec.Size = item.Size;
    // Set before AcceptsFile, so the filter gets the same owner text that the record shows later.
    rec.Owner = item.Owner.empty() ? "Unknown Owner" : item.Owner;
    if (!input.AcceptsFile(rec, nodeName, false)) continue;
    TFileInfo file;
    file.FileName = item.Name;
    file.Size = static_cast<double>(item.Size);
    // The listing holds no compressed size, so the plain size serves for both.
    file.CompSize = file.Size;
    // A time that cannot be unpacked becomes kNoDate.
    file.ModDate = UnpackDateTime(item.WriteTime).value_or(kNoDate);
    file.CrtDate = file.AccDate = kNoDate;
    file.Attr = 0;
    file.Owner = rec.Owner;
    files.Bytes += file.Size;
    files.Files.push_back(std::move(file));
  }
  return files;
}

}  // namespace orvalis
