// The machine description, section by section, from fixture files in place of /etc, /proc and
// /sys: the lines each source gives, and the failure line of each section whose source fails.
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>

#include "shell/support/KzSystemController.h"
#include "tests/shell/ShellTestFiles.h"
#include "tests/support/TestSupport.h"

namespace orvalis {
namespace {

// Every source that a test reads a fixed text from is a file or function set here, so the result
// does not depend on the machine. Tests change Sources or the files first and call Text()
// afterwards.
class SystemInfoTest : public ::testing::Test {
 protected:
  // Also called by a test itself to bring all files and sources back to a working state, so it
  // must be able to run again over its own folders.
  void SetUp() override {
    // The locale is shared by the whole process, and another one could change how numbers are
    // written.
    std::setlocale(LC_ALL, "C");
    Dmi = Dir.MakeDir("dmi");
    Network = Dir.MakeDir("network");
    test::WriteAll(Dir / "os-release",
                   "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                   "VERSION_ID=\"12\"\nVARIANT_ID=server\n");
    test::WriteAll(Dir / "debian_version", "12.5\n");
    // MemFree and MemAvailable differ on purpose: the free memory expected below is the available
    // one.
    test::WriteAll(Dir / "meminfo",
                   "MemTotal:       16384000 kB\nMemFree:         1000000 kB\n"
                   "MemAvailable:    8192000 kB\nSwapTotal:       2048000 kB\nSwapFree:        1024000 kB\n");
    // Two processors with different vendors, so the test can tell which of them is reported.
    test::WriteAll(Dir / "cpuinfo",
                   "processor\t: 0\nvendor_id\t: AuthenticAMD\ncpu MHz\t\t: 2894.561\n"
                   "processor\t: 1\nvendor_id\t: GenuineIntel\n");
    test::WriteAll(Dmi + "/bios_date", "03/15/2021\n");
    test::WriteAll(Dmi + "/bios_vendor", "Kestrel Firmware\n");
    test::WriteAll(Dmi + "/bios_version", "1.42\n");
    // The root and a network share mounted on a real folder (statvfs answers for it).
    test::WriteAll(Dir / "mountinfo",
                   "22 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n"
                   "23 22 0:21 / /proc rw - proc proc rw\n"
                   "40 22 0:50 / " +
                       Network + " rw - cifs //fileserver/projects rw\n");
    Sources.OsRelease = Dir / "os-release";
    Sources.DebianVersion = Dir / "debian_version";
    Sources.MemInfo = Dir / "meminfo";
    Sources.CpuInfo = Dir / "cpuinfo";
    // Without this file the frequency has to come from cpuinfo.
    Sources.CpuBaseFrequency = Dir / "no-such-file";
    Sources.DmiFolder = Dmi;
    Sources.MountTable = Dir / "mountinfo";
    Sources.Screen = [] { return std::optional<TScreenSize>(TScreenSize{1920, 1080}); };
    Sources.WindowTitles = [] { return std::vector<std::string>{"Orvalis", "Application Preferences"}; };
    // XDG_CONFIG_HOME and XDG_DATA_HOME are not given, so these two folders fall back to .config
    // and .local/share under HOME, while the state folder is taken from its variable.
    Sources.Environment = [this](std::string_view name) -> std::optional<std::string> {
      if (name == "HOME") return "/home/ann";
      if (name == "XDG_STATE_HOME") return "/var/state/ann";
      if (name == "TMPDIR") return "/scratch";
      return std::nullopt;
    };
    Sources.ProgramFolder = "/opt/orvalis/bin";
    Sources.RegisteredCompany = "Kestrel Survey Ltd";
  }
  // Builds a new controller on each call, so nothing is carried over from an earlier text.
  std::string Text() const { return TKzSystemController(TProductIdentity{}, Sources).GenerateSystemInfoText(); }

