// What the core asks of whoever runs it: message boxes, Yes/No questions, and the progress
// display of a run. The GUI answers with dialogs, batch mode with the log, tests with
// TRecordingPrompts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvalis {

enum class TMessageKind { Information, Warning, Error };

class TUserPrompts {
 public:
  virtual ~TUserPrompts() = default;
  virtual void ShowMessage(TMessageKind kind, std::string_view text) = 0;
  // True for Yes.
  virtual bool AskYesNo(std::string_view question) = 0;
};

// Writes messages to standard error and answers every question with No; the fallback when no
// front end has registered itself.
class TConsolePrompts final : public TUserPrompts {
 public:
  void ShowMessage(TMessageKind kind, std::string_view text) override;
  bool AskYesNo(std::string_view question) override;
};

// Keeps every message and question with its exact text; answers questions from a script.
class TRecordingPrompts final : public TUserPrompts {
 public:
  struct TEntry {
    TMessageKind Kind;
    std::string Text;
    bool IsQuestion;
  };

  void ShowMessage(TMessageKind kind, std::string_view text) override;
  bool AskYesNo(std::string_view question) override;

  void QueueAnswer(bool yes) { Answers.push_back(yes); }
  const std::vector<TEntry>& Entries() const { return Log; }
  std::vector<std::string> Messages() const;
  void Clear() { Log.clear(); }

 private:
  std::vector<TEntry> Log;
  std::vector<bool> Answers;  // consumed front to back; No when exhausted
  size_t NextAnswer = 0;
};

TUserPrompts& DefaultPrompts();

}  // namespace orvalis
