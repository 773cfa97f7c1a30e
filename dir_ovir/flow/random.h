// The run's pseudo-random generator, seeded once per run by the process entry.
#pragma once

#include <cstdint>

void seedRandom(std::uint64_t seed);
// The next uniformly distributed unsigned 32-bit number.
std::uint32_t nextRandom();
