#include "dir_ovir/flow/random.h"

#include <random>

namespace {
std::mt19937 generator;  // default-seeded until the process entry seeds it
}

void seedRandom(std::uint64_t seed)
{
    std::seed_seq sequence{std::uint32_t(seed), std::uint32_t(seed >> 32)};
    generator.seed(sequence);
}

std::uint32_t nextRandom()
{
    return static_cast<std::uint32_t>(generator());
}
