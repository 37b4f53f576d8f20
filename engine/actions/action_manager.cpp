#include "engine/actions/action_manager.h"

#include <algorithm>
#include <cassert>

#include "engine/base/log.h"

namespace engine {

ActionManager::~ActionManager() {
    // Dropping an action may drop what its callback holds, a node among them, and that node
    // calls back in here: let it find nothing.
    std::vector<Entry> doomed = std::move(entries_);
    entries_.clear();
    index_.clear();
    doomed.clear();
}

ActionManager::Entry* ActionManager::find(const Node* target) {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

void ActionManager::retire(Entry& entry) {
    index_.erase(entry.target);
    entry.target = nullptr;
    ++retired_;
}

void ActionManager::addAction(RefPtr<Action> action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->getTarget()) {
        assert(!"addAction: the action is already running; make a new one for each node");
        log("ActionManager: an action that is already running was run again; ignored");
        return;
    }
    auto [it, added] = index_.try_emplace(target, entries_.size());
    if (added) entries_.push_back(Entry{target, {}, paused});
    const size_t at = it->second;
    entries_[at].paused = paused;  // a target's actions all wait or all run, with the target
    action->startWithTarget(target);
    entries_[at].actions.push_back(std::move(action));
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = find(action->getOriginalTarget());
    if (!e) return;
    for (auto& a : e->actions) {
        if (a.get() == action) {
            RefPtr<Action> keep = std::move(a);  // stop() may run code that drops the last other reference
            a.reset();
            keep->stop();
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& a : e->actions) {
        if (a && a->getTag() == tag) {
            RefPtr<Action> keep = std::move(a);
            a.reset();
            keep->stop();
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    std::vector<RefPtr<Action>> actions;
    actions.swap(e->actions);
    retire(*e);  // an update in progress sees the entry gone and stops stepping it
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
    for (const Entry& e : entries_) {
        n += static_cast<size_t>(std::count_if(e.actions.begin(), e.actions.end(),
                                               [](const RefPtr<Action>& a) { return bool(a); }));
    }
    return n;
}

void ActionManager::compact() {
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].target) continue;
        if (kept != i) {
            entries_[kept] = std::move(entries_[i]);
            index_[entries_[kept].target] = kept;
        }
        ++kept;
    }
    entries_.resize(kept);
    retired_ = 0;
}

void ActionManager::update(float dt) {
    assert(!updating_ && "ActionManager::update called from inside an action");
    updating_ = true;
    // Entries are looked up by index every time: an action may start actions on other nodes,
    // which can move the entries in memory, or end its own node's actions.
    const size_t targetCount = entries_.size();
    for (size_t i = 0; i < targetCount; ++i) {
        Node* const target = entries_[i].target;
        if (!target || entries_[i].paused) continue;
        const size_t actionCount = entries_[i].actions.size();
        for (size_t j = 0; j < actionCount && entries_[i].target == target; ++j) {
            if (!entries_[i].actions[j]) continue;
            RefPtr<Action> action = entries_[i].actions[j];  // alive while it runs, whatever it removes
            action->step(dt);
            Entry& e = entries_[i];
            if (e.target != target) break;  // the node's actions were stopped (or the node destroyed)
            if (e.actions[j] == action && action->isDone()) {
                e.actions[j].reset();
                action->stop();
            }
        }
        Entry& e = entries_[i];
        if (e.target != target) continue;
        std::erase_if(e.actions, [](const RefPtr<Action>& a) { return !a; });
        if (e.actions.empty()) retire(e);
    }
    updating_ = false;
    if (retired_ * 2 > entries_.size()) compact();
}

} // namespace engine
