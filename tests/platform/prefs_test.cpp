/*
 * Checks the integer stores behind platform::Prefs: the memory and SQLite backends, the static
 * facade that owns one of them, and the choice of the folder for the store file. PrefsFolderTest
 * gives each test its own folder and collects error lines, and PrefsContractTest runs the same
 * cases on both backends. The SQLite tests change a store and then judge it from outside, through
 * a second connection, the raw bytes on disk, a reopened store or the number of logged lines. The
 * facade's backend and the log sink are shared by the whole process, so the fixture has to put
 * both back after each test.
 */
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <cstdlib>
#include <optional>
#include <set>
#include <thread>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::Log;
using platform::LogLevel;
using platform::Prefs;
using platform::PrefsBackend;
using Entries = std::vector<std::pair<std::string, std::int32_t>>;

namespace {

// The ends of the range a store must keep exactly. The test of bad values goes one past each:
// 2147483648 and -2147483649.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// A failed ASSERT leaves just this helper, and the calling test runs on. An empty string gives a
// zero-length file, which one case needs.
void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  ASSERT_TRUE(out.good()) << "cannot write fixture " << file;
}

// A file that cannot be opened reads as an empty string, so a test that compares bytes should
// first make sure the file exists.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The test's own connection, to look at the file from outside the store.
class SqlFile {
public:
  explicit SqlFile(const fs::path& file) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open(file.string().c_str(), &raw);
    // SQLite can hand back a handle even when opening fails, and that handle still has to be
    // closed, so it is stored before rc is checked.
    db_.reset(raw);
    EXPECT_EQ(rc, SQLITE_OK) << "cannot open " << file;
  }

  // The text may hold several statements separated by semicolons. SQLite allocates the error text,
  // so sqlite3_free must release it; null is accepted there.
  void exec(const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
  }

  // First column of the first row, or "<none>".
  std::string text(const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db_.get());
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> stmt(raw, &sqlite3_finalize);
    if (!raw || sqlite3_step(raw) != SQLITE_ROW) return "<none>";
    // SQLite owns this text and drops it with the statement. The returned string is copied before
    // stmt is destroyed. Numbers arrive as text too, which is why counts are compared with "20"
    // and not 20.
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    return value ? value : "<null>";
  }

  // Closing then leaves the write-ahead journal unmerged, as a crash would.
  void keepJournalOnClose() {
    // By default the last connection to close merges the journal into the main file and deletes
    // it.
    EXPECT_EQ(sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
  }

private:
  // The deleter is a function pointer, so it has to be given here even for a null handle.
  std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> db_{nullptr, &sqlite3_close_v2};
};

// A fresh folder per test, the error lines logged during it, and the memory store put back.
class PrefsFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    // The random number keeps test processes running side by side apart, the counter keeps tests
    // inside one process apart.
    dir_ = fs::temp_directory_path() /
           ("cd-prefs-" + std::to_string(std::random_device{}()) + "-" + std::to_string(++counter));
    fs::create_directories(dir_);
    file_ = dir_ / "progress.db";
    Log::forgetOnceKeys();
    // The sink captures the fixture, so TearDown must replace it before the fixture is gone. Lines
    // below Error level are dropped, which lets tests demand an exact count of errors.
    Log::setSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors_.push_back(line);
    });
  }

  void TearDown() override {
    // Has to come first: replacing the backend flushes and closes it, and a SQLite store needs its
    // folder for that.
    Prefs::setBackend(nullptr);
    Log::setSink({});
    // With an error code, a cleanup that fails cannot throw out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Counts each damaged store once: a journal moved along with it ends in ".db-wal" and so fails
  // the extension test. Subfolders are not searched.
  std::vector<fs::path> asideFiles(const fs::path& folder) const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.find("corrupt") != std::string::npos && entry.path().extension() == ".db")
        out.push_back(entry.path());
    }
    return out;
  }

  // SetUp creates this folder but not file_, so a test starts with no store on disk.
  fs::path dir_;
  fs::path file_;
  // Checks that print front() or back() do so in a failure message, which is built only after the
  // check has failed. For an empty() check that means there is a line to print.
  std::vector<std::string> errors_;
};

// ---- Behaviour every backend shares ----

struct BackendKind {
  // Also becomes the suffix of the generated test names, so it may hold only characters GoogleTest
  // allows there, and must be unique.
  const char* name;
  // Gets the fixture's file_. The memory store ignores it.
  std::function<std::unique_ptr<PrefsBackend>(const fs::path&)> make;
};

// GoogleTest finds this by argument type and prints the name in place of the struct's raw bytes.
void PrintTo(const BackendKind& kind, std::ostream* out) { *out << kind.name; }

class PrefsContractTest : public PrefsFolderTest,
                          public ::testing::WithParamInterface<BackendKind> {
protected:
  // ASSERT cannot be used in a function that returns a value, so a null store is only noted here
  // and the tests assert it again before using it.
  std::unique_ptr<PrefsBackend> make() {
    auto store = GetParam().make(file_);
    EXPECT_NE(store, nullptr);
    return store;
  }
};

