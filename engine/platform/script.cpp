/*
 * Parses runner scripts into commands without running them. parseScript cuts the text into
 * numbered lines, and parseScriptLine strips the comment, splits the rest into words and picks the
 * command, leaving its arguments to readArguments or, for host, to parseHost. The helpers return
 * an empty optional or false for bad input, which the callers turn into a ScriptError with the
 * text for that command. The first error ends the parse.
 */
#include "engine/platform/script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace engine {

namespace {

using Kind = ScriptCommand::Kind;

// '\n' is left out because parseScript cuts the text there; '\r' is in, so lines ending in "\r\n"
// trim clean.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// The words are views into s and live only as long as its text. Runs of spaces give no empty
// words.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i]))
            ++i;
        size_t start = i;
        while (i < s.size() && !isSpace(s[i]))
            ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// A decimal number, whole word: "12", "-0.5", "1e2" (no hexadecimal, no locale).
std::optional<double> decimal(std::string_view word) {
    double value = 0.0;
#if __cpp_lib_to_chars >= 201611L
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word has to be used up: "12abc" stops at the 'a' and is refused.
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
#else
    // A C++ library without floating-point from_chars (the browser build's): strtod, in the C
    // locale the programs keep, held to what from_chars reads.
    if (word.empty() || word.front() == '+' || word.find_first_of("xXpP") != std::string_view::npos)
        return std::nullopt;
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string text(word);
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
#endif
    return value;
}

// from_chars takes no leading '+', so one is dropped here: "+5" gives 5, while "++5" is still
// refused.
std::optional<float> number(std::string_view word) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    const std::optional<double> parsed = decimal(word);
    // Words such as "inf" and "nan" do parse as numbers, hence the test for finite values.
    if (!parsed || !std::isfinite(*parsed)) return std::nullopt;
    const double value = *parsed;
    // Keeps the value well inside the float range (about 3.4e38), so the conversion below cannot
    // overflow.
    if (std::fabs(value) > 1e30) return std::nullopt;
    return static_cast<float>(value);
}

std::optional<float> seconds(std::string_view word) {
    auto s = number(word);
    // Both ends are allowed: 0 and 86400 pass, -1 and 86401 do not.
    if (!s || *s < 0.0f || *s > kScriptMaxSeconds) return std::nullopt;
    return s;
}

// Only these exact spellings count; "True" and "yes" are refused.
std::optional<bool> boolean(std::string_view word) {
    if (word == "true" || word == "1") return true;
    if (word == "false" || word == "0") return false;
    return std::nullopt;
}

// What each command looks like, for the messages of bad lines.
struct Usage {
    std::string_view name;
    Kind kind;
    std::string_view expected;
};
// Drives both the choice of the command and its error text. A new command needs a row here, a
// mention in kExpectedCommand and, if it takes arguments, a case in readArguments. host has no row
// because parseScriptLine hands it to parseHost before searching the table.
constexpr Usage kUsages[] = {
    {"wait", Kind::Wait, "expected 'wait S' with one number of seconds from 0 to 86400"},
    {"tap", Kind::Tap, "expected 'tap X Y' with two numbers"},
    {"down", Kind::Down, "expected 'down X Y' with two numbers"},
    {"move", Kind::Move, "expected 'move X Y' with two numbers"},
    {"up", Kind::Up, "expected 'up X Y' with two numbers"},
    {"drag", Kind::Drag, "expected 'drag X1 Y1 X2 Y2 S' with four numbers and seconds from 0 to 86400"},
    {"back", Kind::Back, "expected 'back' alone on its line"},
    {"pause", Kind::Pause, "expected 'pause' alone on its line"},
    {"resume", Kind::Resume, "expected 'resume' alone on its line"},
    {"shot", Kind::Shot, "expected 'shot FILE' with a file name"},
    {"dump", Kind::Dump, "expected 'dump' alone on its line"},
};
constexpr std::string_view kExpectedCommand =
    "expected a command (wait, tap, down, move, up, drag, back, pause, resume, host, shot, dump)";
constexpr std::string_view kExpectedHost =
    "expected 'host scale R', 'host video-closed B' or 'host video-completed B'";
// The same range as the desktop's --banner: a share of the screen, never nothing.
constexpr std::string_view kExpectedHostScale =
    "expected 'host scale R' with the share of the screen left to the game, above 0 and at most 1";
constexpr std::string_view kExpectedVideoClosed = "expected 'host video-closed B' with true or false";
constexpr std::string_view kExpectedVideoCompleted = "expected 'host video-completed B' with true or false";

