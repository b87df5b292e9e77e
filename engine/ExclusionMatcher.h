// Matches file names against the exclusion masks. Each mask becomes a regular expression
// ("?" any character, "." a dot, "*" any run, other characters as they are) searched
// case-insensitively anywhere in the name. The masks are compiled once per mask list.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvalis {

class TUserPrompts;

class TExclusionMatcher {
 public:
  TExclusionMatcher();
  ~TExclusionMatcher();
  TExclusionMatcher(const TExclusionMatcher&) = delete;
  TExclusionMatcher& operator=(const TExclusionMatcher&) = delete;

  // True when the name matches the mask list. An expression the engine rejects is reported
  // through prompts and the name counts as not matching.
  bool Matches(std::string_view fileName, std::string_view maskList, TUserPrompts& prompts);

  static std::string MaskToExpression(std::string_view mask);

 private:
  struct TCompiledMask;
  void Compile(std::string_view maskList);

  std::string CompiledList;
  bool HasCompiled = false;
  std::vector<std::unique_ptr<TCompiledMask>> Masks;
  void* MatchData = nullptr;  // pcre2_match_data, shared by all masks
};

}  // namespace orvalis