// The keys hold quotes, SQL text and parameter markers, so a store that pasted keys into a
// statement would fail. The empty key and keys outside ASCII are ordinary keys.
TEST_P(PrefsContractTest, ValuesAndKeysComeBackExactly) {
  const Entries cases = {
      {"zero", 0},
      {"negative", -17},
      {"int32 min", kMin},
      {"int32 max", kMax},
      {"k'; DROP TABLE prefs;--", 7},
      {"quote\" and ? and ?1 and :name", 8},
      {"Ключ 🐾", 9},
      {"", 10},
  };
  auto store = make();
  ASSERT_NE(store, nullptr);
  for (const auto& [key, value] : cases) ASSERT_TRUE(store->set(key, value)) << key;

  for (const auto& [key, value] : cases) EXPECT_EQ(store->get(key), value) << "key " << key;
  // all() must return its entries sorted by key bytes, as std::map orders them: the empty key
  // comes first, and the Cyrillic one, whose bytes lie above ASCII, comes last.
  const std::map<std::string, std::int32_t> ordered(cases.begin(), cases.end());
  EXPECT_EQ(store->all(), Entries(ordered.begin(), ordered.end()));
}

// A default string_view has a null data pointer. Bound to SQLite as it is, that becomes NULL, and
// NULLs do not conflict in a text primary key. The second set would then add a row instead of
// replacing the first, so one write alone would not show the difference.
TEST_P(PrefsContractTest, DefaultConstructedKeyIsTheEmptyKey) {
  auto store = make();
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->set(std::string_view{}, 1));
  ASSERT_TRUE(store->set(std::string_view{}, 2));
  EXPECT_EQ(store->get(""), 2);
  EXPECT_EQ(store->all(), (Entries{{"", 2}}));
}

TEST_P(PrefsContractTest, OverwriteKeepsOneEntryWithTheLastValue) {
  auto store = make();
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->set("gold", 1));
  ASSERT_TRUE(store->set("gold", -5));
  EXPECT_EQ(store->get("gold"), -5);
  EXPECT_EQ(store->all(), (Entries{{"gold", -5}}));
}

TEST_P(PrefsContractTest, MissingAndRemovedKeysReadAsNothing) {
  auto store = make();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->get("never set"), std::nullopt);
  // Removing a key that is not there counts as success; false is kept for a write the store could
  // not land.
  EXPECT_TRUE(store->remove("never set"));

  ASSERT_TRUE(store->set("a", 1));
  ASSERT_TRUE(store->set("b", 2));
  EXPECT_TRUE(store->remove("a"));
  EXPECT_EQ(store->get("a"), std::nullopt);
  EXPECT_EQ(store->all(), (Entries{{"b", 2}}));
}

// The default is what a missing key reads as, and reading does not store it: HasKey is still false
// after GetInt has returned 42.
TEST_P(PrefsContractTest, FacadeReadsDefaultsAndWritesThroughToTheBackend) {
  Prefs::setBackend(make());
  EXPECT_EQ(Prefs::GetInt("level"), 0);
  EXPECT_EQ(Prefs::GetInt("level", 42), 42);
  EXPECT_FALSE(Prefs::HasKey("level"));

  Prefs::SetInt("level", 3);
  EXPECT_TRUE(Prefs::HasKey("level"));
  EXPECT_EQ(Prefs::GetInt("level", 42), 3);
  EXPECT_EQ(Prefs::backend().get("level"), 3);

  Prefs::DeleteKey("level");
  EXPECT_FALSE(Prefs::HasKey("level"));
  EXPECT_EQ(Prefs::GetInt("level", 42), 42);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_P(PrefsContractTest, PresenceFollowsSetAndRemove) {
  auto store = make();
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->has("gold"));
  ASSERT_TRUE(store->set("gold", 0));
  EXPECT_TRUE(store->has("gold")) << "a stored 0 is present";
  ASSERT_TRUE(store->remove("gold"));
  EXPECT_FALSE(store->has("gold"));
}

// Batches nest, and the inner commit must not end the outer one. Starting with old=1, the outer
// batch sets a=1 and b=2, removes old and sets a=3, which leaves a=3 and b=2.
TEST_P(PrefsContractTest, BatchLandsEveryWriteItHolds) {
  auto store = make();
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->set("old", 1));
  store->beginBatch();
  EXPECT_TRUE(store->set("a", 1));
  store->beginBatch();
  EXPECT_TRUE(store->set("b", 2));
  EXPECT_TRUE(store->commitBatch()) << "inner batch";
  EXPECT_TRUE(store->remove("old"));
  EXPECT_TRUE(store->set("a", 3));
  EXPECT_EQ(store->get("a"), 3) << "reads inside a batch see its writes";
  EXPECT_FALSE(store->has("old"));
  EXPECT_TRUE(store->commitBatch());
  EXPECT_TRUE(store->commitBatch()) << "a commit outside any batch";
  EXPECT_EQ(store->all(), (Entries{{"a", 3}, {"b", 2}}));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Each contract test runs once per entry here, so a new backend gets the whole set by adding one.
INSTANTIATE_TEST_SUITE_P(
    Backends, PrefsContractTest,
    ::testing::Values(BackendKind{"Memory", [](const fs::path&) { return platform::makeMemoryPrefs(); }},
                      BackendKind{"Sqlite", [](const fs::path& f) { return platform::openSqlitePrefs(f); }}),
    [](const ::testing::TestParamInfo<BackendKind>& info) { return std::string(info.param.name); });

