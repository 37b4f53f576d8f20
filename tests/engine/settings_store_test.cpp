// The settings store: typed values through the file, the trace of every write, missing, corrupt
// and unwritable files, and a process killed in the middle of a flush.
#include "engine/storage/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <variant>

#include "engine/platform/trace.h"
#include "engine/scene/director.h"
#include "platform_support.h"

namespace {

using engine::SettingsStore;
using salon_test::LogCapture;
using salon_test::readFile;
using salon_test::TempFolder;
using salon_test::writeFile;

using Value = std::variant<bool, int, float, double, std::string>;

void set(const std::string& key, const Value& v) {
    SettingsStore* s = SettingsStore::getInstance();
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>)
                s->setBoolForKey(key, x);
            else if constexpr (std::is_same_v<T, int>)
                s->setIntegerForKey(key, x);
            else if constexpr (std::is_same_v<T, float>)
                s->setFloatForKey(key, x);
            else if constexpr (std::is_same_v<T, double>)
                s->setDoubleForKey(key, x);
            else
                s->setStringForKey(key, x);
        },
        v);
}

// Reads `key` with the getter of `like`'s type and `like` as the default.
Value get(const std::string& key, const Value& like) {
    const SettingsStore* s = SettingsStore::getInstance();
    return std::visit(
        [&](const auto& d) -> Value {
            using T = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<T, bool>)
                return s->getBoolForKey(key, d);
            else if constexpr (std::is_same_v<T, int>)
                return s->getIntegerForKey(key, d);
            else if constexpr (std::is_same_v<T, float>)
                return s->getFloatForKey(key, d);
            else if constexpr (std::is_same_v<T, double>)
                return s->getDoubleForKey(key, d);
            else
                return s->getStringForKey(key, d);
        },
        like);
}

class SettingsStoreTest : public testing::Test {
protected:
    void TearDown() override {
        engine::trace::stop();
        SettingsStore::destroyInstance();
        engine::Director::destroyInstance();
    }
    // A launch on a settings file holding `bytes` (nothing kept aside yet, nothing logged yet).
    SettingsStore* launchWith(const std::string& bytes) {
        std::filesystem::remove(path + ".corrupt");
        writeFile(path, bytes);
        log.lines.clear();
        reopen();
        return SettingsStore::getInstance();
    }
    // Drops the store and reads the file again, as a new launch does.
    void reopen() {
        SettingsStore::destroyInstance();
        SettingsStore::getInstance()->open(path);
    }

    TempFolder folder;
    std::string path = folder.file("settings.json");
    LogCapture log;
};

struct Stored {
    const char* key;
    Value value;
};
const Stored kEveryType[] = {
    {"isAdLoaded", true},
    {"isVideoClosed", false},
    {"zero", 0},
    {"negative", -7},
    {"intMax", std::numeric_limits<int>::max()},
    {"intMin", std::numeric_limits<int>::min()},
    {"AdScaleRatio", 1.0f},
    {"squeeze", 0.8f},
    {"tiny", 1.17549435e-38f},
    {"negativeFloat", -3.25f},
    {"floatMax", std::numeric_limits<float>::max()},
    {"tenth", 0.1},
    {"huge", 1e300},
    {"third", 1.0 / 3.0},
    {"empty", std::string()},
    {"text", std::string("Anna \"Maria\" \xc3\xa9t\xc3\xa9\n\ttab")},
};

