#include "engine/actions/action_manager.h"

#include <cassert>

#include "engine/base/log.h"

namespace engine {

namespace {
// How many entries ahead update asks the memory for a node and the actions it ran last frame.
constexpr size_t kReadAhead = 16;
// Asks the memory for the first `lines` cache lines of an object. Asking for memory that has
// been freed meanwhile costs nothing but the asking. Always inlined: to the compiler a function
// that only prefetches has no effect, and it drops calls to it.
template <int lines> [[gnu::always_inline]] inline void readAhead(const void* object) {
    const char* p = static_cast<const char*>(object);
    for (int i = 0; i < lines; ++i)
        __builtin_prefetch(p + 64 * i);
}
// An action is at most 136 bytes, unaligned three lines; what actions touch of a node (position,
// scale, angles, opacity, the dirty flag) lies in its first line.
constexpr int kActionLines = 3, kNodeLines = 1;
} // namespace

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
    if (added) entries_.push_back(Entry{target, paused, {}});
    Entry& e = entries_[it->second];
    e.paused = paused; // a node's actions all wait or all run, with the node
    action->startWithTarget(target);
    if (updating_) startedDuringUpdate_.insert(action.get());
    e.actions.push_back(std::move(action));
}

void ActionManager::discard(RefPtr<Action> action) {
    // During an update the action may be the one running (a callback that stops its own
    // sequence): it lives until the update is over.
    if (updating_) removedDuringUpdate_.push_back(std::move(action));
}

void ActionManager::stopFirst(Entry& e, const std::function<bool(const Action&)>& match) {
    for (RefPtr<Action>& slot : e.actions) {
        if (slot && match(*slot)) {
            // Held while it stops: stop() may run code that drops the last other reference.
            RefPtr<Action> taken = std::move(slot);
            slot.reset();
            taken->stop();
            discard(std::move(taken));
            return;
        }
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    if (Entry* e = find(action->getOriginalTarget()))
        stopFirst(*e, [action](const Action& a) { return &a == action; });
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Entry* e = find(target)) stopFirst(*e, [tag](const Action& a) { return a.getTag() == tag; });
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    std::vector<RefPtr<Action>> actions = std::move(e->actions);
    e->actions.clear();
    retire(*e); // an update in progress sees the entry gone and stops stepping it
    for (auto& a : actions) {
        if (a) a->stop();
    }
    for (auto& a : actions)
        discard(std::move(a));
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Entry* e = find(target)) {
        for (const auto& a : e->actions) {
            if (a && a->getTag() == tag) return a.get();
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* e = find(target);
    if (!e) return 0;
    size_t n = 0;
    for (const auto& a : e->actions)
        n += a && !a->isDone() ? 1 : 0;
    return n;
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
        for (const auto& a : e.actions)
            n += a ? 1 : 0;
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
        if (i + kReadAhead < targetCount) {
            const Entry& ahead = entries_[i + kReadAhead];
            readAhead<kNodeLines>(ahead.target);
            readAhead<1>(ahead.actions.data());
            for (const void* a : ahead.stepped)
                readAhead<kActionLines>(a);
        }
        Node* const target = entries_[i].target;
        if (!target || entries_[i].paused) continue;
        // Actions this node's own steps start land after these and wait for the next update.
        const size_t count = entries_[i].actions.size();
        for (size_t j = 0; j < count; ++j) {
            // Not held here: whatever removes it during its step keeps it until the update ends.
            Action* action = entries_[i].actions[j].get();
            if (!action) continue;
            if (!startedDuringUpdate_.empty() && startedDuringUpdate_.contains(action)) continue;
            action->step(dt);
            Entry& e = entries_[i];
            if (e.target != target) break; // the node's actions were stopped (or the node destroyed)
            if (e.actions[j].get() == action && action->isDone()) {
                RefPtr<Action> finished = std::move(e.actions[j]);
                finished->stop();
                discard(std::move(finished));
            }
        }
        Entry& e = entries_[i];
        if (e.target != target) continue;
        std::erase_if(e.actions, [](const RefPtr<Action>& a) { return !a; });
        if (e.actions.empty()) {
            retire(e);
            continue;
        }
        const Action* a = e.actions.front().get();
        for (const void*& slot : e.stepped) {
            slot = a;
            a = a ? a->getRunningInner() : nullptr;
        }
    }
    updating_ = false;
    startedDuringUpdate_.clear();
    // Dropping them may drop what their callbacks hold, nodes among them: now that is safe.
    std::vector<RefPtr<Action>> removed = std::move(removedDuringUpdate_);
    removedDuringUpdate_.clear();
    removed.clear();
    if (retired_ * 2 > entries_.size()) compact();
}

} // namespace engine