// ---- The facade ----

// Records what the facade does to the backend it owns.
class SpyPrefs final : public PrefsBackend {
public:
  // Holds a reference, so the vector must outlive the backend. The tests replace the backend
  // before their vector goes out of scope.
  explicit SpyPrefs(std::vector<std::string>& events) : events_(events) {}
  ~SpyPrefs() override { events_.push_back("closed"); }
  std::optional<std::int32_t> get(std::string_view key) const override { return inner_->get(key); }
  bool has(std::string_view key) const override { return inner_->has(key); }
  // Batch calls are recorded but not passed on, and set and remove go straight to the inner store.
  // The events therefore show just what the facade asked for.
  void beginBatch() override { events_.push_back("begin"); }
  bool commitBatch() override {
    events_.push_back("commit");
    return true;
  }
  bool set(std::string_view key, std::int32_t value) override { return inner_->set(key, value); }
  bool remove(std::string_view key) override { return inner_->remove(key); }
  void flush() override { events_.push_back("flush"); }
  Entries all() const override { return inner_->all(); }

private:
  std::vector<std::string>& events_;
  std::unique_ptr<PrefsBackend> inner_ = platform::makeMemoryPrefs();
};

// Save gives the first "flush". The replacement adds a second one and then "closed", in that
// order, since a closed store can no longer be flushed.
TEST_F(PrefsFolderTest, ReplacedBackendIsFlushedThenClosedAndNullInstallsMemory) {
  std::vector<std::string> events;
  Prefs::setBackend(std::make_unique<SpyPrefs>(events));
  Prefs::SetInt("coins", 5);
  Prefs::Save();
  EXPECT_EQ(events, (std::vector<std::string>{"flush"}));

  Prefs::setBackend(nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"flush", "flush", "closed"}));

  // The default of -1 tells a missing key apart from the 5 that the replaced store held.
  EXPECT_EQ(Prefs::GetInt("coins", -1), -1) << "null must install an empty store";
  Prefs::SetInt("coins", 6);
  EXPECT_EQ(Prefs::GetInt("coins"), 6);
}

// The first batch commits by call; neither its second commit nor its destructor may add another.
// The second batch commits through its destructor alone. That makes two begin and commit pairs,
// then the flush and close of the replacement.
TEST_F(PrefsFolderTest, BatchCommitsOnceWhetherEndedByCallOrByScope) {
  std::vector<std::string> events;
  Prefs::setBackend(std::make_unique<SpyPrefs>(events));
  {
    Prefs::Batch batch;
    EXPECT_TRUE(batch.commit());
    EXPECT_TRUE(batch.commit()) << "a second commit is a no-op";
  }
  { Prefs::Batch batch; }
  Prefs::setBackend(nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "commit", "begin", "commit", "flush", "closed"}));
}

// ---- The SQLite store ----

using SqlitePrefsTest = PrefsFolderTest;

// Covers an insert, an overwrite and a removal. The inner scope destroys the store, so the values
// read back later must come from the file and not from memory.
TEST_F(SqlitePrefsTest, ValuesPersistAcrossCloseAndReopen) {
  {
    auto store = platform::openSqlitePrefs(file_);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->set("gold", 1200));
    ASSERT_TRUE(store->set("level", 4));
    ASSERT_TRUE(store->set("level", 5));
    ASSERT_TRUE(store->set("temp", 1));
    ASSERT_TRUE(store->remove("temp"));
  }
  // Through the facade, which closes the store when it is replaced.
  Prefs::setBackend(platform::openSqlitePrefs(file_));
  EXPECT_EQ(Prefs::backend().all(), (Entries{{"gold", 1200}, {"level", 5}}));
  Prefs::SetInt("stars", kMin);
  Prefs::setBackend(nullptr);

  auto reopened = platform::openSqlitePrefs(file_);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->all(), (Entries{{"gold", 1200}, {"level", 5}, {"stars", kMin}}));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The journal mode is kept in the file, so a second connection can read it. It also sees only
// committed data, so finding the row proves the write was committed.
TEST_F(SqlitePrefsTest, StoreIsWalAndEachWriteIsCommittedAtOnce) {
  auto store = platform::openSqlitePrefs(file_);
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->set("gold", 77));

  SqlFile outside(file_);
  EXPECT_EQ(outside.text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(outside.text("SELECT value FROM prefs WHERE key = 'gold'"), "77")
      << "a write must be visible to another connection while the store stays open";
}

TEST_F(SqlitePrefsTest, FlushFoldsWritesIntoTheMainFile) {
  auto store = platform::openSqlitePrefs(file_);
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->set("gold", 31));
  store->flush();

  // Without its journal, the main file alone must already hold the write.
  const fs::path copy = dir_ / "copy.db";
  // The copy has a new name and no journal beside it, so SQLite has nothing but these bytes to
  // read.
  fs::copy_file(file_, copy);
  SqlFile outside(copy);
  EXPECT_EQ(outside.text("SELECT value FROM prefs WHERE key = 'gold'"), "31");
}

