// Where a writer's bytes go: a buffer that is handed on whenever it fills. Writing stays inline
// and cheap; only handing a full buffer on is the sink's own business (a file, or nothing for a
// sink that keeps everything in memory).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace orvalis {

class TByteSink {
 public:
  virtual ~TByteSink() = default;
  TByteSink(const TByteSink&) = delete;
  TByteSink& operator=(const TByteSink&) = delete;

  void Write(std::string_view bytes) {
    if (bytes.size() > Buffer.size() - Used) Grow(bytes.size());
    std::copy(bytes.begin(), bytes.end(), Buffer.data() + Used);
    Used += bytes.size();
    if (Used >= FlushSize) Flush();
  }
  void Write(char c) {
    if (Used == Buffer.size()) Grow(1);
    Buffer[Used++] = c;
    if (Used >= FlushSize) Flush();
  }
  // Bytes that the caller keeps until this returns (a piece of the file put together apart):
  // a sink that hands its buffer on hands big ones on as they are, after what it holds, rather
  // than copying them into its buffer first.
  void WriteWhole(std::string_view bytes) {
    if (bytes.size() < FlushSize / 16) {
      Write(bytes);
      return;
    }
    Flush();
    HandOn(bytes);
  }
  // Writes what format puts straight into the buffer: at most room bytes, their count returned.
  template <typename TFormat>
  void WriteFormatted(size_t room, TFormat&& format) {
    if (room > Buffer.size() - Used) Grow(room);
    Used += format(Buffer.data() + Used);
    if (Used >= FlushSize) Flush();
  }

 protected:
  explicit TByteSink(size_t flushSize) : FlushSize(flushSize) {}
  // Hands Bytes() on and calls Clear().
  virtual void Flush() = 0;
  // Hands bytes on at once, the buffer being empty; by default they go through it.
  virtual void HandOn(std::string_view bytes) { Write(bytes); }

  std::string_view Bytes() const { return {Buffer.data(), Used}; }
  void Clear() { Used = 0; }
  void Reserve(size_t size) {
    if (Buffer.size() < size) Buffer.resize(size);
  }
  std::string TakeBytes() {
    size_t used = 0;
    std::string bytes = TakeBuffer(used);
    bytes.resize(used);
    return bytes;
  }
  // The buffer at its full size, of which the first `used` bytes were written; and one taken
  // so before, to be written over without being zero-filled again.
  std::string TakeBuffer(size_t& used) {
    used = std::exchange(Used, 0);
    std::string buffer = std::move(Buffer);
    Buffer.clear();
    return buffer;
  }
  void AdoptBuffer(std::string buffer) {
    Buffer = std::move(buffer);
    Used = 0;
  }

 private:
  // The buffer is kept at its full size and only its first Used bytes count: growing a
  // string zero-fills what it adds, and a directory's element asks for room for some thirty
  // values at once. Zero-filled once per growth instead of per write.
  void Grow(size_t more) { Buffer.resize(std::max(Buffer.size() * 2, Used + more + 256)); }

  std::string Buffer;
  size_t Used = 0;
  size_t FlushSize;
};

// Keeps every byte, for a piece of a file put together apart and written later.
class TMemorySink final : public TByteSink {
 public:
  // Starts in `buffer`, one that TakeBuffer gave (its bytes are written over).
  explicit TMemorySink(std::string buffer = {}) : TByteSink(static_cast<size_t>(-1)) { AdoptBuffer(std::move(buffer)); }
  std::string Take() { return TakeBytes(); }
  using TByteSink::TakeBuffer;

 private:
  void Flush() override {}
};

}  // namespace orvalis