  test::TTempDir Dir;
  std::string Dmi;
  std::string Network;
  TSystemInfoSources Sources;
};

TEST_F(SystemInfoTest, EverySectionFromItsSource) {
  const std::string text = Text();
  const std::string dashes(60, '-');
  // Ends at "Build", whose value no fixture sets. The type "Server" comes from VARIANT_ID and the
  // service pack from debian_version.
  EXPECT_TRUE(text.starts_with(dashes + "\n                  ADDITIONAL INFORMATION                    \n" + dashes +
                               "\n\n--- OS Information\n  OpSys     : Debian GNU/Linux 12 (bookworm)\n"
                               "  Type      : Server\n  Serv Pack : 12.5\n  Build     : "))
      << text;
  // The table gives kB, the text bytes: 16384000 * 1024 is 16,777,216,000. Virtual memory is
  // memory plus swap, so (16384000 + 2048000) * 1024 gives 18,874,368,000, and the free part
  // (8192000 + 1024000) * 1024 gives 9,437,184,000. Numbers are padded to 15 places. 2894.561 MHz
  // is rounded to 2895, and the BIOS date 03/15/2021 is turned to year first. The drive lines stop
  // at BlockSize, which comes from the real file system.
  for (const std::string& expected : std::vector<std::string>{
           "\n\n--- Screen Information\n  Resolution:      1920 x 1080\n",
           "\n\n--- Memory Information\n"
           "  Total Physical Memory:      " +
               std::string(" 16,777,216,000") +
               "\n"
               "  Free Physical Memory :      " +
               std::string("  8,388,608,000") +
               "\n"
               "  Total Virtual Memory :      " +
               std::string(" 18,874,368,000") +
               "\n"
               "  Free Virtual Memory  :      " +
               std::string("  9,437,184,000") + "\n",
           "  Reg. Company  :    Kestrel Survey Ltd\n  Reg. User     :    \n",
           // The first processor's vendor; the frequency from /proc/cpuinfo without cpufreq.
           "\n\n--- CPU Information\n  CPU Type    :   AMD\n  Manufacturer:   AuthenticAMD\n  Norm Freq.  :   2895 "
           "MHz\n",
           "\n\n--- Bios Information\n  Date:   2021/03/15\n  Name:   Kestrel Firmware 1.42\n",
           "\n\n--- Folder Information\n  Config    :    /home/ann/.config\n  Data      :    /home/ann/.local/share\n"
           "  State     :    /var/state/ann\n  Temp      :    /scratch\n  Prog Files:    /opt/orvalis/bin\n",
           "\n\n--- Drive Information\n  / Fixed  Type:    ext4  /dev/sda1  BlockSize: ",
           "\n  " + Network + " Remote  Type:    cifs  //fileserver/projects  BlockSize: ",
           "\n\n--- Loaded Applications List\n  Task List:\n  ----------\n  Orvalis\n  Application Preferences",
       })
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin\n" << text;
  EXPECT_EQ(text.find("/proc "), std::string::npos) << "pseudo file systems are no drives";
  // The last title ends the text without a line break.
  EXPECT_TRUE(text.ends_with("  Application Preferences"));
}

TEST_F(SystemInfoTest, AProductTypeThatIsNotKnownGivesNoTypeLine) {
  // Replaces the file of SetUp by one without VARIANT_ID. The whole line is then left out, not
  // written with an empty value.
  test::WriteAll(Dir / "os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
  EXPECT_EQ(Text().find("  Type      : "), std::string::npos);
}

// Each source that fails costs its own section only.
TEST_F(SystemInfoTest, EachFailingSourceGivesItsSectionsFailureLine) {
  struct TCase {
    const char* Name;
    // Spoils one source, either by changing Sources or by rewriting a fixture file.
    std::function<void(TSystemInfoSources&)> Break;
    const char* Expected;
  };
  // Most expected texts run on into the next heading, which shows that the failed section holds
  // its failure line and nothing more. The "bios" row stops before the file name, so it does not
  // settle which file is read first.
  const TCase cases[] = {
      {"os", [](TSystemInfoSources& s) { s.OsRelease = "/nonexistent/os-release"; },
       "--- OS Information\n-- Could Not gather OS Information\n cannot read /nonexistent/os-release\n\n--- Screen"},
      {"screen", [](TSystemInfoSources& s) { s.Screen = nullptr; },
       "--- Screen Information\n-- Could Not gather Screen Resolution Information no screen\n\n--- Memory"},
      {"memory", [](TSystemInfoSources& s) { s.MemInfo = "/nonexistent/meminfo"; },
       "--- Memory Information\n-- Could Not gather Memory Information cannot read /nonexistent/meminfo\n\n--- Ident"},
      {"bios", [this](TSystemInfoSources& s) { s.DmiFolder = Dir / "no-dmi"; },
       "--- Bios Information\n-- Could Not gather Bios Information cannot read "},
      {"bios date", [this](TSystemInfoSources&) { test::WriteAll(Dmi + "/bios_date", "sometime\n"); },
       "--- Bios Information\n-- Could Not gather Bios Information bad date sometime\n\n--- Folder"},
      {"drives", [](TSystemInfoSources& s) { s.MountTable = "/nonexistent/mountinfo"; },
       "--- Drive Information\n-- Could Not gather Drive Information cannot read /nonexistent/mountinfo\n\n--- Loaded"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Without this the failures would add up from row to row, as Sources and the files outlive the
    // loop's body.
    SetUp();
    c.Break(Sources);
    const std::string text = Text();
    EXPECT_NE(text.find(c.Expected), std::string::npos) << text;
    // The other sections are still there.
    for (const char* heading : {"--- Identification Information\n  Domain Name   :    ", "--- CPU Information\n  CPU",
                                "--- Loaded Applications List\n  Task List:"})
      EXPECT_NE(text.find(heading), std::string::npos) << heading;
  }
}

TEST_F(SystemInfoTest, TheVersionIsFourNumbers) {
  const std::string version = TKzSystemController(TProductIdentity{}).GetProgramVersionString();
  int a = -1, b = -1, c = -1, d = -1;
  char end = 0;
  EXPECT_EQ(std::sscanf(version.c_str(), "%d.%d.%d.%d%c", &a, &b, &c, &d, &end), 4) << version;
}

}  // namespace
}  // namespace orvalis
