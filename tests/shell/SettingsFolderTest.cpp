// The INI-files folder of the Preferences dialog: the ADS.ini copy with its two messages, a
// copy that fails, the database folder moving only where the list is, and the settings written
// into a new folder instead of being reset there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"
#include "shell/LogToFile.h"
#include "shell/SettingsFolderChange.h"
#include "tests/shell/ShellTestFiles.h"
#include "tests/support/TestSupport.h"

namespace orvalis {
namespace {

// Compared letter for letter, including the two blanks after the first sentence.
const char* const kQuestion =
    "Advantage Database INI file location has changed.  Do you want to copy the current one to this new location?";

TEST(SettingsFolderTest, TheAdsIniCases) {
  struct TCase {
    const char* Name;
    bool OldHasFile;
    bool NewHasFile;
    bool NewIsBlocked;  // the new folder cannot be made
    bool Yes;
    // True when the new folder is returned, false when the old one is kept.
    bool MovesSetting;
    const char* Message;  // after the question; {} for none
  };
  // The setting stays behind only when the old folder has a list and the new one would end up
  // without it: after a refusal and after a failed copy. With no old list nothing can be lost, and
  // a list already in the new folder is used as it is. OLD and NEW stand for the real paths,
  // filled in below.
  const TCase cases[] = {
      {"copied", true, false, false, true, true, nullptr},
      {"no copy needed", false, false, false, true, true,
       "File ADS.ini does not exist in directory: OLD.  No Copy Needed"},
      {"already there", true, true, false, true, true, "File ADS.ini already exists in directory: NEW.  Copy aborted"},
      {"copy refused", true, false, false, false, false, "The database list stays in OLD: NEW holds no ADS.ini."},
      {"copy fails", true, false, true, true, false, "ADS.ini could not be copied to NEW: "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TTempDir dir;
    const std::string oldFolder = dir.MakeDir("old");
    // Only the name is made here, not the folder, so the "copied" row also shows that the copy
    // creates it.
    std::string newFolder = dir / "new";
    if (c.NewIsBlocked) {
      // A plain file stands where a parent folder would have to be, so creating the new folder
      // fails whatever rights the user has.
      dir.MakeFile("blocker", 1);
      newFolder = dir / "blocker/new";
    }
    if (c.OldHasFile) std::ofstream(oldFolder + "/ADS.ini") << "[Databases]\nDB1=old\n";
    if (c.NewHasFile) {
      dir.MakeDir("new");
      std::ofstream(newFolder + "/ADS.ini") << "[Databases]\nDB2=new\n";
    }
    TRecordingPrompts prompts;
    // The answer has to be queued before the call, which asks its question while it runs.
    prompts.QueueAnswer(c.Yes);
    const std::string result = ChangeAdsIniFolder(oldFolder, newFolder, prompts);
    EXPECT_EQ(result, c.MovesSetting ? newFolder : oldFolder);
    ASSERT_GE(prompts.Entries().size(), 1u);
    EXPECT_EQ(prompts.Entries()[0].Text, kQuestion);
    if (c.Message) {
      ASSERT_EQ(prompts.Entries().size(), 2u);
      std::string expected = c.Message;
      // A placeholder that the message lacks is skipped. The search minds case, so "No Copy
      // Needed" and the folder names "old" and "new" are not taken for placeholders.
      for (const auto& [from, to] : {std::pair<std::string, std::string>{"OLD", oldFolder}, {"NEW", newFolder}})
        if (const size_t at = expected.find(from); at != std::string::npos) expected.replace(at, from.size(), to);
      // Only the start is compared, because the message of a failed copy goes on with a reason
      // after the last colon.
      EXPECT_TRUE(prompts.Entries()[1].Text.starts_with(expected)) << prompts.Entries()[1].Text;
    } else {
      EXPECT_EQ(prompts.Entries().size(), 1u);
    }
    if (c.OldHasFile && c.Yes && !c.NewHasFile && !c.NewIsBlocked) {
      EXPECT_EQ(test::ReadAll(newFolder + "/ADS.ini"), "[Databases]\nDB1=old\n");
    }
    if (c.NewHasFile) {
      EXPECT_EQ(test::ReadAll(newFolder + "/ADS.ini"), "[Databases]\nDB2=new\n") << "never overwritten";
    }
    // Holds for each row that had a list: it is copied, not moved, so the old folder keeps its
    // own.
    if (c.OldHasFile) {
      EXPECT_EQ(test::ReadAll(oldFolder + "/ADS.ini"), "[Databases]\nDB1=old\n");
    }
  }
}

TEST(SettingsFolderTest, ANewSettingsFolderGetsTheCurrentSettingsNotTheDefaults) {
  test::TTempDir dir;
  const TAppPaths paths = TAppPaths::UnderHome(dir.MakeDir("home"), dir.Path());
  TRecordingPrompts prompts;
  TLogToFile log(dir.Path());
  const std::string newFolder = dir / "elsewhere";
  {
    // The inner scope ends this config before the second one is built, so that one can learn the
    // settings only from disk.
    TKzAppConfig config(paths, log, prompts);
    config.SaveWidth = 1234;
    config.EmailYourName = "Ann";
    prompts.QueueAnswer(true);
    // The changed values exist only in memory at this point; SaveSettings afterwards has to write
    // them into the new folder.
    ChangeSettingsFolder(config, newFolder, prompts);
    ASSERT_TRUE(config.SaveSettings());
    EXPECT_EQ(config.DirectoryADSINI, newFolder);
  }
  EXPECT_NE(test::ReadAll(newFolder + "/Orvalis.ini").find("SaveWidth=1234"), std::string::npos);
  // The next start follows the folder and finds the user's settings there.
  TKzAppConfig again(paths, log, prompts);
  // The second config gets the same paths as the first, so the move itself must have been recorded
  // where a start from these paths finds it.
  EXPECT_EQ(again.Path(), newFolder + "/Orvalis.ini");
  EXPECT_EQ(again.SaveWidth, 1234);
  EXPECT_EQ(again.EmailYourName, "Ann");
}

}  // namespace
}  // namespace orvalis
