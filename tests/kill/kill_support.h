#pragma once
// What both kill tests check after a kill, straight through SQLite and through the store.
#include "platform/prefs/prefs.h"

#include <sqlite3.h>

#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace killtest {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::int32_t>;

// PRAGMA integrity_check straight through SQLite, leaving the journal as the kill left it so the
// store's own open sees the same file.
/// Appends what the child wrote to `fd` within `timeoutMs` to `buffer`; false when nothing came
/// (or nothing more will).
inline bool readPipe(int fd, std::vector<char>& buffer, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return false;
  char chunk[4096];
  const ssize_t got = ::read(fd, chunk, sizeof chunk);
  if (got <= 0) return false;
  buffer.insert(buffer.end(), chunk, chunk + got);
  return true;
}

/// Forks a child that runs `child(writeEnd)`, which must end the process itself, with a pipe
/// back to this one. Returns its pid and sets `readEnd`; -1 (said on stderr) when it cannot.
template <class Child> pid_t forkWithPipe(Child&& child, int& readEnd) {
  int fds[2];
  if (::pipe(fds) != 0) {
    std::perror("pipe");
    return -1;
  }
  // What is buffered now would be written twice, once by each process.
  std::cout.flush();
  std::cerr.flush();
  const pid_t pid = ::fork();
  if (pid < 0) {
    std::perror("fork");
    return -1;
  }
  if (pid == 0) {
    ::close(fds[0]);
    child(fds[1]);
    ::_exit(9);
  }
  ::close(fds[1]);
  readEnd = fds[0];
  return pid;
}

inline std::string integrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    out = std::string("cannot open: ") + (db ? sqlite3_errmsg(db) : "out of memory");
  } else {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
      out = std::string("cannot check: ") + sqlite3_errmsg(db);
    } else {
      int rc;
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        out += (out.empty() ? "" : "; ") + std::string(text ? text : "");
      }
      if (rc != SQLITE_DONE) out += std::string(" (check failed: ") + sqlite3_errmsg(db) + ")";
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close_v2(db);
  return out;
}

inline bool anyMovedAside(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().filename().string().find("corrupt") != std::string::npos) return true;
  return false;
}

inline Values readAll(platform::PrefsBackend& store) {
  Values out;
  for (auto& [key, value] : store.all()) out[key] = value;
  return out;
}

} // namespace killtest
