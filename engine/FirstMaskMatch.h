// Include masks match without regard to case, so a list like "*.jpg;*.JPG" lists one photo once
// for each mask: each entry of a directory counts at the first mask that matches it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace orvalis {

class TFirstMaskMatch {
 public:
  // A new directory, listed for that many masks; with one mask nothing need be remembered.
  void Start(size_t maskCount) {
    Active = maskCount > 1;
    Seen.clear();
  }
  // The mask being listed; one that names a directory of its own ("sub/*.txt") lists other entries.
  void SetMask(std::string_view mask) {
    const size_t cut = mask.rfind('/');
    Prefix.assign(cut == std::string_view::npos ? std::string_view() : mask.substr(0, cut + 1));
  }
  // True the first time an entry is met in the directory.
  bool First(std::string_view name) {
    if (!Active) return true;
    Key.assign(Prefix).append(name);
    return Seen.insert(Key).second;
  }

 private:
  bool Active = false;
  std::string Prefix;
  std::string Key;
  std::unordered_set<std::string> Seen;
};

}  // namespace orvalis
