// The script driver: frames per line, touches in view coordinates, hooks, bad lines, the game
// ending the process, standard-input mode and the trace it writes.
#include "engine/runner/script_driver.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <sstream>

#include "engine/base/log.h"
#include "engine/events/event_dispatcher.h"
#include "engine/platform/process.h"
#include "platform_support.h"

namespace {

using engine::ScriptDriver;
using engine::Vec2;

// One touch or key event as the game's listener saw it.
struct Heard {
    std::string what;
    uint64_t frame; // frames run before it arrived
    Vec2 gl;        // Touch::getLocation: GL coordinates, origin bottom left
    Vec2 view;      // Touch::getLocationInView: origin top left
    bool operator==(const Heard&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Heard& h) {
    return o << h.what << "@" << h.frame << " gl(" << h.gl.x << "," << h.gl.y << ") view(" << h.view.x << ","
             << h.view.y << ")";
}

// "T KIND DETAILS": the game time with three decimals, a lower-case kind, then details if any.
bool isTraceLine(const std::string& line) {
    size_t i = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])))
        ++i;
    if (i == 0 || line.compare(i, 1, ".") != 0) return false;
    for (size_t d = i + 1; d < i + 4; ++d) {
        if (d >= line.size() || !std::isdigit(static_cast<unsigned char>(line[d]))) return false;
    }
    i += 4;
    if (line.compare(i, 1, " ") != 0) return false;
    const size_t kind = ++i;
    while (i < line.size() && (std::islower(static_cast<unsigned char>(line[i])) || line[i] == '-'))
        ++i;
    return i > kind && (i == line.size() || line[i] == ' ');
}

class ScriptDriverTest : public testing::Test {
protected:
    // The driver comes first, then the game starts its scene: the launch is traced.
    ScriptDriver& driver() {
        if (!driver_) {
            driver_ = std::make_unique<ScriptDriver>(hooks, trace, errors);
            stage.run();
        }
        return *driver_;
    }
    void TearDown() override { driver_.reset(); }

    int run(const std::string& script) { return driver().runText(script, "script.txt"); }
    uint64_t frames() const { return stage.director->getTotalFrames(); }

