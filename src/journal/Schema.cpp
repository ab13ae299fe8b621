// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Schema.h"

#include <string>

namespace kinetics::journal {

namespace {

// "KNT1" in the file's application_id: tells this program's journal from any
// other SQLite file.
constexpr std::int64_t ApplicationId = 0x4B4E5431;

constexpr const char* WorkTable = R"sql(
CREATE TABLE work (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  created INTEGER NOT NULL,
  changed INTEGER NOT NULL,
  archived INTEGER NOT NULL DEFAULT 0,
  student TEXT NOT NULL DEFAULT '');
)sql";

constexpr const char* RunTable = R"sql(
CREATE TABLE run (
  work INTEGER NOT NULL,
  number INTEGER NOT NULL,
  start TEXT NOT NULL,
  temperature_text TEXT NOT NULL,
  catalyst INTEGER NOT NULL,
  order_choice INTEGER NOT NULL,
  ended INTEGER NOT NULL,
  PRIMARY KEY (work, number)) WITHOUT ROWID;
)sql";

constexpr const char* ReadingTable = R"sql(
CREATE TABLE reading (
  work INTEGER NOT NULL,
  run INTEGER NOT NULL,
  row INTEGER NOT NULL,
  seconds INTEGER NOT NULL,
  concentration REAL NOT NULL,
  time_text TEXT NOT NULL,
  concentration_text TEXT NOT NULL,
  PRIMARY KEY (work, run, row)) WITHOUT ROWID;
)sql";

constexpr const char* CheckTable = R"sql(
CREATE TABLE check_attempt (
  work INTEGER NOT NULL,
  position INTEGER NOT NULL,
  kind INTEGER NOT NULL,
  run INTEGER NOT NULL,
  second_run INTEGER NOT NULL,
  order_choice INTEGER NOT NULL,
  typed_text TEXT NOT NULL,
  PRIMARY KEY (work, position)) WITHOUT ROWID;
)sql";

// Version 1 also kept each run's model and each check's verdict.
constexpr const char* SetVersion1Aside = R"sql(
ALTER TABLE run RENAME TO run_1;
ALTER TABLE check_attempt RENAME TO check_attempt_1;
)sql";

constexpr const char* CopyVersion1 = R"sql(
INSERT INTO run SELECT work, number, start, temperature_text, catalyst, order_choice, ended
  FROM run_1;
INSERT INTO check_attempt SELECT work, position, kind, run, second_run, order_choice, typed_text
  FROM check_attempt_1;
DROP TABLE run_1;
DROP TABLE check_attempt_1;
)sql";

void SetVersion(Connection& db) {
  db.Execute("PRAGMA application_id=" + std::to_string(ApplicationId));
  db.Execute("PRAGMA user_version=" + std::to_string(SchemaVersion));
}

} // namespace

// An empty file is a fresh journal; anything else must carry this program's
// application_id and pass SQLite's check.
SchemaState ReadSchemaState(Connection& db) {
  const std::int64_t objects = db.Integer("SELECT count(*) FROM sqlite_schema");
  const std::int64_t application = db.Integer("PRAGMA application_id");
  const std::int64_t version = db.Integer("PRAGMA user_version");
  if (objects == 0 && application == 0 && version == 0) {
    return SchemaState::Fresh;
  }
  if (application != ApplicationId || version < 1) {
    return SchemaState::Foreign;
  }
  // Read no further: a newer version may keep its tables otherwise.
  if (version > SchemaVersion) {
    return SchemaState::Newer;
  }
  if (db.Text("PRAGMA quick_check") != "ok") {
    return SchemaState::Foreign;
  }
  return version == SchemaVersion ? SchemaState::Current : SchemaState::Older;
}

void CreateSchema(Connection& db) {
  Transaction transaction(db);
  // Another copy may have made it since the file was read.
  if (db.Integer("SELECT count(*) FROM sqlite_schema") == 0) {
    db.Execute(std::string(WorkTable) + RunTable + ReadingTable + CheckTable);
    SetVersion(db);
  }
  transaction.Commit();
}

void UpgradeSchema(Connection& db) {
  Transaction transaction(db);
  // Another copy may have converted it since the file was read.
  if (db.Integer("PRAGMA user_version") == 1) {
    db.Execute(std::string(SetVersion1Aside) + RunTable + CheckTable + CopyVersion1);
    SetVersion(db);
  }
  transaction.Commit();
}

} // namespace kinetics::journal
