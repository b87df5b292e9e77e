// A throwaway PostgreSQL server for tests: initdb and pg_ctl run as an unprivileged user (as
// "nobody" when the tests run as root), listening only on a Unix socket in a temporary folder,
// stopped and removed when the test program ends.
#pragma once

#include <string>

namespace orvalis::test {

class TPostgresCluster {
 public:
  // The cluster of this test program, started on first use; nullptr when the PostgreSQL
  // server programs are not installed (Reason() says why).
  static TPostgresCluster* Shared();
  static const std::string& Reason();

  ~TPostgresCluster();
  TPostgresCluster(const TPostgresCluster&) = delete;
  TPostgresCluster& operator=(const TPostgresCluster&) = delete;

  // A new empty database and the connection URI that reaches it.
  std::string NewDatabase();
  const std::string& SocketFolder() const { return Folder; }

 private:
  TPostgresCluster() = default;
  bool Start(std::string& reason);

  std::string Folder;
  std::string BinDir;
  bool Running = false;
  int Databases = 0;
};

}  // namespace orvalis::test
