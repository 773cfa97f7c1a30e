// F12 on a full disk: the new picture does not fit, and the player's earlier
// screenshot must survive whole. The game runs in a folder on a small tmpfs
// of its own (mounting one needs root), with the keys pressed through the
// media layer's input seam.
#include "tests/support/fixture.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using testing_support::readFile;

namespace {

constexpr int kF12 = 293;
// Room for run.log and one screenshot of 320 x 240 (225 KiB at 24 bits), but
// not for a second one beside it.
constexpr const char* kDiskOptions = "size=600k";

// Writes zeros into the file until the disk is full; returns the bytes written.
std::uintmax_t fillDisk(const fs::path& file)
{
    std::ofstream out(file, std::ios::binary);
    const std::vector<char> block(4096, 0);
    std::uintmax_t written = 0;
    while (out.write(block.data(), std::streamsize(block.size())) && out.flush())
        written += block.size();
    return written;
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "mounting a small tmpfs needs root";
        disk = fs::path(scratch.path()) / "disk";
        fs::create_directories(disk);
        if (mount("tmpfs", disk.c_str(), "tmpfs", 0, kDiskOptions) != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        mounted = true;
        testing_support::writeTestResources();
        fs::create_symlink(fs::path(scratch.path()) / "resource", disk / "resource");
        fs::current_path(disk);
        testing_support::startYarn();
        Yarn_setInputSource(&input);
        Yarn_setClock(&clock);
    }
    void TearDown() override
    {
        Yarn_setClock(nullptr);
        Yarn_setInputSource(nullptr);
        if (mounted) {
            Yarn_quit();
            fs::current_path(scratch.path());
            umount2(disk.c_str(), MNT_DETACH);
        }
    }
    void pressF12()
    {
        input.keys[kF12] = true;
        Yarn_wait(20);
        input.keys[kF12] = false;
        Yarn_wait(20);
    }
    testing_support::ScratchDir scratch;
    fs::path disk;
    bool mounted = false;
    YarnManualInput input;
    YarnManualClock clock;
};

TEST_F(FullDisk, F12KeepsTheEarlierScreenshotWhole)
{
    Yarn_fillRect(0, 0, 0, 0, 200, 0, 0);
    pressF12();
    const std::string earlier = readFile("screenshot.bmp");
    ASSERT_GT(earlier.size(), 320u * 240u * 3u);  // saved at 24 bits

    // Leave a little room, less than a picture: the new one is cut off.
    ASSERT_GT(fillDisk("filler"), 0u);
    fs::resize_file("filler", fs::file_size("filler") - 32 * 1024);
    Yarn_fillRect(0, 0, 0, 0, 0, 0, 200);
    pressF12();
    EXPECT_EQ(readFile("screenshot.bmp"), earlier) << "the earlier screenshot was changed";
    EXPECT_FALSE(fs::exists("screenshot.bmp.part")) << "the cut-off picture was left beside it";

    // With room again, F12 works as before.
    fs::remove("filler");
    pressF12();
    Yarn_loadBMP("shot", "screenshot.bmp", -2, 0, 0);
    Yarn_fillRect(0, 0, 0, 0, 255, 255, 255);
    Yarn_draw("shot", 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Yarn_readPixel(319, 239), 0x0000C8);
}

}  // namespace
