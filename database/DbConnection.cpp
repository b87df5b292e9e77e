/*
 * Builds checked SQL names and picks the engine for a location: a PostgreSQL URI gets a server
 * connection, anything else is taken as a SQLite path.
 */
#include "database/DbConnection.h"

#include "database/PostgresConnection.h"
#include "database/SqliteConnection.h"

namespace orvalis {

std::string SqlIdentifier(std::string_view name) {
  const auto plain = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // The first character may not be a digit: "Size2" passes, while "2Size" and an empty name throw.
  bool ok = !name.empty() && plain(name.front());
  for (const char c : name) ok = ok && (plain(c) || digit(c));
  if (!ok) throw TDatabaseError("Not a table or column name: \"" + std::string(name) + "\"");
  return std::string(name);
}

std::string SqlTableColumns(std::string_view table, std::span<const std::string_view> columns) {
  std::string text = SqlIdentifier(table) + " (";
  for (size_t i = 0; i < columns.size(); ++i) text += (i ? "," : "") + SqlIdentifier(columns[i]);
  return text + ")";
}

bool IsPostgresLocation(std::string_view location) {
  return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::unique_ptr<TDbConnection> OpenConnection(const std::string& location, bool create,
                                              const std::string& serverUserName, const TServerTimeouts& timeouts) {
  // A server connection ignores create; a SQLite one ignores the user name and the timeouts.
  if (IsPostgresLocation(location)) return std::make_unique<TPostgresConnection>(location, serverUserName, timeouts);
  return std::make_unique<TSqliteConnection>(location, create);
}

}  // namespace orvalis
