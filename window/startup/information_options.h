#pragma once

#include <string_view>

namespace startup {

// `--help` (or `-h`) and `--version` are answered on stdout before anything else starts: no
// window, no display connection. Returns whether one of them was given, and so answered.
bool AnswerInformationOption(int argc, const char* const argv[], std::string_view version);

}  // namespace startup
