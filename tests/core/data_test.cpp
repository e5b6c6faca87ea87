/*
 * Checks the first-run set-up and the key scheme of Data, first on a store in memory and then on a
 * real SQLite file. The tests on Data install a backend through Prefs::setBackend, let
 * Data::InitData fill in the absent keys and compare the outcome with firstRunValues, a table
 * built here without the help of Data. The file tests imitate runs of the game with start() and
 * stop(), and use sql() on a connection of their own to damage the file or to read what reached
 * it. The backend is shared static state, so both fixtures set it back to null at the end.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <random>

#include "core/attr.h"
#include "core/data.h"
#include "platform/prefs/prefs.h"

namespace {

using platform::Prefs;

// Gives each test an empty memory store. InitData is not called here, so a test can also look at a
// store before its first run.
class DataTest : public testing::Test {
protected:
  void SetUp() override { Prefs::setBackend(platform::makeMemoryPrefs()); }
  void TearDown() override { Prefs::setBackend(nullptr); }

  // The whole store as a sorted map, so that one comparison catches a missing, extra or wrong key
  // whatever order all() lists them in.
  static std::map<std::string, std::int32_t> stored() {
    auto all = Prefs::backend().all();
    return {all.begin(), all.end()};
  }
};

// The complete first-run table: 97 keys, nothing else.
std::map<std::string, std::int32_t> firstRunValues() {
  // 3 single keys + 4 levels + 60 stars + 2 x 10 upgrades + 10 unlocks = 97, the count that the
  // tests below use as a plain number.
  std::map<std::string, std::int32_t> m{{"key_coin", 1000}, {"key_world_map", 1}, {"key_guide", 0}};
  for (int w = 0; w < 4; ++w) m["key_level" + std::to_string(w)] = 1;
  for (int n = 0; n < 60; ++n) m["key_star" + std::to_string(n)] = 0;
  for (int item = 0; item < 2; ++item)
    for (int a = 0; a < 10; ++a) m["key_upgrade" + std::to_string(item) + std::to_string(a)] = 1;
  // Animal 0 is unlocked from the start; the other nine begin at 0.
  for (int a = 0; a < 10; ++a) m["key_animal_unlock" + std::to_string(a)] = a == 0 ? 1 : 0;
  return m;
}

TEST_F(DataTest, FirstRunWritesExactlyTheKeyTable) {
  Data::InitData();
  EXPECT_EQ(stored(), firstRunValues());
  // InitData leaves this key unwritten, and getData answers 0 for an absent key.
  EXPECT_FALSE(Prefs::HasKey(Data::KEY_CURRENT_ANIMAL));
  EXPECT_EQ(Data::getData(Data::KEY_CURRENT_ANIMAL), 0);
}

TEST_F(DataTest, InitDataAgainKeepsPresentKeysAndCompletesMissingOnes) {
  Data::InitData();
  Data::saveData(Data::KEY_COIN, 250); // the player spent gold
  Data::saveData("key_star3", 2);
  // The two deleted keys must come back with their starting values, 0 for the star and 1 for the
  // level, while the 250 and the 2 stay.
  Prefs::DeleteKey("key_star7");
  Prefs::DeleteKey("key_level2");
  auto expected = firstRunValues();
  expected["key_coin"] = 250;
  expected["key_star3"] = 2;
  Data::InitData();
  EXPECT_EQ(stored(), expected);
}

// Counts what the set-up does to the backend: every write must fall inside one batch.
class BatchSpy final : public platform::PrefsBackend {
public:
  std::optional<std::int32_t> get(std::string_view key) const override { return inner->get(key); }
  bool has(std::string_view key) const override { return inner->has(key); }
  // depth is above 0 between beginBatch and commitBatch, so a write counts as batched only while a
  // batch is open.
  bool set(std::string_view key, std::int32_t value) override {
    (depth > 0 ? inBatch : outside) += 1;
    return inner->set(key, value);
  }
  bool remove(std::string_view key) override { return inner->remove(key); }
  // Batches are counted here but not passed on to inner, so each write lands there at once.
  void beginBatch() override {
    ++depth;
    ++batches;
  }
  bool commitBatch() override {
    --depth;
    return true;
  }
  void flush() override {}
  std::vector<std::pair<std::string, std::int32_t>> all() const override { return inner->all(); }

  std::unique_ptr<platform::PrefsBackend> inner = platform::makeMemoryPrefs();
  int depth = 0, batches = 0, inBatch = 0, outside = 0;
};

TEST_F(DataTest, FirstRunIsOneBatch) {
  auto spy = std::make_unique<BatchSpy>();
  // The reference is taken before the unique_ptr is moved away. It is good only while Prefs holds
  // the spy, so the counters have to be read before setBackend(nullptr) below.
  BatchSpy& seen = *spy;
  Prefs::setBackend(std::move(spy));
  Data::InitData();
  EXPECT_EQ(seen.batches, 1);
  EXPECT_EQ(seen.inBatch, 97);
  EXPECT_EQ(seen.outside, 0);
  EXPECT_EQ(seen.depth, 0) << "the batch must be closed";
  Prefs::setBackend(nullptr);
}

TEST_F(DataTest, CompositeKeysHaveNoSeparatorOrLeadingZeros) {
  // In these cases a global level is world * 15 + level: (1, 0) gives 15 and (3, 14) gives 59, the
  // last star key. An upgrade key puts the item before the animal, so (1, 9) ends in 19.
  struct Case {
    std::string made, expected;
  } cases[] = {
      {Data::key(Data::KEY_STAR, Data::globalLevel(1, 0)), "key_star15"},
      {Data::key(Data::KEY_STAR, Data::globalLevel(3, 14)), "key_star59"},
      {Data::key(Data::KEY_STAR, 17), "key_star17"},
      {Data::upgradeKey(1, 9), "key_upgrade19"},
      {Data::upgradeKey(0, 0), "key_upgrade00"},
      {Data::upgradeKey(1, 3), "key_upgrade13"},
      {Data::key(Data::KEY_LEVEL, 2), "key_level2"},
      {Data::key(Data::KEY_ANIMAL_UNLOCK, 9), "key_animal_unlock9"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.made, c.expected);
}

TEST_F(DataTest, AddCoinAddsWithoutClamping) {
  struct Case {
    // 1000 - 1500 leaves -500: addCoin does not stop at zero, so a caller has to check the price
    // before spending.
    std::int32_t start, add, expected;
  } cases[] = {{0, 20, 20}, {1000, -1500, -500}, {5, 0, 5}};
  for (const auto& c : cases) {
    Data::saveData(Data::KEY_COIN, c.start);
    Data::addCoin(c.add);
    EXPECT_EQ(Data::getData(Data::KEY_COIN), c.expected) << c.start << " + " << c.add;
  }
}

TEST_F(DataTest, AddCoinOnAFreshStoreStartsFromZero) {
  // InitData has not run, so the absent coin key counts as 0 and not as the first-run 1000.
  Data::addCoin(Data::COIN_AFTER_WATCH_AD);
  EXPECT_EQ(Data::getData(Data::KEY_COIN), 20);
}

// ---- On the real store file ----

class DataStoreFileTest : public testing::Test {
protected:
  // The random number separates test processes running side by side, the counter separates tests
  // within one process, so that they do not share a store file.
  void SetUp() override {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("cd-data-" + std::to_string(std::random_device{}()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(dir_);
    file_ = dir_ / "progress.db";
  }
  void TearDown() override {
    // The store is let go before its directory is removed, since some platforms refuse to delete
    // an open file. With the error_code, a failed removal does not throw out of the clean-up.
    Prefs::setBackend(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // A start of the game: the store opened, then the first-run set-up.
  void start() {
    // A failed ASSERT returns from start() alone, not from the calling test, which would then go
    // on without this store.
    auto store = platform::openSqlitePrefs(file_);
    ASSERT_NE(store, nullptr);
    Prefs::setBackend(std::move(store));
    Data::InitData();
  }
  void stop() { Prefs::setBackend(nullptr); }

  // SQL run on the file from outside, as with the sqlite3 tool; returns the first column of the
  // first row, or "<none>".
  std::string sql(const std::string& statement) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file_.string().c_str(), &db), SQLITE_OK);
    std::string out = "<none>";
    sqlite3_stmt* stmt = nullptr;
    const char* rest = statement.c_str();
    // sqlite3_prepare_v2 compiles one statement and moves rest past it, so a string of several
    // statements runs one by one. The semicolons inside a trigger body do not split it.
    while (*rest) {
      EXPECT_EQ(sqlite3_prepare_v2(db, rest, -1, &stmt, &rest), SQLITE_OK) << sqlite3_errmsg(db);
      // stmt is null after a failed prepare, or when nothing but white space is left; there is
      // nothing to step in either case.
      if (!stmt) break;
      int rc;
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        if (const auto* text = sqlite3_column_text(stmt, 0); text && out == "<none>")
          out = reinterpret_cast<const char*>(text);
      EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db);
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
  }

  std::map<std::string, std::string> fileRows() {
    std::map<std::string, std::string> out;
    const std::string listed = sql("SELECT group_concat(key || '=' || value, ';') FROM prefs");
    if (listed == "<none>") return out;
    std::size_t start = 0;
    // For "a=1;b=2", 7 characters long, the rows are cut at 0 to 3 and 4 to 7; start then becomes
    // 8 and the loop ends. This relies on keys and values without ';' and keys without '='.
    while (start <= listed.size()) {
      const std::size_t end = std::min(listed.find(';', start), listed.size());
      const std::string row = listed.substr(start, end - start);
      const std::size_t eq = row.find('=');
      out[row.substr(0, eq)] = row.substr(eq + 1);
      start = end + 1;
    }
    return out;
  }

  std::filesystem::path dir_;
  std::filesystem::path file_;
};

TEST_F(DataStoreFileTest, DamagedOrMissingValuesNeverResetTheRest) {
  struct Case {
    const char* name;
    std::string damage;
    std::int32_t coinRead;
    std::string coinInFile;
  };
  // coinRead is what the game sees, coinInFile what the row holds. A value that is no 32-bit
  // number reads as 0 but is still present, so InitData leaves it; only the deleted row gets the
  // starting 1000.
  const std::vector<Case> cases = {
      {"every star 3, gold too large for 32 bits",
       "UPDATE prefs SET value = 3 WHERE key LIKE 'key_star%'; "
       "UPDATE prefs SET value = 3000000000 WHERE key = 'key_coin'",
       0, "3000000000"},
      {"gold is text", "UPDATE prefs SET value = 3 WHERE key LIKE 'key_star%'; "
                       "UPDATE prefs SET value = 'lots' WHERE key = 'key_coin'",
       0, "lots"},
      {"gold deleted", "UPDATE prefs SET value = 3 WHERE key LIKE 'key_star%'; "
                       "DELETE FROM prefs WHERE key = 'key_coin'",
       Data::COIN_BEGINER, "1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case begins without a file, so damage from the case before cannot carry over.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    start();
    // None of the damage statements touch this key, so it shows whether unrelated progress
    // survives.
    Data::saveData("key_upgrade13", 4);
    stop();
    sql(c.damage);

    start();
    EXPECT_EQ(Data::getData(Data::KEY_COIN), c.coinRead);
    for (int n = 0; n < 60; ++n) EXPECT_EQ(Data::getData(Data::key(Data::KEY_STAR, n)), 3) << "key_star" << n;
    EXPECT_EQ(Data::getData("key_upgrade13"), 4);
    stop();
    const auto rows = fileRows();
    EXPECT_EQ(rows.size(), 97u);
    EXPECT_EQ(rows.at("key_coin"), c.coinInFile) << "a present value is never written over";
    EXPECT_EQ(rows.at("key_star59"), "3");
  }
}

// The table is created by hand because the trigger needs one to be attached to before the first
// start.
TEST_F(DataStoreFileTest, InterruptedFirstRunLeavesNothingAndTheNextStartCompletesIt) {
  // The file refuses one write in the middle of the set-up, as a full disk would.
  sql("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); "
      "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'key_star30' "
      "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
  start();
  // This reads through a second connection while the game's store is still open, so it sees what
  // was committed. Any row written before the refusal must have been rolled back with it.
  EXPECT_EQ(sql("SELECT count(*) FROM prefs"), "0") << "no part of a refused first run";
  EXPECT_EQ(Data::getData(Data::KEY_COIN), Data::COIN_BEGINER) << "this session runs on the values in memory";
  stop();

  sql("DROP TRIGGER refuse");
  start();
  stop();
  std::map<std::string, std::string> expected;
  // fileRows() returns text, so the expected numbers are turned into text as well.
  for (const auto& [key, value] : firstRunValues()) expected[key] = std::to_string(value);
  EXPECT_EQ(fileRows(), expected);
}

TEST_F(DataStoreFileTest, PartialStoreIsCompletedWithoutTouchingTheRest) {
  // What a first run cut short by older builds left: gold first, then a few keys.
  sql("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); "
      "INSERT INTO prefs VALUES('key_coin', 1000), ('key_world_map', 1), ('key_level0', 1)");
  start();
  // The stored gold is kept, so 1000 - 300 gives 700, and the set-up adds the 94 absent keys
  // around the three present ones.
  Data::addCoin(-300);
  stop();
  const auto rows = fileRows();
  EXPECT_EQ(rows.size(), 97u);
  EXPECT_EQ(rows.at("key_coin"), "700");
  EXPECT_EQ(rows.at("key_level3"), "1");
  EXPECT_EQ(rows.at("key_animal_unlock0"), "1");
  EXPECT_EQ(rows.at("key_guide"), "0");
}

TEST(AttrTest, StartValues) {
  // The Attr values are static, so reset() comes first to make the result independent of what ran
  // earlier in the process.
  Attr::reset();
  EXPECT_EQ(Attr::currentWorld, 0);
  EXPECT_EQ(Attr::currentLevel, 0);
  EXPECT_EQ(Attr::currentAnimal, 0);
  EXPECT_EQ(Attr::currentSkills, (std::array<int, 3>{0, 1, 2}));
}

} // namespace
