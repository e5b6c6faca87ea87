/*
 * Parses arbitrary bytes as an input timeline and, if accepted, reads the events at its last
 * frame.
 */
#include "fuzz_common.h"
#include "platform/input/input_timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  if (auto timeline = platform::InputTimeline::parse(quietInput(data, size), "fuzz.timeline", error))
    (void)timeline->eventsAt(timeline->lastFrame());
  return 0;
}
