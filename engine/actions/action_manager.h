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
    // A node with actions: all of them together, in the order they were started. A stopped
    // action leaves a null slot until the node's turn in update tidies it away.
    struct Entry {
        Node* target = nullptr; // null once the node has no actions left
        bool paused = false;
        std::vector<RefPtr<Action>> actions;
        // The node's first action and the ones inside it that its last step ran. A scene too big
        // for the caches makes a frame wait on memory at each link of the chain from an entry to
        // its actions; update asks for these a few entries ahead, so the waits overlap.
        const void* stepped[3] = {};
    };
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    /// Takes the first action that matches out of its slot, stops it and drops it.
    void stopFirst(Entry& entry, const std::function<bool(const Action&)>& match);
    /// Drops an action taken out of its slot, or keeps it until the update is over.
    void discard(RefPtr<Action> action);
    /// Forgets the entry's node; update skips it and compaction drops it.
    void retire(Entry& entry);
    void compact();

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
