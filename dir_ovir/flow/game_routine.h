#pragma once

#include <string>
#include <vector>

namespace flow {

// The game routine: starts the media layer, registers the resources and runs
// the frame loop until a failure ends the run; logs that failure, shuts the
// media layer down and returns 0. The arguments are not looked at. A failure
// while logging escapes to the process entry.
int main(const std::vector<std::string>& args);

}  // namespace flow
