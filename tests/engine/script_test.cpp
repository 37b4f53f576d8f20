// The runner's script lines: every command with its values, and bad lines with where and why.
#include "engine/platform/script.h"

#include <gtest/gtest.h>

namespace {

using engine::ParsedScript;
using engine::ScriptCommand;
using Kind = engine::ScriptCommand::Kind;

std::string errorOf(const std::string& text) {
    const ParsedScript parsed = engine::parseScript(text);
    return parsed.error ? engine::formatScriptError("script.txt", *parsed.error) : "no error";
}

TEST(ScriptTest, ABadLineSaysWhereAndWhatWasExpected) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"tap 10", "script.txt:1: expected 'tap X Y' with two numbers"},
        {"tap 10 y", "script.txt:1: expected 'tap X Y' with two numbers"},
        {"tap 1 2 3", "script.txt:1: expected 'tap X Y' with two numbers"},
        {"tap 1 inf", "script.txt:1: expected 'tap X Y' with two numbers"},
        {"down 1", "script.txt:1: expected 'down X Y' with two numbers"},
        {"move", "script.txt:1: expected 'move X Y' with two numbers"},
        {"up 1 2,", "script.txt:1: expected 'up X Y' with two numbers"},
        {"wait", "script.txt:1: expected 'wait S' with one number of seconds from 0 to 86400"},
        {"wait -1", "script.txt:1: expected 'wait S' with one number of seconds from 0 to 86400"},
        {"wait 1e9", "script.txt:1: expected 'wait S' with one number of seconds from 0 to 86400"},
        {"wait nan", "script.txt:1: expected 'wait S' with one number of seconds from 0 to 86400"},
        {"wait 0.5s", "script.txt:1: expected 'wait S' with one number of seconds from 0 to 86400"},
        {"drag 0 0 10 10",
         "script.txt:1: expected 'drag X1 Y1 X2 Y2 S' with four numbers and seconds from 0 to 86400"},
        {"drag 0 0 10 10 -1",
         "script.txt:1: expected 'drag X1 Y1 X2 Y2 S' with four numbers and seconds from 0 to 86400"},
        {"back now", "script.txt:1: expected 'back' alone on its line"},
        {"pause 1", "script.txt:1: expected 'pause' alone on its line"},
        {"resume all", "script.txt:1: expected 'resume' alone on its line"},
        {"dump nodes", "script.txt:1: expected 'dump' alone on its line"},
        {"shot", "script.txt:1: expected 'shot FILE' with a file name"},
        {"shot   # no name", "script.txt:1: expected 'shot FILE' with a file name"},
        {"host", "script.txt:1: expected 'host scale R', 'host video-closed B' or 'host video-completed B'"},
        {"host rewind 1",
         "script.txt:1: expected 'host scale R', 'host video-closed B' or 'host video-completed B'"},
        {"host scale", "script.txt:1: expected 'host scale R' with the share of the screen left to the game, "
                       "above 0 and at most 1"},
        {"host scale big",
         "script.txt:1: expected 'host scale R' with the share of the screen left to the game, "
         "above 0 and at most 1"},
        {"host scale 0",
         "script.txt:1: expected 'host scale R' with the share of the screen left to the game, "
         "above 0 and at most 1"},
        {"host scale -0.5",
         "script.txt:1: expected 'host scale R' with the share of the screen left to the game, "
         "above 0 and at most 1"},
        {"host scale 1.01",
         "script.txt:1: expected 'host scale R' with the share of the screen left to the game, "
         "above 0 and at most 1"},
        {"host scale nan",
         "script.txt:1: expected 'host scale R' with the share of the screen left to the game, "
         "above 0 and at most 1"},
        {"host scale 0.5 0.5",
         "script.txt:1: expected 'host scale R' with the share of the screen left to the game, "
         "above 0 and at most 1"},
        {"host video-closed maybe", "script.txt:1: expected 'host video-closed B' with true or false"},
        {"host video-completed", "script.txt:1: expected 'host video-completed B' with true or false"},
        {"jump 1 2", "script.txt:1: expected a command (wait, tap, down, move, up, drag, back, pause, "
                     "resume, host, shot, "
                     "dump), not 'jump'"},
        {"Tap 1 2", "script.txt:1: expected a command (wait, tap, down, move, up, drag, back, pause, resume, "
                    "host, shot, "
                    "dump), not 'Tap'"},
        // Blank lines and comments count as lines; the first bad line is the one reported.
        {"# start\n\nwait 1\n   \ntap 1\nwait x\n", "script.txt:5: expected 'tap X Y' with two numbers"},
        {"wait 1\r\ntap 1 2\r\nback 1\r\n", "script.txt:3: expected 'back' alone on its line"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.text), c.message) << c.text;
}

