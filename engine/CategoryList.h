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
  void Clear() { Bands.clear(); }
  virtual void SetDefaults() = 0;

  size_t Count() const { return Bands.size(); }
  const TCustSizeInputInfo& operator[](size_t i) const { return Bands[i]; }
  const std::vector<TCustSizeInputInfo>& Items() const { return Bands; }

  // Name of the first band whose MaxSize >= value, "+" when none.
  const std::string& BandNameFor(double value) const;

  static const std::string& OverflowBandName();

 private:
  std::vector<TCustSizeInputInfo> Bands;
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
