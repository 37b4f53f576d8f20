#include "engine/actions/action_manager.h"

#include <algorithm>

namespace engine {

ActionManager::~ActionManager() = default;

ActionManager::Entry* ActionManager::find(const Node* target) {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : &it->second;
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : &it->second;
}

void ActionManager::addAction(RefPtr<Action> action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* e = find(target);
    if (!e) {
        e = &targets_[target];
        e->serial = nextSerial_++;
        e->paused = paused;
        order_.push_back({target, e->serial});
    }
    action->startWithTarget(target);
    e->actions.push_back(std::move(action));
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = find(action->getOriginalTarget());
    if (!e) return;
    for (auto& a : e->actions) {
        if (a.get() == action) {
            RefPtr<Action> keep = a;  // stop() may run code that releases the last other reference
            a.reset();
            keep->stop();
            break;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& a : e->actions) {
        if (a && a->getTag() == tag) {
            RefPtr<Action> keep = a;
            a.reset();
            keep->stop();
            break;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    std::vector<RefPtr<Action>> actions;
    actions.swap(it->second.actions);
    if (target == updatingTarget_) {
        updatingTargetRemoved_ = true;  // update() erases the entry once it is back in control
    } else {
        targets_.erase(it);
    }
    for (auto& a : actions) {
        if (a) a->stop();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* e = find(target);
    if (!e) return nullptr;
    for (auto& a : e->actions) {
        if (a && a->getTag() == tag) return a.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(std::count_if(e->actions.begin(), e->actions.end(),
                                              [](const RefPtr<Action>& a) { return a && !a->isDone(); }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

size_t ActionManager::actionCount() const {
    size_t n = 0;
    for (auto& [t, e] : targets_) {
        n += static_cast<size_t>(std::count_if(e.actions.begin(), e.actions.end(),
                                               [](const RefPtr<Action>& a) { return bool(a); }));
    }
    return n;
}

void ActionManager::compactOrder() {
    std::erase_if(order_, [this](const Slot& s) {
        const Entry* e = find(s.target);
        return !e || e->serial != s.serial;
    });
}

void ActionManager::update(float dt) {
    // Targets that get their first action during this update start in the next frame.
    const size_t targetCount = order_.size();
    for (size_t idx = 0; idx < targetCount; ++idx) {
        const Slot slot = order_[idx];
        auto it = targets_.find(slot.target);
        if (it == targets_.end() || it->second.serial != slot.serial) continue;
        if (it->second.paused) continue;

        updatingTarget_ = slot.target;
        updatingTargetRemoved_ = false;
        // Actions started on this target during its own update start in the next frame too.
        const size_t actionCount = it->second.actions.size();
        for (size_t i = 0; i < actionCount && !updatingTargetRemoved_; ++i) {
            Entry& e = it->second;  // references into unordered_map survive rehashing
            RefPtr<Action> action = e.actions[i];
            if (!action) continue;
            action->step(dt);
            if (updatingTargetRemoved_) break;
            if (action->isDone()) {
                Entry& again = it->second;
                if (i < again.actions.size() && again.actions[i] == action) again.actions[i].reset();
                action->stop();
            }
        }
        updatingTarget_ = nullptr;

        it = targets_.find(slot.target);
        if (it == targets_.end()) continue;
        Entry& e = it->second;
        std::erase_if(e.actions, [](const RefPtr<Action>& a) { return !a; });
        if (e.actions.empty()) targets_.erase(it);
        updatingTargetRemoved_ = false;
    }
    if (order_.size() > 2 * targets_.size() + 64) compactOrder();
}

} // namespace engine
