#include "engine/actions/sequence.h"

#include <algorithm>

namespace engine {

RefPtr<Sequence> Sequence::create(FiniteTimeActionList actions) {
    return RefPtr<Sequence>(new Sequence(std::move(actions)));
}

Sequence::Sequence(FiniteTimeActionList actions) : ActionInterval(0.0f) {
    std::erase_if(actions, [](const RefPtr<FiniteTimeAction>& a) { return !a; });
    actions_ = std::move(actions);
    ends_.reserve(actions_.size());
    for (const auto& a : actions_) {
        total_ += std::max(a->getDuration(), 0.0f);
        ends_.push_back(total_);
    }
    duration_ = static_cast<float>(total_);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    next_ = 0;
    nextStarted_ = false;
}

void Sequence::stop() {
    if (next_ < actions_.size() && nextStarted_) {
        nextStarted_ = false;
        actions_[next_]->stop();
    }
    ActionInterval::stop();
}

bool Sequence::finishCurrent() {
    FiniteTimeAction* child = actions_[next_].get();
    if (!nextStarted_) child->startWithTarget(target_);
    nextStarted_ = true;
    child->update(1.0f);
    if (!target_) return false;  // the child stopped the sequence (a callback, a remove-self)
    nextStarted_ = false;
    child->stop();
    ++next_;
    return true;
}

void Sequence::update(float t) {
    const size_t n = actions_.size();
    if (!target_ || next_ >= n) return;

    // The child the time falls in: the first that ends after it, the last one at the end.
    const double time = static_cast<double>(t) * total_;
    size_t k = next_;
    if (t >= 1.0f) {
        k = n - 1;
    } else {
        while (k + 1 < n && time >= ends_[k]) ++k;
    }
    while (next_ < k) {
        if (!finishCurrent()) return;
    }

    FiniteTimeAction* child = actions_[next_].get();
    const float d = child->getDuration();
    if (d <= 0.0f) {
        finishCurrent();  // an instant at the very end
        return;
    }
    if (!nextStarted_) {
        child->startWithTarget(target_);
        nextStarted_ = true;
    }
    const double start = ends_[next_] - d;
    child->update(t == 1.0f && next_ == n - 1 ? 1.0f : static_cast<float>((time - start) / d));
}

} // namespace engine
