// Small helpers of the XML file tests: whole-file reads and writes.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace orvalis::test {

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Compares a written file with its checked-in fixture; with ORVALIS_UPDATE_GOLDEN set in the
// environment the fixture is replaced instead (review the diff before committing it).
inline std::string GoldenContent(const std::string& fixture, const std::string& written);

inline std::string FixturePath(const std::string& name) { return std::string(ORVALIS_XMLIO_FIXTURES) + "/" + name; }

inline std::string GoldenContent(const std::string& fixture, const std::string& written) {
  const std::string path = FixturePath(fixture);
  if (std::getenv("ORVALIS_UPDATE_GOLDEN")) WriteWholeFile(path, ReadWholeFile(written));
  return ReadWholeFile(path);
}

}  // namespace orvalis::test
