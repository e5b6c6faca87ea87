#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <limits>
#include <system_error>
#include <thread>

namespace platform {
namespace {

namespace fs = std::filesystem;

struct DbClose {
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct StmtFinalize {
  void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
};
// Not an owner: hands a kept statement back ready for its next use on every return path.
struct StmtRewind {
  void operator()(sqlite3_stmt* stmt) const noexcept {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};
using DbHandle = std::unique_ptr<sqlite3, DbClose>;
using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalize>;
using StmtUse = std::unique_ptr<sqlite3_stmt, StmtRewind>;

// While writes are held in memory, each later write tries again but waits at most this long, so
// a store held elsewhere costs one wait, not one per write.
constexpr std::chrono::milliseconds kRetryLockWait{5};
// Two instances setting up one store can each hold a read lock while asking for the write lock
// (the WAL switch needs it); SQLite then fails one of them at once instead of waiting. Opening
// starts over until the other one is through, for at most this long.
constexpr auto kOpenPatience = std::chrono::seconds(2);
constexpr auto kOpenRetryPause = std::chrono::milliseconds(10);

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert = "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kExists = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kList = "SELECT key, value FROM prefs ORDER BY key";

// SQLite wants UTF-8 file names on every platform; path::string() is the ANSI page on Windows.
std::string utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

std::string shown(const fs::path& path) { return quotedForLog(utf8(path), kLogPathChars); }

enum class Problem { Corrupt, InUse, Unavailable };

// Only a damaged file is moved aside; a locked, read-only or missing one is left alone.
Problem classify(int rc) {
  const int primary = rc & 0xff;
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return Problem::Corrupt;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Problem::InUse;
  return Problem::Unavailable;
}

struct Failure {
  Problem problem;
  std::string reason;
};

Failure sqliteFailure(sqlite3* db, int rc) {
  return {classify(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  if (!text) return {};
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))};
}

int bindKey(sqlite3_stmt* stmt, std::string_view key) {
  // A default string_view has no data pointer, which SQLite would bind as NULL: a key that
  // never matches and never conflicts.
  const char* text = key.data() ? key.data() : "";
  return sqlite3_bind_text64(stmt, 1, text, key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Runs a fixed statement and returns its first column of its first row ("" when no row).
std::optional<Failure> queryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  const StmtHandle stmt(raw);
  if (rc != SQLITE_OK) return sqliteFailure(db, rc);
  out.clear();
  bool first = true;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    if (first) out = columnText(raw, 0);
    first = false;
  }
  if (rc != SQLITE_DONE) return sqliteFailure(db, rc);
  return std::nullopt;
}

std::optional<Failure> execute(sqlite3* db, const char* sql) {
  std::string ignored;
  return queryText(db, sql, ignored);
}

// The statements are written against exactly this table; anything else would make every
// write fail (no key to conflict on) or read the wrong thing.
std::optional<Failure> checkTableShape(sqlite3* db, bool& tableExists) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(
      db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", -1, &raw,
      nullptr);
  const StmtHandle stmt(raw);
  if (rc != SQLITE_OK) return sqliteFailure(db, rc);
  bool keyOk = false;
  bool valueOk = false;
  int columns = 0;
  std::string seen;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const std::string name = columnText(raw, 0);
    const std::string type = columnText(raw, 1);
    const bool notNull = sqlite3_column_int(raw, 2) != 0;
    const int pk = sqlite3_column_int(raw, 3);
    ++columns;
    seen += (seen.empty() ? "" : ", ") + name + " " + type;
    if (sqlite3_stricmp(name.c_str(), "key") == 0)
      keyOk = sqlite3_stricmp(type.c_str(), "TEXT") == 0 && pk == 1;
    else if (sqlite3_stricmp(name.c_str(), "value") == 0)
      valueOk = sqlite3_stricmp(type.c_str(), "INTEGER") == 0 && notNull && pk == 0;
  }
  if (rc != SQLITE_DONE) return sqliteFailure(db, rc);
  tableExists = columns > 0;
  if (tableExists && !(columns == 2 && keyOk && valueOk))
    return Failure{Problem::Corrupt, "its prefs table has the wrong shape (" + seen + ")"};
  return std::nullopt;
}

std::optional<Failure> prepareKept(sqlite3* db, const char* sql, StmtHandle& out) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  out.reset(raw);
  if (rc != SQLITE_OK) return sqliteFailure(db, rc);
  return std::nullopt;
}

class SqlitePrefs final : public PrefsBackend {
public:
  struct Opened {
    std::unique_ptr<SqlitePrefs> store;
    Failure failure;
  };

