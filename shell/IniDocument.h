// The text of an INI file as a person wrote it: "[SECTION]" headers and "Key=Value" lines,
// names compared without regard to ASCII case, the first of duplicate sections or keys
// winning. Comments, blank lines, unknown keys and lines that are none of these are kept
// as they are, so writing a value back changes only that value's line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvalis {

class TIniDocument {
 public:
  TIniDocument() = default;
  explicit TIniDocument(std::string_view text);

  // The value of section/key with the blanks around it removed, and one pair of enclosing
  // quotes; nullopt when the key is absent.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // Replaces the value in place, or adds the key at the end of its section, or adds the
  // section at the end of the text.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);

  std::string Text() const;
  // 1-based numbers of the lines that are neither headers, keys, comments nor blank, and of
  // key lines before the first header; they are kept but take no part in lookups.
  const std::vector<int>& IgnoredLines() const { return Ignored; }

 private:
  enum class TLineKind { Header, Key, Other };
  struct TLine {
    TLineKind Kind = TLineKind::Other;
    std::string Raw;   // the line as read or written, without its line end
    std::string Name;  // section name of a header, key name of a key line
  };

  // Index of the header line of the section, or npos.
  size_t FindSection(std::string_view section) const;
  // Index of the key's line inside the section that starts at header, or npos.
  size_t FindKey(size_t header, std::string_view key) const;
  size_t SectionEnd(size_t header) const;

  std::vector<TLine> Lines;
  std::vector<int> Ignored;
};

}  // namespace orvalis
