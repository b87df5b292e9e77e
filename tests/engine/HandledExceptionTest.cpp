// The hook through which caught exceptions reach the error report.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/HandledException.h"

namespace orvalis {
namespace {

struct TRecorder {
  std::vector<std::string> Texts;
  TRecorder() {
    SetHandledExceptionSink([this](std::string_view text) { Texts.emplace_back(text); });
  }
  ~TRecorder() { SetHandledExceptionSink({}); }
};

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
  NoteHandledException("Outside a catch block");
  EXPECT_EQ(recorder.Texts, (std::vector<std::string>{"Reading a list: std::out_of_range: index 7",
                                                      "Parsing: std::invalid_argument: no number",
                                                      "Odd step: an exception of an unknown type",
                                                      "Outside a catch block: an exception of an unknown type"}));
}

TEST(HandledExceptionTest, NothingGoesAnywhereWithoutASinkAndAFailingSinkStaysInside) {
  { TRecorder recorder; }
  EXPECT_NO_THROW(NoteHandledException("After", std::runtime_error("x")));

  int calls = 0;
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
  SetHandledExceptionSink({});
}

TEST(HandledExceptionTest, ThreadsReportOneAtATime) {
  TRecorder recorder;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 100; ++i) NoteHandledException("Reader", std::runtime_error("no thread"));
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(recorder.Texts.size(), 400u);
}

}  // namespace
}  // namespace orvalis