  static Opened open(const fs::path& file) {
    const auto giveUp = std::chrono::steady_clock::now() + kOpenPatience;
    for (;;) {
      auto store = std::unique_ptr<SqlitePrefs>(new SqlitePrefs(file));
      auto failure = store->connect();
      if (!failure) return {std::move(store), {}};
      if (failure->problem != Problem::InUse || std::chrono::steady_clock::now() >= giveUp)
        return {nullptr, std::move(*failure)};
      store.reset();
      std::this_thread::sleep_for(kOpenRetryPause);
    }
  }

  std::optional<std::int32_t> get(std::string_view key) const override {
    if (const auto held = pending_.find(key); held != pending_.end()) return held->second;
    const StmtUse use(select_.get());
    if (const int rc = bindKey(use.get(), key); rc != SQLITE_OK) {
      logReadError(rc);
      return std::nullopt;
    }
    const int rc = sqlite3_step(use.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
      logReadError(rc);
      return std::nullopt;
    }
    return readValue(use.get(), 0, key);
  }

  // A failed read answers "present": the first-run set-up must never write over a value it
  // could not see.
  bool has(std::string_view key) const override {
    if (const auto held = pending_.find(key); held != pending_.end()) return held->second.has_value();
    const StmtUse use(exists_.get());
    int rc = bindKey(use.get(), key);
    if (rc == SQLITE_OK) rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    logReadError(rc);
    return true;
  }

  bool set(std::string_view key, std::int32_t value) override { return write(key, value); }

  // Success means the key is gone afterwards, whether or not it was there.
  bool remove(std::string_view key) override { return write(key, std::nullopt); }

  // BEGIN IMMEDIATE takes the write lock up front, so a store held elsewhere costs one busy
  // wait for the whole batch, not one per write.
  void beginBatch() override {
    if (batchDepth_++ > 0) return;
    batchRefusal_.reset();
    if (exec("BEGIN IMMEDIATE") != SQLITE_OK) {
      batchRefusal_ = Refusal::batch(db_.get());
      return;
    }
    // Writes the file refused earlier go in with this batch.
    for (const auto& [key, value] : pending_)
      if (!apply(key, value)) {
        batchRefusal_ = Refusal::of(key, db_.get());
        return;
      }
  }

  bool commitBatch() override {
    if (batchDepth_ == 0) return true;
    if (--batchDepth_ > 0) return !batchRefusal_;
    if (!batchRefusal_ && exec("COMMIT") != SQLITE_OK)
      batchRefusal_ = Refusal::batch(db_.get());
    if (!batchRefusal_) {
      settled();
      return true;
    }
    rollBack();
    refused(*batchRefusal_);
    batchRefusal_.reset();
    return false;
  }

  // Every commit is already durable (synchronous=FULL); this retries writes held in memory and
  // folds the journal into the file.
  void flush() override {
    if (batchDepth_ > 0) return;
    if (!pending_.empty()) {
      // A save point is worth the whole lock wait, even while writes are being refused.
      sqlite3_busy_timeout(db_.get(), waitMs(lockWait_));
      writePending(pending_.begin()->first);
      applyWait();
    }
    const int rc =
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK)
      Log::error("progress store ", shown(file_), ": checkpoint failed: ", sqlite3_errmsg(db_.get()));
  }

  void setLockWait(std::chrono::milliseconds wait) override {
    lockWait_ = std::max(wait, std::chrono::milliseconds{0});
    applyWait();
  }

  std::vector<std::pair<std::string, std::int32_t>> all() const override {
    std::map<std::string, std::int32_t, std::less<>> out;
    const StmtUse use(list_.get());
    int rc;
    while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
      std::string key = columnText(use.get(), 0);
      const std::int32_t value = readValue(use.get(), 1, key);
      out.insert_or_assign(std::move(key), value);
    }
    if (rc != SQLITE_DONE) logReadError(rc);
    for (const auto& [key, value] : pending_) {
      if (value) out.insert_or_assign(key, *value);
      else if (const auto found = out.find(key); found != out.end()) out.erase(found);
    }
    return {out.begin(), out.end()};
  }

