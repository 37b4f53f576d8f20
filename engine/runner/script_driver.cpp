/*
 * Plays a script against the running director, one command at a time, and turns the outcome into
 * an exit code. Text is parsed into commands, check() rejects those whose hook is absent, and
 * execute() carries out the rest, with game frames going through runFrames(). Exit, a failed shot
 * and the director's end all meet in finished(), which the loops ask before going on. A whole
 * script is validated before its first command runs, while a stream is validated line by line.
 */
#include "engine/runner/script_driver.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/platform/process.h"
#include "engine/platform/trace.h"
#include "engine/runner/scene_dump.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"

namespace engine {

using Kind = ScriptCommand::Kind;

// Shared with the exit handler, which the game may call at any moment of a frame.
struct ScriptDriver::State {
    bool exited = false;
    int exitCode = 0;
    bool failed = false;
};

ScriptDriver::ScriptDriver(ScriptHooks hooks, std::ostream& trace, std::ostream& errors)
    : hooks_(std::move(hooks)), trace_(trace), errors_(errors), state_(std::make_shared<State>()),
      input_([this](int64_t count) { runFrames(count); }, [this] { return finished(); }) {
    // The trace starts before the callbacks are installed, so the first scene event already has
    // somewhere to go.
    trace::start(trace_, [] { return Director::getInstance()->getTotalTime(); });
    Director::getInstance()->setSceneStartedCallback(
        [](Scene* scene) { trace::event("scene", sceneTraceName(scene)); });
    // The handler only records the request; the current frame runs on, and the loops stop when
    // they next ask finished(). The weak pointer makes a late call harmless once the driver is
    // gone. The first exit code wins over later ones.
    setExitHandler([state = std::weak_ptr<State>(state_)](int code) {
        if (auto s = state.lock(); s && !s->exited) {
            s->exited = true;
            s->exitCode = code;
        }
    });
}

ScriptDriver::~ScriptDriver() {
    // The handler is removed first, and the trace is stopped before the last flush of its stream.
    setExitHandler(nullptr);
    trace::stop();
    trace_.flush();
}

bool ScriptDriver::finished() const {
    return state_->exited || state_->failed || Director::getInstance()->isEnded();
}

int ScriptDriver::exitCode() const {
    // A code given by the game takes precedence over a failed shot.
    if (state_->exited) return state_->exitCode;
    return state_->failed ? kExitShotFailed : kExitDone;
}

int64_t ScriptDriver::framesFor(float seconds) {
    return InputInjector::framesFor(seconds);
}

void ScriptDriver::runFrames(int64_t count) {
    Director* director = Director::getInstance();
    // Asked before each tick, so a wait of 60 frames ends early when the game exits in the tenth.
    // That tenth frame still gets its endFrame call.
    for (int64_t i = 0; i < count && !finished(); ++i) {
        director->tick(kFrameSeconds);
        if (hooks_.endFrame) hooks_.endFrame();
    }
}

// execute() calls the shot and host hooks without testing them, so each command must pass here
// first. Pause and resume need no check, as they fall back to the director.
std::optional<std::string> ScriptDriver::check(const ScriptCommand& c) const {
    const auto needsHost = [](bool given, const char* line) -> std::optional<std::string> {
        if (given) return std::nullopt;
        return std::string("'") + line + "' needs the game's host callbacks";
    };
    switch (c.kind) {
    case Kind::Shot:
        return hooks_.shot ? std::nullopt : std::optional<std::string>("shot needs --gl");
    case Kind::HostScale:
        return needsHost(static_cast<bool>(hooks_.hostScale), "host scale");
    case Kind::HostVideoClosed:
        return needsHost(static_cast<bool>(hooks_.hostVideoClosed), "host video-closed");
    case Kind::HostVideoCompleted:
        return needsHost(static_cast<bool>(hooks_.hostVideoCompleted), "host video-completed");
    default:
        return std::nullopt;
    }
}

bool ScriptDriver::execute(const ScriptCommand& c) {
    if (finished()) return false;
    Director* director = Director::getInstance();
    switch (c.kind) {
    case Kind::Wait:
        // A wait that rounds to zero frames runs none.
        runFrames(framesFor(c.seconds));
        break;
    case Kind::Tap:
        input_.tap(c.point);
        break;
    case Kind::Down:
        input_.down(c.point);
        break;
    case Kind::Move:
        input_.move(c.point);
        break;
    case Kind::Up:
        input_.up(c.point);
        break;
    case Kind::Drag:
        input_.drag(c.point, c.end, c.seconds);
        break;
    case Kind::Back:
        input_.back();
        break;
    case Kind::Pause:
        if (hooks_.pause)
            hooks_.pause();
        else
            director->pause();
        break;
    case Kind::Resume:
        if (hooks_.resume)
            hooks_.resume();
        else
            director->resume();
        break;
    // Host commands, like pause and resume, run no frame of their own; a later command that runs
    // frames has to follow for the game to advance.
    case Kind::HostScale:
        hooks_.hostScale(c.ratio);
        break;
    case Kind::HostVideoClosed:
        hooks_.hostVideoClosed(c.flag);
        break;
    case Kind::HostVideoCompleted:
        hooks_.hostVideoCompleted(c.flag);
        break;
    case Kind::Shot:
        if (!hooks_.shot(c.file)) {
            errors_ << "shot: could not write [" << c.file << "]\n";
            // Marks the run as finished, so this call returns false and the commands after the
            // shot are not run.
            state_->failed = true;
        }
        break;
    case Kind::Dump:
        trace::event("dump", dumpScene(director->getRunningScene()));
        break;
    }
    return !finished();
}

int ScriptDriver::fail(const std::string& name, int line, const std::string& what) {
    // Flushing the trace first puts its events ahead of the error when both streams end up in the
    // same place.
    trace_.flush();
    errors_ << formatScriptError(name, ScriptError{line, what}) << '\n';
    errors_.flush();
    return kExitBadLine;
}

int ScriptDriver::run(const std::string& path) {
    if (path == "-") return runStream(std::cin, "stdin");
    // A folder opens like a file here and reads as nothing: it would run as an empty script.
    std::error_code ec;
    // The error_code overload does not throw. A path that does not exist gives false here and
    // fails at the open below.
    if (std::filesystem::is_directory(path, ec)) {
        errors_ << path << ": the script cannot be read: it is a folder\n";
        return kExitBadLine;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // For an empty file this sets the fail bit on `text`, not on `in`, so the test below lets it
    // through as an empty script.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        errors_ << path << ": the script cannot be read\n";
        return kExitBadLine;
    }
    return runText(text.str(), path);
}

int ScriptDriver::runText(std::string_view text, const std::string& name) {
    const ParsedScript script = parseScript(text);
    if (script.error) return fail(name, script.error->line, script.error->expected);
    for (const ScriptCommand& c : script.commands) {
        if (auto problem = check(c)) return fail(name, c.line, *problem);
    }
    for (const ScriptCommand& c : script.commands) {
        if (!execute(c)) break;
    }
    trace_.flush();
    return exitCode();
}

int ScriptDriver::runStream(std::istream& in, const std::string& name) {
    std::string text;
    // Flushed before each read, so the program on the other end sees what the launch and the
    // last line did before it sends the next line.
    for (int line = 1; !finished(); ++line) {
        trace_.flush();
        // End of input is a normal end and leads to the usual exit code.
        if (!std::getline(in, text)) break;
        const ScriptLine parsed = parseScriptLine(text, line);
        // The lines before a bad one have already been played. A line that is neither an error nor
        // a command does nothing but still counts, which keeps the reported numbers right.
        if (auto* error = std::get_if<ScriptError>(&parsed)) return fail(name, error->line, error->expected);
        if (auto* c = std::get_if<ScriptCommand>(&parsed)) {
            if (auto problem = check(*c)) return fail(name, line, *problem);
            // The result can be ignored because the loop condition asks finished() again.
            execute(*c);
        }
    }
    trace_.flush();
    return exitCode();
}

} // namespace engine
