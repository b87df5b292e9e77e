#include "xmlio/ResultsFile.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "database/CodeConversions.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "sizing/SizingTree.h"
#include "xmlio/AtomicFile.h"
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
};

[[noreturn]] void Missing(const char* name) {
  throw TConversionError(std::string("attribute \"") + name + "\" is missing");
}

template <auto Member, typename Record>
TField<Record> StringField(const char* name) {
  return {name, [](const Record& r) { return std::string(r.*Member); },
          [](Record& r, const char*, const char* text, TUserPrompts&) { r.*Member = text ? text : ""; }};
}

template <auto Member, typename Record>
TField<Record> BoolField(const char* name) {
  return {name, [](const Record& r) { return BoolToText(r.*Member); },
          [](Record& r, const char*, const char* text, TUserPrompts&) { r.*Member = text && TextToBool(text); }};
}

template <auto Member, typename Record>
TField<Record> WholeField(const char* name) {
  return {name, [](const Record& r) { return IntToText(r.*Member); },
          [](Record& r, const char* field, const char* text, TUserPrompts&) {
            if (!text) Missing(field);
            using T = std::remove_reference_t<decltype(r.*Member)>;
            if constexpr (sizeof(T) == 8) r.*Member = TextToInt64(text);
            else if constexpr (std::is_unsigned_v<T>) r.*Member = TextToUInt32(text);
            else r.*Member = TextToInt32(text);
          }};
}

// `optional`: files of earlier versions lack the value, which then is 0.
template <auto Member, typename Record, bool Optional = false>
TField<Record> RealField(const char* name) {
  return {name, [](const Record& r) { return FloatToText(r.*Member); },
          [](Record& r, const char* field, const char* text, TUserPrompts&) {
            if (!text && !Optional) Missing(field);
            r.*Member = text ? TextToFloat(text) : 0;
          }};
}

