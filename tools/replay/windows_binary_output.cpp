// Windows: standard output and standard error in binary mode before main, so
// the trace and the summary have bare line feeds, byte for byte as on Linux,
// and a trace piped to another program is not cut at a byte 0x1A.
#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

struct BinaryOutput {
    BinaryOutput()
    {
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
    }
};
const BinaryOutput binaryOutput;

}  // namespace
