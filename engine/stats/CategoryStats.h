// Files counted by the user's bands: size, name length and the age of each of the three dates.
// Each list starts with one zeroed entry per band; values beyond every band fall under "+".
#pragma once

#include <cstdint>

#include "engine/CategoryList.h"
#include "engine/SearchRec.h"
#include "engine/stats/KeyedStats.h"

namespace orvalis {

class TInputObject;

class TCategoryStats : public TKeyedStats {
 public:
  // Empties the list and takes one zeroed entry per band of the matching input list.
  void Rebuild(const TInputObject& input);
  virtual void UpdateStats(const TInputObject& input, const TKzSearchRec& rec) = 0;

 protected:
  virtual const TCustBandList& BandsOf(const TInputObject& input) const = 0;
  // Whether the entries carry their band position in Seq.
  virtual bool NumbersBands() const { return false; }
};

class TFileCustSizeStats final : public TCategoryStats {
 public:
  void UpdateStats(const TInputObject& input, const TKzSearchRec& rec) override;

 private:
  const TCustBandList& BandsOf(const TInputObject& input) const override;
  bool NumbersBands() const override { return true; }
};

class TFileCustNameSizeStats final : public TCategoryStats {
 public:
  void UpdateStats(const TInputObject& input, const TKzSearchRec& rec) override;

 private:
  const TCustBandList& BandsOf(const TInputObject& input) const override;
};

// Age bands of one of the file's dates; "Unknown Date" when the date cannot be converted.
class TFileCustDateStats : public TCategoryStats {
 public:
  void UpdateStats(const TInputObject& input, const TKzSearchRec& rec) final;
  static const std::string& UnknownDateKey();

 protected:
  explicit TFileCustDateStats(uint32_t TKzSearchRec::*date) : Date(date) {}

 private:
  const TCustBandList& BandsOf(const TInputObject& input) const final;
  uint32_t TKzSearchRec::*Date;
};

class TFileCustCreateDateStats final : public TFileCustDateStats {
 public:
  TFileCustCreateDateStats() : TFileCustDateStats(&TKzSearchRec::CreateTime) {}
};

class TFileCustWriteDateStats final : public TFileCustDateStats {
 public:
  TFileCustWriteDateStats() : TFileCustDateStats(&TKzSearchRec::WriteTime) {}
};

class TFileCustAccessDateStats final : public TFileCustDateStats {
 public:
  TFileCustAccessDateStats() : TFileCustDateStats(&TKzSearchRec::AccessTime) {}
};

}  // namespace orvalis