TEST_F(SettingsStoreTest, EveryTypeComesBackExactlyFromTheFile) {
    SettingsStore::getInstance()->open(path);
    for (const auto& c : kEveryType)
        set(c.key, c.value);
    for (const auto& c : kEveryType)
        EXPECT_EQ(get(c.key, c.value), c.value) << c.key << " before the flush";
    ASSERT_TRUE(SettingsStore::getInstance()->flush());

    reopen();
    for (const auto& c : kEveryType)
        EXPECT_EQ(get(c.key, c.value), c.value) << c.key << " after a new launch";
    // Floats are JSON numbers as the game wrote them: 1.0 stays 1.0 (not the integer 1), 0.8 is 0.8.
    const auto json = nlohmann::json::parse(readFile(path));
    EXPECT_TRUE(json["AdScaleRatio"].is_number_float());
    EXPECT_EQ(json["AdScaleRatio"].dump(), "1.0");
    EXPECT_EQ(json["squeeze"].dump(), "0.8");
    EXPECT_TRUE(json["zero"].is_number_integer());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SettingsStoreTest, AMissingKeyOrAnotherTypeReadsTheDefault) {
    writeFile(path, R"({"b": true, "i": 5, "f": 2.5, "s": "7", "big": 1e300, "wide": 3000000000,
                        "none": null, "list": [1, 2], "object": {"x": 1}})");
    SettingsStore::getInstance()->open(path);
    // The defaults differ from anything a conversion of the stored values could give.
    const Value defaults[] = {false, -1, -1.5f, -2.5, std::string("default")};
    struct Case {
        const char* key;
        std::vector<size_t> readable; // indexes into defaults whose getter reads the key
    };
    const Case cases[] = {
        {"b", {0}},   {"i", {1}},   {"f", {2, 3}},  {"s", {4}},      {"big", {3}}, // too big for a float
        {"wide", {}},                                                              // too big for an int
        {"none", {}}, {"list", {}}, {"object", {}}, {"missing", {}},
    };
    for (const auto& c : cases) {
        for (size_t d = 0; d < std::size(defaults); ++d) {
            const bool readable = std::find(c.readable.begin(), c.readable.end(), d) != c.readable.end();
            const Value got = get(c.key, defaults[d]);
            if (readable)
                EXPECT_NE(got, defaults[d]) << c.key << " with getter " << d;
            else
                EXPECT_EQ(got, defaults[d]) << c.key << " with getter " << d;
        }
    }
    EXPECT_EQ(SettingsStore::getInstance()->getFloatForKey("f"), 2.5f);
    EXPECT_EQ(SettingsStore::getInstance()->getDoubleForKey("big"), 1e300);
    // A value read back after the game wrote it with another type is still the default.
    SettingsStore::getInstance()->setIntegerForKey("b", 1);
    EXPECT_FALSE(SettingsStore::getInstance()->getBoolForKey("b"));
    EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("b"), 1);
}

TEST_F(SettingsStoreTest, EveryWriteIsTraced) {
    std::vector<std::string> trace;
    engine::trace::start([&](const std::string& line) { trace.push_back(line); });
    SettingsStore::getInstance()->open(path);
    const struct {
        const char* key;
        Value value;
        const char* line;
    } cases[] = {
        {"isAdLoaded", false, "0.000 settings isAdLoaded=false"},
        {"isVideoCompleted", true, "0.000 settings isVideoCompleted=true"},
        {"count", -3, "0.000 settings count=-3"},
        {"AdScaleRatio", 0.8f, "0.000 settings AdScaleRatio=0.8"},
        {"AdScaleRatio", 1.0f, "0.000 settings AdScaleRatio=1"},
        {"volume", 1.17549435e-38f, "0.000 settings volume=1.17549e-38"},
        {"tenth", 0.1, "0.000 settings tenth=0.1"},
        {"name", std::string("Anna Maria"), "0.000 settings name=Anna Maria"},
    };
    for (const auto& c : cases) {
        trace.clear();
        set(c.key, c.value);
        EXPECT_EQ(trace, std::vector<std::string>{c.line});
    }
    // A number JSON cannot hold is refused: logged, not traced, the old value stays.
    trace.clear();
    SettingsStore::getInstance()->setFloatForKey("AdScaleRatio", std::nanf(""));
    SettingsStore::getInstance()->setDoubleForKey("tenth", std::numeric_limits<double>::infinity());
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_NE(trace[0].find(" log SettingsStore: AdScaleRatio=nan cannot be saved"), std::string::npos)
        << trace[0];
    EXPECT_EQ(SettingsStore::getInstance()->getFloatForKey("AdScaleRatio"), 1.0f);
    EXPECT_EQ(SettingsStore::getInstance()->getDoubleForKey("tenth"), 0.1);
}

