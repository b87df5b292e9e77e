// The FTP site list, its file "FTPServers.dat" and the cipher of its passwords.
#include <gtest/gtest.h>
#include <nettle/base64.h>
#include <nettle/blowfish.h>
#include <nettle/md5.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"
#include "shell/LogToFile.h"
#include "sizing/ftp/FtpPasswordCipher.h"
#include "sizing/ftp/FtpSites.h"
#include "sizing/ftp/KzFTPSiteList.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;
using namespace orvalis::test;

namespace {

// A missing file gives the same empty text as an empty one, so a test that cares has to check that
// the file exists in another way.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream is a temporary and closes at the end of the statement, so the text is in the file
// before the next call reads it.
void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Gives 0 when there is no such file, so comparing with 0600 also proves that the file exists.
unsigned ModeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// The plain blocks of an enciphered password, deciphered here with the library directly.
std::vector<uint8_t> PlainBlocks(const std::string& enciphered, std::string_view passphrase) {
  // The key is the MD5 of the passphrase, whose 16 bytes are just what the 128-bit key setup
  // takes.
  uint8_t key[MD5_DIGEST_SIZE];
  md5_ctx md5;
  md5_init(&md5);
  md5_update(&md5, passphrase.size(), reinterpret_cast<const uint8_t*>(passphrase.data()));
  md5_digest(&md5, sizeof key, key);
  blowfish_ctx ctx;
  blowfish128_set_key(&ctx, key);
  base64_decode_ctx decoder;
  base64_decode_init(&decoder);
  // The macro gives an upper bound. The decoder puts the real count into length, and the buffer is
  // cut to it: 12 characters with one "=" hold 8 bytes.
  std::vector<uint8_t> sealed(BASE64_DECODE_LENGTH(enciphered.size()));
  size_t length = sealed.size();
  base64_decode_update(&decoder, &length, sealed.data(), enciphered.size(), enciphered.data());
  sealed.resize(length);
  std::vector<uint8_t> plain(length);
  // Each 8-byte block is deciphered by itself, with no chaining and no starting value. The library
  // needs a length that is a multiple of 8.
  blowfish_decrypt(&ctx, length, plain.data(), sealed.data());
  return plain;
}

// TLS starts off, so a test that wants it sets UseTls on the result.
TKzFTPSiteObject Site(std::string alias, std::string address, std::string user = "anonymous",
                      std::string password = "") {
  return {std::move(alias), std::move(address), std::move(user), std::move(password), false, ""};
}

}  // namespace

TEST(FtpPasswordCipher, BlocksHoldTheRestZerosAndTheirCount) {
  // The lengths are 1, 7, 8, 17 and 5 bytes, so the last block is tried nearly empty, one byte
  // short of full, and with no password byte in it at all.
  for (const std::string password : {"a", "1234567", "12345678", "pass word with 17", "\xc3\xa9t\xc3\xa9"}) {
    const std::string enciphered = EncipherFtpPassword(password, kDefaultFtpPassphrase);
    const std::vector<uint8_t> plain = PlainBlocks(enciphered, kDefaultFtpPassphrase);
    const size_t rest = password.size() % 8;
    // The last block is added even when the password fills its blocks: 8 bytes give 8 - 0 + 8 =
    // 16, 7 bytes give 8, and 17 bytes give 24. Without it there would be no room for the count.
    ASSERT_EQ(plain.size(), password.size() - rest + 8) << password;
    EXPECT_EQ(std::string(plain.begin(), plain.begin() + static_cast<long>(password.size())), password);
    // Stops before the last byte, which holds the count. For "a", bytes 1 to 6 are zero and byte 7
    // is 1.
    for (size_t i = password.size(); i + 1 < plain.size(); ++i) EXPECT_EQ(plain[i], 0) << password;
    EXPECT_EQ(plain.back(), rest) << password;
    EXPECT_EQ(DecipherFtpPassword(enciphered, kDefaultFtpPassphrase), password);
  }
  // An empty password gets no block, so its field in the file stays empty.
  EXPECT_EQ(EncipherFtpPassword("", kDefaultFtpPassphrase), "");
  // Passwords in existing files are sealed under this constant and cannot be read after it
  // changes. This notices only a change of its length.
  EXPECT_EQ(kDefaultFtpPassphrase.size(), 41u);
}

TEST(FtpPasswordCipher, TextsThatAreNoPasswordOfThisPassphraseAreRefused) {
  const std::string sealed = EncipherFtpPassword("secret99", kDefaultFtpPassphrase);
  // A wrong passphrase can show only in the zeros and the count, as the blocks hold nothing else
  // besides the password. "secret99" fills its first block, so the whole second one is there to
  // compare. The two short texts do not decode to whole blocks of 8 bytes: 8 characters give 6
  // bytes, and 4 give 3.
  for (const std::string& text : {EncipherFtpPassword("secret99", "another passphrase"), std::string("not base64!"),
                                  sealed.substr(0, 8), std::string("QUJD")})
    EXPECT_EQ(DecipherFtpPassword(text, kDefaultFtpPassphrase), std::nullopt) << text;
  EXPECT_EQ(DecipherFtpPassword(sealed, "another passphrase"), std::nullopt);
}

