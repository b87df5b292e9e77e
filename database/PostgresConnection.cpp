/*
 * Runs SQL on one libpq connection. Execute and Query pass through Run, which numbers the "?"
 * marks, sends the parameters as text and turns a failure into TDatabaseError; Query wraps the
 * finished result for reading row by row. AppendRows opens a COPY that holds the connection until
 * the writer's Finish or destructor, so no other statement can run in between. String values pass
 * MarkNonUtf8Bytes on the way out and RestoreMarkedBytes on the way back. Rollback sends its
 * statement without Run, as it may not throw.
 */
#include "database/PostgresConnection.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <type_traits>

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
  // The message is copied before the throw, because unwinding may release the result that owns it.
  // Libpq ends its messages with a line break, which is cut off below.
  std::string text(what);
  text += ": ";
  text += message && *message ? message : "unknown error";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  throw TDatabaseError(text);
}

// "?" marks become "$1", "$2", ...: the statements of this program carry no "?" elsewhere.
std::string NumberedParameters(std::string_view sql) {
  // "a = ? AND b = ?" becomes "a = $1 AND b = $2", so the order of the marks is the order of the
  // parameters.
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
  // to_chars gives the shortest digits that read back as the same double, at most 24 characters,
  // so the buffer suffices.
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

// Parameters as text, which the server converts to the column's type.
class TTextParams {
 public:
  // Texts gets its full size first and is never resized: Pointers holds the addresses of its
  // strings, which a reallocation or a copy of this object would leave dangling.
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
  // Null types let the server infer the type of each parameter, and the last 0 asks for results as
  // text, which TPostgresRows parses.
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
  // Result is declared before Rows and so is filled first; Rows must count from the member, as the
  // parameter is null after the move.
  explicit TPostgresRows(TResultPtr result) : Result(std::move(result)), Rows(Pq().PQntuples(Result.get())) {}
  bool Next() override { return ++Row < Rows; }
  bool IsNull(int column) const override { return Pq().PQgetisnull(Result.get(), Row, column) != 0; }
  int64_t Whole(int column) const override {
    // Stays 0 when the text does not start with a number, as with SQL NULL, which libpq gives as
    // empty text. "12.7" gives 12.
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

// How a column's values travel in the binary COPY format; Unknown keeps the table's COPY in text.
enum class TWireType { Unknown, Int4, Int8, Float8, Text, Timestamp };

TWireType WireTypeOf(std::string_view typeName) {
  if (typeName == "int4") return TWireType::Int4;
  if (typeName == "int8") return TWireType::Int8;
  if (typeName == "float8") return TWireType::Float8;
  if (typeName == "text" || typeName == "varchar" || typeName == "bpchar") return TWireType::Text;
  if (typeName == "timestamp") return TWireType::Timestamp;
  return TWireType::Unknown;
}

// The types of the columns as the table has them (an older database may differ from the
// current layout); all Unknown when one of them is not a type sent in binary.
std::vector<TWireType> ColumnWireTypes(PGconn* conn, std::string_view table,
                                       std::span<const std::string_view> columns) {
  const TDbValue name[] = {std::string(table)};
  TResultPtr result = Run(conn,
                          "SELECT a.attname, t.typname FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid "
                          "WHERE a.attrelid = to_regclass(lower(?)) AND a.attnum > 0 AND NOT a.attisdropped",
                          name);
  // Filled in the order of columns, not of the table. For a table that does not exist to_regclass
  // is null, so no row comes back and all entries stay Unknown.
  std::vector<TWireType> types(columns.size(), TWireType::Unknown);
  for (int row = 0; row < Pq().PQntuples(result.get()); ++row) {
    const std::string column = UpperCase(Pq().PQgetvalue(result.get(), row, 0));
    for (size_t i = 0; i < columns.size(); ++i)
      if (UpperCase(columns[i]) == column) types[i] = WireTypeOf(Pq().PQgetvalue(result.get(), row, 1));
  }
  // One COPY has one format, so a single unknown column rules out binary for all. The writer
  // relies on this and looks at the first entry alone.
  if (std::find(types.begin(), types.end(), TWireType::Unknown) != types.end())
    std::fill(types.begin(), types.end(), TWireType::Unknown);
  return types;
}

// Microseconds from 2000-01-01 of a stamp text "yyyy-mm-dd hh:mm:ss[.fff]", as the server reads it.
std::optional<int64_t> StampMicroseconds(std::string_view text) {
  int v[7] = {0, 0, 0, 0, 0, 0, 0};
  const int widths[6] = {4, 2, 2, 2, 2, 2};
  const char after[6] = {'-', '-', ' ', ':', ':', '\0'};
  size_t at = 0;
  for (int i = 0; i < 6; ++i) {
    const auto [end, error] =
        std::from_chars(text.data() + at, text.data() + std::min(text.size(), at + widths[i]), v[i]);
    // Each field must fill its width: in "2024-1-05" the month stops at the "-" after one digit
    // and the stamp is refused.
    if (error != std::errc() || end != text.data() + at + widths[i]) return std::nullopt;
    at += static_cast<size_t>(widths[i]);
    if (i < 5) {
      if (at >= text.size() || text[at] != after[i]) return std::nullopt;
      ++at;
    }
  }
  if (at < text.size()) {
    if (text[at] != '.' || text.size() - at - 1 != 3) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data() + at + 1, text.data() + text.size(), v[6]);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  }
  // Days from the civil date (proleptic Gregorian), then from 2000-01-01.
  const int y = v[1] <= 2 ? v[0] - 1 : v[0];
  // Years run from March, so that a leap day comes last, and are grouped in eras of 400. For
  // 2000-03-01: y = 2000, era = 5, yoe = 0, doy = 0, and days = 5 * 146097 - 719468 - 10957 = 60,
  // the 31 and 29 days of January and February. The y - 399 rounds negative years down instead of
  // towards zero.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (v[1] + (v[1] > 2 ? -3 : 9)) + 2) / 5 + v[2] - 1;
  const int64_t days = int64_t{era} * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468 - 10957;
  return ((days * 24 + v[3]) * 60 + v[4]) * 60'000'000 + int64_t{v[5]} * 1'000'000 + int64_t{v[6]} * 1000;
}

// Rows travel with COPY in blocks, instead of one statement per row: in the binary format when
// every column is of a type sent that way (the server then parses no numbers or dates), else as
// text.
class TPostgresCopyWriter final : public TDbRowWriter {
 public:
  TPostgresCopyWriter(PGconn* conn, std::string_view table, std::span<const std::string_view> columns)
      : Conn(conn), Types(ColumnWireTypes(conn, table, columns)), Table(table) {
    // Types is loaded in the initialiser list, as the connection takes no catalogue query once
    // COPY has begun. With no columns the text format is used.
    Binary = !Types.empty() && Types.front() != TWireType::Unknown;
    const std::string sql =
        "COPY " + SqlTableColumns(table, columns) + " FROM STDIN" + (Binary ? " (FORMAT binary)" : "");
    TResultPtr result(Pq().PQexec(conn, sql.c_str()));
    if (!result || Pq().PQresultStatus(result.get()) != PGRES_COPY_IN) Fail(conn, "Cannot start " + sql, result.get());
    Open = true;
    // The length is given because the header holds zero bytes, at the first of which a plain C
    // string would end.
    if (Binary) Buffer.append("PGCOPY\n\377\r\n\0\0\0\0\0\0\0\0\0", 19);
  }
  ~TPostgresCopyWriter() override {
    // Abandoned: end the copy with an error so that the connection stays usable.
    if (Open) {
      // The error makes the server discard the rows sent so far; the results are then read up to
      // the null one, which marks the end of the command.
      Pq().PQputCopyEnd(Conn, "abandoned");
      while (PGresult* r = Pq().PQgetResult(Conn)) Pq().PQclear(r);
    }
  }

  void Add(std::span<const TDbValue> row) override {
    if (Binary)
      AddBinary(row);
    else
      AddText(row);
    if (Buffer.size() >= kBlockSize) Send();
  }

  void Finish() override {
    if (Binary) AppendBig(int16_t{-1});
    Send();
    // Cleared before PQputCopyEnd, so that the destructor does not end the COPY a second time if
    // this fails. Should Send throw above, Open is still true and the destructor does the ending.
    Open = false;
    if (Pq().PQputCopyEnd(Conn, nullptr) != 1) Fail(Conn, "Cannot end COPY");
    // Rows the server rejects may first be reported here and not when they were added. The message
    // is copied and the remaining results are read before the throw, which leaves the connection
    // ready for a Rollback.
    TResultPtr result(Pq().PQgetResult(Conn));
    const bool ok = result && Pq().PQresultStatus(result.get()) == PGRES_COMMAND_OK;
    std::string error = ok ? "" : (result ? Pq().PQresultErrorMessage(result.get()) : Pq().PQerrorMessage(Conn));
    while (PGresult* r = Pq().PQgetResult(Conn)) Pq().PQclear(r);
    if (!ok) throw TDatabaseError("COPY failed: " + error);
  }

 private:
  static constexpr size_t kBlockSize = 1 << 20;

  void AddText(std::span<const TDbValue> row) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i) Buffer += '\t';
      if (const auto* whole = std::get_if<int64_t>(&row[i])) {
        AppendNumber(Buffer, *whole);
      } else if (const auto* real = std::get_if<double>(&row[i])) {
        AppendNumber(Buffer, *real);
      } else if (const auto* text = std::get_if<std::string>(&row[i])) {
        // A text of the two characters \N gets its backslash doubled, so it stays distinct from
        // the NULL mark below.
        AppendEscaped(MarkNonUtf8Bytes(*text));
      } else {
        Buffer += "\\N";
      }
    }
    Buffer += '\n';
  }

  template <typename T>
  void AppendBig(T value) {
    using U = std::conditional_t<sizeof(T) == 8, uint64_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint16_t>>;
    // Copying the bits into an unsigned type makes the shifts work for negative values and doubles
    // alike. The highest byte goes first whatever the host's order: int32_t 4 becomes 00 00 00 04.
    // The argument's type sets the width, so callers must pass the size the field needs.
    U bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 8 * (sizeof bits - 1); shift >= 0; shift -= 8) Buffer += static_cast<char>((bits >> shift) & 0xFF);
  }
  void AppendField(std::string_view bytes) {
    AppendBig(static_cast<int32_t>(bytes.size()));
    Buffer.append(bytes);
  }
  // The column counts from 0 and is shown from 1. Buffer may hold part of a row by then, so after
  // a refusal the writer can only be dropped; its destructor ends the COPY with an error.
  [[noreturn]] void Refuse(size_t column, const std::string& why) const {
    throw TDatabaseError("COPY of " + Table + " failed: column " + std::to_string(column + 1) + " " + why);
  }
  // A whole number the column takes, from a whole or a real value (a real only when whole).
  int64_t WholeOf(size_t column, const TDbValue& value) const {
    if (const auto* whole = std::get_if<int64_t>(&value)) return *whole;
    const double real = std::get<double>(value);
    // NaN differs from its own floor, and infinity exceeds the limit, which lies just under 2^63,
    // so the cast below is defined. 3.0 passes and 3.5 is refused.
    if (real != std::floor(real) || std::abs(real) > 9.2e18) Refuse(column, "takes whole numbers");
    return static_cast<int64_t>(real);
  }

  void AddBinary(std::span<const TDbValue> row) {
    if (row.size() != Types.size()) Refuse(row.size(), "is not in the table's list");
    AppendBig(static_cast<int16_t>(row.size()));
    for (size_t i = 0; i < row.size(); ++i) {
      const TDbValue& value = row[i];
      if (std::holds_alternative<std::monostate>(value)) {
        // NULL is a length of -1 with no bytes after it, whatever the type.
        AppendBig(int32_t{-1});
        continue;
      }
      const auto* text = std::get_if<std::string>(&value);
      switch (Types[i]) {
        case TWireType::Int4: {
          if (text) Refuse(i, "takes numbers");
          const int64_t whole = WholeOf(i, value);
          // The cast alone would wrap 3000000000 to -1294967296.
          if (whole < INT32_MIN || whole > INT32_MAX) Refuse(i, "takes 32-bit numbers");
          AppendBig(int32_t{4});
          AppendBig(static_cast<int32_t>(whole));
          break;
        }
        case TWireType::Int8:
          if (text) Refuse(i, "takes numbers");
          AppendBig(int32_t{8});
          AppendBig(WholeOf(i, value));
          break;
        case TWireType::Float8: {
          if (text) Refuse(i, "takes numbers");
          const auto* whole = std::get_if<int64_t>(&value);
          AppendBig(int32_t{8});
          AppendBig(whole ? static_cast<double>(*whole) : std::get<double>(value));
          break;
        }
        case TWireType::Text:
          if (text) {
            AppendField(MarkNonUtf8Bytes(*text));
          } else {
            std::string number;
            if (const auto* whole = std::get_if<int64_t>(&value))
              AppendNumber(number, *whole);
            else
              AppendNumber(number, std::get<double>(value));
            AppendField(number);
          }
          break;
        case TWireType::Timestamp: {
          const std::optional<int64_t> micro = text ? StampMicroseconds(*text) : std::nullopt;
          if (!micro) Refuse(i, "takes dates as yyyy-mm-dd hh:mm:ss.fff");
          AppendBig(int32_t{8});
          AppendBig(*micro);
          break;
        }
        case TWireType::Unknown: Refuse(i, "has a type sent as text");
      }
    }
  }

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
  std::vector<TWireType> Types;
  std::string Table;
  bool Binary = false;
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
    // Copied first, as PQfinish frees the connection together with its message; a failed
    // connection must be finished too.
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
    // In milliseconds, so 30 seconds become "30000"; int64_t keeps the product from overflowing,
    // and 0 switches the limit off. set_config is used because SET takes no parameters, and its
    // false makes the value last for the session.
    const TDbValue limit[] = {std::to_string(int64_t{std::max(timeouts.StatementSeconds, 0)} * 1000)};
    Execute("SELECT set_config('statement_timeout', ?, false)", limit);
  }
}

