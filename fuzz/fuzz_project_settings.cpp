#include "fuzz_common.h"
#include "platform/core/project_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  if (auto s = platform::ProjectSettings::parse(quietInput(data, size), "ProjectSettings.json", error)) {
    // Every layer pair must be answerable: the matrix is what the physics filter reads.
    const int n = static_cast<int>(s->layers.size());
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b) (void)s->layersCollide(a, b);
  }
  return 0;
}
