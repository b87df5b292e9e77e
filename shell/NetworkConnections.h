// Network shares mounted and unmounted through gio (GVfs): SMB, NFS and SFTP. The password goes
// to gio on its standard input, never on a command line; gio's failures map to the messages the
// program has always given.
#pragma once

#include <string>
#include <vector>

namespace orvalis {

struct TNetworkShare {
  std::string Url;       // smb://server/share, nfs://server/export, sftp://server/folder
  std::string User;      // empty: gio's default (or the user in the URL)
  std::string Domain;    // SMB only; empty: gio's default
  std::string Password;  // never logged, never an argument
};

struct TGioOutcome {
  bool Started = false;  // false: gio could not be run
  int ExitStatus = -1;
  std::string Error;  // what gio wrote on standard error
};

struct TGioProgram {
  std::string Program = "gio";  // looked up on PATH
  int TimeoutSeconds = 120;
};

// Why a share cannot be mounted as given; empty when it can.
std::string CheckShareUrl(const std::string& url);
// The URL gio is given: for SFTP the user goes into it.
std::string GioMountUrl(const TNetworkShare& share);
// The lines gio reads for its questions, in its order (SMB: user, domain, password; others:
// password).
std::string GioAnswers(const TNetworkShare& share);

TGioOutcome MountShare(const TNetworkShare& share, const TGioProgram& gio = {});
TGioOutcome UnmountShare(const std::string& location, const TGioProgram& gio = {});

// The message for a mount's or unmount's outcome; empty for success.
std::string ConnectMessage(const TGioOutcome& outcome);
std::string DisconnectMessage(const TGioOutcome& outcome);

struct TNetworkMount {
  std::string MountPoint;
  std::string Source;
  std::string FileSystem;
};
// Network file systems of the mount table, and the shares GVfs mounted below gvfsFolder.
std::vector<TNetworkMount> ListNetworkMounts(const std::string& mountTable = "/proc/self/mountinfo",
                                             const std::string& gvfsFolder = {});

}  // namespace orvalis
