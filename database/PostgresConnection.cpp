#include "database/PostgresConnection.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "database/LibPq.h"
#include "engine/ByteMarks.h"
#include "engine/TextCase.h"

namespace orvalis {
namespace {

struct TClearResult {
  void operator()(PGresult* result) const { Pq().PQclear(result); }
};
using TResultPtr = std::unique_ptr<PGresult, TClearResult>;

[[noreturn]] void Fail(PGconn* conn, std::string_view what, const PGresult* result = nullptr) {
  const char* message = result ? Pq().PQresultErrorMessage(result) : Pq().PQerrorMessage(conn);
  std::string text(what);
  text += ": ";
  text += message && *message ? message : "unknown error";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  throw TDatabaseError(text);
}

// "?" marks become "$1", "$2", ...: the statements of this program carry no "?" elsewhere.
std::string NumberedParameters(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 8);
  int n = 0;
  for (char c : sql) {
    if (c == '?') {
      out += '$';
      out += std::to_string(++n);
    } else {
      out += c;
    }
  }
  return out;
}

void AppendNumber(std::string& out, int64_t value) {
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

void AppendNumber(std::string& out, double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

// Parameters as text, which the server converts to the column's type.
class TTextParams {
 public:
  explicit TTextParams(std::span<const TDbValue> params) : Texts(params.size()), Pointers(params.size()) {
    for (size_t i = 0; i < params.size(); ++i) {
      if (const auto* whole = std::get_if<int64_t>(&params[i])) {
        AppendNumber(Texts[i], *whole);
      } else if (const auto* real = std::get_if<double>(&params[i])) {
        AppendNumber(Texts[i], *real);
      } else if (const auto* text = std::get_if<std::string>(&params[i])) {
        Texts[i] = MarkNonUtf8Bytes(*text);
      } else {
        continue;  // null pointer: SQL NULL
      }
      Pointers[i] = Texts[i].c_str();
    }
  }
  int Count() const { return static_cast<int>(Pointers.size()); }
  const char* const* Values() const { return Pointers.data(); }

 private:
  std::vector<std::string> Texts;
  std::vector<const char*> Pointers;
};

TResultPtr Run(PGconn* conn, std::string_view sql, std::span<const TDbValue> params) {
  const std::string numbered = NumberedParameters(sql);
  const TTextParams texts(params);
  TResultPtr result(
      Pq().PQexecParams(conn, numbered.c_str(), texts.Count(), nullptr, texts.Values(), nullptr, nullptr, 0));
  if (!result) Fail(conn, "Statement failed");
  const auto status = Pq().PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    Fail(conn, "Statement \"" + std::string(sql) + "\" failed", result.get());
  return result;
}

class TPostgresRows final : public TDbRows {
 public:
  explicit TPostgresRows(TResultPtr result) : Result(std::move(result)), Rows(Pq().PQntuples(Result.get())) {}
  bool Next() override { return ++Row < Rows; }
  bool IsNull(int column) const override { return Pq().PQgetisnull(Result.get(), Row, column) != 0; }
  int64_t Whole(int column) const override {
    int64_t value = 0;
    const char* text = Pq().PQgetvalue(Result.get(), Row, column);
    std::from_chars(text, text + std::strlen(text), value);
    return value;
  }
  double Real(int column) const override {
    double value = 0;
    const char* text = Pq().PQgetvalue(Result.get(), Row, column);
    std::from_chars(text, text + std::strlen(text), value);
    return value;
  }
  std::string Text(int column) const override {
    std::string text(Pq().PQgetvalue(Result.get(), Row, column),
                     static_cast<size_t>(Pq().PQgetlength(Result.get(), Row, column)));
    RestoreMarkedBytes(text);
    return text;
  }

 private:
  TResultPtr Result;
  int Rows;
  int Row = -1;
};

// Rows travel with COPY in its text format, in blocks, instead of one statement per row.
class TPostgresCopyWriter final : public TDbRowWriter {
 public:
  TPostgresCopyWriter(PGconn* conn, std::string_view table, std::span<const std::string_view> columns) : Conn(conn) {
    const std::string sql = "COPY " + SqlTableColumns(table, columns) + " FROM STDIN";
    TResultPtr result(Pq().PQexec(conn, sql.c_str()));
    if (!result || Pq().PQresultStatus(result.get()) != PGRES_COPY_IN) Fail(conn, "Cannot start " + sql, result.get());
    Open = true;
  }
  ~TPostgresCopyWriter() override {
    // Abandoned: end the copy with an error so that the connection stays usable.
    if (Open) {
      Pq().PQputCopyEnd(Conn, "abandoned");
      while (PGresult* r = Pq().PQgetResult(Conn)) Pq().PQclear(r);
    }
  }

  void Add(std::span<const TDbValue> row) override {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i) Buffer += '\t';
      if (const auto* whole = std::get_if<int64_t>(&row[i])) {
        AppendNumber(Buffer, *whole);
      } else if (const auto* real = std::get_if<double>(&row[i])) {
        AppendNumber(Buffer, *real);
      } else if (const auto* text = std::get_if<std::string>(&row[i])) {
        AppendEscaped(MarkNonUtf8Bytes(*text));
      } else {
        Buffer += "\\N";
      }
    }
    Buffer += '\n';
    if (Buffer.size() >= kBlockSize) Send();
  }

  void Finish() override {
    Send();
    Open = false;
    if (Pq().PQputCopyEnd(Conn, nullptr) != 1) Fail(Conn, "Cannot end COPY");
    TResultPtr result(Pq().PQgetResult(Conn));
    const bool ok = result && Pq().PQresultStatus(result.get()) == PGRES_COMMAND_OK;
    std::string error = ok ? "" : (result ? Pq().PQresultErrorMessage(result.get()) : Pq().PQerrorMessage(Conn));
    while (PGresult* r = Pq().PQgetResult(Conn)) Pq().PQclear(r);
    if (!ok) throw TDatabaseError("COPY failed: " + error);
  }

 private:
  static constexpr size_t kBlockSize = 1 << 20;

  void AppendEscaped(const std::string& text) {
    for (char c : text) {
      switch (c) {
        case '\\': Buffer += "\\\\"; break;
        case '\t': Buffer += "\\t"; break;
        case '\n': Buffer += "\\n"; break;
        case '\r': Buffer += "\\r"; break;
        default: Buffer += c;
      }
    }
  }
  void Send() {
    if (Buffer.empty()) return;
    if (Pq().PQputCopyData(Conn, Buffer.data(), static_cast<int>(Buffer.size())) != 1) Fail(Conn, "COPY failed");
    Buffer.clear();
  }

  PGconn* Conn;
  std::string Buffer;
  bool Open = false;
};

std::vector<std::string> UpperNames(TDbRows& rows) {
  std::vector<std::string> names;
  while (rows.Next()) names.push_back(UpperCase(rows.Text(0)));
  return names;
}

void IgnoreNotice(void*, const char*) {}

}  // namespace