    void listen() {
        auto touches = engine::EventListenerTouchOneByOne::create();
        const auto record = [this](const char* what) {
            return [this, what](engine::Touch* t, engine::Event*) {
                heard.push_back({what, frames(), t->getLocation(), t->getLocationInView()});
            };
        };
        touches->onTouchBegan = [this, record](engine::Touch* t, engine::Event* e) {
            record("began")(t, e);
            return true;
        };
        touches->onTouchMoved = record("moved");
        touches->onTouchEnded = record("ended");
        stage.director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, stage.layer);
        auto keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
            heard.push_back({key == engine::KeyCode::Back ? "back" : "other key", frames(), {}, {}});
        };
        stage.director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, stage.layer);
    }

    std::vector<std::string> traceLines() const {
        std::vector<std::string> lines;
        std::istringstream in(trace.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    salon_test::LogCapture log;
    salon_test::RunnerStage stage;
    engine::ScriptHooks hooks;
    std::ostringstream trace, errors;
    std::vector<Heard> heard;

private:
    std::unique_ptr<ScriptDriver> driver_;
};

TEST_F(ScriptDriverTest, AWaitRunsItsSecondsInFramesOfASixtieth) {
    const struct {
        const char* line;
        uint64_t frames;
    } cases[] = {{"wait 0.5", 30},  {"wait 0", 0},     {"wait 0.0166667", 1},
                 {"wait 0.008", 0}, {"wait 0.009", 1}, {"wait 2.5", 150}};
    for (const auto& c : cases) {
        const uint64_t before = frames();
        EXPECT_EQ(run(c.line), 0);
        EXPECT_EQ(frames() - before, c.frames) << c.line;
    }
    EXPECT_EQ(ScriptDriver::framesFor(0.5f), 30);
}

TEST_F(ScriptDriverTest, TouchesArriveOneFrameApartInTheGamesCoordinates) {
    driver();
    listen();
    // Script points are design points from the bottom left; the view flips y in the 1024-point area.
    const struct {
        const char* script;
        std::vector<Heard> heard;
        uint64_t frames;
    } cases[] = {
        {"tap 100 200", {{"began", 0, {100, 200}, {100, 824}}, {"ended", 1, {100, 200}, {100, 824}}}, 2},
        {"down 5 1000\nmove 6 990\nup 7 980",
         {{"began", 0, {5, 1000}, {5, 24}}, {"moved", 1, {6, 990}, {6, 34}}, {"ended", 2, {7, 980}, {7, 44}}},
         3},
        // Three frames of moves along the line, the last one on the end point.
        {"drag 0 100 60 40 0.05",
         {{"began", 0, {0, 100}, {0, 924}},
          {"moved", 1, {20, 80}, {20, 944}},
          {"moved", 2, {40, 60}, {40, 964}},
          {"moved", 3, {60, 40}, {60, 984}},
          {"ended", 4, {60, 40}, {60, 984}}},
         5},
        {"drag 10 10 30 30 0", {{"began", 0, {10, 10}, {10, 1014}}, {"ended", 1, {30, 30}, {30, 994}}}, 2},
        {"back", {{"back", 0, {}, {}}}, 1},
    };
    for (const auto& c : cases) {
        heard.clear();
        const uint64_t start = frames();
        EXPECT_EQ(run(c.script), 0);
        for (auto& h : heard)
            h.frame -= start;
        EXPECT_EQ(heard, c.heard) << c.script;
        EXPECT_EQ(frames() - start, c.frames) << c.script;
    }
}

TEST_F(ScriptDriverTest, HostLinesCallTheirHooksWithoutRunningFrames) {
    std::vector<std::string> calls;
    hooks.pause = [&] { calls.push_back("pause"); };
    hooks.resume = [&] { calls.push_back("resume"); };
    hooks.hostScale = [&](float r) { calls.push_back("scale " + std::to_string(r)); };
    hooks.hostVideoClosed = [&](bool b) { calls.push_back(std::string("closed ") + (b ? "yes" : "no")); };
    hooks.hostVideoCompleted = [&](bool b) {
        calls.push_back(std::string("completed ") + (b ? "yes" : "no"));
    };
    hooks.shot = [&](const std::string& file) {
        calls.push_back("shot " + file);
        return true;
    };
    EXPECT_EQ(run("pause\nresume\nhost scale 0.8\nhost video-closed true\nhost video-completed false\n"
                  "shot frames/one.png\n"),
              0);
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume", "scale 0.800000", "closed yes",
                                               "completed no", "shot frames/one.png"}));
    EXPECT_EQ(frames(), 0u);
}

TEST_F(ScriptDriverTest, EveryFrameIsEndedRightAfterItsTick) {
    // As a window swaps after each tick: once per frame, after the frame, whatever line ran it.
    std::vector<uint64_t> endedAfter;
    hooks.endFrame = [&] { endedAfter.push_back(frames()); };
    EXPECT_EQ(run("wait 0.05\ntap 1 1\ndrag 0 0 9 9 0.05\nback\npause\nresume\n"), 0);
    ASSERT_EQ(frames(), 3u + 2u + 5u + 1u);
    std::vector<uint64_t> each(frames());
    for (size_t i = 0; i < each.size(); ++i)
        each[i] = i + 1;
    EXPECT_EQ(endedAfter, each);
}

TEST_F(ScriptDriverTest, WithoutApplicationHooksPauseAndResumeTheDirector) {
    EXPECT_EQ(run("pause"), 0);
    EXPECT_TRUE(stage.director->isPaused());
    EXPECT_EQ(run("resume"), 0);
    EXPECT_FALSE(stage.director->isPaused());
}

