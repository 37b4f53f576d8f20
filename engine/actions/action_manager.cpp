#include "engine/actions/action_manager.h"

#include <algorithm>
#include <cassert>

#include "engine/base/log.h"

namespace engine {

namespace {
// Asks the memory for the cache lines of the first `bytes` of an object (moves, scales, fades,
// eases and sequences are at most 136 bytes); objects are not aligned to lines, so that can be
// four lines. Always inlined: to the compiler a function that only prefetches has no effect,
// and it drops calls to it.
[[gnu::always_inline]] inline void prefetchObject(const void* object, size_t bytes = 136) {
    const char* p = static_cast<const char*>(object);
    for (size_t at = 0; at < bytes; at += 64)
        __builtin_prefetch(p + at);
    __builtin_prefetch(p + bytes - 1);
}

// How many entries ahead update asks the memory for the top of each action tree (and its node),
// then for each level further down.
constexpr int kPrefetchDepth = 2;
constexpr size_t kPrefetchAhead[kPrefetchDepth + 1] = {32, 16, 6};
// What actions touch of a node (position, scale, angles, opacity, the dirty flag) lies in its
// first bytes.
constexpr size_t kNodeHotBytes = 64;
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

void ActionManager::Entry::tidy() {
    std::erase_if(more, [](const RefPtr<Action>& a) { return !a; });
    if (!first && !more.empty()) {
        first = std::move(more.front());
        more.erase(more.begin());
    }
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
    if (added) entries_.push_back(Entry{target, {}, {}, paused});
    const size_t at = it->second;
    entries_[at].paused = paused; // a target's actions all wait or all run, with the target
    action->startWithTarget(target);
    if (updating_) startedDuringUpdate_.insert(action.get());
    Entry& e = entries_[at];
    if (e.empty()) {
        e.first = std::move(action);
    } else {
        e.more.push_back(std::move(action));
    }
}

RefPtr<Action> ActionManager::take(Entry& e, const std::function<bool(const Action&)>& match) {
    for (size_t i = 0; i < e.slots(); ++i) {
        RefPtr<Action>& a = e.slot(i);
        if (a && match(*a)) {
            RefPtr<Action> taken = std::move(a);
            a.reset();
            return taken;
        }
    }
    return {};
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = find(action->getOriginalTarget());
    if (!e) return;
    // Held while it stops: stop() may run code that drops the last other reference.
    if (RefPtr<Action> taken = take(*e, [action](const Action& a) { return &a == action; })) {
        taken->stop();
        discard(std::move(taken));
    }
}

void ActionManager::discard(RefPtr<Action> action) {
    // During an update the action may be the one running (a callback that stops its own
    // sequence): it lives until the update is over.
    if (updating_) removedDuringUpdate_.push_back(std::move(action));
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    if (RefPtr<Action> taken = take(*e, [tag](const Action& a) { return a.getTag() == tag; })) {
        taken->stop();
        discard(std::move(taken));
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    RefPtr<Action> first = std::move(e->first);
    std::vector<RefPtr<Action>> more = std::move(e->more);
    e->first.reset();
    e->more.clear();
    retire(*e); // an update in progress sees the entry gone and stops stepping it
    if (first) first->stop();
    for (auto& a : more) {
        if (a) a->stop();
    }
    discard(std::move(first));
    for (auto& a : more)
        discard(std::move(a));
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* e = find(target);
    if (!e) return nullptr;
    for (size_t i = 0; i < e->slots(); ++i) {
        if (const auto& a = e->slot(i); a && a->getTag() == tag) return a.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* e = find(target);
    if (!e) return 0;
    size_t n = 0;
    for (size_t i = 0; i < e->slots(); ++i) {
        if (const auto& a = e->slot(i); a && !a->isDone()) ++n;
    }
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
        for (size_t i = 0; i < e.slots(); ++i)
            n += e.slot(i) ? 1 : 0;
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

[[gnu::always_inline]] inline void ActionManager::prefetchAhead(size_t i, size_t end) const {
    // A big scene does not fit the caches. Each action tree is a chain of objects, and each
    // link's address is known only once the object before it is in: ask for the top of the
    // tree and the node far ahead, and for each link further down a little closer.
    if (i + kPrefetchAhead[0] < end) {
        const Entry& e = entries_[i + kPrefetchAhead[0]];
        if (e.first) prefetchObject(e.first.get());
        if (e.target) prefetchObject(e.target, kNodeHotBytes);
    }
    for (int depth = 1; depth <= kPrefetchDepth; ++depth) {
        const size_t at = i + kPrefetchAhead[depth];
        if (at >= end) continue;
        const Action* a = entries_[at].first.get();
        for (int k = 0; k < depth && a; ++k)
            a = a->getRunningInner();
        if (a) prefetchObject(a);
    }
}

void ActionManager::update(float dt) {
    assert(!updating_ && "ActionManager::update called from inside an action");
    updating_ = true;
    // Entries are looked up by index every time: an action may start actions on other nodes,
    // which can move the entries in memory, or end its own node's actions.
    const size_t targetCount = entries_.size();
    for (size_t i = 0; i < targetCount; ++i) {
        prefetchAhead(i, targetCount);
        Node* const target = entries_[i].target;
        if (!target || entries_[i].paused) continue;
        const size_t slots = entries_[i].slots();
        for (size_t j = 0; j < slots && entries_[i].target == target; ++j) {
            // Not held here: whatever removes it during its step keeps it until the update ends.
            Action* action = entries_[i].slot(j).get();
            if (!action) continue;
            if (!startedDuringUpdate_.empty() && startedDuringUpdate_.contains(action)) continue;
            action->step(dt);
            Entry& e = entries_[i];
            if (e.target != target) break; // the node's actions were stopped (or the node destroyed)
            if (e.slot(j).get() == action && action->isDone()) {
                RefPtr<Action> finished = std::move(e.slot(j));
                finished->stop();
                discard(std::move(finished));
            }
        }
        Entry& e = entries_[i];
        if (e.target != target) continue;
        if (!e.first || !e.more.empty()) e.tidy();
        if (e.empty()) retire(e);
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
