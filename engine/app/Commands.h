#pragma once
// The executable's sub-commands and run hooks, registered from the files that own them so the
// entry point stays small:
//   quarrow <command> args...        a registered command ("save", "tools")
//   quarrow [--headless] --scene S --frames N [--dt S] [--KEY VALUE ...]
//   (--frames may be left out when a given option's hook runs the frames itself)
// Options the runner does not know are kept in RunOptions::extra for the run hooks
// (the colony's "--save NAME", for instance).
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class World;

struct RunOptions {
  bool help = false;  // --help (or -h) anywhere among the options
  bool headless = false;
  std::string scene;
  int frames = -1;  // -1: until the window closes
  float dt = 1.0f / 60.0f;
  std::string screenshot;  // PNG path; empty for none
  int width = 1280, height = 720;
  std::map<std::string, std::string> extra;
};

struct Command {
  std::string name;
  std::string usage;  // one line for --help
  std::function<int(const std::vector<std::string>& args)> run;
};

bool RegisterCommand(Command command);
const Command* FindCommand(const std::string& name);
std::vector<const Command*> Commands();

// Extra options a hook understands, listed by --help.
struct RunHook {
  std::string option;  // "--save"
  std::string usage;
  // After the last frame of a run, with the world still alive. Non-zero fails the run.
  std::function<int(World& world, const RunOptions& options)> after_run;
  // After the scene has loaded, before the first frame (a scripted input source, say).
  // Non-zero fails the run before any frame. Last, so that hooks written {option, usage,
  // after_run} keep their meaning.
  std::function<int(World& world, const RunOptions& options)> before_run;
  // Before the scene loads (state the scene's creation steps read, such as a seed or a save).
  // Non-zero fails the run before the load.
  std::function<int(const RunOptions& options)> before_load;
  // Runs the frames itself instead of --frames (a run measured in game time, say), which --headless
  // then does not need; the first given hook that has one runs them.
  std::function<int(World& world, const RunOptions& options)> run_frames;
};
bool RegisterRunHook(RunHook hook);
const std::vector<RunHook>& RunHooks();

}  // namespace engine
