/*
 * Finds or builds a locale that writes a decimal comma, and switches the process to it for a
 * scope. The search runs once, at the first call of CommaLocale(): an installed locale is
 * preferred, then one kept under /tmp, then one built there with localedef. The scoped class takes
 * the name found and does nothing when it is empty, so a test has to ask Active() before it relies
 * on the comma.
 */
#include "tests/support/CommaLocale.h"

#include <langinfo.h>
#include <locale.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace orvalis::test {
namespace {

constexpr const char* kName = "de_DE.UTF-8";

bool HasCommaDecimal(const char* name) {
  const locale_t locale = ::newlocale(LC_NUMERIC_MASK, name, nullptr);
  if (!locale) return false;
  const bool comma = std::strcmp(::nl_langinfo_l(RADIXCHAR, locale), ",") == 0;
  ::freelocale(locale);
  return comma;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

int Run(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TCommaLocale Find() {
  if (HasCommaDecimal(kName)) return {kName, ""};
  // Kept between runs; several test programs may get here at once, so each builds under its
  // own name and the first rename wins.
  const std::string folder = "/tmp/orvalis-test-locales";
  const std::string target = folder + "/" + kName;
  ::mkdir(folder.c_str(), 0755);
  if (!Exists(target + "/LC_NUMERIC")) {
    const std::string building = target + ".building-" + std::to_string(::getpid());
    Run({"localedef", "-i", "de_DE", "-f", "UTF-8", building});
    // A rename onto a folder that already has files fails, so a process that finishes second
    // removes its own build and uses the winner's. Success is judged by LC_NUMERIC, not by
    // localedef's exit code.
    if (Exists(building + "/LC_NUMERIC") && ::rename(building.c_str(), target.c_str()) != 0)
      Run({"rm", "-rf", building});
  }
  ::setenv("LOCPATH", folder.c_str(), 1);
  if (HasCommaDecimal(kName)) return {kName, folder};
  ::unsetenv("LOCPATH");
  return {};
}

}  // namespace

const TCommaLocale& CommaLocale() {
  static const TCommaLocale locale = Find();
  return locale;
}

TScopedCommaLocale::TScopedCommaLocale() {
  const TCommaLocale& comma = CommaLocale();
  if (comma.Name.empty()) return;
  // Copied into a string before the switch, since the next setlocale call may overwrite the text
  // returned here.
  Previous = std::setlocale(LC_ALL, nullptr);
  Switched = std::setlocale(LC_ALL, comma.Name.c_str()) != nullptr;
}

TScopedCommaLocale::~TScopedCommaLocale() {
  if (Switched) std::setlocale(LC_ALL, Previous.c_str());
}

}  // namespace orvalis::test