TEST_F(ScriptDriverTest, ALineTheRunnerCannotDoStopsItBeforeAnythingRuns) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"wait 1\ntap 1\n", "script.txt:2: expected 'tap X Y' with two numbers\n"},
        {"wait 1\n# the title\nshot title.png\n", "script.txt:3: shot needs --gl\n"},
        {"host scale 0.8", "script.txt:1: 'host scale' needs the game's host callbacks\n"},
        {"wait 1\nhost video-closed true",
         "script.txt:2: 'host video-closed' needs the game's host callbacks\n"},
        {"host video-completed 1", "script.txt:1: 'host video-completed' needs the game's host callbacks\n"},
    };
    for (const auto& c : cases) {
        errors.str("");
        EXPECT_EQ(run(c.script), ScriptDriver::kExitBadLine) << c.script;
        EXPECT_EQ(errors.str(), c.message);
        EXPECT_EQ(frames(), 0u) << c.script;
    }
    // Scripts that are not there to be read: a missing file, and a folder given by mistake.
    const salon_test::TempFolder folder;
    const std::pair<std::string, std::string> unreadable[] = {
        {folder.file("none.txt"), "none.txt: the script cannot be read"},
        {folder.path(), folder.path() + ": the script cannot be read: it is a folder"},
    };
    for (const auto& [path, message] : unreadable) {
        errors.str("");
        EXPECT_EQ(driver().run(path), ScriptDriver::kExitBadLine) << path;
        EXPECT_NE(errors.str().find(message), std::string::npos) << errors.str();
        EXPECT_EQ(frames(), 0u) << path;
    }
}

TEST_F(ScriptDriverTest, AShotThatCannotBeWrittenStopsTheRun) {
    hooks.shot = [](const std::string&) { return false; };
    EXPECT_EQ(run("shot /nowhere/a.png\nwait 1\n"), ScriptDriver::kExitShotFailed);
    EXPECT_EQ(frames(), 0u);
    EXPECT_NE(errors.str().find("/nowhere/a.png"), std::string::npos);
}

TEST_F(ScriptDriverTest, TheGameEndingTheProcessStopsTheRunWithItsCode) {
    driver();
    listen();
    // The game quits a quarter of a second in; the rest of the script never runs.
    stage.layer->scheduleOnce([](float) { engine::exitProcess(3); }, 0.25f, "quit");
    EXPECT_EQ(run("wait 1\ntap 10 10\n"), 3);
    EXPECT_GE(frames(), 15u);
    EXPECT_LE(frames(), 16u);
    EXPECT_TRUE(heard.empty());
    const auto lines = traceLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back() == "0.250 exit 3" || lines.back() == "0.267 exit 3") << lines.back();
    EXPECT_EQ(run("wait 1"), 3) << "a finished driver runs nothing more";
    EXPECT_LE(frames(), 16u);
}

TEST_F(ScriptDriverTest, TheGameEndingTheDirectorStopsTheRun) {
    driver();
    stage.layer->scheduleOnce([this](float) { stage.director->end(); }, 0.5f, "end");
    EXPECT_EQ(run("wait 2\nwait 2"), 0);
    EXPECT_LE(frames(), 32u);
}

// Hands out one line each time the reader needs more, telling first, as a pipe from another
// program would; records the text written and flushed to the trace.
class LineFeed : public std::streambuf {
public:
    LineFeed(std::vector<std::string> lines, std::function<void(size_t next)> beforeLine)
        : lines_(std::move(lines)), beforeLine_(std::move(beforeLine)) {}

protected:
    int_type underflow() override {
        if (next_ == lines_.size()) return traits_type::eof();
        beforeLine_(next_);
        current_ = lines_[next_++] + "\n";
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        return traits_type::to_int_type(current_[0]);
    }

private:
    std::vector<std::string> lines_;
    std::function<void(size_t)> beforeLine_;
    size_t next_ = 0;
    std::string current_;
};