TEST(FtpSiteList, FileIsMadeWrittenAndReadBackWithoutLoss) {
  TTempDir dir;
  const std::string path = dir / "FTPServers.dat";
  TRecordingPrompts prompts;
  {
    // This list ends with the inner block, so what is compared afterwards can only come from the
    // file.
    TKzFTPSiteList list{std::string(kDefaultFtpPassphrase)};
    ASSERT_TRUE(list.LoadSites(path, prompts)) << list.LastError();
    EXPECT_EQ(ReadAll(path), "");  // made empty when missing
    // Shows that the file was really made, since ReadAll gives "" for a missing one too. Only the
    // owner may read it, because it holds passwords.
    EXPECT_EQ(ModeOf(path), 0600u);
    ASSERT_TRUE(list.AddSite(Site("Mirror", "ftp.example.org:2121", "anonymous", ""), prompts));
    TKzFTPSiteObject secure = Site("Work", "10.0.0.5", "me", "p4ss");
    secure.UseTls = true;
    ASSERT_TRUE(list.AddSite(secure, prompts));
    ASSERT_TRUE(list.SaveSites()) << list.LastError();
  }
  const std::string text = ReadAll(path);
  // An empty password is an empty fourth field; TLS is a fifth field older readers pass over.
  EXPECT_EQ(text.substr(0, text.find('\n')), "Mirror;ftp.example.org:2121;anonymous;");
  EXPECT_NE(text.find(";TLS\n"), std::string::npos);
  EXPECT_EQ(text.find("p4ss"), std::string::npos);
  // Checked again after saving, because a save that puts a new file in place of the old one could
  // lose the mode.
  EXPECT_EQ(ModeOf(path), 0600u);
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().filename(), "FTPServers.dat");  // no temporary file left

  TKzFTPSiteList again{std::string(kDefaultFtpPassphrase)};
  ASSERT_TRUE(again.LoadSites(path, prompts));
  ASSERT_EQ(again.Sites().size(), 2u);
  EXPECT_EQ(again.Sites()[1].Password, "p4ss");
  EXPECT_TRUE(again.Sites()[1].UseTls);
  EXPECT_FALSE(again.Sites()[0].UseTls);
  // Loading alone must not change the file.
  EXPECT_EQ(ReadAll(path), text);
  EXPECT_TRUE(prompts.Messages().empty());
}

TEST(FtpSiteList, WhatCannotBeReadIsKeptAsItWas) {
  TTempDir dir;
  const std::string path = dir / "FTPServers.dat";
  const std::string foreign = EncipherFtpPassword("theirs", "a passphrase of another installation");
  // Four lines, each with its own fate: a password sealed under another passphrase, a line that is
  // no site, an alias that differs from the first only in case, and a site that can be read.
  const std::string text = "old;ftp.old.org;bob;" + foreign + "\n" + "a line that names no site\n" +
                           "OLD;other.org;x;\n" + "new;new.org;u;" +
                           EncipherFtpPassword("mine", kDefaultFtpPassphrase) + "\n";
  WriteAll(path, text);
  TRecordingPrompts prompts;
  TKzFTPSiteList list{std::string(kDefaultFtpPassphrase)};
  ASSERT_TRUE(list.LoadSites(path, prompts));
  // The duplicate alias is refused, with the message, and stays in the file.
  EXPECT_EQ(prompts.Messages(), std::vector<std::string>{"FTP Site already in the list"});
  ASSERT_EQ(list.Sites().size(), 2u);
  // The mark tells this site from one whose password really is empty, since Password is "" in both
  // cases.
  EXPECT_TRUE(list.Sites()[0].PasswordUndeciphered());
  EXPECT_EQ(list.Sites()[0].Password, "");
  EXPECT_EQ(list.Sites()[1].Password, "mine");
  ASSERT_TRUE(list.SaveSites());
  const std::string saved = ReadAll(path);
  // The sealed text goes back exactly as it was read. Writing the empty Password instead would
  // destroy an entry that its own passphrase can still open.
  EXPECT_NE(saved.find("old;ftp.old.org;bob;" + foreign + "\n"), std::string::npos);
  EXPECT_NE(saved.find("a line that names no site\n"), std::string::npos);
  EXPECT_NE(saved.find("OLD;other.org;x;\n"), std::string::npos);
}

