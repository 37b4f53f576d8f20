// Start-up: from starting a process to its first frame, for the game and for a bare program.
//
//   Startup/bare         salon-bare-frame: SDL and an offscreen EGL ES 2.0 context, one cleared
//                        frame (the floor).
//   Startup/first-frame  salon --headless --gl on the title: launch, the title's pictures, the
//                        first frame drawn; the script is "wait" one frame, then "dump", and
//                        the clock stops when the dump line arrives.
//
// Both run in the same process one after the other, so their ratio is read off one run. The
// environment variable SALON_BENCH_SALON names another salon program to time instead of the
// one built beside this benchmark (to compare two builds side by side).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// A child process with a pipe to its standard input and one from its standard output.
class Child {
public:
    explicit Child(const std::vector<std::string>& argv) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
    }
    ~Child() { finish(); }

    bool started() const { return pid_ > 0; }
    void send(const std::string& text) const {
        if (write(stdin_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return;
    }
    /// Reads until a line containing `what` arrives; false at the end of the output.
    bool waitFor(const std::string& what) {
        char buf[4096];
        while (true) {
            const size_t line = seen_.find('\n');
            if (line != std::string::npos) {
                const bool found = seen_.substr(0, line).find(what) != std::string::npos;
                seen_.erase(0, line + 1);
                if (found) return true;
                continue;
            }
            const ssize_t n = read(stdout_, buf, sizeof buf);
            if (n <= 0) return false;
            seen_.append(buf, static_cast<size_t>(n));
        }
    }
    /// Closes its standard input and waits for it to end; its exit status.
    int finish() {
        if (stdin_ >= 0) close(stdin_);
        stdin_ = -1;
        int status = -1;
        if (pid_ > 0) {
            char buf[4096];
            while (read(stdout_, buf, sizeof buf) > 0) {
            }
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        if (stdout_ >= 0) close(stdout_);
        stdout_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1, stdout_ = -1;
    std::string seen_;
};

// Times, per iteration, the way from spawning `argv` to the line `ready` on its output, after
// sending it `input`.
void timeToLine(benchmark::State& state, const std::vector<std::string>& argv, const std::string& input,
                const std::string& ready) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Child child(argv);
        if (!child.started()) {
            state.SkipWithError(("cannot start " + argv[0]).c_str());
            return;
        }
        child.send(input);
        if (!child.waitFor(ready)) {
            state.SkipWithError((argv[0] + " ended before its first frame").c_str());
            return;
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (child.finish() != 0) {
            state.SkipWithError((argv[0] + " did not end cleanly").c_str());
            return;
        }
    }
}

void Bare(benchmark::State& state) {
    timeToLine(state, {SALON_BARE_FRAME_PROGRAM}, "", "frame");
}

void FirstFrame(benchmark::State& state) {
    const char* other = std::getenv("SALON_BENCH_SALON");
    const std::string program = other && *other ? other : SALON_PROGRAM;
    char scratch[] = "/tmp/salon-bench-startup-XXXXXX";
    if (!mkdtemp(scratch)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string settings = std::string(scratch) + "/settings.json";
    timeToLine(state,
               {program, "--headless", "--gl", "--script", "-", "--settings", settings, "--assets",
                SALON_ASSETS_DIR},
               "wait 0.017\ndump\n", " dump ");
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
}

BENCHMARK(Bare)->Name("Startup/bare")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(FirstFrame)
    ->Name("Startup/first-frame")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace
