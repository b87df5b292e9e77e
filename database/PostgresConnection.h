// A shared PostgreSQL server, through libpq. The location is any libpq connection URI;
// passwords come from libpq's own means (the URI, PGPASSFILE/.pgpass, the environment) and are
// never part of an error text. The server takes only UTF-8 text: names that are not UTF-8 are
// kept in the results file's reversible form (engine/ByteMarks.h) and read back byte for byte.
#pragma once

#include <memory>
#include <string>

#include "database/DbConnection.h"

struct pg_conn;

namespace orvalis {

class TPostgresConnection final : public TDbConnection {
 public:
  // defaultUser: the role used when the URI names none (empty: libpq's own default).
  explicit TPostgresConnection(const std::string& uri, const std::string& defaultUser = {},
                               const TServerTimeouts& timeouts = {});
  ~TPostgresConnection() override;

  TDbEngine Engine() const override { return TDbEngine::PostgreSQL; }
  void Execute(std::string_view sql, std::span<const TDbValue> params = {}) override;
  std::unique_ptr<TDbRows> Query(std::string_view sql, std::span<const TDbValue> params = {}) override;
  std::unique_ptr<TDbRowWriter> AppendRows(std::string_view table, std::span<const std::string_view> columns) override;
  void Begin() override;
  void BeginWrite() override;
  void Commit() override;
  void Rollback() noexcept override;
  bool TableExists(std::string_view table) override;
  std::vector<std::string> ColumnNames(std::string_view table) override;
  std::vector<std::string> IndexNames(std::string_view table) override;
  void Pack() override;

 private:
  pg_conn* Conn = nullptr;
};

// The location with any password in it replaced by "***", for messages and logs.
std::string RedactedLocation(std::string_view location);

}  // namespace orvalis
