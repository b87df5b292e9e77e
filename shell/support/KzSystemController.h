// The program's version and a plain-text description of the machine, for error reports and
// support mails. Each section of the description comes from its Linux source and fails on its
// own: a section that cannot be read is replaced by its failure line and the reason.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/AppPaths.h"
#include "shell/ProductIdentity.h"

namespace orvalis {

struct TScreenSize {
  int Width = 0;
  int Height = 0;
};

// Where each section reads from; tests point them at fixtures.
struct TSystemInfoSources {
  std::string OsRelease = "/etc/os-release";
  std::string DebianVersion = "/etc/debian_version";
  std::string MemInfo = "/proc/meminfo";
  std::string CpuInfo = "/proc/cpuinfo";
  std::string CpuBaseFrequency = "/sys/devices/system/cpu/cpu0/cpufreq/base_frequency";
  std::string DmiFolder = "/sys/class/dmi/id";
  std::string MountTable = "/proc/self/mountinfo";
  std::chrono::milliseconds MountTimeout{2000};  // per mount; a dead network mount must not hang a report
  // The screen of the window program; nullopt without one (batch mode).
  std::function<std::optional<TScreenSize>()> Screen;
  // The program's own windows: no other program's titles ever go into a report.
  std::function<std::vector<std::string>()> WindowTitles;
  TEnvironmentLookup Environment;  // for the XDG folders; the process environment when empty
  std::string ProgramFolder;       // the "Prog Files" line; the executable's folder when empty
  // The two registration lines, from the settings; empty by default.
  std::string RegisteredCompany;
  std::string RegisteredUser;
};

class TKzSystemController {
 public:
  explicit TKzSystemController(TProductIdentity product, TSystemInfoSources sources = {});

  // "a.b.c.d", the same as --version.
  std::string GetProgramVersionString() const;
  std::string GenerateSystemInfoText() const;

  const TProductIdentity& Product() const { return Identity; }
  TSystemInfoSources& Sources() { return From; }

 private:
  TProductIdentity Identity;
  TSystemInfoSources From;
};

}  // namespace orvalis