TPostgresConnection::TPostgresConnection(const std::string& uri, const std::string& defaultUser,
                                         const TServerTimeouts& timeouts) {
  // "dbname" comes last and is expanded, so a user or time limit named in the URI wins over
  // the defaults given before it.
  const std::string connectTimeout = std::to_string(std::max(timeouts.ConnectSeconds, 0));
  const char* keywords[] = {"user", "connect_timeout", "dbname", nullptr};
  const char* values[] = {defaultUser.empty() ? nullptr : defaultUser.c_str(), connectTimeout.c_str(), uri.c_str(),
                          nullptr};
  Conn = Pq().PQconnectdbParams(keywords, values, 1);
  if (!Conn || Pq().PQstatus(Conn) != CONNECTION_OK) {
    const std::string reason = Conn ? Pq().PQerrorMessage(Conn) : "out of memory";
    Pq().PQfinish(Conn);
    Conn = nullptr;
    throw TDatabaseError("Cannot connect to " + RedactedLocation(uri) + ": " + reason);
  }
  // Notices ("... does not exist, skipping") would go to standard error.
  Pq().PQsetNoticeProcessor(Conn, &IgnoreNotice, nullptr);
  Execute("SET client_encoding = 'UTF8'");
  // A server that stops answering must not hold a batch run for ever.
  if (uri.find("statement_timeout") == std::string::npos) {
    const TDbValue limit[] = {std::to_string(int64_t{std::max(timeouts.StatementSeconds, 0)} * 1000)};
    Execute("SELECT set_config('statement_timeout', ?, false)", limit);
  }
}