TEST_F(SettingsStoreTest, AMissingFileReadsAsEmptyAndIsMadeByTheFirstWrite) {
    path = folder.file("prefs/salon/settings.json"); // the folder does not exist yet either
    SettingsStore::getInstance()->open(path);
    EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("count", 4), 4);
    EXPECT_TRUE(SettingsStore::getInstance()->flush());
    EXPECT_FALSE(std::filesystem::exists(path)) << "a flush without changes writes nothing";

    SettingsStore::getInstance()->setIntegerForKey("count", 5);
    ASSERT_TRUE(SettingsStore::getInstance()->flush());
    reopen();
    EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("count", 4), 5);
    std::vector<std::string> written;
    for (const auto& e : std::filesystem::directory_iterator(folder.file("prefs/salon"))) {
        written.push_back(e.path().filename().string());
    }
    EXPECT_EQ(written, std::vector<std::string>{"settings.json"}) << "no temporary file stays behind";
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SettingsStoreTest, ACorruptFileIsLoggedOnceReadAsEmptyAndKeptAsideAtTheFirstWrite) {
    const struct {
        const char* bytes;
        const char* why;
    } cases[] = {
        {R"({"isAdLoaded": tru})", "line 1, column 19"},
        {"{\"AdScaleRatio\": 0.8,\n \"isAdLoaded\": ", "line 2, column 16"},
        {"", "line 1, column 1: syntax error while parsing value - unexpected end of input"},
        {"\x89PNG\r\n\x1a\n", "invalid literal"},
        {"[1, 2]", "holds a JSON array, not an object"},
        {"\"AdScaleRatio\"", "holds a JSON string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        SettingsStore* store = launchWith(c.bytes);
        EXPECT_FALSE(store->getBoolForKey("isAdLoaded", false));
        EXPECT_EQ(store->getFloatForKey("AdScaleRatio", 1.0f), 1.0f);
        ASSERT_EQ(log.lines.size(), 1u) << "reported once, however often it is read";
        EXPECT_NE(log.lines[0].find("[" + path + "]"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.why), std::string::npos) << log.lines[0];

        // Nothing is lost until the game writes: a flush without changes leaves the file as it was.
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(readFile(path), c.bytes);

        store->setBoolForKey("isAdLoaded", true);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(readFile(path + ".corrupt"), c.bytes);
        EXPECT_TRUE(nlohmann::json::parse(readFile(path))["isAdLoaded"].get<bool>());
        reopen();
        EXPECT_TRUE(SettingsStore::getInstance()->getBoolForKey("isAdLoaded", false));
    }
}

TEST_F(SettingsStoreTest, APathThatIsNoFileIsLeftAloneAndTheValuesStayInMemory) {
    // A folder given by mistake must not be moved aside as corrupt; a pipe must not hang the
    // launch waiting for a writer.
    std::filesystem::create_directory(folder.file("a folder"));
    writeFile(folder.file("a folder/keep.txt"), "the player's own file");
    ASSERT_EQ(::mkfifo(folder.file("a pipe").c_str(), 0600), 0);
    for (const char* name : {"a folder", "a pipe"}) {
        SCOPED_TRACE(name);
        path = folder.file(name);
        log.lines.clear();
        SettingsStore::destroyInstance();
        SettingsStore* store = SettingsStore::getInstance();
        store->open(path);
        store->setFloatForKey("AdScaleRatio", 0.8f);
        EXPECT_FALSE(store->flush());
        store->setBoolForKey("isAdLoaded", true);
        EXPECT_FALSE(store->flush());
        ASSERT_EQ(log.lines.size(), 1u) << "said once, when it is opened";
        EXPECT_NE(log.lines[0].find("[" + path + "] is not a file"), std::string::npos) << log.lines[0];
        EXPECT_EQ(store->getFloatForKey("AdScaleRatio"), 0.8f);
        EXPECT_TRUE(store->getBoolForKey("isAdLoaded"));
    }
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"a folder", "a pipe"}));
    EXPECT_EQ(readFile(folder.file("a folder/keep.txt")), "the player's own file");
}

