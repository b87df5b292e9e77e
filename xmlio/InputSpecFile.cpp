/*
 * Saves and loads a TInputObject as XML, driven by tables that pair element names with functions
 * for the matching fields. Saving walks the tables in order and sends text through an XML writer
 * into a temporary file, which replaces the target at the final commit. Loading turns the same
 * tables into name lookups inside a content handler; the XML reader calls that handler back, and
 * it converts and stores values as they arrive. A category band arrives in two steps, its numbers
 * with the start of the element and its name with the text, so the handler keeps the numbers in
 * between. Because both directions share the tables, a new row is written and read without further
 * code.
 */
#include "xmlio/InputSpecFile.h"

#include <array>
#include <functional>
#include <type_traits>
#include <unordered_map>

#include "database/CodeConversions.h"
#include "engine/Clock.h"
#include "engine/InputObject.h"
#include "engine/UserPrompts.h"
#include "xmlio/AtomicFile.h"
#include "xmlio/CommaText.h"
#include "xmlio/XmlWriter.h"

namespace orvalis {
namespace {

// Value texts by the field's type. Within TInputObject a uint16_t is always an attribute-letter
// set and a uint32_t always a colour; dates are the only doubles.
std::string ToText(const std::string& value) { return value; }
std::string ToText(bool value) { return BoolToText(value); }
std::string ToText(int32_t value) { return IntToText(value); }
std::string ToText(int64_t value) { return IntToText(value); }
// Without this overload a uint16_t would promote to int32_t and be written as a plain number
// rather than as letters.
std::string ToText(TAttrSet value) { return AttrSetToText(value); }
std::string ToText(TColor value) { return ColorToText(value); }
std::string ToText(TDateTime value) { return DateTimeToText(value); }
std::string ToText(TSizeUnit value) { return SizeUnitToText(value); }
std::string ToText(TComparison value) { return ComparisonToText(value); }
std::string ToText(TDateKind value) { return DateKindToText(value); }
std::string ToText(TAgeCategory value) { return AgeCategoryToText(value); }
std::string ToText(TSliceRule value) { return SliceRuleToText(value); }
// The items "a b" and "c" become the single text "a b",c because the blank forces quotes around
// the first; FromCommaText splits it again on loading.
std::string ToText(const std::vector<std::string>& value) { return ToCommaText(value); }

// These overloads share one signature so that the Value template can call whichever fits the
// field. The prompts matter to dates alone; the others leave the parameter unnamed.
void FromText(std::string_view text, std::string& value, TUserPrompts&) { value = text; }
void FromText(std::string_view text, bool& value, TUserPrompts&) { value = TextToBool(text); }
void FromText(std::string_view text, int32_t& value, TUserPrompts&) { value = TextToInt32(text); }
void FromText(std::string_view text, int64_t& value, TUserPrompts&) { value = TextToInt64(text); }
void FromText(std::string_view text, TAttrSet& value, TUserPrompts&) { value = TextToAttrSet(text); }
void FromText(std::string_view text, TColor& value, TUserPrompts&) { value = TextToColor(text); }
void FromText(std::string_view text, TDateTime& value, TUserPrompts& prompts) {
  value = TextToDateTimeChecked(text, prompts);
  // The test is strictly below zero: a text that converts to -1 becomes the current time, while 0
  // is kept as it is.
  if (value < 0) value = TClock::Now();  // a date before 30 Dec 1899 is not a usable bound
}
void FromText(std::string_view text, TSizeUnit& value, TUserPrompts&) { value = TextToSizeUnit(text); }
void FromText(std::string_view text, TComparison& value, TUserPrompts&) { value = TextToComparison(text); }
void FromText(std::string_view text, TDateKind& value, TUserPrompts&) { value = TextToDateKind(text); }
void FromText(std::string_view text, TAgeCategory& value, TUserPrompts&) { value = TextToAgeCategory(text); }
void FromText(std::string_view text, TSliceRule& value, TUserPrompts&) { value = TextToSliceRule(text); }
void FromText(std::string_view text, std::vector<std::string>& value, TUserPrompts&) { value = FromCommaText(text); }

// A row of the value table. The size given to kValueElements must equal its number of rows: with a
// larger size the array would end in rows with null names and null functions, which saving and the
// handler's constructor would then use.
struct TValueElement {
  // Serves both as the tag written and as the key looked up on reading, so renaming it stops the
  // element of existing files from being recognised.
  const char* Name;
  std::string (*Write)(const TInputObject&);
  void (*Read)(TInputObject&, std::string_view, TUserPrompts&);
};

// The field is a template argument, not a captured variable, so both lambdas capture nothing and
// convert to the plain function pointers of TValueElement. The field's type picks the ToText and
// FromText overloads. FromText binds the field by non-const reference, so a field type without an
// overload of its own fails to compile instead of being converted silently.
template <auto Member>
constexpr TValueElement Value(const char* name) {
  return {name, [](const TInputObject& input) { return ToText(input.*Member); },
          [](TInputObject& input, std::string_view text, TUserPrompts& prompts) {
            FromText(text, input.*Member, prompts);
          }};
}

using I = TInputObject;
// The value elements in file order.
constexpr std::array<TValueElement, 71> kValueElements{{
    Value<&I::Directory>("Directory"),
    Value<&I::IncFileSpecs>("IncFileSpecs"),
    Value<&I::ExcFileSpecs>("ExcFileSpecs"),
    Value<&I::IncFileType>("IncFileType"),
    Value<&I::IncFileAttr>("IncFileAttr"),
    Value<&I::ExcFileType>("ExcFileType"),
    Value<&I::ExcFileAttr>("ExcFileAttr"),
    Value<&I::MustHaveFileType>("MustHaveFileType"),
    Value<&I::MustHaveFileAttr>("MustHaveFileAttr"),
    Value<&I::ShowSizeIn>("ShowSizeIn"),
    Value<&I::ShowFullDirName>("ShowFullDirName"),
    Value<&I::ShowAccumulated>("ShowAccumulated"),
    Value<&I::FileAge>("FileAge"),
    Value<&I::FileAgeComp>("FileAgeComp"),
    Value<&I::FileSize>("FileSize"),
    Value<&I::FileSizeComp>("FileSizeComp"),
    Value<&I::FileStartDate>("FileStartDate"),
    Value<&I::FileEndDate>("FileEndDate"),
    Value<&I::FileDateComp>("FileDateComp"),
    Value<&I::FileDateType>("FileDateType"),
    Value<&I::FileOwner>("FileOwner"),
    Value<&I::FileOwnerComp>("FileOwnerComp"),
    Value<&I::AgeCatSearch>("AgeCatSearch"),
    Value<&I::FileNameSize>("FileNameSize"),
    Value<&I::FileNameSizeComp>("FileNameSizeComp"),
    Value<&I::AgeCatSearchSum>("AgeCatSearchSum"),
    Value<&I::DoUpdateFileTypeStats>("DoUpdateFileTypeStats"),
    Value<&I::DoUpdateFileExtentStats>("DoUpdateFileExtentStats"),
    Value<&I::DoUpdateFileOwnerStats>("DoUpdateFileOwnerStats"),
    Value<&I::DoUpdateFileAccessStats>("DoUpdateFileAccessStats"),
    Value<&I::DoUpdateTop10SizeStats>("DoUpdateTop10SizeStats"),
    Value<&I::DoUpdateTop10OldDateStats>("DoUpdateTop10OldDateStats"),
    Value<&I::DoUpdateFileNameSizeStats>("DoUpdateFileNameSizeStats"),
    Value<&I::DoUpdateActivityStats>("DoUpdateActivityStats"),
    Value<&I::Top10Elements>("Top10Elements"),
    Value<&I::ShowUnitsString>("ShowUnitsString"),
    Value<&I::ShowGraph>("ShowGraph"),
    Value<&I::GraphMaxElements>("GraphMaxElements"),
    Value<&I::GraphExplodeLargestPie>("GraphExplodeLargestPie"),
    Value<&I::GraphIncCurrDir>("GraphIncCurrDir"),
    Value<&I::GraphOtherSliceType>("GraphOtherSliceType"),
    Value<&I::GraphOtherSliceValue>("GraphOtherSliceValue"),
    Value<&I::GraphOtherSliceText>("GraphOtherSliceText"),
    Value<&I::GraphView3D>("GraphView3D"),
    Value<&I::GraphShowLegend>("GraphShowLegend"),
    Value<&I::ColorDirName>("ColorDirName"),
    Value<&I::ColorDirSize>("ColorDirSize"),
    Value<&I::ColorDirFiles>("ColorDirFiles"),
    Value<&I::ColorDirDirectories>("ColorDirDirectories"),
    Value<&I::ColorDirActSize>("ColorDirActSize"),
    Value<&I::ColorDirWastedSpace>("ColorDirWastedSpace"),
    Value<&I::ColorDirPercentofParent>("ColorDirPercentofParent"),
    Value<&I::ColorDirOwner>("ColorDirOwner"),
    Value<&I::TreeHighlightList>("TreeHighlightList"),
    Value<&I::TreeHighlightCompare>("TreeHighlightCompare"),
    Value<&I::TreeHighlightValue>("TreeHighlightValue"),
    Value<&I::TreeView_GetDirOwner>("TreeView_GetDirOwner"),
    Value<&I::ActivityUseNumofDays>("ActivityUseNumofDays"),
    Value<&I::ActivityNumofDays>("ActivityNumofDays"),
    Value<&I::ActivityStartDate>("ActivityStartDate"),
    Value<&I::ActivityEndDate>("ActivityEndDate"),
    Value<&I::AnalysisPieGraphMaxElem>("AnalysisPieGraphMaxElem"),
    Value<&I::AnalysisGraphExplodeLargestPie>("AnalysisGraphExplodeLargestPie"),
    Value<&I::AnalysisPieGraphOtherSliceType>("AnalysisPieGraphOtherSliceType"),
    Value<&I::AnalysisPieGraphOtherSliceValue>("AnalysisPieGraphOtherSliceValue"),
    Value<&I::AnalysisPieGraphOtherSliceText>("AnalysisPieGraphOtherSliceText"),
    Value<&I::AnalysisGraphView3D>("AnalysisGraphView3D"),
    Value<&I::AnalysisGraphShowLegend>("AnalysisGraphShowLegend"),
    Value<&I::TreeShowGrid>("TreeShowGrid"),
    Value<&I::ExcludeDirs>("ExcludeDirs"),
    Value<&I::RootNodeTitle>("RootNodeTitle"),
}};

// Kept out of kValueElements because the rows there are written unconditionally. The handler
// therefore has to register it separately, and a file without the element leaves the field at its
// default.
const TValueElement kStayOnOneFileSystem = Value<&I::StayOnOneFileSystem>("StayOnOneFileSystem");

// The category lists: container element, entry element, list.
struct TCategorySection {
  // Needed for writing; on reading, the handler recognises bands by the entry name and ignores the
  // container.
  const char* Container;
  const char* Entry;
  // Two accessors to the same list: loading needs to change it, while saving has just a const
  // input.
  TCustBandList& (*List)(TInputObject&);
  const TCustBandList& (*ListOf)(const TInputObject&);
};
const std::array<TCategorySection, 3> kCategorySections{{
    {"CustSizeInfoList", "CustomSizeInputInfo", [](I& input) -> TCustBandList& { return input.CustomSizeInputInfo; },
     [](const I& input) -> const TCustBandList& { return input.CustomSizeInputInfo; }},
    {"CustNameSizeInfoList", "CustomNameSizeInputInfo",
     [](I& input) -> TCustBandList& { return input.CustomNameSizeInputInfo; },
     [](const I& input) -> const TCustBandList& { return input.CustomNameSizeInputInfo; }},
    {"CustDateInfoList", "CustomDateInputInfo", [](I& input) -> TCustBandList& { return input.CustomDateInputInfo; },
     [](const I& input) -> const TCustBandList& { return input.CustomDateInputInfo; }},
}};

class TInputSpecHandler final : public TXmlContentHandler {
 public:
  // The lookups store the addresses of the lists inside Input, so Input must outlive the handler
  // and stay where it is. Resetting Input is harmless to them, since its members keep their
  // addresses.
  TInputSpecHandler(TInputObject& input, TUserPrompts& prompts) : Input(input), Prompts(prompts) {
    for (const auto& element : kValueElements) ValueReaders.emplace(element.Name, element.Read);
    ValueReaders.emplace(kStayOnOneFileSystem.Name, kStayOnOneFileSystem.Read);
    for (const auto& section : kCategorySections) CategoryLists.emplace(section.Entry, &section.List(Input));
  }

