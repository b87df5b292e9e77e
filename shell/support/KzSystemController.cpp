/*
 * Builds the plain-text machine description by collecting lines in one shared vector.
 * GenerateSystemInfoText calls Section once per topic; Section writes the heading and runs that
 * topic's builder, which reads its source and appends lines. Builders signal failure by throwing,
 * and Section turns the exception into a failure line, so the next topic still runs. The small
 * readers at the top throw when a file cannot be opened, which some builders catch to try a second
 * source. At the end the lines are joined into one string.
 */
#include "shell/support/KzSystemController.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "analysis/DriveList.h"
#include "engine/HandledException.h"
#include "engine/ListRoutines.h"
#include "engine/NumberFormat.h"
#include "engine/PathRoutines.h"
#include "platform/ExecutablePath.h"
#include "platform/ProgramVersion.h"

namespace orvalis {
namespace {

using TLines = std::vector<std::string>;

// Reads to the end of the stream instead of asking for a size first, since files under /proc
// report a size of 0. An empty file gives an empty string; only a file that cannot be opened
// throws.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A text without a line break is taken whole. The exception of ReadWholeFile passes through, and
// OsSection and CpuSection rely on it to choose their fallback.
std::string FirstLine(const std::string& path) {
  std::string text = ReadWholeFile(path);
  if (const size_t end = text.find('\n'); end != std::string::npos) text.erase(end);
  return Trim(text);
}

// "KEY=value" lines (os-release), quotes taken off.
std::map<std::string, std::string> ReadKeyValues(const std::string& path) {
  std::istringstream in(ReadWholeFile(path));
  std::map<std::string, std::string> values;
  for (std::string line; std::getline(in, line);) {
    const size_t eq = line.find('=');
    // Only a '#' in the first column marks a comment; a line without '=' is dropped as well.
    if (eq == std::string::npos || line.starts_with('#')) continue;
    std::string value = Trim(line.substr(eq + 1));
    // Quotes go only when the same mark stands at both ends: "Debian 12" in double quotes becomes
    // Debian 12. The size test keeps a lone quote from counting as its own partner.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    // A repeated key overwrites the earlier value, unlike in ReadColonValues.
    values[Trim(line.substr(0, eq))] = value;
  }
  return values;
}

// "key : value" lines (/proc/meminfo, /proc/cpuinfo); the first occurrence of a key counts.
std::map<std::string, std::string> ReadColonValues(const std::string& path) {
  std::istringstream in(ReadWholeFile(path));
  std::map<std::string, std::string> values;
  for (std::string line; std::getline(in, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    // emplace leaves an existing key alone. /proc/cpuinfo repeats its keys for each processor, so
    // the first processor's values are the ones kept.
    values.emplace(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  return values;
}

// Runs build at once, so the builders may capture lines by reference. Lines that a builder
// appended before it threw stay in the report, and the failure line follows them; a builder that
// should give all or nothing must read everything before its first push_back.
void Section(TLines& lines, const char* heading, const char* failure, const std::function<void()>& build) {
  lines.emplace_back();
  lines.emplace_back(heading);
  try {
    build();
  } catch (const std::exception& error) {
    NoteHandledException("System information", error);
    lines.push_back(std::string(failure) + " " + error.what());
  }
}

// Product types where the system names one (os-release VARIANT_ID); others give no line.
const char* ProductType(const std::string& variant) {
  if (variant == "workstation") return "Workstation";
  if (variant == "server") return "Server";
  return nullptr;
}

// Looks up names leniently: a missing os-release key reads as an empty string. An unreadable
// os-release file, however, throws and fails the section.
void OsSection(TLines& lines, const TSystemInfoSources& from) {
  const auto release = ReadKeyValues(from.OsRelease);
  const auto value = [&](const char* key) {
    const auto found = release.find(key);
    return found == release.end() ? std::string() : found->second;
  };
  std::string name = value("PRETTY_NAME");
  // Without PRETTY_NAME the name is put together from NAME and VERSION; Trim takes off the blank
  // left over when one of them is missing.
  if (name.empty()) name = Trim(value("NAME") + " " + value("VERSION"));
  lines.push_back("  OpSys     : " + name);
  if (const char* type = ProductType(value("VARIANT_ID"))) lines.push_back(std::string("  Type      : ") + type);
  // A Debian point release is what a service pack was.
  std::string servicePack;
  // The inner try keeps a missing debian_version, normal on other distributions, from failing the
  // whole section; VERSION_ID stands in for it.
  try {
    servicePack = FirstLine(from.DebianVersion);
  } catch (const std::exception&) {
    servicePack = value("VERSION_ID");
  }
  lines.push_back("  Serv Pack : " + servicePack);
  struct utsname system {};
  if (::uname(&system) != 0) throw std::runtime_error("uname failed");
  int major = 0, minor = 0;
  // Reads just the two leading numbers: release "6.1.0-13-amd64" gives major 6 and minor 1. Both
  // start at 0 for a release that does not begin with a number.
  std::sscanf(system.release, "%d.%d", &major, &minor);
  lines.push_back(std::string("  Build     : ") + system.release + "  Major(" + std::to_string(major) + ") Minor(" +
                  std::to_string(minor) + ")");
}

void ScreenSection(TLines& lines, const TSystemInfoSources& from) {
  // An unset Screen function and one that returns nullopt end the same way, in the section's
  // failure line.
  const std::optional<TScreenSize> screen = from.Screen ? from.Screen() : std::nullopt;
  if (!screen) throw std::runtime_error("no screen");
  lines.push_back("  Resolution:      " + std::to_string(screen->Width) + " x " + std::to_string(screen->Height));
}

// Fetches all four figures before the first line is added, so a missing key leaves the failure
// line alone and no half-filled table.
void MemorySection(TLines& lines, const TSystemInfoSources& from) {
  const auto info = ReadColonValues(from.MemInfo);
  const auto kibibytes = [&](const char* key) {
    const auto found = info.find(key);
    if (found == info.end()) throw std::runtime_error(std::string("no ") + key + " in " + from.MemInfo);
    // strtod stops at the unit, and the factor turns kibibytes into bytes: "16384 kB" becomes
    // 16777216.
    return std::strtod(found->second.c_str(), nullptr) * 1024;
  };
  const double total = kibibytes("MemTotal");
  const double available = kibibytes("MemAvailable");
  const double swapTotal = kibibytes("SwapTotal");
  const double swapFree = kibibytes("SwapFree");
  lines.push_back("  Total Physical Memory:      " + FormatNumber(total, 15));
  lines.push_back("  Free Physical Memory :      " + FormatNumber(available, 15));
  // Virtual memory is counted as physical memory plus swap, for the total and the free figure
  // alike.
  lines.push_back("  Total Virtual Memory :      " + FormatNumber(total + swapTotal, 15));
  lines.push_back("  Free Virtual Memory  :      " + FormatNumber(available + swapFree, 15));
}

void IdentificationSection(TLines& lines, const TSystemInfoSources& from) {
  char host[256] = {};
  // The zeroed buffer and the size less one keep the name terminated even when it fills the space.
  if (::gethostname(host, sizeof host - 1) != 0) throw std::runtime_error("no host name");
  std::string computer = host;
  std::string domain;
  // A dotted host name is split at its first dot: "pc7.lan.home" gives computer pc7 and domain
  // lan.home. Only a name without a dot makes the code ask for the NIS domain, where Linux answers
  // "(none)" if none is set.
  if (const size_t dot = computer.find('.'); dot != std::string::npos) {
    domain = computer.substr(dot + 1);
    computer.erase(dot);
  } else if (char nis[256] = {}; ::getdomainname(nis, sizeof nis - 1) == 0 && std::string(nis) != "(none)") {
    domain = nis;
  }
  std::string user;
  struct passwd entry {};
  struct passwd* found = nullptr;
  // getpwuid_r puts the strings of the entry into this buffer, so it has to live until pw_name has
  // been copied.
  std::vector<char> buffer(16384);
  // A return of 0 with a null result means that the user has no entry, hence both tests. The
  // numeric user id is then shown instead.
  if (getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
    user = found->pw_name;
  else
    user = std::to_string(::getuid());
  lines.push_back("  Domain Name   :    " + domain);
  lines.push_back("  Local Computer:    " + computer);
  lines.push_back("  Local User    :    " + user);
  lines.push_back("  Reg. Company  :    " + from.RegisteredCompany);
  lines.push_back("  Reg. User     :    " + from.RegisteredUser);
}

// Compares the whole vendor string; an empty one, from a cpuinfo without vendor_id, gives Unknown.
const char* CpuType(const std::string& vendor) {
  if (vendor == "GenuineIntel") return "Intel";
  if (vendor == "AuthenticAMD") return "AMD";
  if (vendor == "CyrixInstead") return "Cyrix";
  if (vendor == "GenuineTMx86" || vendor == "TransmetaCPU") return "Crusoe";
  return "Unknown";
}

void CpuSection(TLines& lines, const TSystemInfoSources& from) {
  const auto info = ReadColonValues(from.CpuInfo);
  const auto value = [&](const char* key) {
    const auto found = info.find(key);
    return found == info.end() ? std::string() : found->second;
  };
  const std::string vendor = value("vendor_id");
  std::string frequency;
  try {
    // The kernel gives kHz here: 2400000 becomes "2400 MHz".
    frequency = std::to_string(std::atol(FirstLine(from.CpuBaseFrequency).c_str()) / 1000) + " MHz";
  } catch (const std::exception&) {
    // Without a base frequency file the current clock from cpuinfo is rounded, so 2399.998 gives
    // "2400 MHz". With neither source the frequency stays empty and the section still succeeds.
    if (const std::string mhz = value("cpu MHz"); !mhz.empty())
      frequency = std::to_string(std::lround(std::strtod(mhz.c_str(), nullptr))) + " MHz";
  }
  lines.push_back(std::string("  CPU Type    :   ") + CpuType(vendor));
  lines.push_back("  Manufacturer:   " + (vendor.empty() ? value("model name") : vendor));
  lines.push_back("  Norm Freq.  :   " + frequency);
}

// The firmware gives "MM/DD/YYYY".
std::string BiosDate(const std::string& text) {
  int month = 0, day = 0, year = 0;
  // All three numbers must be read. "03/15/2021" comes out as "2021/03/15"; a text such as
  // "unknown" throws and fails the BIOS section.
  if (std::sscanf(text.c_str(), "%d/%d/%d", &month, &day, &year) != 3) throw std::runtime_error("bad date " + text);
  char out[16];
  std::snprintf(out, sizeof out, "%04d/%02d/%02d", year, month, day);
  return out;
}

void BiosSection(TLines& lines, const TSystemInfoSources& from) {
  // Date, vendor and version are all read before a line is added, so one unreadable file leaves
  // only the failure line.
  const std::string date = BiosDate(FirstLine(JoinPath(from.DmiFolder, "bios_date")));
  const std::string name = Trim(FirstLine(JoinPath(from.DmiFolder, "bios_vendor")) + " " +
                                FirstLine(JoinPath(from.DmiFolder, "bios_version")));
  lines.push_back("  Date:   " + date);
  lines.push_back("  Name:   " + name);
}

void FolderSection(TLines& lines, const TSystemInfoSources& from) {
  const TEnvironmentLookup env = from.Environment ? from.Environment : [](std::string_view name) {
    // getenv needs a terminated string, which a string_view does not promise; hence the copy.
    const char* value = std::getenv(std::string(name).c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const std::string home = env("HOME").value_or("");
  const auto xdg = [&](const char* name, const char* fallback) {
    const std::optional<std::string> value = env(name);
    // A relative path in an XDG variable is ignored, as the XDG base directory specification asks,
    // and the fallback below HOME is used.
    return value && value->starts_with('/') ? *value : JoinPath(home, fallback);
  };
  const std::optional<std::string> temp = env("TMPDIR");
  lines.push_back("  Config    :    " + xdg("XDG_CONFIG_HOME", ".config"));
  lines.push_back("  Data      :    " + xdg("XDG_DATA_HOME", ".local/share"));
  lines.push_back("  State     :    " + xdg("XDG_STATE_HOME", ".local/state"));
  lines.push_back("  Temp      :    " + (temp && !temp->empty() ? *temp : std::string("/tmp")));
  lines.push_back("  Prog Files:    " + (from.ProgramFolder.empty() ? ExecutableDirectory() : from.ProgramFolder));
}

void DriveSection(TLines& lines, const TSystemInfoSources& from) {
  std::ifstream table(from.MountTable);
  if (!table) throw std::runtime_error("cannot read " + from.MountTable);
  // Listing and measuring are separate steps: the mount table gives the entries, then
  // QueryDriveFigures fills in sizes under the MountTimeout limit. An entry left without figures
  // still gets its line, ending in "(no answer in time)".
  std::vector<TDriveEntry> drives = ReadMountTable(table, IsRemovableBlockDevice);
  QueryDriveFigures(drives, from.MountTimeout);
  for (const TDriveEntry& d : drives) {
    char fileSystem[64];
    // Pads short names to seven characters so that the columns line up, "ext4" getting three
    // blanks in front; longer names are cut only at the buffer's 63.
    std::snprintf(fileSystem, sizeof fileSystem, "%7s", d.FileSystem.c_str());
    std::string line =
        "  " + d.MountPoint + " " + std::string(DriveTypeText(d.Type)) + "  Type: " + fileSystem + "  " + d.Source;
    if (d.FiguresKnown)
      line += "  BlockSize: " + FormatNumber(d.ClusterSize, 6) + "  Total: " + FormatNumber(d.TotalBytes, 17) +
              "  Used: " + FormatNumber(d.TotalBytes - d.FreeBytes, 17) + "  Free: " + FormatNumber(d.FreeBytes, 17);
    else
      line += "  (no answer in time)";
    lines.push_back(std::move(line));
  }
}

void TaskSection(TLines& lines, const TSystemInfoSources& from) {
  lines.emplace_back("  Task List:");
  lines.emplace_back("  ----------");
  // The list's heading is written even when no source of titles is set, so an empty list is not a
  // failure.
  if (!from.WindowTitles) return;
  for (const std::string& title : from.WindowTitles()) lines.push_back("  " + title);
}

}  // namespace

// Reads nothing from the system yet. Changes made through Sources() therefore count for the next
// GenerateSystemInfoText.
TKzSystemController::TKzSystemController(TProductIdentity product, TSystemInfoSources sources)
    : Identity(std::move(product)), From(std::move(sources)) {}

namespace {
// Stands outside the class on purpose: inside the member of the same name, the unqualified call
// would find the member itself and recurse without end.
std::string BuildVersion() { return GetProgramVersionString(); }
}  // namespace

std::string TKzSystemController::GetProgramVersionString() const { return BuildVersion(); }

// The order of the Section calls is the order in the report. Each call finishes before the next
// begins, since all of them append to the same lines.
std::string TKzSystemController::GenerateSystemInfoText() const {
  TLines lines;
  const std::string dashes(60, '-');
  lines.push_back(dashes);
  lines.emplace_back("                  ADDITIONAL INFORMATION                    ");
  lines.push_back(dashes);
  Section(lines, "--- OS Information", "-- Could Not gather OS Information\n", [&] { OsSection(lines, From); });
  Section(lines, "--- Screen Information", "-- Could Not gather Screen Resolution Information",
          [&] { ScreenSection(lines, From); });
  Section(lines, "--- Memory Information", "-- Could Not gather Memory Information",
          [&] { MemorySection(lines, From); });
  Section(lines, "--- Identification Information", "-- Could Not gather System Information",
          [&] { IdentificationSection(lines, From); });
  Section(lines, "--- CPU Information", "-- Could Not gather CPU Information", [&] { CpuSection(lines, From); });
  Section(lines, "--- Bios Information", "-- Could Not gather Bios Information", [&] { BiosSection(lines, From); });
  Section(lines, "--- Folder Information", "-- Could Not gather Folder Information",
          [&] { FolderSection(lines, From); });
  Section(lines, "--- Drive Information", "-- Could Not gather Drive Information", [&] { DriveSection(lines, From); });
  Section(lines, "--- Loaded Applications List", "-- Could Not gather the Task List",
          [&] { TaskSection(lines, From); });
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Line breaks go between lines only, so the text does not end with one. The empty line that
    // Section adds first becomes the blank line above each heading.
    if (i) text += '\n';
    text += lines[i];
  }
  return text;
}

}  // namespace orvalis