TEST_F(SettingsStoreTest, AFlushThatCannotWriteSaysWhyAndKeepsTheValues) {
    writeFile(folder.file("blocker"), "a file where the folder should be");
    path = folder.file("blocker/settings.json");
    SettingsStore* store = SettingsStore::getInstance();
    store->open(path);
    store->setFloatForKey("AdScaleRatio", 0.8f);
    EXPECT_FALSE(store->flush());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("[" + path + "] not written ("), std::string::npos) << log.lines[0];
    EXPECT_EQ(store->getFloatForKey("AdScaleRatio"), 0.8f);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"blocker"});

    // Without a file to write, the store says so once and keeps working in memory.
    SettingsStore::destroyInstance();
    log.lines.clear();
    SettingsStore::getInstance()->setBoolForKey("isAdLoaded", true);
    EXPECT_FALSE(SettingsStore::getInstance()->flush());
    EXPECT_FALSE(SettingsStore::getInstance()->flush());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(SettingsStore::getInstance()->getBoolForKey("isAdLoaded"));
}

// Generation g: every key holds a string of one letter; a mix of two flushes would show.
void writeGeneration(int g) {
    SettingsStore* s = SettingsStore::getInstance();
    const std::string value(1000, static_cast<char>('a' + g % 26));
    for (int k = 0; k < 200; ++k)
        s->setStringForKey("k" + std::to_string(k), value);
    s->setIntegerForKey("generation", g);
}

// The generation the file holds, or a failure when it is not one whole generation.
testing::AssertionResult wholeGeneration(const std::string& text, int& generation) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return testing::AssertionFailure() << "not a JSON object";
    if (json.size() != 201 || !json["generation"].is_number_integer()) {
        return testing::AssertionFailure() << json.size() << " keys";
    }
    generation = json["generation"].get<int>();
    const std::string value(1000, static_cast<char>('a' + generation % 26));
    for (int k = 0; k < 200; ++k) {
        if (json["k" + std::to_string(k)] != value) {
            return testing::AssertionFailure() << "k" << k << " is not of generation " << generation;
        }
    }
    return testing::AssertionSuccess();
}

