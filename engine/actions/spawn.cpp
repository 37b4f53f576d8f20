#include "engine/actions/spawn.h"

#include <algorithm>

namespace engine {

RefPtr<Spawn> Spawn::create(FiniteTimeActionList actions) { return RefPtr<Spawn>(new Spawn(std::move(actions))); }

Spawn::Spawn(FiniteTimeActionList actions) : ActionInterval(0.0f) {
    std::erase_if(actions, [](const RefPtr<FiniteTimeAction>& a) { return !a; });
    actions_ = std::move(actions);
    for (const auto& a : actions_) duration_ = std::max(duration_, a->getDuration());
    finished_.assign(actions_.size(), 0);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), 0);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) {
            finished_[i] = 1;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* child = actions_[i].get();
        const float d = child->getDuration();
        if (d >= duration_ && d > 0.0f) {
            child->update(t);  // the longest children follow the spawn's progress as it is
            continue;
        }
        const double local = d > 0.0f ? static_cast<double>(t) * duration_ / d : 1.0;
        if (local < 1.0 && t < 1.0f) {
            child->update(static_cast<float>(local));
            continue;
        }
        child->update(1.0f);
        if (!target_) return;  // the child stopped the spawn
        finished_[i] = 1;
        child->stop();
    }
}

} // namespace engine