// What --banner accepts, host scale accepts: the bounds themselves included where they are.
TEST(ScriptTest, HostScaleTakesAnyShareAbove0UpToAndWith1) {
    for (const auto& [text, ratio] :
         {std::pair{"host scale 1", 1.0f}, {"host scale 0.001", 0.001f}, {"host scale 1e-3", 0.001f}}) {
        const ParsedScript parsed = engine::parseScript(text);
        ASSERT_FALSE(parsed.error) << text << ": " << parsed.error->expected;
        ASSERT_EQ(parsed.commands.size(), 1u) << text;
        EXPECT_EQ(parsed.commands[0].kind, Kind::HostScale) << text;
        EXPECT_FLOAT_EQ(parsed.commands[0].ratio, ratio) << text;
    }
}

TEST(ScriptTest, EveryCommandKeepsItsValues) {
    const ParsedScript parsed = engine::parseScript("# a whole session\n"
                                                    "wait 0.5\n"
                                                    "  tap 100 200   # the start button\n"
                                                    "down -5 +7.5\n"
                                                    "move 1e2 3\n"
                                                    "up 0 0\n"
                                                    "drag 10 20 110 220 0.25\n"
                                                    "\n"
                                                    "back\n"
                                                    "pause\n"
                                                    "resume\n"
                                                    "host scale 0.8\n"
                                                    "host video-closed true\n"
                                                    "host video-completed 0\n"
                                                    "shot out/frame one.png\n"
                                                    "dump\r\n"
                                                    "wait 0");
    ASSERT_FALSE(parsed.error) << parsed.error->expected;
    const auto& c = parsed.commands;
    ASSERT_EQ(c.size(), 15u);
    const Kind kinds[] = {Kind::Wait,
                          Kind::Tap,
                          Kind::Down,
                          Kind::Move,
                          Kind::Up,
                          Kind::Drag,
                          Kind::Back,
                          Kind::Pause,
                          Kind::Resume,
                          Kind::HostScale,
                          Kind::HostVideoClosed,
                          Kind::HostVideoCompleted,
                          Kind::Shot,
                          Kind::Dump,
                          Kind::Wait};
    for (size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(c[i].kind, kinds[i]) << "command " << i;
    EXPECT_EQ(c[0].seconds, 0.5f);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].point, (engine::Vec2{100, 200}));
    EXPECT_EQ(c[1].line, 3);
    EXPECT_EQ(c[2].point, (engine::Vec2{-5, 7.5f}));
    EXPECT_EQ(c[3].point, (engine::Vec2{100, 3}));
    EXPECT_EQ(c[4].point, (engine::Vec2{0, 0}));
    EXPECT_EQ(c[5].point, (engine::Vec2{10, 20}));
    EXPECT_EQ(c[5].end, (engine::Vec2{110, 220}));
    EXPECT_EQ(c[5].seconds, 0.25f);
    EXPECT_EQ(c[6].line, 9);
    EXPECT_EQ(c[9].ratio, 0.8f);
    EXPECT_TRUE(c[10].flag);
    EXPECT_FALSE(c[11].flag);
    EXPECT_EQ(c[12].file, "out/frame one.png");
    EXPECT_EQ(c[13].line, 16);
    EXPECT_EQ(c[14].seconds, 0.0f);
    EXPECT_EQ(c[14].line, 17);
}

TEST(ScriptTest, NothingButCommentsAndBlanksIsAnEmptyScript) {
    const ParsedScript parsed = engine::parseScript("\n# only notes\n   \t\n#\n");
    EXPECT_FALSE(parsed.error);
    EXPECT_TRUE(parsed.commands.empty());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(engine::parseScriptLine("   # tap 1 2", 4)));
}

} // namespace
