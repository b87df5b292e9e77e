// User-editable bands of the size, name-length and age analyses. A value falls into the first
// band, in list order, whose upper end is not below it; MinSize is only shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvalis {

struct TCustSizeInputInfo {
  int32_t Seq = 0;
  std::string Name;
  double MinSize = 0;
  double MaxSize = 0;
};

class TCustBandList {
 public:
  virtual ~TCustBandList() = default;

  void Add(std::string_view name, int32_t seq, double maxSize, double minSize);
  void Clear();
  virtual void SetDefaults() = 0;

  size_t Count() const { return Bands.size(); }
  const TCustSizeInputInfo& operator[](size_t i) const { return Bands[i]; }
  const std::vector<TCustSizeInputInfo>& Items() const { return Bands; }

  // Name of the first band whose MaxSize >= value, "+" when none.
  const std::string& BandNameFor(double value) const;
  // Position of that band; Count() when none.
  size_t BandIndexFor(double value) const;
  // The name of a position BandIndexFor gives.
  const std::string& NameAt(size_t index) const {
    return index < Bands.size() ? Bands[index].Name : OverflowBandName();
  }
  // Differs after every edit of any list, so what is derived from a list can tell it is stale.
  uint64_t Version() const { return ListVersion; }

  static const std::string& OverflowBandName();

 private:
  void Edited();

  std::vector<TCustSizeInputInfo> Bands;
  uint64_t ListVersion = 0;
};

class TInputCustSizeList final : public TCustBandList {
 public:
  TInputCustSizeList() { SetDefaults(); }
  void SetDefaults() override;
};

class TInputCustNameSizeList final : public TCustBandList {
 public:
  TInputCustNameSizeList() { SetDefaults(); }
  void SetDefaults() override;
};

class TInputCustDateList final : public TCustBandList {
 public:
  TInputCustDateList() { SetDefaults(); }
  void SetDefaults() override;
};

}  // namespace orvalis