private:
  explicit SqlitePrefs(fs::path file) : file_(std::move(file)) {}

  std::optional<Failure> connect() {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(utf8(file_).c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) return sqliteFailure(raw, rc);
    sqlite3* db = raw;

    // Until the file has passed its checks, closing must not checkpoint: a file that gets moved
    // aside keeps exactly the bytes it had, journal included.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    applyWait();

    std::string check;
    // The full check also compares every index with its table; the store is small enough for it
    // to be quick. The first problem is enough to decide, and keeps the log to one line.
    if (auto failure = queryText(db, "PRAGMA integrity_check(1)", check)) return failure;
    if (check != "ok") return Failure{Problem::Corrupt, "integrity check failed: " + oneLine(check)};
    if (sqlite3_db_readonly(db, "main") == 1)
      return Failure{Problem::Unavailable, "the file is read-only"};

    bool tableExists = false;
    if (auto failure = checkTableShape(db, tableExists)) return failure;

    std::string mode;
    if (auto failure = queryText(db, "PRAGMA journal_mode=WAL", mode)) return failure;
    if (sqlite3_stricmp(mode.c_str(), "wal") != 0)
      Log::warning("progress store ", shown(file_), ": journal stays \"", mode, "\" (WAL refused)");
    if (auto failure = execute(db, "PRAGMA synchronous=FULL")) return failure;
    if (!tableExists)
      if (auto failure = execute(db, kCreateTable)) return failure;

    for (const auto& [sql, stmt] : {std::pair{kSelect, &select_}, std::pair{kExists, &exists_},
                                    std::pair{kUpsert, &upsert_},
                                    std::pair{kDelete, &delete_}, std::pair{kList, &list_}})
      if (auto failure = prepareKept(db, sql, *stmt)) return failure;

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return std::nullopt;
  }

  // A present value that is not a 32-bit integer reads as 0; its row stays as it is until the
  // game writes the key.
  std::int32_t readValue(sqlite3_stmt* stmt, int column, std::string_view key) const {
    if (sqlite3_column_type(stmt, column) == SQLITE_INTEGER) {
      const sqlite3_int64 value = sqlite3_column_int64(stmt, column);
      if (value >= std::numeric_limits<std::int32_t>::min() &&
          value <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(value);
    }
    const std::string name(key);
    Log::errorOnce("prefs-value:" + utf8(file_) + ":" + name,
                   "progress store " + shown(file_) + ": value of \"" + name +
                       "\" is not a 32-bit integer; reading it as 0");
    return 0;
  }

  // What was refused ("key_coin" in quotes, or the batch) and SQLite's reason.
  struct Refusal {
    std::string what;
    std::string reason;
    static Refusal of(std::string_view key, sqlite3* db) {
      return {"\"" + std::string(key) + "\"", sqlite3_errmsg(db)};
    }
    static Refusal batch(sqlite3* db) { return {"a batch of writes", sqlite3_errmsg(db)}; }
  };

  int exec(const char* sql) { return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr); }

  // Runs one write in whatever transaction is open (or its own).
  bool apply(std::string_view key, const std::optional<std::int32_t>& value) {
    const StmtUse use(value ? upsert_.get() : delete_.get());
    int rc = bindKey(use.get(), key);
    if (rc == SQLITE_OK && value) rc = sqlite3_bind_int(use.get(), 2, *value);
    if (rc == SQLITE_OK) rc = sqlite3_step(use.get());
    return rc == SQLITE_DONE;
  }

  // Some errors (a full disk among them) already end the transaction.
  void rollBack() {
    if (sqlite3_get_autocommit(db_.get()) == 0) exec("ROLLBACK");
  }

  // The value is held in memory first, so reads see it whatever the file says.
  bool write(std::string_view key, std::optional<std::int32_t> value) {
    pending_.insert_or_assign(std::string(key), value);
    if (batchDepth_ > 0) {
      if (batchRefusal_) return false;
      if (apply(key, value)) return true;
      batchRefusal_ = Refusal::of(std::string(key), db_.get());
      return false;
    }
    return writePending(key);
  }

  // Writes everything held in memory: one write on its own, several in one transaction.
  bool writePending(std::string_view key) {
    std::optional<Refusal> refusal;
    if (pending_.size() == 1) {
      const auto& [only, value] = *pending_.begin();
      if (!apply(only, value)) refusal = Refusal::of(only, db_.get());
    } else if (exec("BEGIN IMMEDIATE") != SQLITE_OK) {
      refusal = Refusal::of(std::string(key), db_.get());
    } else {
      for (const auto& [held, value] : pending_)
        if (!apply(held, value)) {
          refusal = Refusal::of(held, db_.get());
          break;
        }
      if (!refusal && exec("COMMIT") != SQLITE_OK)
        refusal = Refusal::of(std::string(key), db_.get());
      if (refusal) rollBack();
    }
    if (!refusal) {
      settled();
      return true;
    }
    refused(*refusal);
    return false;
  }

  void settled() {
    if (refusing_) {
      Log::info("progress store ", shown(file_), ": writes go through again; the ", pending_.size(),
                " held in memory are saved");
    }
    const bool wasRefusing = refusing_;
    refusing_ = false;
    pending_.clear();
    if (wasRefusing) applyWait();
  }

  // One line per spell of refusals: a full disk must not flood the log with every write.
  void refused(const Refusal& refusal) {
    if (!refusing_)
      Log::error("progress store ", shown(file_), ": could not save ", refusal.what, ": ",
                 oneLine(refusal.reason), "; keeping it in memory and trying again with the next write");
    refusing_ = true;
    applyWait();
  }

  static int waitMs(std::chrono::milliseconds wait) {
    return static_cast<int>(std::min<std::chrono::milliseconds::rep>(wait.count(), 60'000));
  }

  // The busy handler's wait for the next statement: the set wait, cut short while refusing.
  void applyWait() {
    const auto wait = refusing_ ? std::min(lockWait_, kRetryLockWait) : lockWait_;
    sqlite3_busy_timeout(db_.get(), waitMs(wait));
  }

  // Reads can come every frame; one line per kind of failure is enough.
  void logReadError(int rc) const {
    const std::string message = sqlite3_errmsg(db_.get());
    Log::errorOnce("prefs-read:" + utf8(file_) + ":" + std::to_string(rc),
                   "progress store " + shown(file_) + ": read failed: " + message);
  }

  fs::path file_;
  // Declared before the statements so it is closed after they are finalized.
  DbHandle db_;
  StmtHandle select_;
  StmtHandle exists_;
  StmtHandle upsert_;
  StmtHandle delete_;
  StmtHandle list_;
  // Writes the file has not taken yet, newest value per key (nothing = removed).
  std::map<std::string, std::optional<std::int32_t>, std::less<>> pending_;
  int batchDepth_ = 0;
  std::optional<Refusal> batchRefusal_;
  bool refusing_ = false;
  std::chrono::milliseconds lockWait_ = kSetUpLockWait;
};

constexpr std::array<const char*, 3> kSiblings = {"-wal", "-shm", "-journal"};

fs::path withSuffix(const fs::path& file, const char* suffix) {
  fs::path out = file;
  out += suffix;
  return out;
}

std::string localStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool nameTaken(const fs::path& base) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(base, ec))) return true;
  for (const char* suffix : kSiblings)
    if (fs::exists(fs::symlink_status(withSuffix(base, suffix), ec))) return true;
  return false;
}

