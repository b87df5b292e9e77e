// The cipher of the passwords in "FTPServers.dat": Blowfish in ECB mode, keyed with the MD5
// digest of a passphrase, with a last block that holds the remaining bytes, zero bytes and
// their count, the whole written as Base64.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvalis {

// The passphrase installations have always used; a setting may replace it.
inline constexpr std::string_view kDefaultFtpPassphrase = "Kestrune Orvalis - the FTP site passwords";

// Empty for an empty password.
std::string EncipherFtpPassword(std::string_view password, std::string_view passphrase);
// nullopt when the text is no password enciphered under this passphrase (bad Base64, a length
// that is no whole number of blocks, a last block that does not hold a count and zero bytes).
std::optional<std::string> DecipherFtpPassword(std::string_view enciphered, std::string_view passphrase);

}  // namespace orvalis
