/*
 * Carries traffic both ways between the game and the platform. Bridge::call hands a static method
 * call to the installed bridge and turns a missing bridge or an exception into a failed result, so
 * callers have one outcome to check. Messages goes the other way, finding a receiver by object
 * name and passing it the method and argument.
 */
#include "platform/bridge/bridge.h"

#include <exception>
#include <map>

#include "platform/core/log.h"

namespace platform {

std::string argForLog(const BridgeArg& arg) {
  if (const auto* text = std::get_if<std::string>(&arg)) return quotedForLog(*text);
  if (const auto* flag = std::get_if<bool>(&arg)) return *flag ? "true" : "false";
  return "<activity>";
}

BridgeResult Bridge::call(const std::string& className, const std::string& member, const std::string& method,
                          const std::vector<BridgeArg>& args) {
  BridgeResult result;
  if (!current_) {
    result = BridgeResult::failure("no platform bridge is installed");
  } else {
    try {
      result = current_->callStatic(className, member, method, args);
    } catch (const std::exception& e) {
      result = BridgeResult::failure(std::string("threw: ") + e.what());
    } catch (...) {
      result = BridgeResult::failure("threw an unknown exception");
    }
  }
  // The three failures above and one reported by the bridge itself all meet here, so each is
  // logged once, in the same form.
  if (!result.ok) {
    Log::error("ads: bridge call ", quotedForLog(method), " on ", quotedForLog(className, platform::kLogPathChars),
               " failed: ", quotedForLog(result.error, 200));
    // A caller that reads the value without checking ok gets false, not something left over from
    // the failed call.
    result.value = false;
  }
  return result;
}

namespace {
std::map<std::string, Messages::Receiver>& receivers() {
  // Built on first use, so a receiver may register during static initialisation.
  static std::map<std::string, Messages::Receiver> all;
  return all;
}
} // namespace

// Assignment replaces: a second listener under the same name takes the place of the first.
void Messages::listen(const std::string& objectName, Receiver receiver) { receivers()[objectName] = std::move(receiver); }

void Messages::forget(const std::string& objectName) { receivers().erase(objectName); }

bool Messages::send(const std::string& objectName, const std::string& method, const std::string& arg) {
  auto it = receivers().find(objectName);
  if (it == receivers().end()) {
    Log::error("ads: message ", quotedForLog(method), " for ", quotedForLog(objectName), ": no such object listens");
    return false;
  }
  // A receiver answers false for a method it does not know, which is logged apart from a missing
  // object.
  if (!it->second(method, arg)) {
    Log::error("ads: object ", quotedForLog(objectName), " has no method ", quotedForLog(method));
    return false;
  }
  return true;
}

} // namespace platform