// A row writer uses this connection in its destructor and must be gone by now; rows from Query own
// their result and may outlive it.
TPostgresConnection::~TPostgresConnection() { Pq().PQfinish(Conn); }

void TPostgresConnection::Execute(std::string_view sql, std::span<const TDbValue> params) { Run(Conn, sql, params); }

std::unique_ptr<TDbRows> TPostgresConnection::Query(std::string_view sql, std::span<const TDbValue> params) {
  // The whole result is in memory before this returns, so other statements may run while the rows
  // are read.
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
    // A failed LOCK leaves the transaction aborted, and the server then rejects further statements
    // until it is ended.
    Rollback();
    throw TDatabaseError(std::string("Cannot lock Sizing_Main to give the Sizing its key: ") + error.what());
  }
}

void TPostgresConnection::Commit() { Execute("COMMIT"); }

void TPostgresConnection::Rollback() noexcept {
  if (Pq().PQtransactionStatus(Conn) == PQTRANS_IDLE) return;
  // Execute could throw, which in a noexcept function ends the program. PQclear accepts the null
  // that PQexec may return on a lost connection.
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

// The server refuses VACUUM inside a transaction block, so none may be open.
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
    // In "ann@host:5432" the first ":" comes after the "@" and belongs to the port, so nothing is
    // replaced.
    if (at != std::string::npos && at > start && colon < at) text.replace(colon + 1, at - colon - 1, "***");
  }
  // Covers a password given as an option: "?password=pw&x=1" becomes "?password=***&x=1". The
  // search resumes after the stars, so it moves forward and ends.
  for (size_t pos = 0; (pos = text.find("password=", pos)) != std::string::npos;) {
    const size_t begin = pos + 9;
    const size_t end = text.find_first_of("& ", begin);
    text.replace(begin, (end == std::string::npos ? text.size() : end) - begin, "***");
    pos = begin + 3;
  }
  return text;
}

}  // namespace orvalis
