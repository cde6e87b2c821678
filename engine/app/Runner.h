#pragma once
// Runs the game: parses the command line, then either a registered command or a scene in a window
// or headless. The window and screenshot paths come with the renderer; until a frontend is
// registered every run is headless.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Commands.h"

namespace engine {

// "0" on success; otherwise an error message for the user.
std::string ParseRunOptions(const std::vector<std::string>& args, RunOptions& out);

// A frontend runs a scene with a window (or offscreen for screenshots). Registered by the
// renderer; returns the process exit code.
using Frontend = std::function<int(const RunOptions& options)>;
bool RegisterFrontend(Frontend frontend);

int RunHeadless(const RunOptions& options);
// The whole executable.
int RunMain(int argc, char** argv);

}  // namespace engine
