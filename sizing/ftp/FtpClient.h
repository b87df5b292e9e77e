// One FTP connection: logs in to a site (passive mode, explicit TLS when the site asks for it)
// and lists directories by their absolute path on the server, with MLSD where the server offers
// it, else LIST. Every call blocks until the server has answered, timed out, or the cancel flag
// was set; callers run it off the window's thread (RunOffThread).
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>

namespace orvalis {

struct TKzFTPSiteObject;

struct TFtpClientSettings {
  int TimeoutSeconds = 30;             // to connect, for each answer, and for a listing that stalls
  std::string CaFile;                  // certificates trusted beside the system's, for TLS sites
  size_t MaxListingBytes = 64u << 20;  // a listing that goes on beyond this is cut there
};

struct TFtpListResult {
  bool Ok = false;
  bool CannotEnter = false;  // the server refused the change to the directory
  bool Cut = false;          // the listing ended early (too long, stalled): Text holds what came
  bool Mlsd = false;         // Text is an MLSD listing, else a LIST one
  std::string Text;
  std::string Error;
};

class TFtpClient {
 public:
  explicit TFtpClient(TFtpClientSettings settings = {});
  ~TFtpClient();
  TFtpClient(const TFtpClient&) = delete;
  TFtpClient& operator=(const TFtpClient&) = delete;

  // Set while a call runs: it ends the call within about a second.
  void SetCancelFlag(const std::atomic<bool>* cancel) { Cancel = cancel; }
  void SetSettings(TFtpClientSettings settings) { Settings = std::move(settings); }

  // Logs in and asks which commands the server offers. Empty on success, else the error text.
  std::string Connect(const TKzFTPSiteObject& site);
  bool Connected() const { return IsConnected; }
  void Disconnect();

  TFtpListResult List(const std::string& directory);

 private:
  struct TTransfer;
  std::string Perform(TTransfer& transfer, int& code);
  std::string Url(const std::string& directory) const;

  TFtpClientSettings Settings;
  const std::atomic<bool>* Cancel = nullptr;
  void* Handle = nullptr;  // CURL*
  std::string Host;
  std::string User;
  std::string Password;
  bool UseTls = false;
  bool IsConnected = false;
  bool OffersMlsd = false;
};

// Runs job on another thread and, while it runs, pump on this one every 20 ms (the window's
// events: repaints and the Esc key). Returns the job's result.
template <class TJob>
auto RunOffThread(TJob&& job, const std::function<void()>& pump) -> decltype(job()) {
  auto result = std::async(std::launch::async, std::forward<TJob>(job));
  while (result.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
    if (pump) pump();
  return result.get();
}

}  // namespace orvalis
