/*
 * Turns overall progress into a time in seconds and compares it with the children's running end
 * times. Children the time has passed get a final update and stop, then the one it falls in starts
 * and receives its own share of progress.
 */
#include "engine/actions/sequence.h"

#include <algorithm>
#include <utility>

namespace engine {

RefPtr<Sequence> Sequence::create(FiniteTimeActionList actions) {
    return RefPtr<Sequence>(new Sequence(std::move(actions)));
}

Sequence::Sequence(FiniteTimeActionList actions) : ActionInterval(0.0f) {
    children_.reserve(actions.size());
    for (auto& a : actions) {
        if (!a) continue;
        // A negative duration counts as zero, so end times never decrease.
        total_ += std::max(a->getDuration(), 0.0f);
        children_.push_back({std::move(a), total_});
    }
    duration_ = static_cast<float>(total_);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    next_ = 0;
    current_ = nullptr;
    runningInner_ = nullptr;
}

void Sequence::stop() {
    runningInner_ = nullptr;
    // Cleared before the child stops, so a nested stop() cannot stop it twice.
    if (FiniteTimeAction* child = std::exchange(current_, nullptr)) child->stop();
    ActionInterval::stop();
}

void Sequence::startCurrent() {
    const Child& c = children_[next_];
    current_ = c.action.get();
    runningInner_ = current_;
    currentLength_ = current_->getDuration();
    currentEnd_ = c.end;
    currentStart_ = c.end - currentLength_;
    current_->startWithTarget(target_);
}

bool Sequence::finishCurrent() {
    if (!current_) startCurrent();
    FiniteTimeAction* child = current_;
    child->update(1.0f);
    if (!target_) return false; // the child stopped the sequence (a callback, a remove-self)
    current_ = nullptr;
    runningInner_ = nullptr;
    child->stop();
    ++next_;
    return true;
}

void Sequence::update(float t) {
    const double time = static_cast<double>(t) * total_;
    if (current_ && t < 1.0f && time < currentEnd_) {
        current_->update(static_cast<float>((time - currentStart_) / currentLength_));
        return;
    }
    const size_t n = children_.size();
    // This also covers an empty sequence, where n - 1 would wrap.
    if (!target_ || next_ >= n) return;

    // The child the time falls in: the first that ends after it, the last one at the end.
    size_t k = next_;
    if (t >= 1.0f) {
        k = n - 1;
    } else {
        while (k + 1 < n && time >= children_[k].end)
            ++k;
    }
    // With lengths 1, 0 and 2, progress 0.5 is time 1.5: the first two children finish, and the
    // third gets (1.5 - 1) / 2 = 0.25.
    while (next_ < k) {
        if (!finishCurrent()) return;
    }
    // A zero length must not reach the division below.
    if (children_[next_].action->getDuration() <= 0.0f) {
        finishCurrent(); // an instant at the very end
        return;
    }
    // The last timed child stays current even at 1, so eased progress can overshoot and return;
    // stop() ends it.
    if (!current_) startCurrent();
    current_->update(
        t == 1.0f && next_ == n - 1 ? 1.0f : static_cast<float>((time - currentStart_) / currentLength_));
}

} // namespace engine
