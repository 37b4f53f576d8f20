/*
 * Runs its children side by side, rescaling the common progress to each child's own length.
 * Shorter children are finished and stopped along the way, while the longest ones run until
 * stop().
 */
#include "engine/actions/spawn.h"

#include <algorithm>

namespace engine {

RefPtr<Spawn> Spawn::create(FiniteTimeActionList actions) {
    return RefPtr<Spawn>(new Spawn(std::move(actions)));
}

Spawn::Spawn(FiniteTimeActionList actions) : ActionInterval(0.0f) {
    children_.reserve(actions.size());
    for (auto& a : actions) {
        if (!a) continue;
        duration_ = std::max(duration_, a->getDuration());
        children_.push_back({std::move(a), false});
    }
    if (!children_.empty()) runningInner_ = children_.front().action.get();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Child& c : children_) {
        c.finished = false;
        c.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (Child& c : children_) {
        if (!c.finished) {
            // Marked first, so a nested stop() skips this child.
            c.finished = true;
            c.action->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    // The target is checked again each round because any child's update may stop the whole spawn.
    for (size_t i = 0; i < children_.size() && target_; ++i) {
        if (children_[i].finished) continue;
        FiniteTimeAction* child = children_[i].action.get();
        const float d = child->getDuration();
        if (d >= duration_ && d > 0.0f) {
            child->update(t); // the longest children follow the spawn's progress as it is
            continue;
        }
        // In a 4 second spawn, a 2 second child gets 0.5 at progress 0.25 and finishes at 0.5. An
        // instant child counts as complete at once.
        const double local = d > 0.0f ? static_cast<double>(t) * duration_ / d : 1.0;
        if (local < 1.0 && t < 1.0f) {
            child->update(static_cast<float>(local));
            continue;
        }
        child->update(1.0f);
        if (!target_) return; // the child stopped the spawn
        children_[i].finished = true;
        child->stop();
    }
}

} // namespace engine