// A refused write stays in memory and is held for the next attempt. A run of refusals gives one
// error line, and a write that goes through ends the run.
TEST_F(SqlitePrefsTest, LockedFileRefusesAWriteWithOneLineThenRecovers) {
  auto store = platform::openSqlitePrefs(file_);
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->set("kept", 9));
  SqlFile other(file_);
  // Takes the write lock at once. With a write-ahead journal others can still read, so only the
  // store's writes are refused.
  other.exec("BEGIN IMMEDIATE");

  EXPECT_FALSE(store->set("gold", 1)) << "a write the file did not take is not a success";
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("locked"), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[0].find("gold"), std::string::npos) << errors_[0];
  EXPECT_EQ(store->get("gold"), 1) << "the game goes on with the value in memory";
  EXPECT_FALSE(store->remove("kept"));
  EXPECT_FALSE(store->has("kept"));
  EXPECT_FALSE(store->set("level", 4));
  EXPECT_EQ(errors_.size(), 1u) << "one line for the whole spell, got: " << errors_.back();
  EXPECT_EQ(store->all(), (Entries{{"gold", 1}, {"level", 4}}));

  other.exec("COMMIT");
  EXPECT_TRUE(store->set("gold", 2)) << "the next write retries the held ones with it";
  // Three held changes must land with this one write: the newest gold, the refused level, and the
  // removal of kept, which the file had from before the lock. Sorting in the inner query fixes the
  // order of the joined text.
  EXPECT_EQ(other.text("SELECT group_concat(key || '=' || value, ',') FROM "
                       "(SELECT * FROM prefs ORDER BY key)"),
            "gold=2,level=4");
  EXPECT_EQ(errors_.size(), 1u);

  // The next refusal is a new spell and gets its own line.
  other.exec("BEGIN IMMEDIATE");
  EXPECT_FALSE(store->set("gold", 3));
  EXPECT_EQ(errors_.size(), 2u);
  other.exec("ROLLBACK");
}

// Another program holds the write lock for a while. Once frames run, a write waits only the frame
// wait, so it is refused and held rather than waiting the hold out; while setting up and while
// closing it waits long enough to go through.
TEST_F(SqlitePrefsTest, FrameWritesDoNotWaitOutALockHeldElsewhere) {
  // The hold must be clearly longer than the frame wait and clearly shorter than the set-up wait,
  // or the results would depend on scheduling. At 40 ms, the assertion demands a frame wait under
  // 10 ms and a set-up wait over 200 ms.
  constexpr auto kHold = std::chrono::milliseconds(40);
  static_assert(kHold > PrefsBackend::kFrameLockWait * 4 && kHold * 5 < PrefsBackend::kSetUpLockWait);
  // The thread copies the path but refers to held, so it must be joined before held is reset or
  // destroyed. held turns true after the insert, so whoever waits for it knows that the lock is
  // taken.
  auto holdLockFor = [&](std::atomic<bool>& held) {
    return std::thread([&held, kHold, file = file_] {
      SqlFile other(file);
      other.exec("BEGIN IMMEDIATE");
      other.exec("INSERT OR REPLACE INTO prefs VALUES('other', 1)");
      held = true;
      std::this_thread::sleep_for(kHold);
      other.exec("COMMIT");
    });
  };
  auto waitUntil = [](const std::atomic<bool>& held) {
    while (!held) std::this_thread::yield();
  };

  Prefs::setBackend(platform::openSqlitePrefs(file_));
  // A newly opened store uses the longer set-up wait; the game has to ask for the short one.
  Prefs::backend().setLockWait(PrefsBackend::kFrameLockWait);
  std::atomic<bool> held = false;
  std::thread holder = holdLockFor(held);
  waitUntil(held);
  EXPECT_FALSE(Prefs::backend().set("gold", 7)) << "a frame write must not wait out the hold";
  EXPECT_EQ(Prefs::GetInt("gold"), 7);
  holder.join();
  // The lock is free after the join, and saving retries the held write.
  Prefs::Save();
  SqlFile outside(file_);
  EXPECT_EQ(outside.text("SELECT value FROM prefs WHERE key = 'gold'"), "7") << "saved once the lock is free";

  // Closing waits the set-up wait for what is still held.
  held = false;
  holder = holdLockFor(held);
  waitUntil(held);
  EXPECT_FALSE(Prefs::backend().set("gold", 8));
  // The backend still has the short wait here, as the refused set shows, so closing must go back
  // to the long wait by itself for the 8 to reach the file.
  Prefs::setBackend(nullptr);
  holder.join();
  EXPECT_EQ(outside.text("SELECT value FROM prefs WHERE key = 'gold'"), "8") << "closing lands the held write";

  // A new store with no call to setLockWait, so the write is expected to outlast the 40 ms hold.
  auto store = platform::openSqlitePrefs(file_);
  ASSERT_NE(store, nullptr);
  held = false;
  holder = holdLockFor(held);
  waitUntil(held);
  EXPECT_TRUE(store->set("gold", 9)) << "while setting up a write waits for the lock";
  holder.join();
}

