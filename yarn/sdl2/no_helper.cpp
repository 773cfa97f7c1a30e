// The browser build has no processes: a sound is decoded only where it is
// played, and a fault in the decoder is a trap that ends the run with a line.
#include "yarn/sound_decode.h"

namespace yarn_detail {

std::string decodeAway(std::string_view, const MixerFormat&, std::string_view, const HelperLimits&)
{
    return "";
}

}  // namespace yarn_detail