  // Has to stay the same name as the root that SaveInputXML starts.
  std::string_view RootElement() const override { return "InputObject"; }

  void StartDocument() override {
    Input.ResetToDefaults();
    // Follows the reset so that bands it may have put in do not stay ahead of those the file adds.
    for (const auto& section : kCategorySections) section.List(Input).Clear();
  }

  void StartElement(std::string_view name, const TXmlAttributes& attributes) override {
    // Settings carry their value as text, so nothing is prepared for them here.
    if (!CategoryLists.contains(std::string(name))) return;
    const char* minSize = attributes.Find("MinSize");
    const char* maxSize = attributes.Find("MaxSize");
    const char* seq = attributes.Find("Seq");
    // Emptied before the checks, so that an entry that fails does not leave the previous entry's
    // numbers behind.
    Category = {};
    if (!minSize || !maxSize || !seq)
      throw TConversionError("element \"" + std::string(name) + "\" lacks MinSize, MaxSize or Seq");
    Category.MinSize = TextToFloat(minSize);
    Category.MaxSize = TextToFloat(maxSize);
    Category.Seq = TextToInt32(seq);
  }

  // Stores a setting or completes a band. An element found in neither lookup is passed over, which
  // lets files with unknown elements load.
  void Characters(std::string_view element, std::string_view text) override {
    const std::string key(element);
    if (const auto value = ValueReaders.find(key); value != ValueReaders.end()) {
      if (!IsBlankXmlText(text)) value->second(Input, text, Prompts);  // blank leaves the setting
    } else if (const auto list = CategoryLists.find(key); list != CategoryLists.end()) {
      // Add takes the maximum before the minimum: MinSize 0, MaxSize 1024 and Seq 1 arrive as
      // Add(text, 1, 1024, 0). Each call adds a band, so this relies on getting a band's name in
      // one call; unlike settings, names are not tested for being blank.
      list->second->Add(text, Category.Seq, Category.MaxSize, Category.MinSize);
    }
  }

