// The one storage interface every database engine implements: statements with bound values,
// results read row by row, rows appended to a table in bulk, a write transaction that holds the
// key lock, and what the schema upgrade needs to know about tables. SQL text given here never
// carries outside values; they travel as parameters ("?" marks one).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvalis {

enum class TDbEngine { SQLite, PostgreSQL };

// Anything the engine refused: the text is the engine's own message (never a password).
class TDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A bound value: null, whole number, real number or text.
using TDbValue = std::variant<std::monostate, int64_t, double, std::string>;

// The rows of one query, read front to back.
class TDbRows {
 public:
  virtual ~TDbRows() = default;
  // Moves to the next row; false after the last.
  virtual bool Next() = 0;
  virtual bool IsNull(int column) const = 0;
  // Null reads as 0 or empty text.
  virtual int64_t Whole(int column) const = 0;
  virtual double Real(int column) const = 0;
  virtual std::string Text(int column) const = 0;
};

// Rows appended to one table inside the current transaction; Finish must be called for the
// rows to count.
class TDbRowWriter {
 public:
  virtual ~TDbRowWriter() = default;
  virtual void Add(std::span<const TDbValue> row) = 0;
  virtual void Finish() = 0;
};

class TDbConnection {
 public:
  virtual ~TDbConnection() = default;
  virtual TDbEngine Engine() const = 0;

  virtual void Execute(std::string_view sql, std::span<const TDbValue> params = {}) = 0;
  virtual std::unique_ptr<TDbRows> Query(std::string_view sql, std::span<const TDbValue> params = {}) = 0;
  virtual std::unique_ptr<TDbRowWriter> AppendRows(std::string_view table,
                                                   std::span<const std::string_view> columns) = 0;

  // A transaction that writes.
  virtual void Begin() = 0;
  // A transaction in which the caller may take MAX(SizingKey)+1 as its key: no other writer
  // can take the same key before Commit.
  virtual void BeginWrite() = 0;
  virtual void Commit() = 0;
  // Never throws: called while another error is on its way.
  virtual void Rollback() noexcept = 0;

  // Names compared without regard to letter case; results in upper case.
  virtual bool TableExists(std::string_view table) = 0;
  virtual std::vector<std::string> ColumnNames(std::string_view table) = 0;
  virtual std::vector<std::string> IndexNames(std::string_view table) = 0;

  // Gives the space of deleted rows back.
  virtual void Pack() = 0;
};

// Rolls back unless committed: a failure anywhere inside leaves no trace.
class TDbWriteTransaction {
 public:
  enum TKind { Plain, KeyLock };
  explicit TDbWriteTransaction(TDbConnection& connection, TKind kind = Plain) : Connection(connection) {
    if (kind == KeyLock)
      Connection.BeginWrite();
    else
      Connection.Begin();
  }
  ~TDbWriteTransaction() {
    if (!Done) Connection.Rollback();
  }
  TDbWriteTransaction(const TDbWriteTransaction&) = delete;
  TDbWriteTransaction& operator=(const TDbWriteTransaction&) = delete;
  void Commit() {
    Connection.Commit();
    Done = true;
  }

 private:
  TDbConnection& Connection;
  bool Done = false;
};

// How long a server may take, in seconds (0: no limit); a URI's own connect_timeout or
// statement_timeout wins.
struct TServerTimeouts {
  int ConnectSeconds = 10;
  int StatementSeconds = 600;
};

// Opens the database named by an alias value: a "postgresql://" (or "postgres://") URI, or
// else the path of a SQLite file. A SQLite file is created only when create is set.
std::unique_ptr<TDbConnection> OpenConnection(const std::string& location, bool create,
                                              const std::string& serverUserName = {},
                                              const TServerTimeouts& timeouts = {});
bool IsPostgresLocation(std::string_view location);

// Table and column names cannot be bound, so the statements that take them as text accept only
// plain identifiers (letters, digits, "_"); anything else throws TDatabaseError.
std::string SqlIdentifier(std::string_view name);
// "name (a,b,c)" for INSERT and COPY, each part checked as above.
std::string SqlTableColumns(std::string_view table, std::span<const std::string_view> columns);

}  // namespace orvalis
