#include <gtest/gtest.h>

#include <cmath>

#include "database/CodeConversions.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "sizing/SizingTree.h"
#include "tests/support/TestSupport.h"
#include "tests/xmlio/XmlTestSupport.h"
#include "xmlio/ResultsFile.h"
#include "xmlio/XmlErrors.h"

using namespace orvalis;
using namespace orvalis::test;

namespace {

const TDateTime kNow = EncodeDateTime(2026, 12, 14, 15, 30, 0);

// Every saved number of the record gets its own value so that a swapped attribute shows.
std::unique_ptr<TDirInfo> Dir(const std::string& name, double seed) {
  auto d = std::make_unique<TDirInfo>();
  d->Name = name;
  d->Owner = "owner of " + name;
  double* numbers[] = {&d->DirFiles,      &d->DirSize,        &d->DirCount,       &d->ActDirSize,
                       &d->CompDirSize,   &d->DirCrtActSize,  &d->DirCrtActFiles, &d->DirModActSize,
                       &d->DirModActFiles, &d->DirAccActSize, &d->DirAccActFiles, &d->CurrDirFiles,
                       &d->CurrDirSize,   &d->CurrActDirSize, &d->CurrDirCount,   &d->CurrCompDirSize,
                       &d->ClusterCount,  &d->Act512DirSize,  &d->Act4KBDirSize,  &d->Act8KBDirSize,
                       &d->Act16KBDirSize, &d->Act32KBDirSize, &d->Act64KBDirSize};
  double value = seed;
  for (double* n : numbers) *n = (value += 1.25);
  TDateTime* dates[] = {&d->LastCrtDate, &d->LastModDate, &d->LastAccDate,
                        &d->CurrLastCrtDate, &d->CurrLastModDate, &d->CurrLastAccDate};
  TDateTime date = EncodeDateTime(2020, 5, 6, 7, 8, 9) + seed;
  for (TDateTime* t : dates) *t = (date += 1.5);
  d->DirAttr = 0x10 | static_cast<uint32_t>(seed);
  return d;
}

// /data/ with a/ (with a/deep/) and b/, permissions and rights on some of them.
void BuildSizing(TSizingTree& tree, TOutputObject& output) {
  auto rootInfo = Dir("/data/Tom & Jerry/", 1000);
  rootInfo->Owner = "say \"root\"";
  rootInfo->DirSize = 5000000000.0;
  TSizingNode& root = tree.AddTopLevel(std::move(rootInfo));
  TSizingNode& a = tree.AddNode(&root, Dir("/data/Tom & Jerry/ä/", 10));
  tree.AddNode(&a, Dir("/data/Tom & Jerry/ä/日本/", 20)).Data().DirSize = 9007199254740992.0;
  tree.AddNode(&root, Dir("/data/Tom & Jerry/b/", 30));
  root.Data().Permissions.Add("Administrators", {"Administrators", 0x1F01FF, 0x3 | kAceInheritedFlag, kAceAllowed});
  root.Data().Permissions.Add("Guests <x>", {"Guests <x>", 0xFFFFFFFF, 0, kAceDenied});
  a.Data().Rights.Add("ADMIN  [SRWCEMFA]");
  tree.Renumber();
  output.BlockSize = 4096;
  output.TotalSize = 5000000000LL;
  output.TotalFiles = 123;
  output.TotalDirectories = 4;
  output.TotalDuration = 17;
  output.RunDateTime = kNow;
  output.IsNovellShare = true;
  output.DriveSize = 1e12;
  output.DriveUsed = 4e11;
  output.DriveFree = 6e11;
  output.DirectorySized = "/data/Tom & Jerry/";
  output.ActivityStartDate = kNow - 30;
  output.ActivityEndDate = kNow;
}

void ExpectSameRecord(const TDirInfo& a, const TDirInfo& b) {
  SCOPED_TRACE(a.Name);
  EXPECT_EQ(a.Name, b.Name);
  EXPECT_EQ(a.Owner, b.Owner);
  EXPECT_EQ(a.DirId, b.DirId);
  EXPECT_EQ(a.ParentDirId, b.ParentDirId);
  EXPECT_EQ(a.DirAttr, b.DirAttr);
  const double TDirInfo::*numbers[] = {
      &TDirInfo::DirFiles,       &TDirInfo::DirSize,         &TDirInfo::DirCount,        &TDirInfo::ActDirSize,
      &TDirInfo::CompDirSize,    &TDirInfo::DirCrtActSize,   &TDirInfo::DirCrtActFiles,  &TDirInfo::DirModActSize,
      &TDirInfo::DirModActFiles, &TDirInfo::DirAccActSize,   &TDirInfo::DirAccActFiles,  &TDirInfo::CurrDirFiles,
      &TDirInfo::CurrDirSize,    &TDirInfo::CurrActDirSize,  &TDirInfo::CurrDirCount,    &TDirInfo::CurrCompDirSize,
      &TDirInfo::ClusterCount,   &TDirInfo::Act512DirSize,   &TDirInfo::Act4KBDirSize,   &TDirInfo::Act8KBDirSize,
      &TDirInfo::Act16KBDirSize, &TDirInfo::Act32KBDirSize,  &TDirInfo::Act64KBDirSize,  &TDirInfo::PercentOfParent,
      &TDirInfo::LastCrtDate,    &TDirInfo::LastModDate,     &TDirInfo::LastAccDate,     &TDirInfo::CurrLastCrtDate,
      &TDirInfo::CurrLastModDate, &TDirInfo::CurrLastAccDate};
  for (size_t i = 0; i < std::size(numbers); ++i) {
    // Reals keep 15 significant digits and dates whole seconds.
    const double expected = a.*numbers[i];
    EXPECT_NEAR(b.*numbers[i], expected, std::max(1e-5, std::fabs(expected) * 1e-14)) << "field " << i;
  }
  ASSERT_EQ(a.Permissions.Count(), b.Permissions.Count());
  for (size_t i = 0; i < a.Permissions.Count(); ++i) {
    EXPECT_EQ(a.Permissions[i].first, b.Permissions[i].first);
    EXPECT_EQ(a.Permissions[i].second.AccessMask, b.Permissions[i].second.AccessMask);
    EXPECT_EQ(a.Permissions[i].second.ACEFlag & 0xF, b.Permissions[i].second.ACEFlag);  // inherited bit not kept
    EXPECT_EQ(a.Permissions[i].second.ACEType, b.Permissions[i].second.ACEType);
  }
  EXPECT_EQ(a.Rights.Items(), b.Rights.Items());
}

void ExpectSameTree(const TSizingNode& a, const TSizingNode& b) {
  ExpectSameRecord(a.Data(), b.Data());
  ASSERT_EQ(a.ChildCount(), b.ChildCount());
  for (size_t i = 0; i < a.ChildCount(); ++i) {
    EXPECT_EQ(&b.Child(i).Parent()->Data(), &b.Data());
    ExpectSameTree(a.Child(i), b.Child(i));
  }
}

class ResultsFileTest : public testing::Test {
 protected:
  TFixedClock Clock{kNow};
  TTempDir Temp;
  TRecordingPrompts Prompts;
  TInputObject Input;
  TOutputObject Output{Input};
  TSizingTree Tree;

