#include "database/SqliteConnection.h"

#include <sqlite3.h>

#include "engine/TextCase.h"
#include "platform/FileSystem.h"

namespace orvalis {
namespace {

// How long a writer waits for another process's write transaction before giving up.
constexpr int kBusyTimeoutMs = 30000;

// Reads the handle's latest error, so it must run before another call on the same handle replaces
// the message.
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
  throw TDatabaseError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

class TStatement {
 public:
  TStatement(sqlite3* db, std::string_view sql) : Db(db) {
    // The length is passed because a string_view need not end in a zero byte. Only the first
    // statement in the text is compiled.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &Stmt, nullptr) != SQLITE_OK)
      Fail(db, "Cannot prepare \"" + std::string(sql) + "\"");
  }
  ~TStatement() { sqlite3_finalize(Stmt); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  // Texts are copied unless static is set, in which case they must outlive the next Step.
  void Bind(std::span<const TDbValue> params, bool staticTexts = false) {
    sqlite3_reset(Stmt);
    for (size_t i = 0; i < params.size(); ++i) {
      const int at = static_cast<int>(i) + 1;
      int rc = SQLITE_OK;
      if (const auto* whole = std::get_if<int64_t>(&params[i])) {
        rc = sqlite3_bind_int64(Stmt, at, *whole);
      } else if (const auto* real = std::get_if<double>(&params[i])) {
        rc = sqlite3_bind_double(Stmt, at, *real);
      } else if (const auto* text = std::get_if<std::string>(&params[i])) {
        rc = sqlite3_bind_text(Stmt, at, text->data(), static_cast<int>(text->size()),
                               staticTexts ? SQLITE_STATIC : SQLITE_TRANSIENT);
      } else {
        rc = sqlite3_bind_null(Stmt, at);
      }
      if (rc != SQLITE_OK) Fail(Db, "Cannot bind a value");
    }
  }
  // True while a row is there.
  bool Step() {
    const int rc = sqlite3_step(Stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(Db, "Statement failed");
  }
  sqlite3_stmt* Handle() const { return Stmt; }

 private:
  sqlite3* Db;
  sqlite3_stmt* Stmt = nullptr;
};

class TSqliteRows final : public TDbRows {
 public:
  TSqliteRows(sqlite3* db, std::string_view sql, std::span<const TDbValue> params) : Stmt(db, sql) {
    Stmt.Bind(params);
  }
  bool Next() override { return Stmt.Step(); }
  bool IsNull(int column) const override { return sqlite3_column_type(Stmt.Handle(), column) == SQLITE_NULL; }
  int64_t Whole(int column) const override { return sqlite3_column_int64(Stmt.Handle(), column); }
  double Real(int column) const override { return sqlite3_column_double(Stmt.Handle(), column); }
  std::string Text(int column) const override {
    // The text is fetched before its byte count because fetching may convert the value. NULL comes
    // back as an empty string, so only IsNull tells the two apart.
    const auto* text = sqlite3_column_text(Stmt.Handle(), column);
    if (!text) return {};
    return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(Stmt.Handle(), column))};
  }

 private:
  mutable TStatement Stmt;
};

std::string InsertStatement(std::string_view table, std::span<const std::string_view> columns) {
  std::string marks;
  for (size_t i = 0; i < columns.size(); ++i) marks += i ? ",?" : "?";
  return "INSERT INTO " + SqlTableColumns(table, columns) + " VALUES (" + marks + ")";
}

// One prepared INSERT, run once per row inside the caller's transaction.
class TSqliteRowWriter final : public TDbRowWriter {
 public:
  TSqliteRowWriter(sqlite3* db, std::string_view table, std::span<const std::string_view> columns)
      : Stmt(db, InsertStatement(table, columns)) {}
  // Every value of the row is bound anew each time, so no text bound before is read again.
  void Add(std::span<const TDbValue> row) override {
    Stmt.Bind(row, true);
    Stmt.Step();
  }
  void Finish() override {}

