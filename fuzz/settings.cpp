// Settings files through the store: read, typed gets, one write and the save, then the saved
// file read again (it must hold what was set, and stay small: only flat values are kept).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/settings_store.h"

namespace {

// A scratch folder of this process, on a memory file system when there is one (the store
// syncs every save to disk); removed at exit.
struct Scratch {
    std::string path;
    Scratch() {
        const std::string base = std::filesystem::is_directory("/dev/shm")
                                     ? std::string("/dev/shm")
                                     : std::filesystem::temp_directory_path().string();
        path = base + "/salon-fuzz-settings-XXXXXX";
        if (!mkdtemp(path.data())) std::abort();
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::string& scratch() {
    static const Scratch folder;
    return folder.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = scratch() + "/settings.json";
    std::filesystem::remove(path + ".corrupt");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::SettingsStore::destroyInstance();
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->open(path);
    const bool loaded = store->getBoolForKey("isAdLoaded");
    store->getIntegerForKey("isAdLoaded");
    const float ratio = store->getFloatForKey("AdScaleRatio", 1.0f);
    store->getDoubleForKey("AdScaleRatio");
    store->getStringForKey("isVideoClosed");
    store->setBoolForKey("isVideoCompleted", !loaded);
    if (!store->flush()) std::abort();

    engine::SettingsStore::destroyInstance();
    store = engine::SettingsStore::getInstance();
    store->open(path);
    if (store->getBoolForKey("isVideoCompleted", loaded) != !loaded) __builtin_trap();
    if (store->getBoolForKey("isAdLoaded") != loaded) __builtin_trap();
    if (store->getFloatForKey("AdScaleRatio", 1.0f) != ratio) __builtin_trap();
    // Flat values only: what is written back is never much bigger than what was read.
    if (std::filesystem::file_size(path) > 4 * size + 256) __builtin_trap();
    engine::SettingsStore::destroyInstance();
    return 0;
}
