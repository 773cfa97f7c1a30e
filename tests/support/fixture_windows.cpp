// The fixture's Windows side: no small disk to fill (tests that need one
// skip with its reason), and a scratch folder of a fresh random name.
#include "tests/support/fixture.h"

#include <filesystem>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testing_support {

SmallDisk::SmallDisk(const std::string& folder, const char*) : folder_(folder)
{
    whyNot_ = "Windows has no small file system to mount for a test";
}

SmallDisk::~SmallDisk() {}

void SmallDisk::fill() const {}

ScratchDir::ScratchDir()
{
    previous_ = fs::current_path().string();
    std::random_device seed;
    std::mt19937_64 names(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = fs::temp_directory_path() / ("quorvix-test-" + std::to_string(names()));
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            path_ = candidate.string();
            fs::current_path(path_);
            return;
        }
    }
    throw std::runtime_error("cannot make a scratch folder");
}

}  // namespace testing_support
