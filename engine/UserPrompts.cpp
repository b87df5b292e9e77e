/*
 * Two ways to answer the core without a dialog: one prints to standard error and declines, the
 * other logs each call and replays queued answers.
 */
#include "engine/UserPrompts.h"

#include <cstdio>

namespace orvalis {

void TConsolePrompts::ShowMessage(TMessageKind kind, std::string_view text) {
  const char* label = kind == TMessageKind::Information ? "Information"
                      : kind == TMessageKind::Warning   ? "Warning"
                                                        : "Error";
  // A view need not end in a zero byte, so its length goes along as the precision, which must be
  // an int.
  std::fprintf(stderr, "%s: %.*s\n", label, static_cast<int>(text.size()), text.data());
}

bool TConsolePrompts::AskYesNo(std::string_view question) {
  std::fprintf(stderr, "%.*s [answered No]\n", static_cast<int>(question.size()), question.data());
  return false;
}

void TRecordingPrompts::ShowMessage(TMessageKind kind, std::string_view text) {
  Log.push_back({kind, std::string(text), false});
}

bool TRecordingPrompts::AskYesNo(std::string_view question) {
  Log.push_back({TMessageKind::Information, std::string(question), true});
  // Used answers stay in the vector and only the position advances; Clear leaves both alone.
  return NextAnswer < Answers.size() ? Answers[NextAnswer++] : false;
}

std::vector<std::string> TRecordingPrompts::Messages() const {
  std::vector<std::string> texts;
  for (const auto& e : Log) texts.push_back(e.Text);
  return texts;
}

TUserPrompts& DefaultPrompts() {
  static TConsolePrompts console;
  return console;
}

}  // namespace orvalis
