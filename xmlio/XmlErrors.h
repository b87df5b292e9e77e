// Failures of the XML files that reach the caller as exceptions.
#pragma once

#include <stdexcept>

namespace orvalis {

// A file that cannot be opened, created, written or renamed into place.
class TXmlFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace orvalis
