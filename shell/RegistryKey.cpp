/*
 * Reads and writes single values in a section of a text file, loading the whole file anew for each
 * call, so the object holds no cached values.
 */
#include "shell/RegistryKey.h"

#include "shell/IniDocument.h"
#include "shell/TextFile.h"

namespace orvalis {

std::string TRegistryKey::ReadString(std::string_view name) const {
  const TTextFileRead read = ReadTextFile(File);
  if (!read.Error.empty()) return {};
  return TIniDocument(read.Text).Value(KeyPath, name).value_or(std::string());
}

bool TRegistryKey::WriteString(std::string_view name, std::string_view value) const {
  const TTextFileRead read = ReadTextFile(File);
  if (!read.Error.empty()) return false;  // never replace a file we could not read
  TIniDocument document(read.Text);
  // An unchanged value leaves the file untouched, without a rewrite.
  if (document.Value(KeyPath, name) == value) return true;
  document.SetValue(KeyPath, name, value);
  return WriteTextFileAtomically(File, document.Text()).empty();
}

}  // namespace orvalis
