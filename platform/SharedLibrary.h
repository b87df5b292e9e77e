// Libraries loaded on first use rather than at start: the first of several names that loads,
// and its functions bound by name.
#pragma once

#include <dlfcn.h>

#include <initializer_list>
#include <string>

namespace orvalis {

// The handle of the first name that loads (kept for the process's life), or nullptr with the
// loader's reason for the first name in why.
inline void* OpenFirstLibrary(std::initializer_list<const char*> names, std::string& why) {
  for (const char* name : names) {
    if (void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL)) return library;
    if (why.empty()) why = ::dlerror();
  }
  return nullptr;
}

// Binds function to the symbol name; the first name not found goes to missing.
template <typename TFunction>
void BindSymbol(void* library, const char* name, TFunction& function, std::string& missing) {
  function = reinterpret_cast<TFunction>(::dlsym(library, name));
  if (!function && missing.empty()) missing = name;
}

}  // namespace orvalis
