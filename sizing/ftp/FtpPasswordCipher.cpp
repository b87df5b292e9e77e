#include "sizing/ftp/FtpPasswordCipher.h"

#include <nettle/base64.h>
#include <nettle/blowfish.h>
#include <nettle/md5.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace orvalis {
namespace {

constexpr size_t kBlock = BLOWFISH_BLOCK_SIZE;

blowfish_ctx KeyFrom(std::string_view passphrase) {
  md5_ctx md5;
  md5_init(&md5);
  md5_update(&md5, passphrase.size(), reinterpret_cast<const uint8_t*>(passphrase.data()));
  std::array<uint8_t, MD5_DIGEST_SIZE> key{};
  md5_digest(&md5, key.size(), key.data());
  blowfish_ctx ctx;
  blowfish128_set_key(&ctx, key.data());
  return ctx;
}

}  // namespace

std::string EncipherFtpPassword(std::string_view password, std::string_view passphrase) {
  if (password.empty()) return {};
  // Whole blocks, then one that holds the 0 to 7 remaining bytes and, last, their count.
  const size_t whole = password.size() / kBlock * kBlock;
  std::vector<uint8_t> plain(whole + kBlock, 0);
  std::copy(password.begin(), password.end(), plain.begin());
  plain.back() = static_cast<uint8_t>(password.size() - whole);
  const blowfish_ctx ctx = KeyFrom(passphrase);
  std::vector<uint8_t> sealed(plain.size());
  blowfish_encrypt(&ctx, plain.size(), sealed.data(), plain.data());
  std::string text(BASE64_ENCODE_RAW_LENGTH(sealed.size()), '\0');
  base64_encode_raw(text.data(), sealed.size(), sealed.data());
  return text;
}

std::optional<std::string> DecipherFtpPassword(std::string_view enciphered, std::string_view passphrase) {
  if (enciphered.empty()) return std::string();
  base64_decode_ctx decoder;
  base64_decode_init(&decoder);
  std::vector<uint8_t> sealed(BASE64_DECODE_LENGTH(enciphered.size()));
  size_t length = sealed.size();
  if (!base64_decode_update(&decoder, &length, sealed.data(), enciphered.size(), enciphered.data()) ||
      !base64_decode_final(&decoder))
    return std::nullopt;
  if (length == 0 || length % kBlock != 0) return std::nullopt;
  const blowfish_ctx ctx = KeyFrom(passphrase);
  std::vector<uint8_t> plain(length);
  blowfish_decrypt(&ctx, length, plain.data(), sealed.data());
  const size_t remaining = plain.back();
  if (remaining >= kBlock) return std::nullopt;
  const size_t last = length - kBlock;
  // Between the remaining bytes and the count only zero bytes: anything else means another key.
  if (!std::all_of(plain.begin() + static_cast<long>(last + remaining), plain.end() - 1,
                   [](uint8_t b) { return b == 0; }))
    return std::nullopt;
  std::string password(plain.begin(), plain.begin() + static_cast<long>(last + remaining));
  // A password holds no NUL; one that does was deciphered with the wrong key.
  if (password.find('\0') != std::string::npos) return std::nullopt;
  return password;
}

}  // namespace orvalis
