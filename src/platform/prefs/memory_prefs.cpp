#include "platform/prefs/prefs.h"

#include <functional>
#include <map>

namespace platform {
namespace {

class MemoryPrefs final : public PrefsBackend {
public:
  std::optional<std::int32_t> get(std::string_view key) const override {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }

  bool has(std::string_view key) const override { return values_.find(key) != values_.end(); }

  bool set(std::string_view key, std::int32_t value) override {
    values_.insert_or_assign(std::string(key), value);
    return true;
  }

  // Success means the key is gone afterwards, whether or not it was there.
  bool remove(std::string_view key) override {
    const auto found = values_.find(key);
    if (found != values_.end()) values_.erase(found);
    return true;
  }

  // Memory writes cannot fail, so a batch is atomic as it stands.
  void beginBatch() override {}
  bool commitBatch() override { return true; }

  void flush() override {}

  std::vector<std::pair<std::string, std::int32_t>> all() const override {
    return {values_.begin(), values_.end()};
  }

private:
  // std::less<> lets string_view keys look up without building a string.
  std::map<std::string, std::int32_t, std::less<>> values_;
};

} // namespace

std::unique_ptr<PrefsBackend> makeMemoryPrefs() { return std::make_unique<MemoryPrefs>(); }

} // namespace platform
