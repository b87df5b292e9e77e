/*
 * Saves input specifications as XML, reads them back, and checks what the reader accepts, refuses
 * and leaves behind after a fault. FillSample builds the one specification that the golden-file
 * tests write and compare with a stored fixture, so the writer and the reader are held to the same
 * bytes. Tests of single rules put a short body into Wrap and send it through LoadText, which
 * returns the outcome while Prompts records the messages. A fault in the content ends in an
 * outcome that is not complete; a file that cannot be opened or put in place throws TXmlFileError.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/InputObject.h"
#include "engine/UserPrompts.h"
#include "tests/support/TestSupport.h"
#include "tests/xmlio/XmlTestSupport.h"
#include "xmlio/InputSpecFile.h"
#include "xmlio/XmlErrors.h"

using namespace orvalis;
using namespace orvalis::test;

namespace {

// The fixture's clock stands at this moment, so a date that the reader replaces by now can be
// compared exactly.
const TDateTime kNow = EncodeDateTime(2026, 12, 14, 15, 30, 0);

// A specification that differs from the defaults wherever the file format has something to
// show: every value kind, escaping, non-Latin-1 text and its own category bands.
void FillSample(TInputObject& input) {
  // The ampersand needs escaping, and the Japanese part has no place in ISO-8859-1, the encoding
  // the files of this test declare.
  input.Directory = "/srv/data & more|/home/zoë/日本";
  input.ExcFileSpecs = "*.bak;~*";
  input.IncFileType = 0x1 | 0x10 | 0x100;
  // Derived from the line above, so that the type set 0x111 and its attribute mask agree.
  input.IncFileAttr = AttrMaskOf(input.IncFileType);
  input.ExcFileType = 0x2;
  input.ExcFileAttr = 0x2;
  input.ShowSizeIn = TSizeUnit::KB;
  input.FileAge = 7;
  input.FileAgeComp = TComparison::GreaterOrEqual;
  // Above 4294967295, so a size cut to 32 bits would come back wrong.
  input.FileSize = 5000000000LL;
  input.FileSizeComp = TComparison::Less;
  input.FileStartDate = EncodeDateTime(2020, 1, 2, 3, 4, 5);
  input.FileDateType = TDateKind::Accessed;
  input.FileOwner = "DOMAIN\\\"Admins\" <x>";
  input.FileOwnerComp = true;
  input.AgeCatSearch = TAgeCategory::TwoMonths;
  input.GraphOtherSliceType = TSliceRule::Percentage;
  input.GraphOtherSliceText = "Rest's";
  // The two colors mirror each other, so swapped fields or swapped red and blue bytes would show.
  input.ColorDirName = 0x0000FF;
  input.ColorDirOwner = 0xFF0000;
  // The directories are stored as one comma-separated text. A blank, quotes and a comma inside a
  // name each test that the quoting keeps the entries apart.
  input.ExcludeDirs = {"TEMP", "Program Files", "say \"hi\"", "a,b"};
  input.RootNodeTitle = "Totals";
  // A new specification may already hold default bands, so they are cleared first. The arguments
  // of Add run name, Seq, upper bound, lower bound: "Small" reaches up to 1000.5, where "Large"
  // begins.
  input.CustomSizeInputInfo.Clear();
  input.CustomSizeInputInfo.Add("Small", 1, 1000.5, 0);
  input.CustomSizeInputInfo.Add("Large", 2, 1e15, 1000.5);
  input.CustomNameSizeInputInfo.Clear();
  input.CustomNameSizeInputInfo.Add("Short", 1, 8, 0);
  // Left empty on purpose: the reader has to give back no date bands at all rather than fill in
  // some of its own.
  input.CustomDateInputInfo.Clear();
}

class InputSpecFileTest : public testing::Test {
 protected:
  // Declared first, so the time is fixed before the other members are built and released only
  // after they are gone.
  TFixedClock Clock{kNow};
  TTempDir Dir;
  TRecordingPrompts Prompts;

  // Loads a hand-written file into a fresh specification.
  TXmlReadOutcome LoadText(TInputObject& input, const std::string& content, const TXmlReadLimits& limits = {}) {
    // The name is fixed because the test of bad files looks for this very path in the message
    // shown to the user.
    const std::string path = Dir / "spec.INP";
    WriteWholeFile(path, content);
    return LoadInputXML(input, path, Prompts, limits);
  }
};

std::string Wrap(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<InputObject>" + body + "</InputObject>";
}

}  // namespace

TEST_F(InputSpecFileTest, WritesTheGoldenFileByteForByte) {
  TInputObject input;
  FillSample(input);
  const std::string path = Dir / "golden.INP";
  SaveInputXML(input, path);
  EXPECT_EQ(ReadWholeFile(path), GoldenContent("InputSpec.INP", path));
}

TEST_F(InputSpecFileTest, GoldenFileReadsBackIntoTheSameSpecification) {
  TInputObject original;
  FillSample(original);
  TInputObject loaded;
  // A value that the file has to replace; if it were still there after the load, Directory would
  // not have been read.
  loaded.Directory = "left over";
  const TXmlReadOutcome outcome = LoadInputXML(loaded, FixturePath("InputSpec.INP"), Prompts);
  EXPECT_TRUE(outcome.Complete) << outcome.Error;
  EXPECT_TRUE(Prompts.Entries().empty());
  EXPECT_EQ(loaded.Directory, original.Directory);
  EXPECT_EQ(loaded.FileOwner, original.FileOwner);
  EXPECT_EQ(loaded.FileSize, 5000000000LL);
  EXPECT_EQ(loaded.IncFileType, original.IncFileType);
  EXPECT_EQ(loaded.FileDateType, TDateKind::Accessed);
  EXPECT_EQ(loaded.AgeCatSearch, TAgeCategory::TwoMonths);
  EXPECT_EQ(loaded.ColorDirName, 0x0000FFu);
  EXPECT_EQ(loaded.ColorDirOwner, 0xFF0000u);
  EXPECT_DOUBLE_EQ(loaded.FileStartDate, original.FileStartDate);
  EXPECT_EQ(loaded.ExcludeDirs, original.ExcludeDirs);
  ASSERT_EQ(loaded.CustomSizeInputInfo.Count(), 2u);
  EXPECT_EQ(loaded.CustomSizeInputInfo[1].Name, "Large");
  EXPECT_DOUBLE_EQ(loaded.CustomSizeInputInfo[0].MaxSize, 1000.5);
  EXPECT_DOUBLE_EQ(loaded.CustomSizeInputInfo[1].MaxSize, 1e15);
  EXPECT_EQ(loaded.CustomSizeInputInfo[1].Seq, 2);
  EXPECT_EQ(loaded.CustomNameSizeInputInfo.Count(), 1u);
  EXPECT_EQ(loaded.CustomDateInputInfo.Count(), 0u);  // the bands come only from the file
  // Saving what was loaded gives the same bytes again.
  const std::string again = Dir / "again.INP";
  // This covers the fields not compared one by one above: a value lost or changed in loading would
  // change the bytes.
  SaveInputXML(loaded, again);
  EXPECT_EQ(ReadWholeFile(again), ReadWholeFile(FixturePath("InputSpec.INP")));
}

TEST_F(InputSpecFileTest, AnyValidNameRoundTripsExactly) {
  // An XML parser turns a literal CR or CR LF into LF, and a control character such as 0x01 is not
  // allowed in XML 1.0, so these names survive only if the writer encodes them and the reader
  // undoes it. The name beginning with "&amp;" must come back as those five characters, not as a
  // single ampersand.
  const std::string names[] = {
      "plain",
      "Ünïcödé ß",
      "日本語/中文",
      "emoji 😀",
      "tab\there",
      "line\nfeed",
      "cr\rlf\r\n",
      "ctrl\x01\x1f\x7f",
      "  leading and trailing  ",
      "&amp; <tag> \"q\" 'a'",
      "]]>",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TInputObject input;
    input.Directory = name;
    input.FileOwner = name;
    input.CustomSizeInputInfo.Clear();
    input.CustomSizeInputInfo.Add(name, 1, 10, 0);  // also as text of an element with attributes
    const std::string path = Dir / "names.INP";
    SaveInputXML(input, path);
    TInputObject loaded;
    ASSERT_TRUE(LoadInputXML(loaded, path, Prompts).Complete);
    EXPECT_EQ(loaded.Directory, name);
    EXPECT_EQ(loaded.FileOwner, name);
    ASSERT_EQ(loaded.CustomSizeInputInfo.Count(), 1u);
    EXPECT_EQ(loaded.CustomSizeInputInfo[0].Name, name);
  }
  EXPECT_TRUE(Prompts.Entries().empty());
}

TEST_F(InputSpecFileTest, BytesThatAreNotUtf8KeepTheFileWellFormed) {
  TInputObject input;
  // In UTF-8 the byte E9 must be followed by two continuation bytes, here a blank follows, and FF
  // and FE never occur at all.
  input.Directory = "caf\xe9 \xff\xfe end";  // Latin-1 bytes, not UTF-8
  const std::string path = Dir / "bytes.INP";
  SaveInputXML(input, path);
  TInputObject loaded;
  ASSERT_TRUE(LoadInputXML(loaded, path, Prompts).Complete);
  EXPECT_EQ(loaded.Directory, "caf\xe9 \xff\xfe end");  // the very bytes
}

TEST_F(InputSpecFileTest, ReaderRules) {
  TInputObject input;
  const auto outcome = LoadText(
      input,
      Wrap("\n  <Directory>   </Directory>"                      // blank text leaves the default
           "<FileStartDate>1850-06-01 10:00:00</FileStartDate>"  // before 1899: now
           "<FileEndDate>2030-01-01 00:00:00</FileEndDate>"
           "<GraphOtherSliceText> Rest </GraphOtherSliceText>"  // text is not trimmed
           "<ShowSizeIn>kb</ShowSizeIn>"
           "<NoSuchElement>9</NoSuchElement>"
           "<ExcludeDirs>TEMP, \"Program Files\" ,x</ExcludeDirs>"
           "<CustSizeInfoList><CustomSizeInputInfo MinSize=\"0,5\" MaxSize=\"1.5E3\" Seq=\"4\">A</CustomSizeInputInfo>"
           "<CustomSizeInputInfo MinSize=\"1\" MaxSize=\"2\" Seq=\"5\"/></CustSizeInfoList>"));
  EXPECT_TRUE(outcome.Complete) << outcome.Error;
  EXPECT_EQ(input.Directory, "");
  // The clock is fixed, so now is exactly kNow, however long the load takes.
  EXPECT_DOUBLE_EQ(input.FileStartDate, kNow);
  EXPECT_DOUBLE_EQ(input.FileEndDate, EncodeDate(2030, 1, 1));
  EXPECT_EQ(input.GraphOtherSliceText, " Rest ");
  // The unit is matched with its letter case: "kb" is not KB. It leaves Bytes and does not end the
  // reading.
  EXPECT_EQ(input.ShowSizeIn, TSizeUnit::Bytes);
  // Blanks around the commas fall away and the quotes are removed, while the blank inside "Program
  // Files" stays.
  EXPECT_EQ(input.ExcludeDirs, (std::vector<std::string>{"TEMP", "Program Files", "x"}));
  ASSERT_EQ(input.CustomSizeInputInfo.Count(), 1u);  // an entry without a name adds nothing
  // A decimal comma counts like a point, so "0,5" gives 0.5, and the exponent form 1.5E3 gives
  // 1500.
  EXPECT_DOUBLE_EQ(input.CustomSizeInputInfo[0].MinSize, 0.5);
  EXPECT_DOUBLE_EQ(input.CustomSizeInputInfo[0].MaxSize, 1500);
  EXPECT_EQ(input.CustomNameSizeInputInfo.Count(), 0u);
}

TEST_F(InputSpecFileTest, StayOnOneFileSystemIsWrittenOnlyWhenChosen) {
  TInputObject input;
  FillSample(input);
  const std::string plain = Dir / "plain.INP";
  SaveInputXML(input, plain);
  EXPECT_EQ(ReadWholeFile(plain).find("StayOnOneFileSystem"), std::string::npos);  // files as before

  input.StayOnOneFileSystem = true;
  const std::string chosen = Dir / "chosen.INP";
  SaveInputXML(input, chosen);
  EXPECT_NE(ReadWholeFile(chosen).find("<StayOnOneFileSystem>T</StayOnOneFileSystem>"), std::string::npos);
  TInputObject back;
  ASSERT_TRUE(LoadInputXML(back, chosen, Prompts).Complete);
  EXPECT_TRUE(back.StayOnOneFileSystem);
  // back still holds true from the load before. The plain file does not have the element, so the
  // false below shows that each load starts from the defaults.
  ASSERT_TRUE(LoadInputXML(back, plain, Prompts).Complete);
  EXPECT_FALSE(back.StayOnOneFileSystem);
}

TEST_F(InputSpecFileTest, LoadFromFileResetsFirstAndKeepsDefaultsWithoutAFile) {
  TInputObject input;
  input.Directory = "changed";
  input.CustomSizeInputInfo.Clear();
  // An empty path means there is nothing to read: the specification is only set back to its
  // defaults, and that counts as complete.
  EXPECT_TRUE(LoadFromFile(input, "", Prompts).Complete);
  EXPECT_EQ(input.Directory, "");
  EXPECT_EQ(input.CustomSizeInputInfo.Count(), TInputCustSizeList().Count());

  // Set again because the reset has just emptied it. LoadInputXML must fail to open the file
  // before it resets anything.
  input.Directory = "changed";
  EXPECT_THROW(LoadInputXML(input, Dir / "missing.INP", Prompts), TXmlFileError);
  EXPECT_EQ(input.Directory, "changed");  // nothing changes when the file cannot be opened

  SaveToFile(input, Dir / "saved.INP");
  TInputObject loaded;
  EXPECT_TRUE(LoadFromFile(loaded, Dir / "saved.INP", Prompts).Complete);
  EXPECT_EQ(loaded.Directory, "changed");
}

TEST_F(InputSpecFileTest, BadFilesEndTheReadingWithAClearMessage) {
  struct TCase {
    const char* Label;
    std::string Content;
    const char* Error;           // part of the message
    const char* DirectoryAfter;  // what was applied before the fault stays
  };
  // Expanded, b would be 5 times 10 characters. The declaration itself is refused, so nothing is
  // expanded and Directory stays empty.
  const std::string bomb =
      "<?xml version=\"1.0\"?><!DOCTYPE InputObject [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
      "<InputObject><Directory>&b;</Directory></InputObject>";
  // The truncated case keeps 90 bytes: 45 for the declaration with its line end, 13 for the root
  // tag and 24 for the whole Directory element, which leaves the 8 of "<FileAge". Directory is
  // therefore complete and applied, and the fault lies in the next tag.
  const TCase cases[] = {
      {"not XML", "this is not XML", "syntax error", ""},
      {"empty", "", "no element found", ""},
      {"truncated", Wrap("<Directory>d</Directory><FileAge>3</File").substr(0, 90), "", "d"},
      {"bad whole number", Wrap("<Directory>d</Directory><FileAge>three</FileAge><FileOwner>o</FileOwner>"),
       "'three' is not a valid integer value", "d"},
      {"bad real number",
       Wrap("<Directory>d</Directory><CustSizeInfoList><CustomSizeInputInfo MinSize=\"x\" "
            "MaxSize=\"1\" Seq=\"1\">A</CustomSizeInputInfo></CustSizeInfoList>"),
       "'x' is not a valid floating point value", "d"},
      {"bad time", Wrap("<Directory>d</Directory><FileEndDate>2020-01-01 99:00:00</FileEndDate>"),
       "is not a valid time", "d"},
      {"entity expansion", bomb, "document type declarations are not allowed", ""},
      {"external entity",
       "<?xml version=\"1.0\"?><!DOCTYPE x SYSTEM \"/etc/passwd\"><InputObject><Directory>d</Directory></InputObject>",
       "document type declarations are not allowed", ""},
      {"wrong root", "<?xml version=\"1.0\"?><AnalysisOutput><Directory>d</Directory></AnalysisOutput>",
       "the document element is \"AnalysisOutput\", not \"InputObject\"", ""},
      {"undeclared entity", Wrap("<Directory>&xxe;</Directory>"), "undefined entity", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    // Prompts belongs to the fixture and would otherwise carry over the messages of earlier cases,
    // so the count of one below would fail.
    Prompts.Clear();
    TInputObject input;
    const auto outcome = LoadText(input, c.Content);
    EXPECT_FALSE(outcome.Complete);
    // An empty expected text is found at position 0 of any message, so the truncated case accepts
    // whatever wording the parser uses.
    EXPECT_NE(outcome.Error.find(c.Error), std::string::npos) << outcome.Error;
    EXPECT_GE(outcome.Line, 1u);
    EXPECT_EQ(input.Directory, c.DirectoryAfter);
    ASSERT_EQ(Prompts.Entries().size(), 1u);
    const std::string& message = Prompts.Entries()[0].Text;
    EXPECT_NE(message.find(Dir / "spec.INP"), std::string::npos) << message;
    EXPECT_NE(message.find("line " + std::to_string(outcome.Line)), std::string::npos) << message;
    EXPECT_NE(message.find("The input specification was only partly read."), std::string::npos) << message;
  }
}

TEST_F(InputSpecFileTest, OversizedTextAndMarkupAreRefusedWithinTheLimit) {
  // The first limit is for the text of an element, the second for a single piece of markup. The
  // 5000 characters pass the 1024 of the first; the tag with 200000 digits passes the 4096 of the
  // second.
  const TXmlReadLimits limits{1024, 4096};
  TInputObject input;
  auto outcome = LoadText(input, Wrap("<Directory>" + std::string(5000, 'x') + "</Directory>"), limits);
  EXPECT_FALSE(outcome.Complete);
  EXPECT_NE(outcome.Error.find("text of element \"Directory\" longer than 1024 bytes"), std::string::npos)
      << outcome.Error;

  outcome = LoadText(
      input,
      Wrap("<CustSizeInfoList><CustomSizeInputInfo MinSize=\"" + std::string(200000, '1') + "\"/></CustSizeInfoList>"),
      limits);
  EXPECT_FALSE(outcome.Complete);
  EXPECT_NE(outcome.Error.find("markup longer than 4096 bytes"), std::string::npos) << outcome.Error;
}

TEST_F(InputSpecFileTest, AFailedSaveKeepsTheFileAlreadyThere) {
  const std::string path = Dir / "kept.INP";
  WriteWholeFile(path, "previous content");
  TInputObject input;
  // A directory standing where the file should go makes the final rename fail.
  const std::string blocked = Dir.MakeDir("blocked.INP");
  EXPECT_THROW(SaveInputXML(input, blocked), TXmlFileError);
  EXPECT_THROW(SaveInputXML(input, Dir / "no/such/dir/x.INP"), TXmlFileError);
  EXPECT_EQ(ReadWholeFile(path), "previous content");
  // The two expected entries are kept.INP and the directory blocked.INP; the save into a directory
  // that does not exist must not create it either.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Dir.Path())) ++entries;
  EXPECT_EQ(entries, 2u);  // no temporary file left behind
  // The same path can still be written, so the failed saves did not get in the way of a later one.
  SaveInputXML(input, path);
  EXPECT_NE(ReadWholeFile(path), "previous content");
}
