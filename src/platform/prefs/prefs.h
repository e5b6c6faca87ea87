#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// Storage behind `Prefs`: 32-bit integers under text keys.
/// A write the file refuses (full disk, read-only file, lock held elsewhere) is logged once, kept
/// in memory so reads see it, and tried again with the next write; its result is false.
class PrefsBackend {
public:
  virtual ~PrefsBackend() = default;
  /// The value, or nothing when the key is absent or cannot be read. A present value that is
  /// not a 32-bit integer reads as 0 (logged once).
  virtual std::optional<std::int32_t> get(std::string_view key) const = 0;
  /// Whether the key has an entry, whatever its value. When the store cannot tell (a read
  /// error, logged) the answer is true, so that nothing is written over it.
  virtual bool has(std::string_view key) const = 0;
  /// Writes and commits one value. Returns false (and logs) if the store refused it.
  /// Inside a batch the write waits for `commitBatch`, which gives the final word.
  virtual bool set(std::string_view key, std::int32_t value) = 0;
  /// True when the key is gone afterwards (also if it never existed); false if refused.
  virtual bool remove(std::string_view key) = 0;
  /// Starts a batch: the writes up to the matching `commitBatch` land together or not at all.
  /// Batches nest; only the outermost one commits.
  virtual void beginBatch() = 0;
  /// Ends a batch. False when its writes could not be made (none of them are then in the file;
  /// they stay in memory and are tried again with the next write). True outside any batch.
  virtual bool commitBatch() = 0;
  /// Makes every committed write durable (a checkpoint for a journalled store), after one more
  /// try at the writes held in memory.
  virtual void flush() = 0;
  /// How long a write may wait for a lock another program holds on the file. Long while the
  /// game sets up and while it closes (`kSetUpLockWait`, the default); a few milliseconds once
  /// frames run (`kFrameLockWait`), so that no frame waits on the store: a write refused for it
  /// is held in memory and tried again with the next write, `flush`, and on closing.
  /// A store without locks (memory) has nothing to wait for.
  virtual void setLockWait(std::chrono::milliseconds) {}
  static constexpr std::chrono::milliseconds kSetUpLockWait{500};
  static constexpr std::chrono::milliseconds kFrameLockWait{3};
  /// Every key and value, ordered by key; for tests and tools.
  virtual std::vector<std::pair<std::string, std::int32_t>> all() const = 0;
};

/// The system's per-user folder for the game's saves (SDL's pref path, one folder named after
/// the game); empty if unknown. A store named `storeName` that older builds left one folder
/// deeper is moved in first (with its journal, and one line logged) when the folder has none.
std::filesystem::path defaultDataDir(std::string_view storeName = {});

/// Keeps values in memory only; the store tests and flows use.
std::unique_ptr<PrefsBackend> makeMemoryPrefs();

/// Opens (or creates) the SQLite progress store at `file`. A file that cannot be read as a
/// database or fails its integrity check is renamed aside (the new name says "corrupt"), one line is
/// logged, and a fresh store is created in its place. Returns null only when no store at all
/// can be created there (an unwritable folder); the caller then falls back to memory.
std::unique_ptr<PrefsBackend> openSqlitePrefs(const std::filesystem::path& file);

/// The game's persistent preference store: static, like the game's own holders.
/// Missing keys read as the default (0).
class Prefs {
public:
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static void SetInt(std::string_view key, std::int32_t value);
  /// Whether the key has an entry, whatever its value (see `PrefsBackend::has`).
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void Save();

  /// Installs the backend; the previous one is flushed (with the set-up lock wait, as it is
  /// closing) and closed. Null installs memory.
  static void setBackend(std::unique_ptr<PrefsBackend> backend);
  static PrefsBackend& backend();

  /// Groups writes into one transaction on the installed backend: all of them or none.
  /// Ends with `commit()`, or with the end of the scope.
  class Batch {
  public:
    Batch() { backend().beginBatch(); }
    ~Batch() {
      if (open_) backend().commitBatch();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    /// False when the writes could not be made (the store has logged why).
    bool commit() {
      if (!open_) return true;
      open_ = false;
      return backend().commitBatch();
    }

  private:
    bool open_ = true;
  };
};

} // namespace platform
