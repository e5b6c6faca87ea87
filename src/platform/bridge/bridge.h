#pragma once
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

/// Stands for the app's current activity in a call that needs it (the toast bridge's).
struct CurrentActivity {
  bool operator==(const CurrentActivity&) const = default;
};

/// One argument of a bridge call.
using BridgeArg = std::variant<std::string, bool, CurrentActivity>;

/// What a bridge call gave back: a failure with its reason, or success with the method's
/// boolean result (false for methods that return nothing).
struct BridgeResult {
  bool ok = false;
  bool value = false;
  std::string error;

  static BridgeResult success(bool value = false) { return {true, value, {}}; }
  static BridgeResult failure(std::string why) { return {false, false, std::move(why)}; }
};

/// The platform side (ads, toasts, stores): calls by class name and method name. `member` names the
/// class's static member that holds the object the method is called on; empty calls a static
/// method of the class itself.
class Bridge {
public:
  virtual ~Bridge() = default;
  virtual BridgeResult callStatic(const std::string& className, const std::string& member, const std::string& method,
                                  const std::vector<BridgeArg>& args) = 0;

  /// The bridge in use; none installed makes every call fail.
  static Bridge* current() { return current_.get(); }
  static void install(std::shared_ptr<Bridge> bridge) { current_ = std::move(bridge); }

  /// Calls through the current bridge; a missing bridge, a reported error or a thrown exception
  /// is logged with `method` and comes back as a failure.
  static BridgeResult call(const std::string& className, const std::string& member, const std::string& method,
                           const std::vector<BridgeArg>& args = {});

private:
  static inline std::shared_ptr<Bridge> current_;
};

/// Calls from the platform side back into the game by object name and method name, with one
/// text argument.
class Messages {
public:
  using Receiver = std::function<bool(const std::string& method, const std::string& arg)>;

  /// Registers `receiver` as the object `objectName`; a later registration of the same name
  /// replaces it.
  static void listen(const std::string& objectName, Receiver receiver);
  static void forget(const std::string& objectName);
  /// False (and a log line) when no object of that name listens or it does not know `method`.
  static bool send(const std::string& objectName, const std::string& method, const std::string& arg);
};

/// An argument for a log line (text quoted and escaped).
std::string argForLog(const BridgeArg& arg);

} // namespace platform
