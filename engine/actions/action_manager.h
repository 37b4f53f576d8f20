// ActionManager: runs every node's actions once per frame.
//
// A node's actions run in the order they were started, and nodes in the order they got their
// first action. An action that finishes is removed in the same frame, so it no longer counts as
// running. Actions of a node that is not on the stage (not running) wait, paused, until it
// enters; all of a node's actions die with it, also when the node is destroyed by one of its
// own actions (a remove-self at the end of a sequence).
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/actions/action.h"
#include "engine/base/ref.h"

namespace engine {

class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    /// Starts the action on the target (it takes the target's starting values now); it is
    /// stepped from the next update. An action that is already running somewhere is refused.
    void addAction(RefPtr<Action> action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    /// Steps every action of every unpaused target by dt seconds. Targets and actions that are
    /// started during the update begin in the next one.
    void update(float dt);
    /// Total actions held, for benchmarks and tests.
    size_t actionCount() const;

private:
    // A target's actions in the order they were started; a stopped action leaves a null slot
    // until update tidies it. The first is kept in the entry itself (most nodes run one action
    // at a time), so a frame over many nodes is a walk over this array and the actions.
    struct Entry {
        Node* target = nullptr; // null once the target has no actions left
        RefPtr<Action> first;
        std::vector<RefPtr<Action>> more;
        bool paused = false;

        size_t slots() const { return 1 + more.size(); }
        RefPtr<Action>& slot(size_t i) { return i == 0 ? first : more[i - 1]; }
        const RefPtr<Action>& slot(size_t i) const { return i == 0 ? first : more[i - 1]; }
        bool empty() const { return !first && more.empty(); }
        /// Drops the null slots, keeping the order.
        void tidy();
    };
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    /// Takes the first action that matches out of its slot.
    static RefPtr<Action> take(Entry& entry, const std::function<bool(const Action&)>& match);
    /// Forgets the entry's target; update skips it and compaction drops it.
    void retire(Entry& entry);
    void compact();
    /// Drops an action taken out of its slot, or keeps it until the update is over.
    void discard(RefPtr<Action> action);
    void prefetchAhead(size_t i, size_t end) const;

    // Dense, in order of arrival, so that a frame is one pass over memory; the index finds a
    // node's entry for the calls that come from the node.
    std::vector<Entry> entries_;
    std::unordered_map<const Node*, size_t> index_;
    std::vector<RefPtr<Action>> removedDuringUpdate_;
    // Actions started during an update: a node stepped later in the same pass must not step them
    // yet, or their first frame would depend on where their node stands in the list.
    std::unordered_set<const Action*> startedDuringUpdate_;
    size_t retired_ = 0;
    bool updating_ = false;
};

} // namespace engine
