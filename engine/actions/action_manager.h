// ActionManager: runs every node's actions once per frame.
//
// A node's actions run in the order they were started. An action that finishes is removed in
// the same frame, so it no longer counts as running. Actions of a node that is not on the stage
// (not running) wait, paused, until it enters; all of a node's actions die with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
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

    void addAction(RefPtr<Action> action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    /// Steps every action of every unpaused target by dt seconds.
    void update(float dt);
    /// Total actions held, for benchmarks and tests.
    size_t actionCount() const;

private:
    struct Entry {
        std::vector<RefPtr<Action>> actions;  // a stopped action leaves a null slot until compacted
        bool paused = false;
        uint64_t serial = 0;  // matches the target's slot in order_
    };
    struct Slot {
        const Node* target;
        uint64_t serial;
    };
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    void compactOrder();

    std::unordered_map<const Node*, Entry> targets_;
    std::vector<Slot> order_;  // targets in the order they got their first action
    uint64_t nextSerial_ = 1;
    const Node* updatingTarget_ = nullptr;
    bool updatingTargetRemoved_ = false;
};

} // namespace engine
