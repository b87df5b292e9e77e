// Answers whether a file name matches one of the masks in a semicolon-separated list, using PCRE2.
// Matches recompiles only when the list text differs from the one compiled last, then searches the
// name with one expression after another until one hits. A rejected expression is kept with its
// error text and reported only when the search reaches it. The code unit width has to be defined
// before pcre2.h is included, as it selects the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "engine/ExclusionMatcher.h"

#include <pcre2.h>

#include "engine/ListRoutines.h"
#include "engine/UserPrompts.h"

namespace orvalis {

struct TExclusionMatcher::TCompiledMask {
  std::string Expression;
  pcre2_code* Code = nullptr;
  std::string Error;  // set when the engine rejected the expression

  ~TCompiledMask() { pcre2_code_free(Code); }
};

TExclusionMatcher::TExclusionMatcher() = default;

TExclusionMatcher::~TExclusionMatcher() { pcre2_match_data_free(static_cast<pcre2_match_data*>(MatchData)); }

// *.tmp becomes .*\.tmp; the search is not anchored, so it also finds a.tmp.bak.
std::string TExclusionMatcher::MaskToExpression(std::string_view mask) {
  std::string expression;
  for (const char c : mask) {
    if (c == '?')
      expression += '.';
    else if (c == '.')
      expression += "\\.";
    else if (c == '*')
      expression += ".*";
    else
      expression += c;
  }
  return expression;
}

void TExclusionMatcher::Compile(std::string_view maskList) {
  Masks.clear();
  for (const auto& mask : SplitList(maskList, ';')) {
    auto compiled = std::make_unique<TCompiledMask>();
    compiled->Expression = MaskToExpression(mask);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    compiled->Code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(compiled->Expression.data()), compiled->Expression.size(),
                      PCRE2_CASELESS | PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &errorCode, &errorOffset, nullptr);
    if (!compiled->Code) {
      PCRE2_UCHAR buffer[256];
      pcre2_get_error_message(errorCode, buffer, sizeof buffer);
      compiled->Error = reinterpret_cast<const char*>(buffer);
    } else {
      pcre2_jit_compile(compiled->Code, PCRE2_JIT_COMPLETE);  // falls back to the interpreter
    }
    Masks.push_back(std::move(compiled));
  }
  // One pair of offsets is enough, because only whether there was a match is used.
  if (!MatchData) MatchData = pcre2_match_data_create(1, nullptr);
  CompiledList = std::string(maskList);
  HasCompiled = true;
}

bool TExclusionMatcher::Matches(std::string_view fileName, std::string_view maskList, TUserPrompts& prompts) {
  // Translated like other masks, *.* would become .*\..* and miss names without a dot, so it is
  // answered before any compiling.
  if (maskList == "*.*") return true;
  if (!HasCompiled || maskList != CompiledList) Compile(maskList);
  auto* matchData = static_cast<pcre2_match_data*>(MatchData);
  for (const auto& mask : Masks) {
    if (!mask->Code) {
      prompts.ShowMessage(TMessageKind::Warning,
                          "Problem with Reg Expressions and FileName.  Please report the following to support\n\r\n\r"
                          "Filename:  " +
                              std::string(fileName) + "\n\r" + "FileSpecs: " + std::string(maskList) + "\n\r" +
                              "Reg Expr:  " + mask->Expression + "\n\r\n\r" + "Error   :  " + mask->Error);
      return false;
    }
    const int rc = pcre2_match(mask->Code, reinterpret_cast<PCRE2_SPTR>(fileName.data()), fileName.size(), 0, 0,
                               matchData, nullptr);
    // Zero is a match too: it means the expression has more groups than the one offset pair can
    // hold.
    if (rc >= 0) return true;
  }
  return false;
}

}  // namespace orvalis
