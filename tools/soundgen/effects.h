// Sound effects: each one a few tones (layers) placed in time, read from the
// effects source and rendered to one mono track normalised to a shared peak.
#pragma once

#include <string>
#include <vector>

namespace soundgen {

struct RenderedEffect {
    std::string name;  // the file is written as name + ".wav"
    std::vector<float> samples;
};

// Reads the effects source and renders every effect in it, in file order.
std::vector<RenderedEffect> renderEffects(const std::string& sourcePath);

}  // namespace soundgen