class FlushedText : public std::stringbuf {
public:
    std::string flushed;

protected:
    int sync() override {
        flushed = str();
        return 0;
    }
};

TEST_F(ScriptDriverTest, StandardInputRunsEachLineWhenItArrivesAndFlushesTheTrace) {
    FlushedText out;
    std::ostream flushedTrace(&out);
    ScriptDriver stdinDriver(hooks, flushedTrace, errors);
    stage.run();
    stage.layer->scheduleOnce([](float) { engine::log("half a second"); }, 0.5f, "note");

    struct Seen {
        uint64_t frames;
        bool traceFlushed;
    };
    std::vector<Seen> seen;
    LineFeed feed({"wait 0.5", "# looking", "dump", "wait x", "wait 1"}, [&](size_t) {
        seen.push_back({frames(), out.flushed == out.str()});
    });
    std::istream in(&feed);
    EXPECT_EQ(stdinDriver.runStream(in, "stdin"), ScriptDriver::kExitBadLine);
    EXPECT_EQ(errors.str(), "stdin:4: expected 'wait S' with one number of seconds from 0 to 86400\n");

    // Each line ran before the next was read, with everything it traced already flushed.
    ASSERT_EQ(seen.size(), 4u);
    const uint64_t framesBefore[] = {0, 30, 30, 30};
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].frames, framesBefore[i]) << "before line " << i + 1;
        EXPECT_TRUE(seen[i].traceFlushed) << "before line " << i + 1;
    }
    EXPECT_NE(out.flushed.find("0.500 log half a second\n"), std::string::npos) << out.flushed;
    EXPECT_NE(out.flushed.find("0.500 dump {\"scene\":\"PlayLayer\""), std::string::npos) << out.flushed;
}

TEST_F(ScriptDriverTest, EveryTraceLineIsFlushedAsItIsWrittenSoACrashKeepsIt) {
    FlushedText out;
    std::ostream flushedTrace(&out);
    ScriptDriver fileDriver(hooks, flushedTrace, errors);
    stage.run();
    // In the middle of a script read from a file, where a crash would end the process there.
    std::string flushedRightAfter;
    stage.layer->scheduleOnce(
        [&](float) {
            engine::log("the last words");
            flushedRightAfter = out.flushed;
        },
        0.5f, "note");
    EXPECT_EQ(fileDriver.runText("wait 1\n", "script.txt"), 0);
    EXPECT_EQ(flushedRightAfter, "0.000 scene PlayLayer\n0.500 log the last words\n");
}

TEST_F(ScriptDriverTest, TheTraceIsTimeKindDetailsWithThreeDecimals) {
    driver();
    // A line that holds a line break stays one event: the break is written as \n.
    stage.layer->scheduleOnce([](float) { engine::log("the curtain opens\r\nslowly"); }, 0.5f, "curtain");
    EXPECT_EQ(run("wait 0.75\ndump\n"), 0);
    const auto lines = traceLines();
    ASSERT_EQ(lines.size(), 3u) << trace.str();
    EXPECT_EQ(lines[0], "0.000 scene PlayLayer");
    EXPECT_EQ(lines[1], "0.500 log the curtain opens\\r\\nslowly");
    EXPECT_EQ(lines[2].rfind("0.750 dump {\"scene\":\"PlayLayer\",\"nodes\":[", 0), 0u) << lines[2];

    // A scene that the game replaces later is traced when it starts running.
    auto next = engine::Scene::create();
    next->addChild(engine::ColorLayer::create({255, 255, 255, 255}));
    stage.director->replaceScene(next);
    EXPECT_EQ(run("wait 0.1"), 0);
    EXPECT_EQ(traceLines().at(3), "0.767 scene ColorLayer");
    for (const auto& line : traceLines()) {
        EXPECT_TRUE(isTraceLine(line)) << line;
    }
}

} // namespace