// A trigger stands in for a file that refuses one particular write (as a full disk would).
void refuseWritesOf(SqlFile& db, const std::string& key) {
  // Must match the layout the store expects, or opening would treat the file as damaged and move
  // it aside together with the trigger.
  db.exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
  // ABORT undoes the one statement and leaves the transaction open, so rolling back the rest of a
  // batch is up to the store. The key is pasted into the SQL and must not contain a quote.
  db.exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = '" + key +
          "' BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
}

// a and b are accepted and c is refused, which loses the batch: d fails although the trigger does
// not match it, and the commit fails too. The file keeps none of the four while memory keeps them
// all.
TEST_F(SqlitePrefsTest, RefusedBatchLeavesNothingInTheFileAndLandsWhole) {
  SqlFile outside(file_);
  refuseWritesOf(outside, "c");
  auto store = platform::openSqlitePrefs(file_);
  ASSERT_NE(store, nullptr);

  store->beginBatch();
  EXPECT_TRUE(store->set("a", 1));
  EXPECT_TRUE(store->set("b", 2));
  EXPECT_FALSE(store->set("c", 3));
  EXPECT_FALSE(store->set("d", 4)) << "the batch is already lost";
  EXPECT_FALSE(store->commitBatch());
  EXPECT_EQ(outside.text("SELECT count(*) FROM prefs"), "0") << "none of a refused batch";
  EXPECT_EQ(store->all(), (Entries{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("disk is full"), std::string::npos) << errors_[0];

  outside.exec("DROP TRIGGER refuse");
  // One ordinary write carries the four held ones with it, giving 5 rows.
  EXPECT_TRUE(store->set("e", 5));
  EXPECT_EQ(outside.text("SELECT count(*) FROM prefs"), "5");
  // Closes the store first, so the next check reads the file and not this store's memory.
  store.reset();
  EXPECT_EQ(platform::openSqlitePrefs(file_)->all(),
            (Entries{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}}));
}

// The second connection sees only committed rows, so its count jumps from 0 to 20 at the commit.
TEST_F(SqlitePrefsTest, BatchIsOneTransaction) {
  auto store = platform::openSqlitePrefs(file_);
  ASSERT_NE(store, nullptr);
  SqlFile outside(file_);
  store->beginBatch();
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(store->set("k" + std::to_string(i), i));
  EXPECT_EQ(outside.text("SELECT count(*) FROM prefs"), "0") << "nothing is seen before the commit";
  ASSERT_TRUE(store->commitBatch());
  EXPECT_EQ(outside.text("SELECT count(*) FROM prefs"), "20");
}

// The lock is already taken when the batch begins, so even the first set fails. All 21 failed
// calls together give one error line, and the values can still be read from memory.
TEST_F(SqlitePrefsTest, BatchOnAStoreHeldElsewhereFailsWhole) {
  auto store = platform::openSqlitePrefs(file_);
  ASSERT_NE(store, nullptr);
  SqlFile other(file_);
  other.exec("BEGIN IMMEDIATE");
  store->beginBatch();
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(store->set("k" + std::to_string(i), i));
  EXPECT_FALSE(store->commitBatch());
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_EQ(store->get("k7"), 7);
  other.exec("COMMIT");
  EXPECT_EQ(other.text("SELECT count(*) FROM prefs"), "0");
  store->flush();
  EXPECT_EQ(other.text("SELECT count(*) FROM prefs"), "20") << "a flush retries the held writes";
}

// Separate processes, as two copies of the game started at once would be.
TEST_F(SqlitePrefsTest, TwoInstancesSettingUpOneStoreBothWork) {
  constexpr int kRounds = 100;
  constexpr int kKeys = 97;
  int failed = 0;
  // Whether the two processes collide depends on timing, so the start is repeated. Each round uses
  // a new folder, which makes both race through creating the folder, the file and the table.
  for (int round = 0; round < kRounds; ++round) {
    const fs::path file = dir_ / ("round" + std::to_string(round)) / "progress.db";
    pid_t children[2];
    for (pid_t& child : children) {
      // SQLite connections must not be carried across a fork. The parent has none open here,
      // because each round's store is destroyed at the end of the loop body.
      child = ::fork();
      ASSERT_GE(child, 0) << "fork failed";
      if (child == 0) {
        // The child must leave through _exit. Returning would run the rest of the test and the
        // fixture's cleanup in a second process, deleting the folder under the parent. Status 3
        // means the store did not open, 4 that the commit failed.
        auto store = platform::openSqlitePrefs(file);
        if (!store) ::_exit(3);
        store->beginBatch();
        for (int i = 0; i < kKeys; ++i)
          if (const std::string key = "key" + std::to_string(i); !store->has(key)) store->set(key, i);
        ::_exit(store->commitBatch() ? 0 : 4);
      }
    }
    for (pid_t child : children) {
      int status = 0;
      ::waitpid(child, &status, 0);
      // A child killed by a signal has no exit status, so WIFEXITED is tested first and such a
      // child counts as failed.
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    auto store = platform::openSqlitePrefs(file);
    ASSERT_NE(store, nullptr);
    // Both processes write the same 97 keys, so the store must hold each of them once, whichever
    // process came first.
    EXPECT_EQ(store->all().size(), std::size_t{kKeys}) << "round " << round;
  }
  EXPECT_EQ(failed, 0) << "expected every instance to open and write, got " << failed << " of "
                       << 2 * kRounds << " failing";
}

// Sets or clears the file system's "immutable" flag, which stops writes even by root (file
// permissions do not). False when the file system or the user cannot.
bool setImmutable(const fs::path& file, bool on) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // The present flags are read first so that only the immutable bit changes and the file's other
  // flags survive.
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

TEST_F(SqlitePrefsTest, StoreMadeReadOnlyAfterOpeningKeepsValuesInMemory) {
  auto store = platform::openSqlitePrefs(file_);
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->set("gold", 1));
  // += appends to the name without a separator, giving "progress.db-wal". It works on a copy, so
  // file_ keeps its value.
  const fs::path wal = fs::path(file_) += "-wal";
  // Both files are needed, since writes go to the journal first. If only the second call fails,
  // the main file is already immutable and must be released, or TearDown could not delete it.
  if (!setImmutable(file_, true) || !setImmutable(wal, true)) {
    setImmutable(file_, false);
    GTEST_SKIP() << "this file system cannot make the store read-only";
  }
  // The results are kept in locals and the flags cleared before anything is checked, so the files
  // can be deleted again whatever the outcome.
  const bool refused = !store->set("gold", 2);
  const auto read = store->get("gold");
  const std::size_t lines = errors_.size();
  setImmutable(file_, false);
  setImmutable(wal, false);
  EXPECT_TRUE(refused) << "a write the file did not take is not a success";
  EXPECT_EQ(read, 2);
  EXPECT_EQ(lines, 1u);
  // Writing level also lands the held gold=2, as the reopened store shows.
  EXPECT_TRUE(store->set("level", 3));
  store.reset();
  EXPECT_EQ(platform::openSqlitePrefs(file_)->all(), (Entries{{"gold", 2}, {"level", 3}}));
}

// SQLite's column types are loose: an INTEGER column keeps 'lots' as text and 1.5 as a real. Such
// rows are bad values in a healthy store, so they read as 0 and nothing is moved aside.
TEST_F(SqlitePrefsTest, ValuesThatAreNotInt32ArePresentReadAsZeroAndLogOnce) {
  {
    SqlFile outside(file_);
    outside.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    outside.exec("INSERT INTO prefs VALUES('above', 2147483648), ('below', -2147483649), "
                 "('text', 'lots'), ('real', 1.5), ('fine', 3)");
  }
  auto store = platform::openSqlitePrefs(file_);
  ASSERT_NE(store, nullptr);
  for (const char* key : {"above", "below", "text", "real"}) {
    EXPECT_TRUE(store->has(key)) << key;
    EXPECT_EQ(store->get(key), 0) << key;
    // The second read, and the all() after the loop, meet the same bad values again and must not
    // add to the four lines.
    EXPECT_EQ(store->get(key), 0) << key;
  }
  EXPECT_EQ(store->all(), (Entries{{"above", 0}, {"below", 0}, {"fine", 3}, {"real", 0}, {"text", 0}}));
  EXPECT_EQ(errors_.size(), 4u) << "one line per bad value, however often it is read";
  EXPECT_TRUE(store->set("above", 1)) << "a bad value can be overwritten";
  EXPECT_EQ(store->get("above"), 1);
  EXPECT_TRUE(asideFiles(dir_).empty());
}

TEST_F(SqlitePrefsTest, DamagedFileIsMovedAsideAndAFreshStoreTakesItsPlace) {
  // damaged says what to expect: true for a file that must be moved aside, false for one that is
  // simply used as a new store.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool damaged;
  };
  const std::vector<Case> cases = {
      {"garbage bytes",
       [](const fs::path& f) {
         std::string bytes;
         while (bytes.size() < 4096) bytes += "not a database, just a saved drawing\n";
         writeBytes(f, bytes);
       },
       true},
      {"prefs table with other columns",
       [](const fs::path& f) {
         SqlFile db(f);
         db.exec("CREATE TABLE prefs(name TEXT, amount REAL); INSERT INTO prefs VALUES('gold', 2.5)");
       },
       true},
      {"prefs table without a primary key",
       [](const fs::path& f) {
         SqlFile db(f);
         db.exec("CREATE TABLE prefs(key TEXT, value INTEGER NOT NULL); "
                 "INSERT INTO prefs VALUES('gold', 9)");
       },
       true},
      {"damaged table page",
       [](const fs::path& f) {
         {
           SqlFile db(f);
           // The page size has to be set before the first table is created. The 400 long keys push
           // the file past four pages, so there is a page to damage below.
           db.exec("PRAGMA page_size=4096; CREATE TABLE prefs(key TEXT PRIMARY KEY, "
                   "value INTEGER NOT NULL); CREATE TABLE filler(x); "
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                   "INSERT INTO prefs SELECT printf('key-%04d-padding-padding', i), i FROM n");
         }
         std::string bytes = readBytes(f);
         ASSERT_GT(bytes.size(), 4u * 4096);
         // Overwrites bytes 8192 to 12287, the third page. The first page, with the file header
         // and the schema, stays whole, so the damage shows only to a check that reads further
         // pages.
         bytes.replace(2 * 4096, 4096, std::string(4096, '\x5a'));
         writeBytes(f, bytes);
       },
       true},
      {"index that no longer matches its table",
       [](const fs::path& f) {
         SqlFile db(f);
         // The index is built on value, then the schema is edited to claim it is on key. Every
         // page is well formed, so the fault appears only when index entries are compared with the
         // table rows.
         db.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); "
                 "INSERT INTO prefs VALUES('a', 1), ('b', 2), ('c', 3); "
                 "CREATE INDEX by_value ON prefs(value); PRAGMA writable_schema=ON; "
                 "UPDATE sqlite_schema SET sql = 'CREATE INDEX by_value ON prefs(key)' "
                 "WHERE name = 'by_value'");
       },
       true},
      {"zero-length file", [](const fs::path& f) { writeBytes(f, ""); }, false},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir_ / c.name;
    fs::create_directories(folder);
    const fs::path file = folder / "progress.db";
    c.make(file);
    // Taken before the store opens, because afterwards this path holds the fresh store.
    const std::string original = readBytes(file);
    errors_.clear();

    auto store = platform::openSqlitePrefs(file);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->set("after", 1));
    EXPECT_EQ(store->all(), (Entries{{"after", 1}})) << "the store must start empty";

    const std::vector<fs::path> aside = asideFiles(folder);
    if (!c.damaged) {
      EXPECT_TRUE(aside.empty()) << aside.front();
      EXPECT_TRUE(errors_.empty()) << errors_.front();
      continue;
    }
    // Exactly one file moved and one line logged. That line must name both the old and the new
    // path, so that a user can find the moved data.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), original) << "the moved file must keep its bytes";
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].find('\n'), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(file.string()), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(aside[0].string()), std::string::npos) << errors_[0];

    // The fresh store passes its own checks next time.
    store.reset();
    // A second open must neither move the file again nor log anything, so both counts stay at 1.
    store = platform::openSqlitePrefs(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->get("after"), 1);
    EXPECT_EQ(asideFiles(folder).size(), 1u);
    EXPECT_EQ(errors_.size(), 1u);
  }
}

