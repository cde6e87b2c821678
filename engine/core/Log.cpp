/*
 * Sends each line to the console first and then to the attached sinks, all through one shared
 * state built on first use. Info, Warning and Error only pick the level for Write. LogCapture is
 * itself a sink: it registers on construction, collects lines and uses its token to unregister on
 * destruction.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {
struct LogState {
  std::map<int, Log::Sink> sinks;
  // Counts up and is not wound back on removal, so a stale token does not remove a later sink.
  int next_token = 1;
  bool console = true;
};
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  if (state.console) {
    const char* prefix = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warning] " : "";
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(level == LogLevel::Info ? stdout : stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()),
                 text.data());
  }
  if (state.sinks.empty()) return;
  LogLine line{level, std::string(text)};
  // A sink may remove itself while we log; walk a copy.
  auto sinks = state.sinks;
  // A sink added during this pass is not in the copy and first hears the next line.
  for (auto& [token, sink] : sinks) sink(line);
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  int token = state.next_token++;
  state.sinks.emplace(token, std::move(sink));
  return token;
}

void Log::RemoveSink(int token) { State().sinks.erase(token); }

void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }

LogCapture::LogCapture() {
  // The sink holds this object's address, so a capture must stay where it was built; that is why
  // copying is deleted.
  token_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveSink(token_); }

bool LogCapture::Contains(std::string_view fragment) const {
  for (const auto& line : lines_)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (const auto& line : lines_)
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& line : lines_) n += line.level == level;
  return n;
}

}  // namespace engine
