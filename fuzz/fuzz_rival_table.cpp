/*
 * Parses arbitrary bytes as the rival table of world 0 and, if accepted, asks for every level's
 * racers.
 */
#include "fuzz_common.h"
#include "race/rival_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  if (auto table = GamePlay::RivalTable::parse(quietInput(data, size), 0, "Levels/WorldMap1.xml", error))
    for (int level = 0; level < GamePlay::RivalTable::LEVELS_PER_WORLD; ++level) (void)table->racers(level);
  return 0;
}