  TXmlReadOutcome LoadText(const std::string& content, const TXmlReadLimits& limits = {}) {
    const std::string path = Temp / "results.OUT";
    WriteWholeFile(path, content);
    return LoadOutputXML(Output, Tree, path, Prompts, limits);
  }
};

std::string Header() { return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"; }

// A TreeView start tag with all required attributes.
std::string TreeViewTag(const std::string& name, const std::string& id, const std::string& parent,
                        const std::string& extra = "") {
  std::string tag = "<TreeView Name=\"" + name + "\" Owner=\"\" DirId=\"" + id + "\" ParentDirId=\"" + parent + "\"";
  for (const char* attr : {"DirFiles", "DirSize", "DirCount", "DirAttr", "ActDirSize", "CompDirSize", "CurrDirFiles",
                           "CurrDirSize", "CurrDirCount", "CurrActDirSize", "CurrCompDirSize", "ClusterCount",
                           "Act512DirSize", "Act4KBDirSize", "Act8KBDirSize", "Act16KBDirSize", "Act32KBDirSize",
                           "Act64KBDirSize"})
    if (extra.find(std::string(" ") + attr + "=") == std::string::npos) tag += std::string(" ") + attr + "=\"10\"";
  for (const char* attr : {"LastCrtDate", "LastModDate", "LastAccDate", "CurrLastCrtDate", "CurrLastModDate",
                           "CurrLastAccDate"})
    tag += std::string(" ") + attr + "=\"2020-01-01 00:00:00\"";
  return tag + extra + ">";
}

std::string Results(const std::string& tree) {
  return Header() + "<AnalysisOutput><OutputObject><BlockSize>512</BlockSize></OutputObject><TreeViewObject>" +
         tree + "</TreeViewObject></AnalysisOutput>";
}

}  // namespace

TEST_F(ResultsFileTest, SaveLoadSaveGivesTheSameFileAndTheSameTree) {
  BuildSizing(Tree, Output);
  Tree.RecalcAllPercentages();
  const std::string first = Temp / "first.OUT";
  SaveOutputXML(Output, Tree, first);

  TInputObject otherInput;
  TOutputObject loadedOutput(otherInput);
  TSizingTree loadedTree;
  loadedTree.AddTopLevel(std::make_unique<TDirInfo>());  // what was there is replaced
  const TXmlReadOutcome outcome = LoadOutputXML(loadedOutput, loadedTree, first, Prompts);
  ASSERT_TRUE(outcome.Complete) << outcome.Error;
  EXPECT_TRUE(Prompts.Entries().empty());

  ASSERT_EQ(loadedTree.TopLevelCount(), 1u);
  ExpectSameTree(*Tree.First(), *loadedTree.First());
  EXPECT_EQ(loadedOutput.DirectorySized, Output.DirectorySized);
  EXPECT_EQ(loadedOutput.BlockSize, 4096);
  EXPECT_EQ(loadedOutput.TotalSize, 5000000000LL);
  EXPECT_EQ(loadedOutput.TotalFiles, 123);
  EXPECT_EQ(loadedOutput.TotalDirectories, 4);
  EXPECT_EQ(loadedOutput.TotalDuration, 17);
  EXPECT_DOUBLE_EQ(loadedOutput.RunDateTime, kNow);
  EXPECT_TRUE(loadedOutput.IsNovellShare);
  EXPECT_DOUBLE_EQ(loadedOutput.DriveSize, 1e12);
  EXPECT_DOUBLE_EQ(loadedOutput.DriveFree, 6e11);
  EXPECT_DOUBLE_EQ(loadedOutput.ActivityStartDate, kNow - 30);

  const std::string second = Temp / "second.OUT";
  SaveOutputXML(loadedOutput, loadedTree, second);
  EXPECT_EQ(ReadWholeFile(second), ReadWholeFile(first));
}

TEST_F(ResultsFileTest, WritesTheGoldenFileByteForByte) {
  BuildSizing(Tree, Output);
  const std::string path = Temp / "golden.OUT";
  SaveOutputXML(Output, Tree, path);
  const std::string written = ReadWholeFile(path);
  EXPECT_EQ(written, GoldenContent("Results.OUT", path));
  // The points a reader of the file relies on, spelled out.
  for (const char* expected :
       {"<TotalSize>5000000000</TotalSize>", "Name=\"/data/Tom &amp; Jerry/\"", "Owner=\"say &quot;root&quot;\"",
        "DirSize=\"9.00719925474099E15\"", "DirSize=\"5000000000\"", "<FileOwnerStats/>", "<NovellRightsStats/>",
        "<FileAccess AccessMask=\"2032127\" ACEFlag=\"OC\" ACEType=\"Allowed\" DirId=\"1\">Administrators</FileAccess>",
        "<FileAccess AccessMask=\"4294967295\" ACEFlag=\"\" ACEType=\"Denied\" DirId=\"1\">Guests &lt;x&gt;</FileAccess>",
        "<TrusteeRights DirId=\"2\">ADMIN  [SRWCEMFA]</TrusteeRights>"}) {
    EXPECT_NE(written.find(expected), std::string::npos) << expected;
  }
}

TEST_F(ResultsFileTest, NothingToSaveWithoutATree) {
  EXPECT_THROW(SaveOutputXML(Output, Tree, Temp / "none.OUT"), TXmlFileError);
}

TEST_F(ResultsFileTest, ReaderRebuildsIdsParentsAndPercentages) {
  // Ids of the file are not trusted: a bad root id, gaps, activity attributes of an old version missing.
  const std::string content = Results(
      TreeViewTag("/r/", "x", "0", " DirSize=\"200\"") +
      TreeViewTag("/r/a/", "5", "0", " DirSize=\"50\"") + "</TreeView>" +
      TreeViewTag("/r/b/", "70", "0", " DirSize=\"150\"") +
      "<NTPermissionStats><FileAccess AccessMask=\"8589934593\" ACEFlag=\"PIOC\" ACEType=\"Denied\" DirId=\"70\">"
      "Bob</FileAccess><FileAccess AccessMask=\"bad\" ACEFlag=\"O\" ACEType=\"Allowed\" DirId=\"70\">Eve</FileAccess>"
      "<FileAccess AccessMask=\"1\" ACEFlag=\"\" ACEType=\"Allowed\" DirId=\"99\">Nobody</FileAccess>"
      "</NTPermissionStats></TreeView>"
      "<FCLess1Day TotSize=\"1\" TotFile=\"2\">1 Day</FCLess1Day></TreeView>");
  const auto outcome = LoadText(content);
  ASSERT_TRUE(outcome.Complete) << outcome.Error;
  ASSERT_EQ(Tree.TopLevelCount(), 1u);
  const TSizingNode& root = *Tree.First();
  EXPECT_EQ(Output.DirectorySized, "/r/");
  EXPECT_EQ(Output.BlockSize, 512);
  ASSERT_EQ(root.ChildCount(), 2u);
  EXPECT_EQ(root.Data().DirId, 1);
  EXPECT_EQ(root.Child(0).Data().DirId, 2);
  EXPECT_EQ(root.Child(1).Data().DirId, 3);
  EXPECT_EQ(root.Child(1).Data().ParentDirId, 1);
  EXPECT_DOUBLE_EQ(root.Child(0).Data().PercentOfParent, 25);
  EXPECT_DOUBLE_EQ(root.Child(1).Data().PercentOfParent, 75);
  EXPECT_DOUBLE_EQ(root.Data().DirCrtActSize, 0);
  const auto& permissions = root.Child(1).Data().Permissions;
  ASSERT_EQ(permissions.Count(), 2u);  // the entry for an unknown directory is dropped
  EXPECT_EQ(permissions[0].second.AccessMask, 1u);  // the low 32 bits
  EXPECT_EQ(permissions[0].second.ACEFlag, 0xF);
  EXPECT_EQ(permissions[0].second.ACEType, kAceDenied);
  EXPECT_EQ(permissions[1].first, "Eve");  // a bad mask keeps the earlier values
  EXPECT_EQ(permissions[1].second.ACEFlag, 0xF);
  EXPECT_EQ(permissions[1].second.ACEType, kAceDenied);
}

TEST_F(ResultsFileTest, BadFilesStopWithAConsistentPartialSizing) {
  struct TCase {
    const char* Label;
    std::string Content;
    const char* Error;
    size_t NodesAfter;
  };
  const std::string root = TreeViewTag("/r/", "1", "0");
  const std::string truncated = Results(root + TreeViewTag("/r/a/", "2", "1") + "</TreeView></TreeView>");
  const TCase cases[] = {
      {"not XML", "garbage", "syntax error", 0},
      {"wrong root", Header() + "<InputObject><Directory>x</Directory></InputObject>",
       "the document element is \"InputObject\", not \"AnalysisOutput\"", 0},
      {"truncated", truncated.substr(0, truncated.size() - 30), "", 2},
      {"bad number", Results(root + TreeViewTag("/r/a/", "2", "1", " DirSize=\"12kB\"") + "</TreeView></TreeView>"),
       "'12kB' is not a valid floating point value", 1},
      {"missing attribute", Results(root + "<TreeView Name=\"/r/a/\" DirId=\"2\" ParentDirId=\"1\"/></TreeView>"),
       "attribute \"DirFiles\" is missing", 1},
      {"bad total", Header() + "<AnalysisOutput><OutputObject><TotalSize>1.5</TotalSize></OutputObject></AnalysisOutput>",
       "'1.5' is not a valid integer value", 0},
      {"parent not an ancestor",
       Results(root + TreeViewTag("/r/a/", "2", "1") + "</TreeView>" + TreeViewTag("/r/b/", "3", "1") + "</TreeView>" +
               TreeViewTag("/r/a/x/", "4", "2") + "</TreeView></TreeView>"),
       "directory \"/r/a/x/\" names parent 2, which is not one of the directories it is nested in", 3},
      {"billion laughs",
       Header() + "<!DOCTYPE AnalysisOutput [<!ENTITY a \"aaaaaaaaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                  "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><AnalysisOutput>&c;</AnalysisOutput>",
       "document type declarations are not allowed", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    Prompts.Clear();
    const auto outcome = LoadText(c.Content);
    EXPECT_FALSE(outcome.Complete);
    EXPECT_NE(outcome.Error.find(c.Error), std::string::npos) << outcome.Error;
    EXPECT_EQ(Tree.NodeCount(), c.NodesAfter);
    // Whatever was read is numbered and linked as after a run.
    int32_t expectedId = 0;
    Tree.ForEachNode([&](TSizingNode& node) {
      EXPECT_EQ(node.Data().DirId, ++expectedId);
      EXPECT_EQ(node.Data().ParentDirId, node.Parent() ? node.Parent()->Data().DirId : 0);
    });
    ASSERT_EQ(Prompts.Entries().size(), 1u);
    const std::string& message = Prompts.Entries()[0].Text;
    EXPECT_NE(message.find("\"" + Temp / "results.OUT" + "\" at line " + std::to_string(outcome.Line)),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("The Sizing was only partly read."), std::string::npos) << message;
  }
  EXPECT_THROW(LoadOutputXML(Output, Tree, Temp / "missing.OUT", Prompts), TXmlFileError);
}

// A text node far larger than any limit is refused as it streams in; the file is written in
// pieces so the test never holds it in memory.
TEST_F(ResultsFileTest, HugeTextNodeEndsTheReadingWithoutExhaustingMemory) {
  const std::string path = Temp / "huge.OUT";
  {
    std::ofstream out(path, std::ios::binary);
    out << Header() << "<AnalysisOutput><OutputObject><DirectorySized>";
    const std::string block(1 << 20, 'x');
    for (int i = 0; i < 80; ++i) out << block;  // 80 MiB, beyond the default limit of 64 MiB
    out << "</DirectorySized></OutputObject></AnalysisOutput>";
  }
  const auto outcome = LoadOutputXML(Output, Tree, path, Prompts);
  EXPECT_FALSE(outcome.Complete);
  EXPECT_NE(outcome.Error.find("text of element \"DirectorySized\" longer than 67108864 bytes"), std::string::npos)
      << outcome.Error;
  EXPECT_EQ(Output.DirectorySized, "");
}
