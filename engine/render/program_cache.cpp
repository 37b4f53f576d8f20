/*
 * Keeps one process-wide map from key to shared shader program, made on first use and without
 * locking.
 */
#include "engine/render/program_cache.h"

namespace engine {

namespace {
ProgramCache* g_cache = nullptr;
}

ProgramCache* ProgramCache::getInstance() {
    if (!g_cache) g_cache = new ProgramCache();
    return g_cache;
}

void ProgramCache::destroyInstance() {
    delete g_cache;
    g_cache = nullptr;
}

Program* ProgramCache::getProgram(const std::string& key) const {
    auto it = programs_.find(key);
    // The caller gets no reference of its own: replacing or removing the key can free the program.
    return it == programs_.end() ? nullptr : it->second.get();
}

void ProgramCache::addProgram(const std::string& key, RefPtr<Program> program) {
    if (!program) {
        programs_.erase(key);
        return;
    }
    programs_[key] = std::move(program);
}

} // namespace engine
