// Replacing a file so that a crash at any moment leaves the old or the new content, never a mix.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The prefix of the temporary files writeFileAtomically makes next to `path`.
std::string atomicTempPrefix(const std::string& path);

/// Writes `bytes` to a temporary file in the folder of `path` (made when missing), fsyncs it,
/// renames it over `path` and fsyncs the folder. On failure the old file is untouched, the
/// temporary file is removed, and `why` says what went wrong (e.g. "rename: Permission denied").
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& why);

/// Removes temporary files a writeFileAtomically cut short (a killed process) left beside `path`.
void removeStaleAtomicTemps(const std::string& path);

} // namespace engine
