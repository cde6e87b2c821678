/*
 * Turns the command line into one run and its exit code. RunMain answers help, version and
 * registered commands from the first argument alone; otherwise ParseRunOptions fills a RunOptions,
 * which goes to the registered frontend or, with --headless or no frontend, to RunHeadless. That
 * path keeps a fixed order: before_load hooks, scene load, before_run hooks, the frames, after_run
 * hooks. A hook takes part only when its option was given, which shows as a key in options.extra.
 */
#include "engine/app/Runner.h"

#include <charconv>
#include <cstdio>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/System.h"

namespace engine {
namespace {
// Holds an empty function until RegisterFrontend is called; RunMain tests for that to choose the
// headless fallback.
Frontend& TheFrontend() {
  static Frontend frontend;
  return frontend;
}

const char* kDefaultScene = "Boot";

void PrintHelp() {
  std::printf(
      "Quarrow %s\n"
      "usage:\n"
      "  quarrow                                  play, starting at the boot scene\n"
      "  quarrow --scene NAME                     play, starting at scene NAME\n"
      "  quarrow --headless --scene NAME --frames N [--dt S]\n"
      "                                           run N frames of fixed step S (default 1/60)\n"
      "                                           with no display, sound card or GPU\n"
      "  quarrow --screenshot FILE.png --scene NAME --frames N [--size WxH]\n"
      "                                           render frame N to a PNG\n"
      "  quarrow --help | --version\n",
      ApplicationVersion().c_str());
  for (const Command* c : Commands()) std::printf("  quarrow %s\n", c->usage.c_str());
  for (const RunHook& h : RunHooks()) std::printf("  run option: %s\n", h.usage.c_str());
}

// The whole string must be the number: from_chars stops at the first foreign character, so "10x"
// ends short and fails, as does an empty string. A failed call may still have changed out ("10x"
// leaves 10 there).
bool ParseInt(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseFloat(const std::string& s, float& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

bool RegisterFrontend(Frontend frontend) {
  TheFrontend() = std::move(frontend);
  return true;
}

std::string ParseRunOptions(const std::vector<std::string>& args, RunOptions& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Steps i past the value, so the loop does not read it as an option. The next argument is
    // taken whatever it looks like, even "--dt".
    auto value = [&](std::string& v) -> bool {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out.help = true;
      // Parsing ends here, so a bad option after --help gives no error.
      return "0";
    } else if (a == "--headless") {
      out.headless = true;
    } else if (a == "--scene") {
      // An empty name would quietly run the default scene instead of the one asked for.
      if (!value(out.scene) || out.scene.empty()) return "--scene needs a scene name";
    } else if (a == "--frames") {
      // Negative counts are refused, so frames stays below 0 only when --frames was not given;
      // RunMain relies on that.
      if (!value(v) || !ParseInt(v, out.frames) || out.frames < 0) return "--frames needs a whole number of frames";
    } else if (a == "--dt") {
      // Written as !(dt > 0) so that NaN, which from_chars accepts, is refused too.
      if (!value(v) || !ParseFloat(v, out.dt) || !(out.dt > 0) || out.dt > 10) return "--dt needs a step in seconds (0 < S <= 10)";
    } else if (a == "--screenshot") {
      if (!value(out.screenshot)) return "--screenshot needs a file name";
    } else if (a == "--size") {
      if (!value(v)) return "--size needs WxH";
      // "1280x720" splits at index 4 into 1280 and 720. With a second x, as in "640x480x2", the
      // height "480x2" fails to parse.
      size_t x = v.find('x');
      if (x == std::string::npos || !ParseInt(v.substr(0, x), out.width) || !ParseInt(v.substr(x + 1), out.height) ||
          out.width < 16 || out.height < 16 || out.width > 8192 || out.height > 8192)
        return "--size needs WxH, each 16 to 8192";
    } else if (a.rfind("--", 0) == 0 && a.size() > 2) {
      bool known = false;
      for (const RunHook& h : RunHooks()) known |= h.option == a;
      if (!known) return "unknown option " + a + " (see --help)";
      if (!value(v)) return a + " needs a value";
      // The key keeps its dashes because hooks are matched by their full option text. Given twice,
      // the last value wins.
      out.extra[a] = v;
    } else {
      return "unexpected argument \"" + a + "\" (see --help)";
    }
  }
  return "0";
}

namespace {
// The hook of a given option that runs the frames itself, or nullptr.
const RunHook* FrameRunner(const RunOptions& options) {
  for (const RunHook& hook : RunHooks())
    if (options.extra.count(hook.option) && hook.run_frames) return &hook;
  return nullptr;
}
}  // namespace

int RunHeadless(const RunOptions& options) {
  for (const RunHook& hook : RunHooks())
    if (options.extra.count(hook.option) && hook.before_load)
      if (int code = hook.before_load(options)) return code;
  World world;
  world.SetHeadless(true);
  SetOpenURLRecordOnly(true);
  if (!world.LoadSceneNow(options.scene)) {
    // Separates a scene that exists but failed to load from a mistyped name, where the list of
    // scenes helps.
    if (Content::SceneExists(options.scene)) {
      std::fprintf(stderr, "quarrow: scene \"%s\" could not be loaded (its file does not parse; see the log)\n",
                   options.scene.c_str());
      return 2;
    }
    std::fprintf(stderr, "quarrow: unknown scene \"%s\" (scenes: ", options.scene.c_str());
    bool first = true;
    for (const auto& name : Content::SceneNames()) {
      std::fprintf(stderr, "%s%s", first ? "" : ", ", name.c_str());
      first = false;
    }
    std::fprintf(stderr, ")\n");
    return 2;
  }
  for (const RunHook& hook : RunHooks())
    if (options.extra.count(hook.option) && hook.before_run)
      if (int code = hook.before_run(world, options)) return code;
  int code = 0;
  // A hook's run_frames replaces the frame count. RunMain refuses a headless run with neither, so
  // RunFrames does not get -1 from there.
  if (const RunHook* runner = FrameRunner(options)) code = runner->run_frames(world, options);
  else world.RunFrames(options.frames, options.dt);
  if (code) return code;
  // After the first non-zero code the remaining after_run hooks are skipped and that code is
  // returned. Preferences are flushed either way, and a failed flush is only logged.
  for (const RunHook& hook : RunHooks())
    if (options.extra.count(hook.option) && hook.after_run) code = code ? code : hook.after_run(world, options);
  if (!Preferences::Flush()) Log::Warning("Preferences could not be written");
  return code;
}

int RunMain(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty()) {
    if (args[0] == "--help" || args[0] == "-h") {
      PrintHelp();
      return 0;
    }
    if (args[0] == "--version") {
      std::printf("quarrow %s\n", ApplicationVersion().c_str());
      return 0;
    }
    // Looked up before option parsing, so a command gets the arguments after its name unchecked
    // and parses them itself.
    if (const Command* c = FindCommand(args[0])) return c->run(std::vector<std::string>(args.begin() + 1, args.end()));
  }
  RunOptions options;
  std::string error = ParseRunOptions(args, options);
  if (error != "0") {
    std::fprintf(stderr, "quarrow: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    PrintHelp();
    return 0;
  }
  if (options.scene.empty()) options.scene = Content::SceneExists(kDefaultScene) ? kDefaultScene : "Sandbox";
  if (options.headless) {
    if (options.frames < 0 && !FrameRunner(options)) {
      std::fprintf(stderr, "quarrow: --headless needs --frames N\n");
      return 2;
    }
    return RunHeadless(options);
  }
  if (!TheFrontend()) {
    if (!options.screenshot.empty()) {
      std::fprintf(stderr, "quarrow: this build has no renderer for screenshots\n");
      return 2;
    }
    std::fprintf(stderr, "quarrow: no window frontend in this build; running headless\n");
    // A run without a window has nothing to close it, so it needs an end: 600 frames at the
    // default 1/60 step are 10 seconds.
    if (options.frames < 0) options.frames = 600;
    return RunHeadless(options);
  }
  return TheFrontend()(options);
}

}  // namespace engine
