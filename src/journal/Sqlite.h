// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A thin layer over SQLite's C API for the journal: a connection, its
// prepared statements and its transactions, which close themselves, and one
// error type. Every step of a transaction can fail the same few ways, so a
// failure is thrown as SqlError and turned into an outcome where the
// journal's operations begin. A column read as another type than it holds
// is SQLITE_MISMATCH: SQLite would quietly convert it.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace kinetics::journal {

struct SqlError {
  int code; // SQLite's primary result code
};

class Statement;

class Connection {
public:
  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens an existing file for reading and writing, never through a symbolic
  // link; answers SQLite's result code.
  int Open(const std::string& path);
  void Close();

  void Execute(std::string_view sql);
  // The first column of the first row, for a pragma or a count.
  std::int64_t Integer(std::string_view sql);
  std::string Text(std::string_view sql);
  std::int64_t LastInsertRowId() const;

  sqlite3* Handle() const { return m_db; }

private:
  sqlite3* m_db = nullptr;
};

class Statement {
public:
  Statement(const Connection& connection, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds the parameters in order, from 1, after a Reset of any earlier use.
  template <class... Values> Statement& Bind(const Values&... values) {
    Reset();
    int index = 0;
    (BindOne(++index, values), ...);
    return *this;
  }

  // Answers true while a row is there to read.
  bool Step();
  void Run() { Step(); }

  // The column's value, which must be of that type.
  std::int64_t Integer(int column) const;
  int Int(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;

private:
  void Reset();
  void BindOne(int index, std::int64_t value);
  void BindOne(int index, int value) { BindOne(index, static_cast<std::int64_t>(value)); }
  void BindOne(int index, bool value) { BindOne(index, static_cast<std::int64_t>(value)); }
  void BindOne(int index, double value);
  void BindOne(int index, std::string_view value);
  void BindOne(int index, const std::string& value) { BindOne(index, std::string_view(value)); }

  void ExpectType(int column, int type) const;

  sqlite3* m_db;
  sqlite3_stmt* m_statement = nullptr;
};

// BEGIN IMMEDIATE, rolled back unless committed, so that a throw leaves the
// file as it was.
class Transaction {
public:
  explicit Transaction(Connection& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

private:
  Connection& m_db;
  bool m_committed = false;
};

} // namespace kinetics::journal
