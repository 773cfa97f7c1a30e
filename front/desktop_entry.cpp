// The desktop's process entry: the game routine in the shared process body.
#include "dir_ovir/flow/game_routine.h"
#include "dir_ovir/flow/process.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    return flow::runProcess([&] { return flow::main(std::vector<std::string>(argv, argv + argc)); });
}
