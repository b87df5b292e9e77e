#include "xmlio/ResultsFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "database/CodeConversions.h"
#include "engine/DirFields.h"
#include "engine/HandledException.h"
#include "engine/OutputObject.h"
#include "engine/TextConversions.h"
#include "engine/UserPrompts.h"
#include "platform/PhaseClock.h"
#include "platform/ProcessorCount.h"
#include "sizing/SizingTree.h"
#include "xmlio/AtomicFile.h"
#include "xmlio/PiecewiseTreeWriter.h"
#include "xmlio/XmlErrors.h"
#include "xmlio/XmlWriter.h"

namespace orvalis {
namespace {

// One stored value of a record: its name, how it is written and how it is read back. `text`
// is nullptr when an attribute is absent.
template <typename Record>
struct TField {
  const char* Name;
  std::string (*Write)(const Record&);
  void (*Read)(Record&, const char* name, const char* text, TUserPrompts&);
  bool Plain = true;  // the written text never needs escaping (numbers, dates, codes)
  // Where set, writes the same text as Write into a buffer of kFormatRoom characters and returns
  // its length: a results file holds some thirty numbers and dates per directory, and a string
  // for each costs more than the formatting itself.
  size_t (*Format)(const Record&, char*) = nullptr;
  // Where set, the text of a string field as it stands in the record, without a copy.
  std::string_view (*View)(const Record&) = nullptr;
};

constexpr size_t kFormatRoom = 48;
static_assert(kFormatRoom >= kDateTimeTextMax);

// FloatToText's text of a whole number (the sizes and counts of nearly every value) straight
// into out; other values go through FloatToText.
size_t FloatToChars(double value, char* out) {
  // A round trip through int64_t tells a whole number without a call to trunc.
  if (value > -9.2e18 && value < 9.2e18) {
    const auto whole = static_cast<int64_t>(value);
    if (static_cast<double>(whole) == value) return WholeToChars(whole, out);
  }
  const std::string text = FloatToText(value);
  const size_t length = std::min(text.size(), kFormatRoom);
  std::copy_n(text.data(), length, out);
  return length;
}

// Writes the fields of a record as attributes of the open element. Each run of fields that
// format in place goes out in one piece, behind the ` Name="` texts put together once.
template <typename Record, size_t Count>
class TAttributeWriter {
 public:
  explicit TAttributeWriter(const std::array<TField<Record>, Count>& fields) : Fields(fields) {
    for (size_t i = 0; i < Count; ++i) {
      const std::string prefix = std::string(" ") + fields[i].Name + "=\"";
      if (prefix.size() > sizeof(TPrefix::Text)) throw std::logic_error("attribute name too long: " + prefix);
      std::copy(prefix.begin(), prefix.end(), Prefixes[i].Text);
      Prefixes[i].Length = prefix.size();
    }
    for (size_t i = 0; i < Count;) {
      TRun run{i, i, 0};
      while (run.End < Count && fields[run.End].Format) {
        run.Room += sizeof(TPrefix::Text) + kFormatRoom + 1;
        ++run.End;
      }
      if (run.End == i) ++run.End;  // a field written on its own
      Runs.push_back(run);
      i = run.End;
    }
  }

  void Write(TXmlWriter& xml, const Record& record) const {
    for (const TRun& run : Runs) {
      if (run.Room == 0) {
        WriteOne(xml, Fields[run.Begin], record);
        continue;
      }
      xml.FormattedAttributes(run.Room, [&](char* out) {
        char* at = out;
        for (size_t i = run.Begin; i < run.End; ++i) {
          // The whole fixed-size text is copied (the room allows it), then only its length kept.
          std::memcpy(at, Prefixes[i].Text, sizeof(TPrefix::Text));
          at += Prefixes[i].Length;
          at += Fields[i].Format(record, at);
          *at++ = '"';
        }
        return static_cast<size_t>(at - out);
      });
    }
  }