TPostgresConnection::~TPostgresConnection() { Pq().PQfinish(Conn); }

void TPostgresConnection::Execute(std::string_view sql, std::span<const TDbValue> params) { Run(Conn, sql, params); }

std::unique_ptr<TDbRows> TPostgresConnection::Query(std::string_view sql, std::span<const TDbValue> params) {
  return std::make_unique<TPostgresRows>(Run(Conn, sql, params));
}

std::unique_ptr<TDbRowWriter> TPostgresConnection::AppendRows(std::string_view table,
                                                              std::span<const std::string_view> columns) {
  return std::make_unique<TPostgresCopyWriter>(Conn, table, columns);
}

// Writers queue on the table lock, so MAX(SizingKey)+1 read next is this transaction's alone;
// readers are not held up.
void TPostgresConnection::Begin() { Execute("BEGIN"); }

void TPostgresConnection::BeginWrite() {
  Execute("BEGIN");
  try {
    Execute("LOCK TABLE Sizing_Main IN EXCLUSIVE MODE");
  } catch (const TDatabaseError& error) {
    Rollback();
    throw TDatabaseError(std::string("Cannot lock Sizing_Main to give the Sizing its key: ") + error.what());
  }
}

void TPostgresConnection::Commit() { Execute("COMMIT"); }

void TPostgresConnection::Rollback() noexcept {
  if (Pq().PQtransactionStatus(Conn) == PQTRANS_IDLE) return;
  Pq().PQclear(Pq().PQexec(Conn, "ROLLBACK"));
}

bool TPostgresConnection::TableExists(std::string_view table) {
  const TDbValue name[] = {std::string(table)};
  return Query(
             "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
             "AND upper(table_name) = upper(?)",
             name)
      ->Next();
}

std::vector<std::string> TPostgresConnection::ColumnNames(std::string_view table) {
  const TDbValue name[] = {std::string(table)};
  auto rows = Query(
      "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
      "AND upper(table_name) = upper(?) ORDER BY ordinal_position",
      name);
  return UpperNames(*rows);
}

std::vector<std::string> TPostgresConnection::IndexNames(std::string_view table) {
  const TDbValue name[] = {std::string(table)};
  auto rows = Query(
      "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND upper(tablename) = upper(?)", name);
  return UpperNames(*rows);
}

void TPostgresConnection::Pack() { Execute("VACUUM"); }

std::string RedactedLocation(std::string_view location) {
  std::string text(location);
  const size_t scheme = text.find("://");
  if (scheme != std::string::npos) {
    // From the ":" after the user name to the last "@" before the options, as a password may
    // hold a raw "@" or "/".
    const size_t start = scheme + 3;
    const size_t at = text.substr(0, text.find('?', start)).rfind('@');
    const size_t colon = text.find(':', start);
    if (at != std::string::npos && at > start && colon < at) text.replace(colon + 1, at - colon - 1, "***");
  }
  for (size_t pos = 0; (pos = text.find("password=", pos)) != std::string::npos;) {
    const size_t begin = pos + 9;
    const size_t end = text.find_first_of("& ", begin);
    text.replace(begin, (end == std::string::npos ? text.size() : end) - begin, "***");
    pos = begin + 3;
  }
  return text;
}

}  // namespace orvalis
