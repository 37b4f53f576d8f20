// EventDispatcher: delivers touches and key presses to listeners.
//
// Work in progress: the full dispatcher (single-touch and keyboard listeners, scene-graph
// priority, gating) lands with the events module. Nodes already tell it when they enter, leave
// and die.
#pragma once

namespace engine {

class Node;

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void pauseEventListenersForTarget(Node* target);
    void resumeEventListenersForTarget(Node* target);
    void removeEventListenersForTarget(Node* target);
};

} // namespace engine
