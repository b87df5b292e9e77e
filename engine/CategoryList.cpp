/*
 * Keeps ordered lists of bands, finds the band of a value and fills in the default bands of three
 * analyses. Changes go through Add and Clear, which both give the list a new version. Look-ups
 * scan in the order of adding, so a band whose upper end is not above all earlier ones is never
 * chosen.
 */
#include "engine/CategoryList.h"

#include <atomic>

namespace orvalis {

void TCustBandList::Edited() {
  // One counter serves every list, so no two edits yield the same version, even in different
  // lists; 0 stays for a list not yet edited.
  static std::atomic<uint64_t> versions{0};
  ListVersion = ++versions;
}

void TCustBandList::Add(std::string_view name, int32_t seq, double maxSize, double minSize) {
  Bands.push_back({seq, std::string(name), minSize, maxSize});
  Edited();
}

void TCustBandList::Clear() {
  Bands.clear();
  Edited();
}

const std::string& TCustBandList::OverflowBandName() {
  static const std::string plus = "+";
  return plus;
}

const std::string& TCustBandList::BandNameFor(double value) const { return NameAt(BandIndexFor(value)); }

size_t TCustBandList::BandIndexFor(double value) const {
  // With the default sizes, 1000.5 fails 1000 and lands in "1KB-16KB", although that band's
  // MinSize is 1001. NaN fails every comparison and gives Count().
  for (size_t i = 0; i < Bands.size(); ++i)
    if (Bands[i].MaxSize >= value) return i;
  return Bands.size();
}

void TInputCustSizeList::SetDefaults() {
  Clear();
  Add("Less 1KB", 0, 1000, 0);
  Add("1KB-16KB", 0, 16000, 1001);
  Add("16KB-32KB", 0, 32000, 16001);
  Add("32KB-64KB", 0, 64000, 32001);
  Add("64KB-128KB", 0, 128000, 64001);
  Add("128KB-256KB", 0, 256000, 128001);
  Add("256KB-512KB", 0, 512000, 256001);
  Add("512KB-1MB", 0, 1000000, 512001);
  Add("1MB-2MB", 0, 2000000, 1000001);
  Add("2MB-4MB", 0, 4000000, 2000001);
  Add("4MB-8MB", 0, 8000000, 4000001);
  Add("8MB-16MB", 0, 16000000, 8000001);
  Add("16MB-32MB", 0, 32000000, 16000001);
  Add("32MB+", 0, 99999999999999.0, 32000001);
}

void TInputCustNameSizeList::SetDefaults() {
  Clear();
  Add("1 Char", 0, 1, 0);
  Add("2-11 Char", 0, 11, 1);
  Add("11-20 Char", 0, 20, 11);
  Add("21-40 Char", 0, 40, 21);
  Add("41+", 0, 99999999, 41);
}

void TInputCustDateList::SetDefaults() {
  Clear();
  Add("1 Day", 0, 1, 0);
  Add("2 Days to 7 Days", 0, 7, 2);
  Add("8 Days to 1 Month", 0, 30, 8);
  Add("1 Month to 2 Months", 0, 60, 30);
  Add("2 Month to 3 Months", 0, 90, 60);
  Add("3 Month to 6 Months", 0, 180, 90);
  Add("6 Month to 1 Year", 0, 365, 180);
  Add("1 Year to 2 Years", 0, 730, 365);
  Add("2 Years to 4 Years", 0, 1460, 730);
  Add("4+ Years", 0, 99999999999.0, 1460);
}

}  // namespace orvalis
