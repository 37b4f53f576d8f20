// Test support for the platform and storage tests: a temporary folder and the log caught in a list.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/texture_cache.h"

namespace salon_test {

/// A fresh folder under the test temp folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "salon-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        EXPECT_FALSE(path_.empty()) << "could not make a temporary folder";
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }
    const std::string& path() const { return path_; }
    /// The names of the files in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string path_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

/// Catches the engine log while it lives; standard error stays quiet.
class LogCapture {
public:
    LogCapture() : id_(engine::addLogSink([this](const std::string& line) { lines.push_back(line); })) {
        engine::setLogToStderr(false);
    }
    ~LogCapture() {
        engine::removeLogSink(id_);
        engine::setLogToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// How many lines contain `text`.
    size_t count(const std::string& text) const {
        size_t n = 0;
        for (const auto& l : lines)
            n += l.find(text) != std::string::npos;
        return n;
    }

    std::vector<std::string> lines;

private:
    int id_;
};

/// A game layer as the game writes one, in a namespace of its own.
namespace demo {
class PlayLayer : public engine::Layer {
public:
    static engine::RefPtr<PlayLayer> create() {
        engine::RefPtr<PlayLayer> layer(new PlayLayer());
        layer->init();
        return layer;
    }
};
} // namespace demo

/// The design area the game uses, 768 x 1024 points, on a window of half as many pixels (view
/// coordinates are design points, not pixels), and a scene holding a demo::PlayLayer.
class RunnerStage {
public:
    RunnerStage() {
        auto view = engine::GLView::createWithFrameSize("test", {384, 512});
        view->setDesignResolutionSize(768, 1024, engine::ResolutionPolicy::ExactFit);
        director->setOpenGLView(view);
        scene = engine::Scene::create();
        auto l = demo::PlayLayer::create();
        layer = l.get();
        scene->addChild(l);
    }
    ~RunnerStage() {
        layer = nullptr;
        scene.reset();
        engine::Director::destroyInstance();
        engine::TextureCache::destroyInstance();
    }
    RunnerStage(const RunnerStage&) = delete;
    RunnerStage& operator=(const RunnerStage&) = delete;

    /// Makes the scene the running one (it enters the stage).
    void run() { director->runWithScene(scene); }

    engine::Director* director = engine::Director::getInstance();
    engine::RefPtr<engine::Scene> scene;
    demo::PlayLayer* layer = nullptr;
};

} // namespace salon_test
