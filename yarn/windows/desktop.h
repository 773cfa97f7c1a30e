// Shared by the Windows desktop's files (desktop.cpp and window.cpp).
#pragma once

namespace yarn_windows {

// The whole-number window scale chosen by scaleWindowToDesktop; 1 before.
int chosenWindowScale();

}  // namespace yarn_windows
