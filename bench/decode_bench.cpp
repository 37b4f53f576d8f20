// Decode/<screen>: the pictures a screen of the game loads, decoded one after the other on one
// thread straight to RGBA with stb_image, from bytes already in memory. It is the floor under
// what the texture cache spends on that screen (reading, decoding, premultiplying, packing).
// Load/<screen>: what the texture cache spends on the same files, from asking for them to
// having them decoded and packed into pages (its preload, on several threads).
//
// The file list is not written here: each screen is built through the game's own scene
// directory, in-process and headless, and the texture cache says which picture files it
// loaded. A screen that is added or changes its pictures is covered as it is.
#include <benchmark/benchmark.h>

#include <stb_image.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameApplication.h"
#include "SceneDirectory.h"
#include "SceneKind.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/base/log.h"
#include "engine/platform/assets.h"
#include "engine/platform/host_channel.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/scene.h"
#include "engine/scene/texture_cache.h"
#include "engine/storage/settings_store.h"

namespace {

using namespace engine;

struct Screen {
    const char* name; // as salon --start calls it
    SceneKind kind;
};
constexpr Screen kScreens[] = {
    {"title", SceneKind::Title},   {"levels", SceneKind::LevelSelection}, {"spa", SceneKind::Spa},
    {"makeup", SceneKind::Makeup}, {"dressup", SceneKind::Dressup},       {"photo", SceneKind::PhotoShoot},
};

struct Pictures {
    std::vector<std::string> files;
    std::vector<std::vector<uint8_t>> bytes;
};

std::unique_ptr<AudioBackend> recordingAudio() {
    return std::make_unique<RecordingAudioBackend>();
}

// The picture files each screen loads when it is built and has run for two seconds.
const std::vector<Pictures>& screenPictures() {
    static const std::vector<Pictures> all = [] {
        std::vector<Pictures> out;
        char scratch[] = "/tmp/salon-bench-decode-XXXXXX";
        if (!mkdtemp(scratch)) return out;
        setLogToStderr(false);
        setAssetRoot(SALON_ASSETS_DIR);
        SettingsStore::getInstance()->open(std::string(scratch) + "/settings.json");
        AudioEngine::setBackendFactory(&recordingAudio);
        setHostChannel(std::make_unique<RecordingHostChannel>());
        GLView::setDefaultFrameSize({768, 1024});
        Director* director = Director::getInstance();
        GameApplication* app = nativeAppInit();
        app->initGLContextAttrs();
        app->applicationDidFinishLaunching();
        for (const Screen& screen : kScreens) {
            TextureCache::destroyInstance(); // what the cache holds from here on is this screen's
            director->replaceScene(createSceneOf(screen.kind));
            for (int i = 0; i < 120; ++i)
                director->tick(1.0f / 60.0f);
            Pictures p;
            p.files = TextureCache::getInstance()->pictureFiles();
            for (const std::string& f : p.files)
                p.bytes.push_back(readAsset(f).value_or(std::vector<uint8_t>{}));
            out.push_back(std::move(p));
        }
        Director::destroyInstance();
        nativeAppRelease();
        AudioEngine::end();
        TextureCache::destroyInstance();
        SettingsStore::destroyInstance();
        setHostChannel(nullptr);
        setLogToStderr(true);
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
        return out;
    }();
    return all;
}

void Decode(benchmark::State& state, size_t screen) {
    const std::vector<Pictures>& all = screenPictures();
    if (screen >= all.size() || all[screen].files.empty()) {
        state.SkipWithError("the screen loads no picture file");
        return;
    }
    const Pictures& p = all[screen];
    int64_t pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        for (const auto& bytes : p.bytes) {
            int w = 0, h = 0, n = 0;
            stbi_uc* rgba =
                stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
            benchmark::DoNotOptimize(rgba);
            pixels += static_cast<int64_t>(w) * h;
            stbi_image_free(rgba);
        }
    }
    state.counters["pictures"] = static_cast<double>(p.files.size());
    state.counters["Mpx"] = static_cast<double>(pixels) / 1e6;
}

void Load(benchmark::State& state, size_t screen) {
    const std::vector<Pictures>& all = screenPictures();
    if (screen >= all.size() || all[screen].files.empty()) {
        state.SkipWithError("the screen loads no picture file");
        return;
    }
    setLogToStderr(false);
    setAssetRoot(SALON_ASSETS_DIR);
    for (auto _ : state) {
        TextureCache::getInstance()->preload(all[screen].files);
        state.PauseTiming();
        const TextureCache::Usage u = TextureCache::getInstance()->usage();
        state.counters["pages"] = static_cast<double>(u.pages);
        state.counters["MB"] = static_cast<double>(u.cpuBytes) / 1e6;
        TextureCache::destroyInstance();
        state.ResumeTiming();
    }
    setLogToStderr(true);
}

const bool registered = [] {
    for (size_t i = 0; i < std::size(kScreens); ++i) {
        benchmark::RegisterBenchmark((std::string("Decode/") + kScreens[i].name).c_str(),
                                     [i](benchmark::State& s) { Decode(s, i); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Load/") + kScreens[i].name).c_str(),
                                     [i](benchmark::State& s) { Load(s, i); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

} // namespace
