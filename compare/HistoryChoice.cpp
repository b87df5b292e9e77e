/*
 * Turns a name typed by the user into one stored Sizing, or into a text saying why none was
 * chosen. ChooseStoredSizing tries a negative count first, then a key, an exact description and
 * last a date. Counting back relies on the oldest-first order made by SizingsOfDirectory, and so
 * does NewestOfDirectory, which takes the last entry.
 */
#include "compare/HistoryChoice.h"

#include <algorithm>
#include <charconv>

#include "engine/PathRoutines.h"

namespace orvalis {
namespace {

// A path that trimming would empty is kept as it is, so that a root does not get an empty key.
std::string PathKey(const std::string& path) {
  const std::string trimmed = RemoveTrailingSeparator(path);
  return trimmed.empty() ? path : trimmed;
}

// The whole text must be used up: "2026-11-02" stops at its first hyphen and is therefore left for
// the date search.
bool WholeNumber(const std::string& text, int64_t& value) {
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::string KeysOf(const std::vector<const TSizingSummary*>& found) {
  std::string keys;
  for (const TSizingSummary* s : found)
    keys += (keys.empty() ? "" : ", ") + std::to_string(s->Key) + " (" + IsoDateTimeText(s->SizingDateTime) + ")";
  return keys;
}

}  // namespace

std::vector<TSizingSummary> SizingsOfDirectory(const std::vector<TSizingSummary>& all, const std::string& directory) {
  std::vector<TSizingSummary> mine;
  const std::string key = PathKey(directory);
  for (const TSizingSummary& s : all)
    if (directory.empty() || PathKey(s.SizedDirectory) == key) mine.push_back(s);
  // The key breaks ties between equal times, so that counting back always meets the same order.
  std::stable_sort(mine.begin(), mine.end(), [](const TSizingSummary& a, const TSizingSummary& b) {
    return a.SizingDateTime != b.SizingDateTime ? a.SizingDateTime < b.SizingDateTime : a.Key < b.Key;
  });
  return mine;
}

TSizingSummary NewestOfDirectory(const std::vector<TSizingSummary>& all, const std::string& directory) {
  const std::vector<TSizingSummary> mine = SizingsOfDirectory(all, directory);
  return mine.empty() ? TSizingSummary{} : mine.back();
}

THistoryChoice ChooseStoredSizing(const std::vector<TSizingSummary>& all, const std::string& directory,
                                  const std::string& name, const TSizingSummary* before) {
  int64_t number = 0;
  if (WholeNumber(name, number) && number < 0) {
    if (!before || before->Key == 0)
      return {{}, "\"" + name + "\" counts back from the newer Sizing, which is unknown"};
    const std::vector<TSizingSummary> mine =
        SizingsOfDirectory(all, directory.empty() ? before->SizedDirectory : directory);
    const auto at =
        std::find_if(mine.begin(), mine.end(), [&](const TSizingSummary& s) { return s.Key == before->Key; });
    const int64_t back = -number;
    // With before at index 3, "-3" reaches index 0 and "-4" is refused. A before that is not among
    // the directory's Sizings is refused too.
    if (at == mine.end() || at - mine.begin() < back)
      return {{},
              "there are not " + std::to_string(back) + " stored Sizings of " + before->SizedDirectory +
                  " before Sizing " + std::to_string(before->Key)};
    return {*(at - back), {}};
  }
  // A whole number is settled here as a key and never falls through to the descriptions.
  if (WholeNumber(name, number)) {
    for (const TSizingSummary& s : all)
      if (s.Key == number) return {s, {}};
    return {{}, "there is no Sizing with the key " + name};
  }
  std::vector<const TSizingSummary*> found;
  for (const TSizingSummary& s : all)
    if (s.Description == name) found.push_back(&s);
  if (found.empty()) {
    // A date: the Sizings of that day, or of that minute.
    for (const TSizingSummary& s : all) {
      const std::string when = IsoDateTimeText(s.SizingDateTime);
      // Ten characters make a full date; a shorter prefix such as "2026-11" would otherwise match
      // a whole month.
      if (name.size() >= 10 && when.starts_with(name)) found.push_back(&s);
    }
  }
  if (found.size() == 1) return {*found.front(), {}};
  if (found.empty()) return {{}, "no stored Sizing is named or dated \"" + name + "\""};
  return {{},
          "\"" + name + "\" names " + std::to_string(found.size()) + " Sizings: " + KeysOf(found) +
              "; give the key or -N instead"};
}

}  // namespace orvalis
