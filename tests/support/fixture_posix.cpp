// The fixture's POSIX side: a small tmpfs as a full disk, and mkdtemp.
#include "tests/support/fixture.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace testing_support {

SmallDisk::SmallDisk(const std::string& folder, const char* size) : folder_(folder)
{
    fs::create_directories(folder);
    if (geteuid() != 0)
        whyNot_ = "mounting a small tmpfs needs root";
    else if (mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + std::string(size)).c_str()) != 0)
        whyNot_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk()
{
    // An empty whyNot_ means the constructor's mount went through; otherwise there is no mount of
    // ours to undo. MNT_DETACH takes it out of the tree at once, even while files on it are still
    // open.
    if (whyNot_.empty())
        umount2(folder_.c_str(), MNT_DETACH);
}

void SmallDisk::fill() const
{
    const int fd = open((folder_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::vector<char> block(4096, 0);
    std::size_t size = block.size();
    // Whole blocks first, then single bytes into the last block's room.
    while (fd >= 0 && size > 0) {
        // A failed or short write takes size from 4096 down to 1, and a failure at 1 takes it to
        // 0, which ends the loop.
        if (write(fd, block.data(), size) != ssize_t(size))
            size = size > 1 ? 1 : 0;
    }
    if (fd >= 0)
        close(fd);
}

ScratchDir::ScratchDir()
{
    previous_ = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "quorvix-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable copy with its own
    // terminating null.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = buffer.data();
    fs::current_path(path_);
}

}  // namespace testing_support
