#pragma once

#include <string>

namespace platform {

// Why the program cannot show its window here, or empty when a display can be reached.
// Checked before the application starts, so that a missing display ends the program with a
// clear message instead of an abort.
std::string DisplayProblem();

}  // namespace platform