TEST(FtpSiteList, AddFindAndFieldsTheFileCannotCarry) {
  TRecordingPrompts prompts;
  TKzFTPSiteList list{"p"};
  ASSERT_TRUE(list.AddSite(Site("Srv", "ftp.example.com"), prompts));
  // Either field is enough for a duplicate, and case is ignored in both: the first shares the
  // alias, the second only the address.
  for (const TKzFTPSiteObject& duplicate : {Site("srv", "elsewhere"), Site("other", "FTP.Example.com")}) {
    EXPECT_FALSE(list.AddSite(duplicate, prompts)) << duplicate.Alias;
    EXPECT_EQ(prompts.Messages().back(), "FTP Site already in the list");
  }
  EXPECT_EQ(list.Sites().size(), 1u);
  EXPECT_TRUE(list.FindSite("SRV"));
  EXPECT_EQ(list.Current().Address, "ftp.example.com");
  EXPECT_TRUE(list.FindSite("ftp.EXAMPLE.com"));
  EXPECT_FALSE(list.FindSite("nothing"));
  // A search that fails clears Current, so the site found before it cannot be used by mistake.
  EXPECT_EQ(list.Current().Address, "");  // cleared

  EXPECT_EQ(FtpSiteFieldProblem(Site("a", "b", "c", "d")), std::nullopt);
  // A ";" would shift the fields behind it, and a line end would split the site into two lines.
  // The message names ";" in either case.
  for (const TKzFTPSiteObject& bad : {Site("a;", "b"), Site("a", "b;c"), Site("a", "b", "u;"),
                                      Site("a", "b", "u", "pass;word"), Site("a", "b", "u", "two\nlines")}) {
    const auto problem = FtpSiteFieldProblem(bad);
    ASSERT_TRUE(problem.has_value()) << bad.Alias << bad.Address << bad.UserName << bad.Password;
    EXPECT_NE(problem->find("\";\""), std::string::npos);
  }
  // An address without an alias is refused as well.
  EXPECT_TRUE(FtpSiteFieldProblem(Site("", "host")).has_value());
}

TEST(FtpSiteList, PassphraseAndTimeoutComeFromOrvalisIni) {
  TTempDir dir;
  const TAppPaths paths = TAppPaths::UnderHome(dir / "home", dir / "share");
  TLogToFile log(dir / "home");
  TRecordingPrompts prompts;
  // A file of an older installation, written under the built-in passphrase.
  std::filesystem::create_directories(paths.IniDirectory);
  const std::string sites = paths.IniDirectory + "/FTPServers.dat";
  WriteAll(sites, "Srv;host;u;" + EncipherFtpPassword("pw", kDefaultFtpPassphrase) + "\n");
  {
    TKzAppConfig config(paths, log, prompts);
    // There is no Orvalis.ini yet, so these are the built-in values, and the older file can be
    // read with them.
    EXPECT_EQ(config.FTPTimeout, 30);
    EXPECT_EQ(config.FTPPassphrase, kDefaultFtpPassphrase);
    TFtpSites ftp(config, prompts);
    ASSERT_EQ(ftp.List().Sites().size(), 1u);
    EXPECT_EQ(ftp.List().Sites()[0].Password, "pw");
    EXPECT_EQ(ftp.ClientSettings().TimeoutSeconds, 30);
  }
  // Nothing above called SaveSettings, yet the file is there with the defaults once the first
  // config is gone.
  const std::string ini = ReadAll(paths.IniDirectory + "/Orvalis.ini");
  EXPECT_NE(ini.find("[FTP]"), std::string::npos);
  EXPECT_NE(ini.find("FTPTimeout=30"), std::string::npos);
  {
    TKzAppConfig config(paths, log, prompts);
    // Only the setting changes here. The site file is not sealed anew, so its password still
    // belongs to the built-in passphrase.
    config.FTPPassphrase = "changed by the user";
    config.FTPTimeout = 5;
    ASSERT_TRUE(config.SaveSettings());
  }
  TKzAppConfig config(paths, log, prompts);
  EXPECT_EQ(config.FTPTimeout, 5);
  TFtpSites ftp(config, prompts);
  ASSERT_EQ(ftp.List().Sites().size(), 1u);
  // The site itself stays usable. Only its password is out of reach under the new passphrase.
  EXPECT_TRUE(ftp.List().Sites()[0].PasswordUndeciphered());
  EXPECT_EQ(ftp.ClientSettings().TimeoutSeconds, 5);
  // Opening the list under the wrong passphrase leaves the file as it was, so setting the old
  // passphrase again brings the password back.
  EXPECT_EQ(ReadAll(sites), "Srv;host;u;" + EncipherFtpPassword("pw", kDefaultFtpPassphrase) + "\n");
  // No message appears in any of the three openings, not even for the password that could not be
  // read.
  EXPECT_TRUE(prompts.Messages().empty()) << prompts.Messages().front();
}
