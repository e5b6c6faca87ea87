/*
 * Static preference calls forward to one shared backend, created in memory on first use, so they
 * work before setBackend installs another.
 */
#include "platform/prefs/prefs.h"

namespace platform {
namespace {

std::unique_ptr<PrefsBackend>& installed() {
  static std::unique_ptr<PrefsBackend> current = makeMemoryPrefs();
  return current;
}

} // namespace

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  // A stored 0 wins over a defaultValue of 5; only an absent or unreadable key gives 5.
  return backend().get(key).value_or(defaultValue);
}

// The backend logs a refused write; the game keeps running on what it has.
void Prefs::SetInt(std::string_view key, std::int32_t value) { backend().set(key, value); }

bool Prefs::HasKey(std::string_view key) { return backend().has(key); }

void Prefs::DeleteKey(std::string_view key) { backend().remove(key); }

void Prefs::Save() { backend().flush(); }

void Prefs::setBackend(std::unique_ptr<PrefsBackend> backend) {
  std::unique_ptr<PrefsBackend>& current = installed();
  // Must precede flush, whose retry of held writes would otherwise wait only the short frame time.
  current->setLockWait(PrefsBackend::kSetUpLockWait);
  current->flush();
  // Destroys the old backend, ending references from backend(); its values are not copied across.
  current = backend ? std::move(backend) : makeMemoryPrefs();
}

PrefsBackend& Prefs::backend() { return *installed(); }

} // namespace platform
