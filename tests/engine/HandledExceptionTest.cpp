// The hook through which caught exceptions reach the error report.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/HandledException.h"

namespace orvalis {
namespace {

// The sink keeps a pointer to this object, so it lasts only as long as the recorder does; the
// destructor replaces it with an empty one.
struct TRecorder {
  std::vector<std::string> Texts;
  TRecorder() {
    SetHandledExceptionSink([this](std::string_view text) { Texts.emplace_back(text); });
  }
  ~TRecorder() { SetHandledExceptionSink({}); }
};

// It does not derive from std::exception, so there is no message to read and the report must fall
// back to a general text.
struct TOddThing {};

TEST(HandledExceptionTest, EachCaughtKindIsDescribedWithItsStepAndType) {
  TRecorder recorder;
  try {
    throw std::out_of_range("index 7");
  } catch (const std::exception& error) {
    NoteHandledException("Reading a list", error);
  }
  try {
    throw std::invalid_argument("no number");
  } catch (...) {
    NoteHandledException("Parsing");  // the exception in flight is found
  }
  try {
    throw TOddThing{};
  } catch (...) {
    NoteHandledException("Odd step");
  }
  // With no exception in flight the call is still allowed and gives the same text as an unknown
  // type.
  NoteHandledException("Outside a catch block");
  EXPECT_EQ(recorder.Texts, (std::vector<std::string>{"Reading a list: std::out_of_range: index 7",
                                                      "Parsing: std::invalid_argument: no number",
                                                      "Odd step: an exception of an unknown type",
                                                      "Outside a catch block: an exception of an unknown type"}));
}

TEST(HandledExceptionTest, NothingGoesAnywhereWithoutASinkAndAFailingSinkStaysInside) {
  { TRecorder recorder; }
  // The recorder before this line has set and removed its sink, so this checks the state after
  // removal.
  EXPECT_NO_THROW(NoteHandledException("After", std::runtime_error("x")));

  int calls = 0;
  // The sink fails in two ways: it reports an exception of its own, which must be dropped, and it
  // throws, which must not reach the caller. One call in total shows that the inner report did not
  // come back here.
  SetHandledExceptionSink([&calls](std::string_view) {
    ++calls;
    try {
      throw std::runtime_error("inside the report");
    } catch (const std::exception& error) {
      NoteHandledException("Reporter", error);  // not reported again, nor a dead lock
    }
    throw std::runtime_error("the report failed");
  });
  EXPECT_NO_THROW(NoteHandledException("Step", std::runtime_error("first")));
  EXPECT_EQ(calls, 1);
  // The sink refers to the local calls, so it must be gone before the test returns.
  SetHandledExceptionSink({});
}

// A file broken on every line fails one step again and again: the report takes the first few of
// each step, says that the rest are left out, and counts again for a new sink.
TEST(HandledExceptionTest, EachStepReportsItsFirstFew) {
  {
    TRecorder recorder;
    for (int i = 0; i < 100; ++i) NoteHandledException("Reading ids", std::runtime_error("bad id"));
    NoteHandledException("Another step", std::runtime_error("once"));
    // The 100 equal reports shrink to the first kHandledReportsPerStep and one notice, and the
    // other step adds one more: hence + 2.
    ASSERT_EQ(recorder.Texts.size(), size_t{kHandledReportsPerStep} + 2);
    EXPECT_EQ(recorder.Texts[kHandledReportsPerStep - 1], "Reading ids: std::runtime_error: bad id");
    EXPECT_EQ(recorder.Texts[kHandledReportsPerStep],
              "Reading ids: further exceptions of this step are left out of the report");
    EXPECT_EQ(recorder.Texts.back(), "Another step: std::runtime_error: once");
  }
  TRecorder again;
  NoteHandledException("Reading ids", std::runtime_error("bad id"));
  EXPECT_EQ(again.Texts.size(), 1u);
}

TEST(HandledExceptionTest, ThreadsReportOneAtATime) {
  TRecorder recorder;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      // Each thread has a step name of its own and so a count of its own.
      const std::string step = "Reader " + std::to_string(t);
      for (int i = 0; i < 100; ++i) NoteHandledException(step, std::runtime_error("no thread"));
    });
  for (std::thread& thread : threads) thread.join();
  // Texts has no lock; it relies on the sink being called by one thread at a time. Each of the
  // four steps leaves its first reports and one notice.
  EXPECT_EQ(recorder.Texts.size(), 4u * (kHandledReportsPerStep + 1));
}

}  // namespace
}  // namespace orvalis