TEST_F(SettingsStoreTest, AProcessKilledInTheMiddleOfAFlushLeavesTheOldOrTheNewFile) {
    SettingsStore::getInstance()->open(path);
    writeGeneration(0);
    ASSERT_TRUE(SettingsStore::getInstance()->flush());
    SettingsStore::destroyInstance();

    std::mt19937 random(20240607);
    int cutMidFlush = 0;
    int lastGeneration = 0;
    // At least 40 kills, and more (up to 400) until one of them lands in the middle of a flush:
    // on a loaded machine (a sanitizer build, tests in parallel) the timing varies a lot. The
    // writer says when it starts each flush, and the kill follows a little after one of them.
#ifdef __SANITIZE_ADDRESS__
    constexpr int kMinRounds = 20, kMaxRounds = 20; // see the end of the test
#else
    constexpr int kMinRounds = 40, kMaxRounds = 400;
#endif
    for (int round = 0; round < kMaxRounds && (round < kMinRounds || cutMidFlush == 0); ++round) {
        int flushing[2];
        ASSERT_EQ(::pipe(flushing), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(flushing[0]);
            SettingsStore::getInstance()->open(path);
            for (int g = lastGeneration + 1;; ++g) {
                writeGeneration(g);
                const char byte = 1;
                [[maybe_unused]] ssize_t n = ::write(flushing[1], &byte, 1);
                SettingsStore::getInstance()->flush();
            }
        }
        ::close(flushing[1]);
        // Let one to three flushes start (so at least one whole generation is on disk), then
        // kill the writer somewhere in or after the next.
        const int flushes = 2 + static_cast<int>(random() % 3);
        char byte = 0;
        for (int i = 0; i < flushes; ++i) {
            ASSERT_EQ(::read(flushing[0], &byte, 1), 1) << "the writer died";
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
        ::kill(child, SIGKILL);
        ::close(flushing[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        int generation = -1;
        ASSERT_TRUE(wholeGeneration(readFile(path), generation)) << "round " << round;
        EXPECT_GT(generation, lastGeneration) << "an older file came back";
        lastGeneration = generation;
        if (folder.names().size() > 1) ++cutMidFlush; // a temporary file was being written
    }
    // The kills must have hit flushes in progress, or the test proved nothing. Under the
    // address sanitizer the rest of the writer's loop is so much slower than the few system
    // calls of a flush that kills practically never land inside one; the plain build checks it.
#ifndef __SANITIZE_ADDRESS__
    EXPECT_GT(cutMidFlush, 0);
#endif
    EXPECT_GT(lastGeneration, 0);

    // The next launch reads the last whole generation and clears the cut-off temporary files.
    SettingsStore::getInstance()->open(path);
    EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("generation", -1), lastGeneration);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"settings.json"});
}

} // namespace

TEST_F(SettingsStoreTest, OnlyFlatValuesAreReadAndAFileWithMoreIsKeptAsideAtTheFirstWrite) {
    // The store holds flat keys; a value that is no bool, number or string is left out however
    // deeply it nests (a file 100,000 levels deep crashed the first save), and the file is kept
    // as it was until the game writes, as a corrupt file is.
    const std::string deep = "{\"isAdLoaded\": true, \"deep\": " + std::string(100000, '[') +
                             std::string(100000, ']') + ", \"AdScaleRatio\": 0.5}";
    const struct {
        std::string bytes;
        const char* firstDropped;
    } cases[] = {
        {deep, "deep"},
        {R"({"isAdLoaded": true, "AdScaleRatio": 0.5, "nested": {"a": {"b": 1}}})", "nested"},
        {R"({"list": [1, 2, 3], "isAdLoaded": true, "AdScaleRatio": 0.5, "none": null})", "list"},
        {R"({"isAdLoaded": [true], "isAdLoaded": true, "AdScaleRatio": 0.5})", "isAdLoaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 80));
        SettingsStore* store = launchWith(c.bytes);
        EXPECT_TRUE(store->getBoolForKey("isAdLoaded", false));
        EXPECT_EQ(store->getFloatForKey("AdScaleRatio", 1.0f), 0.5f);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("[" + path + "]"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(std::string("\"") + c.firstDropped + "\""), std::string::npos)
            << log.lines[0];

        EXPECT_TRUE(store->flush());
        EXPECT_EQ(readFile(path), c.bytes) << "untouched until the game writes";
        store->setBoolForKey("isVideoClosed", true);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(readFile(path + ".corrupt"), c.bytes);
        const std::string written = readFile(path);
        EXPECT_LT(written.size(), 200u) << "only the flat keys are written";
        const nlohmann::json saved = nlohmann::json::parse(written);
        EXPECT_EQ(saved, nlohmann::json::parse(
                             R"({"isAdLoaded": true, "AdScaleRatio": 0.5, "isVideoClosed": true})"));
        reopen();
        EXPECT_TRUE(SettingsStore::getInstance()->getBoolForKey("isVideoClosed", false));
    }
}