// The arguments of a command other than host: true when they fit.
bool readArguments(ScriptCommand& c, const std::vector<std::string_view>& w, std::string_view rest) {
    // w[0] is the command itself and is present, so this cannot wrap below zero.
    const size_t args = w.size() - 1;
    switch (c.kind) {
    case Kind::Wait: {
        // The count is tested first, so w[1] is read only when it exists.
        auto s = args == 1 ? seconds(w[1]) : std::nullopt;
        if (!s) return false;
        c.seconds = *s;
        return true;
    }
    case Kind::Tap:
    case Kind::Down:
    case Kind::Move:
    case Kind::Up: {
        if (args != 2) return false;
        auto x = number(w[1]), y = number(w[2]);
        if (!x || !y) return false;
        c.point = {*x, *y};
        return true;
    }
    case Kind::Drag: {
        if (args != 5) return false;
        auto x1 = number(w[1]), y1 = number(w[2]), x2 = number(w[3]), y2 = number(w[4]);
        auto s = seconds(w[5]);
        if (!x1 || !y1 || !x2 || !y2 || !s) return false;
        c.point = {*x1, *y1};
        c.end = {*x2, *y2};
        c.seconds = *s;
        return true;
    }
    // "shot  my pic.png" gives "my pic.png". A '#' cannot be part of the name, as the comment was
    // cut off before.
    case Kind::Shot:
        // The file name is the rest of the line, so it may hold spaces.
        c.file = std::string(trim(rest));
        return !c.file.empty();
    // back, pause, resume and dump end up here and accept no arguments.
    default:
        return args == 0;
    }
}

// c arrives as a copy with its line already set; kind and value are filled in only once the
// arguments fit.
ScriptLine parseHost(ScriptCommand c, const std::vector<std::string_view>& w) {
    const auto fail = [&](std::string_view expected) { return ScriptError{c.line, std::string(expected)}; };
    if (w.size() < 2) return fail(kExpectedHost);
    if (w[1] == "scale") {
        auto r = w.size() == 3 ? number(w[2]) : std::nullopt;
        // The range excludes 0 and includes 1.
        if (!r || !(*r > 0.0f && *r <= 1.0f)) return fail(kExpectedHostScale);
        c.kind = Kind::HostScale;
        c.ratio = *r;
        return c;
    }
    const bool closed = w[1] == "video-closed";
    if (!closed && w[1] != "video-completed") return fail(kExpectedHost);
    auto b = w.size() == 3 ? boolean(w[2]) : std::nullopt;
    if (!b) return fail(closed ? kExpectedVideoClosed : kExpectedVideoCompleted);
    c.kind = closed ? Kind::HostVideoClosed : Kind::HostVideoCompleted;
    c.flag = *b;
    return c;
}

} // namespace

std::string formatScriptError(const std::string& scriptName, const ScriptError& error) {
    return scriptName + ":" + std::to_string(error.line) + ": " + error.expected;
}

ScriptLine parseScriptLine(std::string_view text, int line) {
    // Cut before trimming, so a line with only spaces and a comment becomes empty and counts as
    // blank.
    if (size_t hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
    text = trim(text);
    if (text.empty()) return std::monostate{};
    const auto w = words(text);
    ScriptCommand c;
    c.line = line;
    // w[0] exists because the trimmed text is not empty.
    if (w[0] == "host") return parseHost(std::move(c), w);
    for (const Usage& u : kUsages) {
        if (w[0] != u.name) continue;
        c.kind = u.kind;
        // text was trimmed, so it begins with the command's name and the remainder is what follows
        // it.
        if (!readArguments(c, w, text.substr(u.name.size())))
            return ScriptError{line, std::string(u.expected)};
        return c;
    }
    return ScriptError{line, std::string(kExpectedCommand) + ", not '" + std::string(w[0]) + "'"};
}

ParsedScript parseScript(std::string_view text) {
    ParsedScript out;
    int line = 0;
    while (!text.empty()) {
        // Blank and comment lines are counted too, so error numbers match the script file.
        ++line;
        const size_t nl = text.find('\n');
        // Without a newline nl is npos, and substr then takes all that is left. A final newline
        // leaves text empty and adds no extra line.
        std::string_view current = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ScriptLine parsed = parseScriptLine(current, line);
        if (auto* error = std::get_if<ScriptError>(&parsed)) {
            out.error = std::move(*error);
            return out;
        }
        if (auto* command = std::get_if<ScriptCommand>(&parsed)) out.commands.push_back(std::move(*command));
    }
    return out;
}

} // namespace engine
