// Where a writer's bytes go: a buffer that is handed on whenever it fills. Writing stays inline
// and cheap; only handing a full buffer on is the sink's own business (a file, or nothing for a
// sink that keeps everything in memory).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvalis {

class TByteSink {
 public:
  virtual ~TByteSink() = default;
  TByteSink(const TByteSink&) = delete;
  TByteSink& operator=(const TByteSink&) = delete;

  void Write(std::string_view bytes) {
    Buffer.append(bytes);
    if (Buffer.size() >= FlushSize) Flush();
  }
  void Write(char c) {
    Buffer.push_back(c);
    if (Buffer.size() >= FlushSize) Flush();
  }
  // Writes what format puts straight into the buffer: at most room bytes, their count returned.
  template <typename TFormat>
  void WriteFormatted(size_t room, TFormat&& format) {
    const size_t at = Buffer.size();
    Buffer.resize(at + room);
    Buffer.resize(at + format(Buffer.data() + at));
    if (Buffer.size() >= FlushSize) Flush();
  }

 protected:
  explicit TByteSink(size_t flushSize) : FlushSize(flushSize) {}
  // Hands Buffer on and empties it.
  virtual void Flush() = 0;

  std::string Buffer;

 private:
  size_t FlushSize;
};

// Keeps every byte, for a piece of a file put together apart and written later.
class TMemorySink final : public TByteSink {
 public:
  TMemorySink() : TByteSink(static_cast<size_t>(-1)) {}
  std::string Take() { return std::move(Buffer); }

 private:
  void Flush() override {}
};

}  // namespace orvalis