TEST_F(SqlitePrefsTest, MovedStoreKeepsItsUnmergedJournal) {
  {
    SqlFile old(file_);
    old.exec("PRAGMA journal_mode=WAL");
    old.exec("CREATE TABLE prefs(name TEXT, amount REAL); INSERT INTO prefs VALUES('gold', 2.5)");
    // The table and its row were written in WAL mode and stay in the journal. The main file alone
    // would not contain them.
    old.keepJournalOnClose();
  }
  const fs::path wal = fs::path(file_) += "-wal";
  ASSERT_TRUE(fs::exists(wal));
  const std::string mainBytes = readBytes(file_);
  const std::string walBytes = readBytes(wal);

  auto store = platform::openSqlitePrefs(file_);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->set("gold", 1));

  const std::vector<fs::path> aside = asideFiles(dir_);
  ASSERT_EQ(aside.size(), 1u);
  // SQLite finds a journal by the database's own name plus "-wal", so the pair has to be renamed
  // to match. Opening the moved store and reading 2.5 proves that it does.
  EXPECT_EQ(readBytes(aside[0]), mainBytes) << "checking the file must not merge its journal";
  EXPECT_EQ(readBytes(fs::path(aside[0]) += "-wal"), walBytes);
  SqlFile moved(aside[0]);
  EXPECT_EQ(moved.text("SELECT amount FROM prefs WHERE name = 'gold'"), "2.5");
}

