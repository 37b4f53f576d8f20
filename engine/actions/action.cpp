#include "engine/actions/action.h"

#include <algorithm>

namespace engine {

namespace {
// Sixty steps of the float 1/60 add up to a hair under or over one second; a step that is
// within this much of the end counts as reaching it.
constexpr double kTimeEpsilon = 1e-5;
} // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

ActionInterval::ActionInterval(float duration) {
    duration_ = std::max(duration, 0.0f);
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

bool ActionInterval::isDone() const {
    return done_;
}

void ActionInterval::advance(double dt) {
    if (done_ || !target_) return;
    elapsed_ += dt;
    if (duration_ <= 0.0f || elapsed_ + kTimeEpsilon >= duration_) {
        done_ = true;
        update(1.0f);
        return;
    }
    update(static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0)));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_ || !target_) return;
    done_ = true;
    update(1.0f);
}

} // namespace engine
