// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Files.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace kinetics::journal {

namespace {

// Makes the journal's database file private, and sets a broken journal or single works aside under
// a name not yet taken. MoveAside renames the database with its companion files, while CopyAside
// copies the open database and deletes the other works from the copy. Both get their target from
// AsideName.
bool Exists(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

// A name no file of the folder has, with or without SQLite's own suffixes.
std::string AsideName(const std::string& folder, std::int64_t now) {
  const std::time_t time = static_cast<std::time_t>(now);
  std::tm local{};
  localtime_r(&time, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  const std::string stem = folder + "/journal-broken-" + date;
  std::string target = stem + ".db";
  // The suffixed names count too, since MoveAside renames onto them and rename() replaces what is
  // there.
  for (int copy = 2; Exists(target) || Exists(target + "-wal") || Exists(target + "-journal");
       ++copy) {
    target = stem + "-" + std::to_string(copy) + ".db";
  }
  return target;
}

// Works 3 and 8 give "3, 8". An empty list would make CopyAside delete every work from the copy,
// as SQLite takes NOT IN () as true.
std::string WorkList(const std::vector<std::int64_t>& works) {
  std::string list;
  for (const std::int64_t work : works) {
    list += (list.empty() ? "" : ", ") + std::to_string(work);
  }
  return list;
}

} // namespace

bool MakePrivateFile(const std::string& path) {
  // Without O_TRUNC an existing journal keeps its content.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    return false;
  }
  struct stat status {};
  const bool made = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                    ((status.st_mode & 07777) == 0600 || fchmod(fd, 0600) == 0);
  // Closing drops the POSIX locks this process holds on the file, so this must run before SQLite
  // opens it.
  close(fd);
  return made;
}

std::string MoveAside(const std::string& folder, std::int64_t now) {
  const std::string target = AsideName(folder, now);
  const std::string journal = folder + "/journal.db";
  if (std::rename(journal.c_str(), target.c_str()) != 0) {
    return {};
  }
  // SQLite finds these files by the database's name, so they take the target's name. Either may be
  // absent, hence the ignored result.
  for (const char* suffix : {"-wal", "-journal"}) {
    std::rename((journal + suffix).c_str(), (target + suffix).c_str());
  }
  std::remove((journal + "-shm").c_str());
  return target;
}

// A copy of the whole file, then every other work taken out of the copy: the
// kept rows are the very values, whatever their types.
std::string CopyAside(Connection& db, const std::string& folder,
                      const std::vector<std::int64_t>& works, std::int64_t now) {
  const std::string target = AsideName(folder, now);
  // VACUUM INTO accepts an existing file if it is empty, so the copy has mode 0600 from the start.
  if (!MakePrivateFile(target)) {
    throw SqlError{SQLITE_CANTOPEN};
  }
  try {
    Statement(db, "VACUUM INTO ?").Bind(target).Run();
    Connection copy;
    if (const int code = copy.Open(target); code != SQLITE_OK) {
      throw SqlError{code};
    }
    // Overwrites the deleted rows, which would otherwise stay readable in the copy's free pages.
    copy.Execute("PRAGMA secure_delete=ON");
    const std::string others = " NOT IN (" + WorkList(works) + ")";
    Transaction transaction(copy);
    for (const char* table : {"reading", "run", "check_attempt"}) {
      copy.Execute(std::string("DELETE FROM ") + table + " WHERE work" + others);
    }
    copy.Execute("DELETE FROM work WHERE id" + others);
    transaction.Commit();
  } catch (const SqlError&) {
    // A failed copy may still hold the other works.
    std::remove(target.c_str());
    throw;
  }
  return target;
}

} // namespace kinetics::journal
