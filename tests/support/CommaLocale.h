// A locale whose decimal separator is a comma, for tests that check that files do not depend
// on the user's locale. The system's de_DE.UTF-8 when it is installed; otherwise one made once
// with localedef in a private folder that LOCPATH then names (for this process and the
// programs it starts).
#pragma once

#include <string>

namespace orvalis::test {

struct TCommaLocale {
  std::string Name;     // for setlocale and LC_ALL; empty when no such locale can be had
  std::string LocPath;  // the LOCPATH the locale needs, or empty for an installed one
};
const TCommaLocale& CommaLocale();

// Switches every category of the process locale to the comma locale for its life.
class TScopedCommaLocale {
 public:
  TScopedCommaLocale();
  ~TScopedCommaLocale();
  TScopedCommaLocale(const TScopedCommaLocale&) = delete;
  TScopedCommaLocale& operator=(const TScopedCommaLocale&) = delete;
  bool Active() const { return Switched; }

 private:
  std::string Previous;
  bool Switched = false;
};

}  // namespace orvalis::test
