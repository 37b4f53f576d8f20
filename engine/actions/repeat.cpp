/*
 * Runs an inner action in rounds, stopping and restarting it on the same node between them. The
 * counted form works out from overall progress how many rounds are due, while the endless form
 * steps the inner action by time and carries the excess over.
 */
#include "engine/actions/repeat.h"

#include <algorithm>
#include <cmath>

namespace engine {

RefPtr<Repeat> Repeat::create(RefPtr<FiniteTimeAction> action, unsigned times) {
    return RefPtr<Repeat>(new Repeat(std::move(action), times));
}

Repeat::Repeat(RefPtr<FiniteTimeAction> action, unsigned times)
    : ActionInterval(action ? action->getDuration() * static_cast<float>(times) : 0.0f),
      inner_(std::move(action)), times_(inner_ ? times : 0) {
    runningInner_ = inner_.get();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    // A null action has times_ = 0, so this check also guards the pointer.
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (completed_ < times_) {
        // Set before the inner stop, so a nested call to stop skips the inner action.
        completed_ = times_;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!target_ || completed_ >= times_) return;
    const double rounds = static_cast<double>(t) * times_;
    const unsigned due =
        t >= 1.0f ? times_ : static_cast<unsigned>(std::clamp(std::floor(rounds), 0.0, double(times_)));
    // With 3 rounds, t = 0.5 gives 1.5: one round is completed, then the next is updated to 0.5. A
    // long frame may complete several.
    while (completed_ < due) {
        inner_->update(1.0f);
        if (!target_) return; // the round stopped the repeat
        inner_->stop();
        if (++completed_ < times_) inner_->startWithTarget(target_);
    }
    // An instant action acts on every update, so a partial one here would run it an extra time.
    if (completed_ < times_ && inner_->getDuration() > 0.0f)
        inner_->update(static_cast<float>(rounds - completed_));
}

RefPtr<RepeatForever> RepeatForever::create(RefPtr<ActionInterval> action) {
    return RefPtr<RepeatForever>(new RepeatForever(std::move(action)));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_ && target_) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!target_ || !inner_) return;
    inner_->advance(dt);
    // A round shorter than a frame may end several times in one; the cap keeps a round of
    // next to no length from spinning.
    for (int rounds = 0; target_ && inner_->isDone() && rounds < 1000; ++rounds) {
        // Read before the restart; a 1 second round that ran to 1.2 passes 0.2 on.
        const double carry = inner_->getOvershoot();
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->getDuration() <= 0.0f) break; // it runs again next frame
        inner_->advance(carry);
    }
}

} // namespace engine