 private:
  TInputObject& Input;
  TUserPrompts& Prompts;
  std::unordered_map<std::string, void (*)(TInputObject&, std::string_view, TUserPrompts&)> ValueReaders;
  std::unordered_map<std::string, TCustBandList*> CategoryLists;
  // The numbers of the latest band element, held from StartElement until Characters adds the band.
  TCustSizeInputInfo Category;
};

}  // namespace

// If anything throws before Commit, the writer's destructor removes the temporary file and the
// target keeps its former content.
void SaveInputXML(const TInputObject& input, const std::string& fileName) {
  TAtomicFileWriter file(fileName);
  TXmlWriter xml(file);
  xml.StartElement("InputObject");
  for (const auto& element : kValueElements) xml.TextElement(element.Name, element.Write(input));
  // Written only when chosen, so files stay as they were; readers that do not know it pass over it.
  if (input.StayOnOneFileSystem) xml.TextElement(kStayOnOneFileSystem.Name, kStayOnOneFileSystem.Write(input));
  // The container is written for an empty list too, then without entries.
  for (const auto& section : kCategorySections) {
    xml.StartElement(section.Container);
    for (const auto& band : section.ListOf(input).Items()) {
      xml.StartElement(section.Entry);
      // Attributes belong to the start tag, so they have to come before the text.
      xml.Attribute("MinSize", FloatToText(band.MinSize));
      xml.Attribute("MaxSize", FloatToText(band.MaxSize));
      xml.Attribute("Seq", IntToText(band.Seq));
      xml.Text(band.Name);
      xml.EndElement();
    }
    xml.EndElement();
  }
  // Comes with the root element still open, as nothing above ends it, and must precede Commit,
  // which flushes the last buffered bytes and renames the file.
  xml.EndDocument();
  file.Commit();
}

TXmlReadOutcome LoadInputXML(TInputObject& input, const std::string& fileName, TUserPrompts& prompts,
                             const TXmlReadLimits& limits, TErrorLog* errorLog) {
  TInputSpecHandler handler(input, prompts);
  // The handler changes input during this call; nothing before it does, so an exception on opening
  // the file leaves the caller's settings alone.
  const TXmlReadOutcome outcome = ReadXmlFile(fileName, handler, limits);
  if (errorLog) LogReadError(*errorLog, outcome, TXmlFileKind::InputSpecs);
  ReportPartialRead(prompts, fileName, outcome, "The input specification");
  return outcome;
}

TXmlReadOutcome LoadFromFile(TInputObject& input, const std::string& fileName, TUserPrompts& prompts,
                             TErrorLog* errorLog) {
  // Resetting before the file is opened means that, unlike with LoadInputXML, a file that cannot
  // be opened leaves input at its defaults. With an empty name the category lists also stay as the
  // reset leaves them, because the handler that clears them does not run.
  input.ResetToDefaults();
  if (fileName.empty()) return {};
  return LoadInputXML(input, fileName, prompts, {}, errorLog);
}

void SaveToFile(const TInputObject& input, const std::string& fileName) { SaveInputXML(input, fileName); }

}  // namespace orvalis
