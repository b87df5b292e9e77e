// One registry key kept as a section of a small key-value file. Failures never reach the
// caller: a value that cannot be read is empty, a write that fails is dropped.
#pragma once

#include <string>
#include <string_view>

namespace orvalis {

inline constexpr std::string_view kProgramRegistryKey = "Software\\Kestrune\\Orvalis";

class TRegistryKey {
 public:
  TRegistryKey(std::string file, std::string keyPath) : File(std::move(file)), KeyPath(std::move(keyPath)) {}

  std::string ReadString(std::string_view name) const;
  // False when the value could not be stored.
  bool WriteString(std::string_view name, std::string_view value) const;

 private:
  std::string File;
  std::string KeyPath;
};

}  // namespace orvalis
