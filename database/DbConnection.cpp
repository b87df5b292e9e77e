#include "database/DbConnection.h"

#include "database/PostgresConnection.h"
#include "database/SqliteConnection.h"

namespace orvalis {

bool IsPostgresLocation(std::string_view location) {
  return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::unique_ptr<TDbConnection> OpenConnection(const std::string& location, bool create,
                                              const std::string& serverUserName) {
  if (IsPostgresLocation(location)) return std::make_unique<TPostgresConnection>(location, serverUserName);
  return std::make_unique<TSqliteConnection>(location, create);
}

}  // namespace orvalis