template <auto Member, typename Record>
TField<Record> DateField(const char* name) {
  return {name, [](const Record& r) { return DateTimeToText(r.*Member); },
          [](Record& r, const char* field, const char* text, TUserPrompts& prompts) {
            if (!text) Missing(field);
            r.*Member = TextToDateTimeChecked(text, prompts);
          }};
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

using D = TDirInfo;
// DirId and ParentDirId are read apart: either not converting makes both 0.
const std::array<TField<D>, 34> kDirAttributes{{
    StringField<&D::Name, D>("Name"),
    StringField<&D::Owner, D>("Owner"),
    WholeField<&D::DirId, D>("DirId"),
    WholeField<&D::ParentDirId, D>("ParentDirId"),
    RealField<&D::DirFiles, D>("DirFiles"),
    RealField<&D::DirSize, D>("DirSize"),
    RealField<&D::DirCount, D>("DirCount"),
    WholeField<&D::DirAttr, D>("DirAttr"),
    RealField<&D::ActDirSize, D>("ActDirSize"),
    RealField<&D::CompDirSize, D>("CompDirSize"),
    RealField<&D::CurrDirFiles, D>("CurrDirFiles"),
    RealField<&D::CurrDirSize, D>("CurrDirSize"),
    RealField<&D::CurrDirCount, D>("CurrDirCount"),
    RealField<&D::CurrActDirSize, D>("CurrActDirSize"),
    RealField<&D::CurrCompDirSize, D>("CurrCompDirSize"),
    RealField<&D::ClusterCount, D>("ClusterCount"),
    RealField<&D::Act512DirSize, D>("Act512DirSize"),
    RealField<&D::Act4KBDirSize, D>("Act4KBDirSize"),
    RealField<&D::Act8KBDirSize, D>("Act8KBDirSize"),
    RealField<&D::Act16KBDirSize, D>("Act16KBDirSize"),
    RealField<&D::Act32KBDirSize, D>("Act32KBDirSize"),
    RealField<&D::Act64KBDirSize, D>("Act64KBDirSize"),
    DateField<&D::LastCrtDate, D>("LastCrtDate"),
    DateField<&D::LastModDate, D>("LastModDate"),
    DateField<&D::LastAccDate, D>("LastAccDate"),
    DateField<&D::CurrLastCrtDate, D>("CurrLastCrtDate"),
    DateField<&D::CurrLastModDate, D>("CurrLastModDate"),
    DateField<&D::CurrLastAccDate, D>("CurrLastAccDate"),
    RealField<&D::DirCrtActSize, D, true>("DirCrtActSize"),
    RealField<&D::DirCrtActFiles, D, true>("DirCrtActFiles"),
    RealField<&D::DirModActSize, D, true>("DirModActSize"),
    RealField<&D::DirModActFiles, D, true>("DirModActFiles"),
    RealField<&D::DirAccActSize, D, true>("DirAccActSize"),
    RealField<&D::DirAccActFiles, D, true>("DirAccActFiles"),
}};
constexpr size_t kDirIdIndex = 2;
constexpr size_t kParentDirIdIndex = 3;

// The statistic sections in file order; their entries are not kept by this build yet, so each
// is written empty and read entries are passed over.
constexpr std::array<const char*, 14> kStatisticSections{
    "FileSizeStats",       "FileAttributeStats", "FileCreateDateStats", "FileWriteDateStats",
    "FileAccessDateStats", "FileCreateTimeStats", "FileWriteTimeStats", "FileAccessTimeStats",
    "FileTypeStats",       "FileExtentStats",     "FileOwnerStats",     "Top10FileSizeStats",
    "Top10FileOldDateStats", "FileNameSizeStats"};

class TResultsWriter {
 public:
  explicit TResultsWriter(TXmlWriter& xml) : Xml(xml) {}

  void WriteNode(const TSizingNode& node) {
    const TDirInfo& dir = node.Data();
    Xml.StartElement("TreeView");
    for (const auto& field : kDirAttributes) Xml.Attribute(field.Name, field.Write(dir));
    for (const auto& child : node.Children()) WriteNode(*child);
    const std::string id = IntToText(dir.DirId);
    Xml.StartElement("NTPermissionStats");
    for (const auto& [trustee, access] : dir.Permissions.Items()) {
      Xml.StartElement("FileAccess");
      Xml.Attribute("AccessMask", IntToText(access.AccessMask));
      Xml.Attribute("ACEFlag", AceFlagsToText(access.ACEFlag));
      Xml.Attribute("ACEType", AceTypeToText(access.ACEType));
      Xml.Attribute("DirId", id);
      Xml.Text(trustee);
      Xml.EndElement();
    }
    Xml.EndElement();
    Xml.StartElement("NovellRightsStats");
    for (const auto& line : dir.Rights.Items()) {
      Xml.StartElement("TrusteeRights");
      Xml.Attribute("DirId", id);
      Xml.Text(line);
      Xml.EndElement();
    }
    Xml.EndElement();
    Xml.EndElement();
  }

 private:
  TXmlWriter& Xml;
};

class TResultsHandler final : public TXmlContentHandler {
 public:
  TResultsHandler(TOutputObject& output, TSizingTree& tree, TUserPrompts& prompts)
      : Output(output), Tree(tree), Prompts(prompts) {
    for (const auto& field : kOutputValues) OutputReaders.emplace(field.Name, &field);
  }

  std::string_view RootElement() const override { return "AnalysisOutput"; }

  void StartDocument() override {
    Output.Reset();
    Tree.Clear();
  }

  void StartElement(std::string_view name, const TXmlAttributes& attributes) override {
    if (name == "TreeViewObject") {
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
    if (const auto reader = OutputReaders.find(std::string(element)); reader != OutputReaders.end()) {
      const std::string value(text);
      reader->second->Read(Output, reader->second->Name, value.c_str(), Prompts);
    } else if (element == "FileAccess") {
      if (TSizingNode* node = NodeWithId(PermDirId))
        node->Data().Permissions.Add(std::string(text), {std::string(text), PermMask, PermFlags, PermType});
    } else if (element == "TrusteeRights") {
      if (TSizingNode* node = NodeWithId(PermDirId)) node->Data().Rights.Add(std::string(text));
    }
  }

  // Ids, parents and percentages as a run leaves them, also after a partial read.
  void Finish() {
    Tree.Renumber();
    Tree.RecalcAllPercentages();
  }

 private:
  static int32_t IdOrZero(const char* text) {
    try {
      return text ? TextToInt32(text) : 0;
    } catch (const TConversionError&) {
      return 0;
    }
  }

  void AddDirectory(const TXmlAttributes& attributes) {
    // The record is complete before it is attached: a value that does not convert leaves no node.
    auto dir = std::make_unique<TDirInfo>();
    for (size_t i = 0; i < kDirAttributes.size(); ++i) {
      if (i == kDirIdIndex || i == kParentDirIdIndex) continue;
      kDirAttributes[i].Read(*dir, kDirAttributes[i].Name, attributes.Find(kDirAttributes[i].Name), Prompts);
    }
    try {
      const char* id = attributes.Find("DirId");
      const char* parentId = attributes.Find("ParentDirId");
      if (!id || !parentId) throw TConversionError("no id");
      dir->DirId = TextToInt32(id);
      dir->ParentDirId = TextToInt32(parentId);
    } catch (const TConversionError&) {
      dir->DirId = dir->ParentDirId = 0;
    }

    TSizingNode* parent = nullptr;
    if (RootPending) {
      RootPending = false;
      Path.clear();
      if (Output.DirectorySized.empty()) Output.DirectorySized = dir->Name;
    } else {
      // The file lists directories in pre-order, so the parent is on the path to the last one;
      // directories left behind on that path can never be parents again.
      while (!Path.empty() && Path.back()->Data().DirId != dir->ParentDirId) Path.pop_back();
      if (Path.empty())
        throw TConversionError("directory \"" + dir->Name + "\" names parent " + IntToText(dir->ParentDirId) +
                               ", which is not one of the directories it is nested in");
      parent = Path.back();
    }
    const int32_t id = dir->DirId;
    TSizingNode& node = Tree.AddNode(parent, std::move(dir));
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
  std::unordered_map<std::string, const TField<O>*> OutputReaders;
  bool RootPending = false;
  std::vector<TSizingNode*> Path;  // the last directory read and its ancestors, root first
  std::unordered_map<int32_t, TSizingNode*> NodesById;
  uint32_t PermMask = 0;
  uint8_t PermFlags = 0;
  uint8_t PermType = 0;
  int32_t PermDirId = 0;
};

}  // namespace

void SaveOutputXML(const TOutputObject& output, const TSizingTree& tree, const std::string& fileName) {
  const TSizingNode* root = tree.First();
  if (!root) throw TXmlFileError("There is no Sizing to save to \"" + fileName + "\"");
  TAtomicFileWriter file(fileName);
  TXmlWriter xml(file);
  xml.StartElement("AnalysisOutput");
  xml.StartElement("OutputObject");
  for (const auto& field : kOutputValues) xml.TextElement(field.Name, field.Write(output));
  for (const char* section : kStatisticSections) {
    xml.StartElement(section);
    xml.EndElement();
  }
  xml.EndElement();
  xml.StartElement("TreeViewObject");
  TResultsWriter(xml).WriteNode(*root);
  xml.EndDocument();
  file.Commit();
}

TXmlReadOutcome LoadOutputXML(TOutputObject& output, TSizingTree& tree, const std::string& fileName,
                              TUserPrompts& prompts, const TXmlReadLimits& limits) {
  TResultsHandler handler(output, tree, prompts);
  const TXmlReadOutcome outcome = ReadXmlFile(fileName, handler, limits);
  handler.Finish();
  ReportPartialRead(prompts, fileName, outcome, "The Sizing");
  return outcome;
}

}  // namespace orvalis