 private:
  TStatement Stmt;
};

}  // namespace

TSqliteConnection::TSqliteConnection(const std::string& path, bool create) {
  if (!create && !FileExists(path)) throw TDatabaseError("Cannot open " + path + ": no such file");
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOFOLLOW;
  if (sqlite3_open_v2(path.c_str(), &Db, flags, nullptr) != SQLITE_OK) {
    const std::string reason = Db ? sqlite3_errmsg(Db) : "out of memory";
    sqlite3_close(Db);
    throw TDatabaseError("Cannot open " + path + ": " + reason);
  }
  sqlite3_busy_timeout(Db, kBusyTimeoutMs);
  sqlite3_extended_result_codes(Db, 1);
  try {
    // Reading the schema is the first access to the file: a file that is not a database fails here.
    Execute("SELECT count(*) FROM sqlite_master");
    // A big save's pages stay in memory until its commit instead of spilling halfway (this
    // connection only; the file is the same).
    Execute("PRAGMA cache_size = -65536");
  } catch (const TDatabaseError& error) {
    sqlite3_close(Db);
    throw TDatabaseError("Cannot open " + path + ": " + error.what());
  }
}

// sqlite3_close refuses with SQLITE_BUSY, leaving the file open, while a prepared statement is
// still alive.
TSqliteConnection::~TSqliteConnection() { sqlite3_close(Db); }

void TSqliteConnection::Execute(std::string_view sql, std::span<const TDbValue> params) {
  TStatement stmt(Db, sql);
  stmt.Bind(params);
  while (stmt.Step()) {
  }
}

std::unique_ptr<TDbRows> TSqliteConnection::Query(std::string_view sql, std::span<const TDbValue> params) {
  return std::make_unique<TSqliteRows>(Db, sql, params);
}

std::unique_ptr<TDbRowWriter> TSqliteConnection::AppendRows(std::string_view table,
                                                            std::span<const std::string_view> columns) {
  return std::make_unique<TSqliteRowWriter>(Db, table, columns);
}

// IMMEDIATE takes the write lock at once, so MAX(SizingKey) read next cannot be taken by
// another process before this one commits.
void TSqliteConnection::Begin() { Execute("BEGIN IMMEDIATE"); }
void TSqliteConnection::BeginWrite() { Execute("BEGIN IMMEDIATE"); }
void TSqliteConnection::Commit() { Execute("COMMIT"); }
// SQLite ends the transaction by itself after some errors, and a ROLLBACK would then fail;
// autocommit being on shows that none is open. Execute is avoided because an exception leaving a
// noexcept function ends the program.
void TSqliteConnection::Rollback() noexcept {
  if (!sqlite3_get_autocommit(Db)) sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool TSqliteConnection::TableExists(std::string_view table) {
  const TDbValue name[] = {std::string(table)};
  auto rows = Query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND upper(name) = upper(?)", name);
  return rows->Next();
}

std::vector<std::string> TSqliteConnection::ColumnNames(std::string_view table) {
  const TDbValue name[] = {std::string(table)};
  auto rows = Query("SELECT name FROM pragma_table_info(?)", name);
  std::vector<std::string> names;
  while (rows->Next()) names.push_back(UpperCase(rows->Text(0)));
  return names;
}

std::vector<std::string> TSqliteConnection::IndexNames(std::string_view table) {
  const TDbValue name[] = {std::string(table)};
  auto rows = Query("SELECT name FROM sqlite_master WHERE type = 'index' AND upper(tbl_name) = upper(?)", name);
  std::vector<std::string> names;
  while (rows->Next()) names.push_back(UpperCase(rows->Text(0)));
  return names;
}

// VACUUM fails inside a transaction, so commit or roll back first.
void TSqliteConnection::Pack() { Execute("VACUUM"); }

}  // namespace orvalis