// Two damaged files appear in turn at the same path, and the second move must not overwrite the
// first. The contents are compared as a set, since neither the new names nor the folder's listing
// order is fixed.
TEST_F(SqlitePrefsTest, EveryDamagedCopyIsKept) {
  for (const std::string& bytes : {std::string(4096, 'A'), std::string(4096, 'B')}) {
    writeBytes(file_, bytes);
    ASSERT_NE(platform::openSqlitePrefs(file_), nullptr);
  }
  std::set<std::string> kept;
  for (const fs::path& aside : asideFiles(dir_)) kept.insert(readBytes(aside));
  EXPECT_EQ(kept, (std::set<std::string>{std::string(4096, 'A'), std::string(4096, 'B')}));
}

TEST_F(SqlitePrefsTest, MissingFoldersAreCreated) {
  // Two levels are missing here, user and saves, so creating only the last folder would not be
  // enough.
  const fs::path file = dir_ / "user" / "saves" / "progress.db";
  auto store = platform::openSqlitePrefs(file);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->set("gold", 1));
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// A location that cannot be used says nothing about the data in it, so the result is null with one
// error line, and no file may be moved aside or replaced.
TEST_F(SqlitePrefsTest, UnusableLocationGivesNullAndLeavesEverythingInPlace) {
  struct Case {
    const char* name;
    fs::path file;
    // Holds whatever makes the location unusable while the store is opened.
    std::function<std::shared_ptr<void>(const fs::path&)> make;
  };
  const std::vector<Case> cases = {
      {"folder is a file", dir_ / "plain-file" / "progress.db",
       [this](const fs::path&) {
         writeBytes(dir_ / "plain-file", "x");
         return std::shared_ptr<void>();
       }},
      {"store path is a folder", dir_ / "folder.db",
       [](const fs::path& f) {
         fs::create_directories(f);
         return std::shared_ptr<void>();
       }},
      {"another program holds the file locked", dir_ / "locked.db",
       [](const fs::path& f) {
         auto other = std::make_shared<SqlFile>(f);
         other->exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
         other->exec("BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('gold', 1)");
         // A shared_ptr<void> remembers how to destroy the SqlFile it came from, so a single
         // return type serves all cases, including those with nothing to hold.
         return std::shared_ptr<void>(other);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors_.clear();
    // Lives until the end of this round. Dropping it earlier would close the other connection and
    // release its lock before the store is opened.
    const std::shared_ptr<void> hold = c.make(c.file);

    EXPECT_EQ(platform::openSqlitePrefs(c.file), nullptr);
    ASSERT_EQ(errors_.size(), 1u);
    if (c.file.filename() == "locked.db") {
      EXPECT_NE(errors_[0].find("another program is using it"), std::string::npos) << errors_[0];
    }
    EXPECT_TRUE(asideFiles(dir_).empty()) << "only a damaged store is moved aside";
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.db"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "locked.db"));
}

// ---- The per-user folder ----

// SDL's per-user folder on Linux follows XDG_DATA_HOME; each test points it into its own folder.
class DataDirTest : public PrefsFolderTest {
protected:
  void SetUp() override {
    // The base goes first, because it creates the dir_ that the variable is pointed at.
    PrefsFolderTest::SetUp();
    // Staying empty records that the variable was not set at all, so TearDown can unset it instead
    // of leaving it blank.
    if (const char* old = std::getenv("XDG_DATA_HOME")) saved_ = old;
    ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_) ::setenv("XDG_DATA_HOME", saved_->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    PrefsFolderTest::TearDown();
  }
  std::optional<std::string> saved_;
};

TEST_F(DataDirTest, FolderIsOneLevelNamedAfterTheGame) {
  // The final "/ \"\"" adds a trailing separator, which the returned path must have too: path
  // comparison treats the two forms as different.
  EXPECT_EQ(platform::defaultDataDir("progress.db"), dir_ / "CritterDash" / "");
  EXPECT_FALSE(fs::exists(dir_ / "CritterDash" / "CritterDash"));
}

TEST_F(DataDirTest, OldStoreMovesInWithItsUnmergedJournal) {
  const fs::path oldFile = dir_ / "CritterDash" / "CritterDash" / "progress.db";
  fs::create_directories(oldFile.parent_path());
  // The temporary store creates the file and its table and closes at the end of this statement, so
  // the insert below comes from a separate connection.
  ASSERT_NE(platform::openSqlitePrefs(oldFile), nullptr);
  {
    // The last write still sits in the journal, as after a crash.
    SqlFile old(oldFile);
    old.keepJournalOnClose();
    old.exec("INSERT INTO prefs VALUES('key_coin', 4321)");
  }
  ASSERT_TRUE(fs::exists(fs::path(oldFile) += "-wal"));
  std::vector<std::string> infos;
  // Replaces the fixture's sink for this test and takes lines of every level, as the message about
  // the move is not an error.
  Log::setSink([&](LogLevel, const std::string& line) { infos.push_back(line); });

  const fs::path folder = platform::defaultDataDir("progress.db");
  const fs::path newFile = folder / "progress.db";
  // Looked at before the store is opened, because opening and closing it could merge the journal
  // and remove the file.
  EXPECT_TRUE(fs::exists(fs::path(newFile) += "-wal")) << "the journal holds the last writes and must move too";
  EXPECT_FALSE(fs::exists(oldFile.parent_path())) << "the emptied old folder is left behind";
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_NE(infos[0].find("moved"), std::string::npos) << infos[0];
  auto store = platform::openSqlitePrefs(newFile);
  ASSERT_NE(store, nullptr);
  // This row was only in the journal, so reading it proves that the journal moved and still
  // belongs to its store.
  EXPECT_EQ(store->get("key_coin"), 4321);

  infos.clear();
  platform::defaultDataDir("progress.db");
  EXPECT_TRUE(infos.empty()) << "nothing to move a second time, got: " << infos.front();
}

// The two stores hold different values, 1 in the old and 2 in the new, so a move in either
// direction or an overwrite would show. Each store is closed at the end of its loop round, before
// the folder is looked up.
TEST_F(DataDirTest, OldStoreStaysWhenTheNewFolderHasOne) {
  const fs::path oldFile = dir_ / "CritterDash" / "CritterDash" / "progress.db";
  const fs::path newFile = dir_ / "CritterDash" / "progress.db";
  for (const auto& [file, coins] : {std::pair{oldFile, 1}, std::pair{newFile, 2}}) {
    auto store = platform::openSqlitePrefs(file);
    ASSERT_NE(store, nullptr);
    store->set("key_coin", coins);
  }
  platform::defaultDataDir("progress.db");
  EXPECT_EQ(platform::openSqlitePrefs(newFile)->get("key_coin"), 2);
  EXPECT_EQ(platform::openSqlitePrefs(oldFile)->get("key_coin"), 1);
}

} // namespace
