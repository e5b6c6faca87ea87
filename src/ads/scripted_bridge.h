#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ads/ads_settings.h"
#include "platform/bridge/bridge.h"

namespace ads {

using platform::Bridge;
using platform::BridgeArg;
using platform::BridgeResult;
using platform::CurrentActivity;
using platform::Messages;

/// A bridge that plays the platform side from a script: it knows the ad bridge's and the toast
/// bridge's methods, records every call with its arguments, answers readiness as told (not
/// ready unless told) and can be told to fail or throw on a method.
class ScriptedBridge final : public Bridge {
public:
  struct Call {
    std::string className;
    std::string member;
    std::string method;
    std::vector<BridgeArg> args;
  };

  ScriptedBridge(std::string adClass, std::string functionsMember, std::string toastClass);
  /// One that answers to the class names of the game's ad settings.
  explicit ScriptedBridge(const AdsSettings& settings)
      : ScriptedBridge(settings.adBridgeClass, settings.functionsMember, settings.toastClass) {}

  /// The answer of a readiness method; `placement` is its text argument (empty for none).
  void setReady(const std::string& method, bool ready, const std::string& placement = "");
  void failOn(const std::string& method, std::string why);
  void throwOn(const std::string& method);
  /// Plays a video watched to the end: the bridge's callback on `callbackObject`.
  bool finishVideo(const std::string& callbackObject, const std::string& placement);

  BridgeResult callStatic(const std::string& className, const std::string& member, const std::string& method,
                          const std::vector<BridgeArg>& args) override;

  const std::vector<Call>& calls() const { return calls_; }
  /// The recorded method names, in order.
  std::vector<std::string> methods() const;
  /// The toast messages, in order, with their long flag.
  std::vector<std::pair<std::string, bool>> toasts() const;
  void clear() { calls_.clear(); }

private:
  std::string adClass_, member_, toastClass_;
  std::map<std::pair<std::string, std::string>, bool> ready_;
  std::map<std::string, std::string> failures_;
  std::set<std::string> throwing_;
  std::vector<Call> calls_;
};

} // namespace ads