// Moves the store and its journal files to one fresh "<stem>.corrupt-<time>[-N].db" name.
// Nothing is ever deleted; if a move fails, the ones already made are undone.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
  const std::string prefix = utf8(file.stem()) + ".corrupt-" + localStamp();
  fs::path target;
  for (int n = 0; n < 1000 && target.empty(); ++n) {
    const std::string name = prefix + (n == 0 ? "" : "-" + std::to_string(n)) + ".db";
    const fs::path candidate = file.parent_path() / fs::path(std::u8string(name.begin(), name.end()));
    if (!nameTaken(candidate)) target = candidate;
  }
  if (target.empty()) {
    error = "no free name to move it to";
    return std::nullopt;
  }

  std::vector<std::pair<fs::path, fs::path>> moved;
  auto move = [&](const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) {
      moved.emplace_back(from, to);
      return true;
    }
    error = "cannot rename " + shown(from) + ": " + ec.message();
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) fs::rename(it->second, it->first, ec);
    return false;
  };
  if (!move(file, target)) return std::nullopt;
  for (const char* suffix : kSiblings) {
    std::error_code ec;
    const fs::path from = withSuffix(file, suffix);
    if (fs::exists(fs::symlink_status(from, ec)) && !move(from, withSuffix(target, suffix)))
      return std::nullopt;
  }
  return target;
}

} // namespace

std::unique_ptr<PrefsBackend> openSqlitePrefs(const fs::path& file) {
  std::error_code ec;
  if (const fs::path folder = file.parent_path(); !folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec) {
      Log::error("progress store ", shown(file), ": cannot create its folder: ", ec.message());
      return nullptr;
    }
  }

  const bool existed = fs::exists(fs::symlink_status(file, ec));
  SqlitePrefs::Opened first = SqlitePrefs::open(file);
  if (first.store) return std::move(first.store);
  if (first.failure.problem == Problem::InUse) {
    Log::error("progress store ", shown(file), ": cannot open: another program is using it (",
               first.failure.reason, ")");
    return nullptr;
  }
  if (!existed || first.failure.problem != Problem::Corrupt) {
    Log::error("progress store ", shown(file), ": cannot open: ", first.failure.reason);
    return nullptr;
  }

  std::string error;
  const std::optional<fs::path> aside = moveAside(file, error);
  if (!aside) {
    Log::error("progress store ", shown(file), " is unusable (", first.failure.reason,
               ") and could not be moved aside: ", error);
    return nullptr;
  }
  Log::error("progress store ", shown(file), " is unusable (", first.failure.reason, "); moved it to ",
             shown(*aside), " and starting a fresh one");

  SqlitePrefs::Opened fresh = SqlitePrefs::open(file);
  if (!fresh.store) {
    Log::error("progress store ", shown(file), ": cannot create a fresh one: ", fresh.failure.reason);
    return nullptr;
  }
  return std::move(fresh.store);
}

} // namespace platform
