// A list that most records leave empty: no storage until the first item, a pointer where a
// vector takes three (a Sizing keeps one record per directory, and most have no entries).
#pragma once

#include <memory>
#include <vector>

namespace orvalis {

template <typename T>
class TSparseList {
 public:
  TSparseList() = default;
  TSparseList(const TSparseList& other) : Items(Copy(other)) {}
  TSparseList& operator=(const TSparseList& other) {
    if (this != &other) Items = Copy(other);
    return *this;
  }
  TSparseList(TSparseList&&) noexcept = default;
  TSparseList& operator=(TSparseList&&) noexcept = default;

  // The items, made on first use, for adding to.
  std::vector<T>& Grow() {
    if (!Items) Items = std::make_unique<std::vector<T>>();
    return *Items;
  }
  const std::vector<T>& View() const {
    static const std::vector<T> kNone;
    return Items ? *Items : kNone;
  }
  void Clear() { Items.reset(); }

 private:
  static std::unique_ptr<std::vector<T>> Copy(const TSparseList& other) {
    return other.Items ? std::make_unique<std::vector<T>>(*other.Items) : nullptr;
  }
  std::unique_ptr<std::vector<T>> Items;
};

}  // namespace orvalis
