// Headless scripts through the parser the runner uses.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/script.h"

namespace {
bool finite(engine::Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Kind = engine::ScriptCommand::Kind;
    const engine::ParsedScript script =
        engine::parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    // Starting at 0 makes the first command's line at least 1; the strict comparison below also
    // rejects two commands sharing a line.
    int lastLine = 0;
    for (const engine::ScriptCommand& c : script.commands) {
        // Lines come in order; times are within bounds; points and ratios are numbers.
        if (c.line <= lastLine) __builtin_trap();
        lastLine = c.line;
        // The range test is negated as a whole so that NaN, which fails both comparisons, traps
        // too.
        if ((c.kind == Kind::Wait || c.kind == Kind::Drag) &&
            !(c.seconds >= 0 && c.seconds <= engine::kScriptMaxSeconds))
            __builtin_trap();
        if (!finite(c.point) || !finite(c.end) || !std::isfinite(c.ratio)) __builtin_trap();
        if (c.kind == Kind::Shot && c.file.empty()) __builtin_trap();
    }
    if (script.error) {
        if (script.error->line <= lastLine || script.error->expected.empty()) __builtin_trap();
        if (engine::formatScriptError("fuzz.script", *script.error).empty()) __builtin_trap();
    }
    return 0;
}
