/*
 * Removes listeners and calls them, walking a copy so that a listener may change the list.
 */
#include "platform/core/event.h"

#include <algorithm>

namespace platform {

void Event::RemoveListener(const Callback& callback) {
  auto it = std::find(listeners_.rbegin(), listeners_.rend(), callback);
  // base() of a reverse iterator lies one element further on, hence the next.
  if (it != listeners_.rend()) listeners_.erase(std::next(it).base());
}

void Event::Invoke() const {
  const std::vector<Callback> snapshot = listeners_;
  for (const Callback& c : snapshot) c();
}

} // namespace platform
