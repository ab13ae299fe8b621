// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Sqlite.h"

#include <sqlite3.h>

#include <limits>

namespace kinetics::journal {

namespace {

void Check(int code) {
  if (code != SQLITE_OK) {
    // Extended codes keep the primary code in their low byte: SQLITE_IOERR_WRITE, 778, becomes 10,
    // SQLITE_IOERR.
    throw SqlError{code & 0xff};
  }
}

} // namespace

Connection::~Connection() { Close(); }

int Connection::Open(const std::string& path) {
  Close();
  const int code =
      sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  // SQLite usually hands back a handle even when opening fails, and it must be closed too.
  if (code != SQLITE_OK) {
    Close();
  }
  return code & 0xff;
}

void Connection::Close() {
  if (m_db != nullptr) {
    // With a statement still unfinalized, the v2 form puts off the real closing until that
    // statement goes.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
  }
}

void Connection::Execute(std::string_view sql) {
  Check(sqlite3_exec(m_db, std::string(sql).c_str(), nullptr, nullptr, nullptr));
}

std::int64_t Connection::Integer(std::string_view sql) {
  Statement statement(*this, sql);
  // No row reads as 0, the same as a stored 0.
  return statement.Step() ? statement.Integer(0) : 0;
}

std::string Connection::Text(std::string_view sql) {
  Statement statement(*this, sql);
  return statement.Step() ? statement.Text(0) : std::string();
}

std::int64_t Connection::LastInsertRowId() const { return sqlite3_last_insert_rowid(m_db); }

Statement::Statement(const Connection& connection, std::string_view sql)
    : m_db(connection.Handle()) {
  // The length is passed, so the view needs no terminating null. On failure SQLite leaves
  // m_statement null, so a throw here leaks nothing.
  Check(sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr));
}

Statement::~Statement() { sqlite3_finalize(m_statement); }

bool Statement::Step() {
  const int code = sqlite3_step(m_statement);
  if (code == SQLITE_ROW) {
    return true;
  }
  if (code != SQLITE_DONE) {
    throw SqlError{code & 0xff};
  }
  return false;
}

void Statement::Reset() {
  // A statement in mid-step refuses new bindings, so this comes first. Its result only repeats the
  // last step's error, which Step has thrown.
  sqlite3_reset(m_statement);
  sqlite3_clear_bindings(m_statement);
}

void Statement::ExpectType(int column, int type) const {
  // Asked before the value is read, since a converting read makes the type undefined. NULL fails
  // here too.
  if (sqlite3_column_type(m_statement, column) != type) {
    throw SqlError{SQLITE_MISMATCH};
  }
}

std::int64_t Statement::Integer(int column) const {
  ExpectType(column, SQLITE_INTEGER);
  return sqlite3_column_int64(m_statement, column);
}

int Statement::Int(int column) const {
  const std::int64_t value = Integer(column);
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    throw SqlError{SQLITE_MISMATCH};
  }
  return static_cast<int>(value);
}

double Statement::Real(int column) const {
  ExpectType(column, SQLITE_FLOAT);
  return sqlite3_column_double(m_statement, column);
}

std::string Statement::Text(int column) const {
  ExpectType(column, SQLITE_TEXT);
  const auto* text = sqlite3_column_text(m_statement, column);
  // Taken after the text call, so it counts the bytes of the UTF-8 form, embedded nulls included.
  const int size = sqlite3_column_bytes(m_statement, column);
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text), size);
}

void Statement::BindOne(int index, std::int64_t value) {
  Check(sqlite3_bind_int64(m_statement, index, value));
}

void Statement::BindOne(int index, double value) {
  Check(sqlite3_bind_double(m_statement, index, value));
}

void Statement::BindOne(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may be gone by Step.
  Check(sqlite3_bind_text(m_statement, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT));
}

// Taking the write lock at once keeps what is read inside true until the commit.
Transaction::Transaction(Connection& db) : m_db(db) { m_db.Execute("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  if (!m_committed) {
    // Not through Execute, whose throw during unwinding would end the program.
    sqlite3_exec(m_db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

void Transaction::Commit() {
  m_db.Execute("COMMIT");
  // Set only after COMMIT succeeds; if it throws, the destructor still rolls back.
  m_committed = true;
}

} // namespace kinetics::journal
