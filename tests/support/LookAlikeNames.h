// Names for tests of commands that must act on the bytes of a path: bytes that are no UTF-8,
// and the spelling a lossy conversion makes of them.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

namespace orvalis::test {

inline const std::string kBadName = "bad\xff\xfe-\xc3(";
// Each undecodable byte of kBadName as U+FFFD, as a text conversion shows it.
inline const std::string kLookAlike = "bad\xef\xbf\xbd\xef\xbf\xbd-\xef\xbf\xbd(";

// Whether anything (a dangling link too) is at path.
inline bool PathExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace orvalis::test
