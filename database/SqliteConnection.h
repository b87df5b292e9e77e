// The embedded engine: one SQLite file per database, through the SQLite C API.
#pragma once

#include <memory>
#include <string>

#include "database/DbConnection.h"

struct sqlite3;

namespace orvalis {

class TSqliteConnection final : public TDbConnection {
 public:
  // Throws TDatabaseError when the file cannot be opened, is not a database, or (without
  // create) does not exist.
  TSqliteConnection(const std::string& path, bool create);
  ~TSqliteConnection() override;

  TDbEngine Engine() const override { return TDbEngine::SQLite; }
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
  sqlite3* Db = nullptr;
};

}  // namespace orvalis
