// ProgramCache: shader programs shared by key ("hue_program", ...), for the rest of the run.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/ref.h"
#include "engine/render/program_state.h"

namespace engine {

class ProgramCache {
public:
    static ProgramCache* getInstance();
    /// Drops every program; the next getInstance starts empty. For tests and shutdown.
    static void destroyInstance();

    /// The program added under `key`, or null.
    Program* getProgram(const std::string& key) const;
    /// Adds (or replaces) the program under `key`; a null program removes the key.
    void addProgram(const std::string& key, RefPtr<Program> program);
    size_t size() const { return programs_.size(); }

private:
    ProgramCache() = default;
    std::unordered_map<std::string, RefPtr<Program>> programs_;
};

} // namespace engine
