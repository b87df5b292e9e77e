// Owns one file descriptor and closes it.
#pragma once

#include <unistd.h>

#include <utility>

namespace orvalis {

// Holds a descriptor that can be moved but not copied, so that one object closes it; -1 marks the
// empty state.
class TUniqueFd {
 public:
  TUniqueFd() = default;
  explicit TUniqueFd(int fd) : Fd(fd) {}
  ~TUniqueFd() { Reset(); }
  TUniqueFd(TUniqueFd&& other) noexcept : Fd(std::exchange(other.Fd, -1)) {}
  TUniqueFd& operator=(TUniqueFd&& other) noexcept {
    // Without this test a self-move would close the descriptor it should keep.
    if (this != &other) {
      Reset();
      Fd = std::exchange(other.Fd, -1);
    }
    return *this;
  }
  TUniqueFd(const TUniqueFd&) = delete;
  TUniqueFd& operator=(const TUniqueFd&) = delete;

  int Get() const { return Fd; }
  bool IsValid() const { return Fd >= 0; }
  void Reset(int fd = -1) {
    if (Fd >= 0) ::close(Fd);
    Fd = fd;
  }

 private:
  int Fd = -1;
};

}  // namespace orvalis