 private:
  struct TRun {
    size_t Begin, End;
    size_t Room;  // 0 for a field that does not format in place
  };
  static void WriteOne(TXmlWriter& xml, const TField<Record>& field, const Record& record) {
    if (field.View)
      xml.Attribute(field.Name, field.View(record));
    else if (field.Plain)
      xml.PlainAttribute(field.Name, field.Write(record));
    else
      xml.Attribute(field.Name, field.Write(record));
  }

  // ` Name="`, in a fixed size so that it is copied without a call.
  struct TPrefix {
    char Text[32] = {};
    size_t Length = 0;
  };

  const std::array<TField<Record>, Count>& Fields;
  std::array<TPrefix, Count> Prefixes;
  std::vector<TRun> Runs;
};

[[noreturn]] void Missing(const char* name) {
  throw TConversionError(std::string("attribute \"") + name + "\" is missing");
}

template <auto Member, typename Record>
TField<Record> StringField(const char* name) {
  return {name,
          [](const Record& r) { return std::string(r.*Member); },
          [](Record& r, const char*, const char* text, TUserPrompts&) { r.*Member = text ? text : ""; },
          false,
          nullptr,
          [](const Record& r) { return std::string_view(r.*Member); }};
}

template <auto Member, typename Record>
TField<Record> BoolField(const char* name) {
  return {name, [](const Record& r) { return BoolToText(r.*Member); },
          [](Record& r, const char*, const char* text, TUserPrompts&) { r.*Member = text && TextToBool(text); }};
}

// `optional`: files of earlier versions lack the value, which then is 0.
template <auto Member, typename Record, bool Optional = false>
TField<Record> WholeField(const char* name) {
  return {name, [](const Record& r) { return IntToText(r.*Member); },
          [](Record& r, const char* field, const char* text, TUserPrompts&) {
            if (!text && Optional) {
              r.*Member = 0;
              return;
            }
            if (!text) Missing(field);
            using T = std::remove_reference_t<decltype(r.*Member)>;
            if constexpr (sizeof(T) == 8)
              r.*Member = TextToInt64(text);
            else if constexpr (std::is_unsigned_v<T>)
              r.*Member = TextToUInt32(text);
            else
              r.*Member = TextToInt32(text);
          },
          true,
          [](const Record& r, char* out) {
            using T = std::remove_cvref_t<decltype(r.*Member)>;
            if constexpr (std::is_unsigned_v<T>)
              return UnsignedToChars(r.*Member, out);
            else
              return WholeToChars(r.*Member, out);
          }};
}

// `optional`: files of earlier versions lack the value, which then is 0.
template <auto Member, typename Record, bool Optional = false>
TField<Record> RealField(const char* name) {
  return {name, [](const Record& r) { return FloatToText(r.*Member); },
          [](Record& r, const char* field, const char* text, TUserPrompts&) {
            if (!text && !Optional) Missing(field);
            r.*Member = text ? TextToFloat(text) : 0;
          },
          true, [](const Record& r, char* out) { return FloatToChars(r.*Member, out); }};
}

template <auto Member, typename Record>
TField<Record> DateField(const char* name) {
  return {name, [](const Record& r) { return DateTimeToText(r.*Member); },
          [](Record& r, const char* field, const char* text, TUserPrompts& prompts) {
            if (!text) Missing(field);
            r.*Member = TextToDateTimeChecked(text, prompts);
          },
          true, [](const Record& r, char* out) { return DateTimeToChars(r.*Member, out); }};
}

using O = TOutputObject;
const std::array<TField<O>, 13> kOutputValues{{
    StringField<&O::DirectorySized, O>("DirectorySized"),
    WholeField<&O::BlockSize, O>("BlockSize"),
    WholeField<&O::TotalSize, O>("TotalSize"),
    WholeField<&O::TotalFiles, O>("TotalFiles"),
    WholeField<&O::TotalDirectories, O>("TotalDirectories"),
    WholeField<&O::TotalDuration, O>("TotalDuration"),
    DateField<&O::RunDateTime, O>("RunDateTime"),
    BoolField<&O::IsNovellShare, O>("IsNovellShare"),
    RealField<&O::DriveSize, O>("DriveSize"),
    RealField<&O::DriveUsed, O>("DriveUsed"),
    RealField<&O::DriveFree, O>("DriveFree"),
    DateField<&O::ActivityStartDate, O>("ActivityStartDate"),
    DateField<&O::ActivityEndDate, O>("ActivityEndDate"),
}};

// A directory's attributes come from the table of its fields: the Name, which is the node's,
// goes first on its own, the fields written only when set go last; DirId and ParentDirId are
// read apart (either not converting makes both 0).
using D = TDirInfo;
constexpr const char* kNameAttribute = "Name";

constexpr bool InAttributeRun(const TDirField& field) {
  return !field.XmlName.empty() && field.Kind != TDirFieldKind::Name && !(field.Flags & kXmlWhenSet);
}

template <bool Selected(const TDirField&)>
constexpr auto FieldIndices() {
  constexpr size_t count = [] {
    size_t n = 0;
    for (const TDirField& field : kDirFields) n += Selected(field) ? 1 : 0;
    return n;
  }();
  std::array<size_t, count> indices{};
  size_t n = 0;
  for (size_t i = 0; i < kDirFieldCount; ++i)
    if (Selected(kDirFields[i])) indices[n++] = i;
  return indices;
}

constexpr bool WrittenWhenSet(const TDirField& field) { return !field.XmlName.empty() && (field.Flags & kXmlWhenSet); }
constexpr auto kAttributeFields = FieldIndices<InAttributeRun>();
constexpr auto kWhenSetFields = FieldIndices<WrittenWhenSet>();

template <size_t I>
TField<D> DirAttribute() {
  constexpr const TDirField& field = kDirFields[I];
  constexpr const char* name = field.XmlName.data();
  if constexpr (field.Kind == TDirFieldKind::Text)
    return StringField<std::get<std::string D::*>(field.Member), D>(name);
  else if constexpr (field.Kind == TDirFieldKind::Id || field.Kind == TDirFieldKind::Whole)
    return WholeField<std::get<int32_t D::*>(field.Member), D, (field.Flags & kXmlOptional) != 0>(name);
  else if constexpr (field.Kind == TDirFieldKind::Unsigned)
    return WholeField<std::get<uint32_t D::*>(field.Member), D, (field.Flags & kXmlOptional) != 0>(name);
  else if constexpr (field.Kind == TDirFieldKind::Real)
    return RealField<std::get<double D::*>(field.Member), D, (field.Flags & kXmlOptional) != 0>(name);
  else if constexpr (field.Kind == TDirFieldKind::Date)
    return DateField<std::get<double D::*>(field.Member), D>(name);
  else
    static_assert(field.Kind == TDirFieldKind::Text, "a kind the results file does not keep");
}

template <size_t... J>
auto MakeDirAttributes(std::index_sequence<J...>) {
  return std::array<TField<D>, sizeof...(J)>{DirAttribute<kAttributeFields[J]>()...};
}
const auto kDirAttributes = MakeDirAttributes(std::make_index_sequence<kAttributeFields.size()>{});

bool IsIdAttribute(size_t i) { return kDirFields[kAttributeFields[i]].Kind == TDirFieldKind::Id; }

// The totals every statistic entry carries.
struct TTotals {
  double TotSize = 0;
  double TotFile = 0;
};
const std::array<TField<TTotals>, 2> kTotalsAttributes{{
    RealField<&TTotals::TotSize, TTotals>("TotSize"),
    RealField<&TTotals::TotFile, TTotals>("TotFile"),
}};

using T10 = TTop10Info;
const std::array<TField<T10>, 5> kTop10Attributes{{
    StringField<&T10::FullPath, T10>("FullPath"),
    RealField<&T10::FileSize, T10>("FileSize"),
    DateField<&T10::FileCrtDate, T10>("FileCrtDate"),
    DateField<&T10::FileModDate, T10>("FileModDate"),
    DateField<&T10::FileAccDate, T10>("FileAccDate"),
}};

// The file's own labels of the fixed entries; the program's display names differ ("Volume Id").
constexpr std::array<std::string_view, TAttrStats::kCount> kAttrLabels{
    "Read Only", "Hidden", "System", "VolumeID", "Archive", "Normal", "Temporary", "Compressed", "OffLine"};

std::string HourLabel(size_t index) { return index == 11 ? "Noon" : std::to_string(index + 1) + ":00"; }

// Slot of an hour element "FT0100" ... "FT2400"; kUnknown for any other name.
size_t HourSlotOf(std::string_view name) {
  if (name.size() != 6 || name.substr(0, 2) != "FT" || name.substr(4) != "00") return TBaseTimeStats::kUnknown;
  const char tens = name[2];
  const char ones = name[3];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return TBaseTimeStats::kUnknown;
  const size_t hour = static_cast<size_t>((tens - '0') * 10 + (ones - '0'));
  return hour >= 1 && hour <= TBaseTimeStats::kUnknown ? hour - 1 : TBaseTimeStats::kUnknown;
}

// Date bands of an earlier version: accepted where statistics stand, and passed over.
bool IsEarlierDateBand(std::string_view name) {
  static constexpr std::array<std::string_view, 11> kNames{
      "FCLess1Day",      "FC2Dayto7Day",   "FC8Dayto1Month", "FC1Monthto2Month", "FC2Monthto3Month", "FC3Monthto6Month",
      "FC6Monthto1Year", "FC1Yearto2Year", "FC2Yearto4Year", "FCOver4Year",      "FCUnknown"};
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

// The fourteen statistic sections in file order, with the element of their entries (none for
// the fixed sections, whose elements are named by slot).
template <typename Output, typename Visit>
void ForEachStatSection(Output& o, Visit&& visit) {
  visit("FileSizeStats", "CustSizeInfoList", o.FileCustSizeStats);
  visit("FileAttributeStats", "", o.AttrStats);
  visit("FileCreateDateStats", "CustCreateDateInfoList", o.FileCustCreateDateStats);
  visit("FileWriteDateStats", "CustWriteDateInfoList", o.FileCustWriteDateStats);
  visit("FileAccessDateStats", "CustAccessDateInfoList", o.FileCustAccessDateStats);
  visit("FileCreateTimeStats", "", o.CreateTimeStats);
  visit("FileWriteTimeStats", "", o.WriteTimeStats);
  visit("FileAccessTimeStats", "", o.AccessTimeStats);
  visit("FileTypeStats", "FileType", o.FileTypeStats);
  visit("FileExtentStats", "FileExtent", o.FileExtentStats);
  visit("FileOwnerStats", "FileOwner", o.FileOwnerStats);
  visit("Top10FileSizeStats", "FileTop10SizeStats", o.Top10FileSizeStats);
  visit("Top10FileOldDateStats", "FileTop10DateStats", o.Top10FileOldDateStats);
  visit("FileNameSizeStats", "CustNameSizeInfoList", o.FileCustNameSizeStats);
}

void WriteTotalsEntry(TXmlWriter& xml, std::string_view element, std::string_view text, const TTotals& totals) {
  xml.StartElement(element);
  static const TAttributeWriter kWriter(kTotalsAttributes);
  kWriter.Write(xml, totals);
  xml.Text(text);
  xml.EndElement();
}

void WriteStatistics(TXmlWriter& xml, const TOutputObject& output) {
  static const TAttributeWriter kTop10Writer(kTop10Attributes);
  ForEachStatSection(output, [&xml](const char* section, std::string_view entry, const auto& stats) {
    using S = std::decay_t<decltype(stats)>;
    xml.StartElement(section);
    if constexpr (std::is_base_of_v<TKeyedStats, S>) {
      for (const auto& e : stats.Items()) WriteTotalsEntry(xml, entry, e.Key, {e.Info.TotSize, e.Info.TotFile});
    } else if constexpr (std::is_same_v<S, TAttrStats>) {
      for (size_t i = 0; i < S::kCount; ++i)
        WriteTotalsEntry(xml, S::XmlKey(i), kAttrLabels[i], {stats[i].TotSize, stats[i].TotFile});
    } else if constexpr (std::is_base_of_v<TBaseTimeStats, S>) {
      // The unknown-hour slot has no element.
      for (size_t i = 0; i < S::kUnknown; ++i)
        WriteTotalsEntry(xml, S::XmlKey(i), HourLabel(i), {stats[i].TotSize, stats[i].TotFile});
    } else {
      static_assert(std::is_base_of_v<TTop10Stats, S>);
      for (const auto& e : stats.Items()) {
        xml.StartElement(entry);
        kTop10Writer.Write(xml, e.Info);
        xml.Text(e.Key);
        xml.EndElement();
      }
    }
    xml.EndElement();
  });
}

// The element of one directory: its attributes, its children, then its permissions.
struct TResultsWriter {
  static void StartNode(TXmlWriter& xml, const TSizingNode& node) {
    const TDirInfo& dir = node.Data();
    static const TAttributeWriter kWriter(kDirAttributes);
    // Put together from the ancestors' parts per directory, never held for the whole tree.
    thread_local std::string name;
    name.clear();
    node.AppendName(name);
    xml.StartElement("TreeView");
    xml.Attribute(kNameAttribute, name);
    kWriter.Write(xml, dir);
    for (const size_t i : kWhenSetFields)
      if (dir.*std::get<bool D::*>(kDirFields[i].Member)) xml.PlainAttribute(kDirFields[i].XmlName, BoolToText(true));
  }

  // The permissions follow the children, then the element ends.
  static void EndNode(TXmlWriter& xml, const TSizingNode& node) {
    const TDirInfo& dir = node.Data();
    if (dir.Permissions.Items().empty() && dir.Rights.Items().empty()) {
      xml.EmptyElement("NTPermissionStats");
      xml.EmptyElement("NovellRightsStats");
      xml.EndElement();
      return;
    }
    const std::string id = IntToText(dir.DirId);
    xml.StartElement("NTPermissionStats");
    for (const auto& [trustee, access] : dir.Permissions.Items()) {
      xml.StartElement("FileAccess");
      xml.Attribute("AccessMask", IntToText(access.AccessMask));
      xml.Attribute("ACEFlag", AceFlagsToText(access.ACEFlag));
      xml.Attribute("ACEType", AceTypeToText(access.ACEType));
      xml.Attribute("DirId", id);
      xml.Text(trustee);
      xml.EndElement();
    }
    xml.EndElement();
    xml.StartElement("NovellRightsStats");
    for (const auto& line : dir.Rights.Items()) {
      xml.StartElement("TrusteeRights");
      xml.Attribute("DirId", id);
      xml.Text(line);
      xml.EndElement();
    }
    xml.EndElement();
    xml.EndElement();
  }
};

// A directory's attributes in the order they are written: the name, the run of fields, those
// written only when set.
struct TDirectorySlots {
  static constexpr size_t kName = 0;
  static constexpr size_t kFirstField = 1;
  TXmlAttributeSlots Names;
  size_t Id;
  size_t ParentId;
  size_t FirstWhenSet = kFirstField + kDirAttributes.size();

  static std::vector<std::string_view> AllNames() {
    std::vector<std::string_view> names{kNameAttribute};
    for (const auto& field : kDirAttributes) names.emplace_back(field.Name);
    for (const size_t i : kWhenSetFields) names.push_back(kDirFields[i].XmlName);
    return names;
  }
  TDirectorySlots() : Names(AllNames()), Id(Names.SlotOf("DirId")), ParentId(Names.SlotOf("ParentDirId")) {}
};

const TDirectorySlots& DirectorySlots() {
  static const TDirectorySlots slots;
  return slots;
}

class TResultsHandler final : public TXmlContentHandler {
 public:
  TResultsHandler(TOutputObject& output, TSizingTree& tree, TUserPrompts& prompts)
      : Output(output), Tree(tree), Prompts(prompts) {
    for (const auto& field : kOutputValues) OutputReaders.emplace(field.Name, &field);
    ForEachStatSection(Output, [this](const char* section, std::string_view entry, auto& stats) {
      StatSections.emplace(section, TStatSection{section, entry, &stats});
    });
  }

  std::string_view RootElement() const override { return "AnalysisOutput"; }

  void StartDocument() override {
    Output.Reset();
    Tree.Clear();
  }

  void StartElement(std::string_view name, const TXmlAttributes& attributes) override {
    // Nothing nests in an entry: an element there, like any the format does not name inside a
    // section, is passed over with everything it holds.
    if (IgnoredDepth > 0 || Entry.Active) {
      ++IgnoredDepth;
      return;
    }
    if (OpenSection) {
      StartStatEntry(name, attributes);
      return;
    }
    if (const auto section = StatSections.find(name); section != StatSections.end()) {
      OpenSection = &section->second;
    } else if (name == "TreeViewObject") {
      // One Sizing per file: a second tree would be taken for part of the first.
      if (TreeSections++ > 0) throw TConversionError("the file holds a second directory tree");
      RootPending = true;
    } else if (name == "TreeView") {
      AddDirectory(attributes);
    } else if (name == "FileAccess") {
      ReadFileAccess(attributes);
    } else if (name == "TrusteeRights") {
      PermDirId = IdOrZero(attributes.Find("DirId"));
    }
  }

  void Characters(std::string_view element, std::string_view text) override {
    if (IgnoredDepth > 0) return;
    if (Entry.Active) {
      Entry.Text += text;  // the entry's text on both sides of an element passed over
    } else if (IsBlankXmlText(text) && OutputReaders.contains(std::string(element))) {
      // A blank value leaves the total as it is; blank names and keys are kept.
    } else if (const auto reader = OutputReaders.find(std::string(element)); reader != OutputReaders.end()) {
      const std::string value(text);
      reader->second->Read(Output, reader->second->Name, value.c_str(), Prompts);
    } else if (element == "FileAccess") {
      if (TSizingNode* node = NodeWithId(PermDirId))
        node->Data().Permissions.Add(std::string(text), {std::string(text), PermMask, PermFlags, PermType});
    } else if (element == "TrusteeRights") {
      if (TSizingNode* node = NodeWithId(PermDirId)) node->Data().Rights.Add(std::string(text));
    }
  }

  void EndElement(std::string_view name) override {
    if (IgnoredDepth > 0) {
      --IgnoredDepth;
    } else if (Entry.Active) {
      // Elements inside an entry are passed over, so this is its end tag.
      ApplyStatEntry();
    } else if (OpenSection && name == OpenSection->Name) {
      OpenSection = nullptr;
    } else if (name == "TreeViewObject" && RootPending) {
      throw TConversionError("the directory tree is empty");
    } else if (name == RootElement() && TreeSections == 0) {
      throw TConversionError("the file holds no directory tree");
    }
  }

  // Ids, parents, percentages and list order as a run leaves them, also after a partial read.
  void Finish() {
    Tree.Renumber();
    Tree.RecalcAllPercentages();
    Output.SortListsBySize();
  }

 private:
  using TStatTarget = std::variant<TKeyedStats*, TAttrStats*, TBaseTimeStats*, TTop10Stats*>;
  struct TStatSection {
    std::string_view Name;
    std::string_view Entry;  // empty for the fixed sections
    TStatTarget Target;
  };

  // Reads the values of an entry of the open section; the entry is applied at its end tag, so
  // one whose text is empty (the files without extension) counts too, and one whose values do
  // not convert leaves nothing behind.
  void StartStatEntry(std::string_view name, const TXmlAttributes& attributes) {
    if (IsEarlierDateBand(name)) return;
    const TStatSection& section = *OpenSection;
    Entry.Slot = 0;
    bool named = true;
    if (std::holds_alternative<TAttrStats*>(section.Target)) {
      Entry.Slot = TAttrStats::IndexOfXmlKey(name);
      named = Entry.Slot != TAttrStats::kCount;
    } else if (std::holds_alternative<TBaseTimeStats*>(section.Target)) {
      Entry.Slot = HourSlotOf(name);
      named = Entry.Slot != TBaseTimeStats::kUnknown;
    } else {
      named = name == section.Entry;
    }
    if (!named) {
      ++IgnoredDepth;
      return;
    }
    if (std::holds_alternative<TTop10Stats*>(section.Target)) {
      Entry.Top10 = {};
      for (const auto& field : kTop10Attributes)
        field.Read(Entry.Top10, field.Name, attributes.Find(field.Name), Prompts);
    } else {
      for (const auto& field : kTotalsAttributes)
        field.Read(Entry.Totals, field.Name, attributes.Find(field.Name), Prompts);
    }
    Entry.Element = name;
    Entry.Text.clear();
    Entry.Active = true;
  }

  void ApplyStatEntry() {
    Entry.Active = false;
    const TTotals& t = Entry.Totals;
    // An entry named twice takes the later totals; the category lists keep the bands' Seq.
    std::visit(
        [&](auto* stats) {
          using S = std::remove_pointer_t<decltype(stats)>;
          if constexpr (std::is_same_v<S, TKeyedStats>)
            stats->Set(Entry.Text, t.TotSize, t.TotFile);
          else if constexpr (std::is_same_v<S, TTop10Stats>)
            stats->Add(std::move(Entry.Text), std::move(Entry.Top10));
          else
            stats->Set(Entry.Slot, t.TotSize, t.TotFile);  // the program keeps its own labels
        },
        OpenSection->Target);
  }

  static int32_t IdOrZero(const char* text) {
    try {
      return text ? TextToInt32(text) : 0;
    } catch (const TConversionError&) {
      NoteHandledException("Results file id");
      return 0;
    }
  }

  void AddDirectory(const TXmlAttributes& attributes) {
    // The record is complete before it is attached: a value that does not convert leaves no node.
    TDirInfo dir;
    const TDirectorySlots& slots = DirectorySlots();
    slots.Names.Fill(attributes, DirValues);
    const char* nameText = DirValues[TDirectorySlots::kName];
    const std::string_view name = nameText ? nameText : "";
    for (size_t i = 0; i < kDirAttributes.size(); ++i) {
      if (IsIdAttribute(i)) continue;
      kDirAttributes[i].Read(dir, kDirAttributes[i].Name, DirValues[TDirectorySlots::kFirstField + i], Prompts);
    }
    try {
      const char* id = DirValues[slots.Id];
      const char* parentId = DirValues[slots.ParentId];
      if (!id || !parentId) throw TConversionError("no id");
      dir.DirId = TextToInt32(id);
      dir.ParentDirId = TextToInt32(parentId);
    } catch (const TConversionError&) {
      NoteHandledException("Results file directory ids");
      dir.DirId = dir.ParentDirId = 0;
    }
    for (size_t k = 0; k < kWhenSetFields.size(); ++k)
      if (const char* text = DirValues[slots.FirstWhenSet + k])
        dir.*std::get<bool D::*>(kDirFields[kWhenSetFields[k]].Member) = TextToBool(text);

    TSizingNode* parent = nullptr;
    if (RootPending) {
      RootPending = false;
      Path.clear();
      if (Output.DirectorySized.empty()) Output.DirectorySized = name;
    } else {
      // The file lists directories in pre-order, so the parent is on the path to the last one;
      // directories left behind on that path can never be parents again.
      while (!Path.empty() && Path.back()->Data().DirId != dir.ParentDirId) Path.pop_back();
      if (Path.empty())
        throw TConversionError("directory \"" + std::string(name) + "\" names parent " + IntToText(dir.ParentDirId) +
                               ", which is not one of the directories it is nested in");
      parent = Path.back();
    }
    const int32_t id = dir.DirId;
    TSizingNode& node = Tree.AddNamed(parent, name, std::move(dir));
    Path.push_back(&node);
    NodesById.emplace(id, &node);  // the first node with an id wins, as a pre-order search finds it
  }

  void ReadFileAccess(const TXmlAttributes& attributes) {
    try {
      const char* mask = attributes.Find("AccessMask");
      const char* flags = attributes.Find("ACEFlag");
      const char* type = attributes.Find("ACEType");
      if (!mask || !flags || !type) throw TConversionError("incomplete permission");
      const auto fullMask = TextToInt64(mask);
      PermMask = static_cast<uint32_t>(fullMask & 0xFFFFFFFF);
      PermFlags = TextToAceFlags(flags);
      PermType = TextToAceType(type);
    } catch (const TConversionError&) {
      NoteHandledException("Results file permission entry");
      // The earlier permission values stay, as they did for the element before.
    }
    PermDirId = IdOrZero(attributes.Find("DirId"));
  }

  TSizingNode* NodeWithId(int32_t id) const {
    const auto found = NodesById.find(id);
    return found == NodesById.end() ? nullptr : found->second;
  }

  TOutputObject& Output;
  TSizingTree& Tree;
  TUserPrompts& Prompts;
  std::vector<const char*> DirValues;  // the open directory's attribute values, by slot
  std::unordered_map<std::string, const TField<O>*> OutputReaders;
  std::unordered_map<std::string_view, TStatSection> StatSections;
  const TStatSection* OpenSection = nullptr;  // the statistic section being read
  struct {
    bool Active = false;
    std::string Element;
    std::string Text;
    size_t Slot = 0;  // of a fixed entry
    TTotals Totals;
    TTop10Info Top10;
  } Entry;  // the statistic entry being read
  bool RootPending = false;
  int TreeSections = 0;
  int IgnoredDepth = 0;            // inside an element that is passed over
  std::vector<TSizingNode*> Path;  // the last directory read and its ancestors, root first
  std::unordered_map<int32_t, TSizingNode*> NodesById;
  uint32_t PermMask = 0;
  uint8_t PermFlags = 0;
  uint8_t PermType = 0;
  int32_t PermDirId = 0;
};

}  // namespace

void SaveOutputXML(const TOutputObject& output, const TSizingTree& tree, const std::string& fileName,
                   const TResultsWriteOptions& options) {
  const TSizingNode* root = tree.First();
  if (!root) throw TXmlFileError("There is no Sizing to save to \"" + fileName + "\"");
  TAtomicFileWriter file(fileName);
  TXmlWriter xml(file);
  xml.StartElement("AnalysisOutput");
  xml.StartElement("OutputObject");
  for (const auto& field : kOutputValues) xml.TextElement(field.Name, field.Write(output));
  WriteStatistics(xml, output);
  xml.EndElement();
  xml.StartElement("TreeViewObject");
  // Past four threads the writing thread's own share (the write calls) sets the pace.
  const int threads = options.Threads > 0 ? options.Threads : std::clamp(UsableProcessors(), 2, 4);
  const TPiecewiseTreeWriter treeWriter({&TResultsWriter::StartNode, &TResultsWriter::EndNode}, threads,
                                        options.PieceNodes);
  treeWriter.Write(xml, file, *root);
  xml.EndDocument();
  MarkPhase("results-format");
  file.Commit();
}

TXmlReadOutcome LoadOutputXML(TOutputObject& output, TSizingTree& tree, const std::string& fileName,
                              TUserPrompts& prompts, const TXmlReadLimits& limits, TErrorLog* errorLog) {
  TResultsHandler handler(output, tree, prompts);
  const TXmlReadOutcome outcome = ReadXmlFile(fileName, handler, limits);
  handler.Finish();
  if (errorLog) LogReadError(*errorLog, outcome, TXmlFileKind::Results);
  ReportPartialRead(prompts, fileName, outcome, "The Sizing");
  return outcome;
}

}  // namespace orvalis
