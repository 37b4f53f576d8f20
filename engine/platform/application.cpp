/*
 * Tracks the newest application: construction overwrites the pointer, and destruction clears it
 * only when it still points to that object.
 */
#include "engine/platform/application.h"

namespace engine {

Application* Application::current_ = nullptr;

Application::Application() {
    current_ = this;
}

Application::~Application() {
    if (current_ == this) current_ = nullptr;
}

Application* Application::getInstance() {
    return current_;
}

} // namespace engine
