#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "xmlio/ByteSink.h"

namespace orvalis {
namespace {

// Hands every full buffer to a string, as the file writer hands it to the file.
class TCollectingSink final : public TByteSink {
 public:
  explicit TCollectingSink(size_t flushSize) : TByteSink(flushSize) {}
  void Finish() { Flush(); }
  std::string Flushed;
  int Flushes = 0;

 private:
  void Flush() override {
    Flushed.append(Bytes());
    ++Flushes;
    Clear();
  }
  void HandOn(std::string_view bytes) override {
    EXPECT_TRUE(Bytes().empty());  // what was buffered went first
    Flushed.append(bytes);
    ++HandedOn;
  }

 public:
  int HandedOn = 0;
};

// Writes of every kind, formatted ones asking for more room than they use and than the
// buffer holds, so that the buffer grows several times in between.
template <typename TSink>
std::string WriteMix(TSink& sink) {
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    const std::string text = "<item n=\"" + std::to_string(i) + "\"";
    sink.Write(text);
    expected += text;
    sink.Write('>');
    expected += '>';
    const size_t room = 1000 + static_cast<size_t>(i) * 7;
    const std::string value(static_cast<size_t>(i % 40), static_cast<char>('a' + i % 26));
    sink.WriteFormatted(room, [&](char* out) {
      value.copy(out, value.size());
      return value.size();
    });
    expected += value;
  }
  return expected;
}

TEST(ByteSink, EveryByteArrivesOnceInOrderThroughGrowthAndFlushes) {
  TMemorySink memory;
  const std::string expected = WriteMix(memory);
  EXPECT_EQ(memory.Take(), expected);
  // Taken means emptied: the sink starts again from nothing.
  memory.Write("again");
  EXPECT_EQ(memory.Take(), "again");

  for (const size_t flushSize : {size_t{1}, size_t{64}, size_t{5000}, size_t{1} << 20}) {
    TCollectingSink sink(flushSize);
    const std::string written = WriteMix(sink);
    sink.Finish();
    EXPECT_EQ(sink.Flushed, written) << flushSize;
    if (flushSize < written.size()) {
      EXPECT_GT(sink.Flushes, 1) << flushSize;
    }
  }
}

// Pieces put together apart: big ones go on as they are, after what the sink holds; small ones
// and those a memory sink keeps go through the buffer. The bytes are the same either way.
TEST(ByteSink, WholePiecesArriveInOrderBigOnesWithoutTheBuffer) {
  const std::string big(5000, 'b');
  const std::string small = "<small/>";
  // A piece goes on as it is from a sixteenth of the flush size.
  const struct {
    size_t FlushSize;
    int HandedOn;
  } cases[] = {{64, 20}, {1024, 13}, {size_t{1} << 20, 0}};
  for (const auto& c : cases) {
    const size_t flushSize = c.FlushSize;
    TCollectingSink sink(flushSize);
    std::string expected;
    for (int i = 0; i < 20; ++i) {
      sink.Write("<x>");
      sink.WriteWhole(i % 3 ? big : small);
      expected += "<x>" + (i % 3 ? big : small);
    }
    sink.Finish();
    EXPECT_EQ(sink.Flushed, expected) << flushSize;
    EXPECT_EQ(sink.HandedOn, c.HandedOn) << flushSize;
  }
  TMemorySink memory;
  memory.Write("<x>");
  memory.WriteWhole(big);
  EXPECT_EQ(memory.Take(), "<x>" + big);
}

}  // namespace
}  // namespace orvalis
