// EventDispatcher: delivers touches and key events from the host to the listeners of the nodes
// on the stage.
//
// Priority: listeners hear an event in scene-graph order, topmost node first, which is the reverse
// of the order the running scene draws its nodes in (children with a negative z-order, the node,
// then the other children; siblings by z-order and order of arrival). Listeners registered on the
// same node hear in the order they were registered. Global z-order does not count, and neither
// does visibility: a listener on a hidden node still hears touches, so a control that hides
// must test its own visibility.
//
// Single touches: every enabled listener sees each began (touches are not swallowed); the
// listeners whose onTouchBegan returned true claim the touch and only they hear its moves and
// its end or cancel, in the order they claimed it.
//
// Gating: nothing is delivered while the global switch is off, while the director runs a
// transition, or after the director was ended; a listener gets nothing while its enabled flag is
// off or its node is off the stage. A gate closed in the middle of a delivery takes effect at
// once: the listeners that have not heard the event yet do not hear it. A gate also holds for
// touches claimed before it closed: their moves and their end are dropped, not kept for later,
// because the game closes a gate in a touch-began precisely so that nothing more of that
// gesture reaches it; the touch still ends, so nothing stale is left behind. A touch that began
// while the gates were closed is claimed by no one.
//
// Lifetime: the dispatcher holds a reference to each registered listener; a listener is removed
// with its node (Node's cleanup and destructor). Listeners and nodes may be removed from inside
// a callback: each delivery works on a snapshot of counted references, a removed listener hears
// nothing more, and a listener's node stays alive until its callback returns. A listener
// registered during a delivery hears the next event, not the current one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/vec2.h"
#include "engine/events/event.h"
#include "engine/events/event_listener.h"
#include "engine/events/key_code.h"
#include "engine/events/touch.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    /// Registers a listener with the priority of its node's place in the scene graph. The
    /// node must be alive; the listener is paused until the node is on the stage and is removed
    /// with the node. A listener can be registered once at a time.
    void addEventListenerWithSceneGraphPriority(RefPtr<EventListener> listener, Node* node);
    /// Unregisters the listener (it hears nothing more, even inside the current delivery).
    void removeEventListener(EventListener* listener);
    void pauseEventListenersForTarget(Node* target);
    void resumeEventListenersForTarget(Node* target);
    void removeEventListenersForTarget(Node* target);
    void removeAllEventListeners();

    /// The global switch: when off, no listener hears anything.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// Whether an event dispatched now reaches listeners at all: the switch is on, and the
    /// director is neither in a transition nor ended.
    bool isDeliveryOpen() const;

    // --- Input from the host (view coordinates: design points, origin top left) ------------
    /// A began for a finger that is still down cancels the earlier touch first.
    void dispatchTouchBegan(int id, Vec2 viewLocation);
    void dispatchTouchMoved(int id, Vec2 viewLocation);
    void dispatchTouchEnded(int id, Vec2 viewLocation);
    void dispatchTouchCancelled(int id, Vec2 viewLocation);
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);

    /// Registered listeners.
    size_t listenerCount() const { return listeners_.size(); }
    /// Touches between their began and their end or cancel.
    size_t activeTouchCount() const { return touches_.size(); }
    /// The enabled, unpaused listeners of a type in the order they would hear an event now.
    std::vector<EventListener*> listenersInPriorityOrder(EventListener::Type type) const;

private:
    using TouchCallback = std::function<void(Touch*, Event*)> EventListenerTouchOneByOne::*;
    using KeyCallback = std::function<void(KeyCode, Event*)> EventListenerKeyboard::*;
    using ListenersByNode = std::unordered_map<const Node*, std::vector<EventListener*>>;

    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListener>> claimedBy; // in the order they claimed it
    };

    static bool canReceive(const EventListener& l) { return l.registered_ && l.enabled_ && !l.paused_; }
    static void appendInDrawingOrder(Node* node, const ListenersByNode& byNode,
                                     std::vector<EventListener*>& out);
    std::vector<RefPtr<EventListener>> snapshot(EventListener::Type type) const;
    std::vector<ActiveTouch>::iterator findTouch(int id);
    void finishTouch(int id, Vec2 viewLocation, TouchCallback callback);
    void deliverToClaimers(const std::vector<RefPtr<EventListener>>& claimers, Touch* touch,
                           TouchCallback callback);
    void deliverKey(KeyCode key, KeyCallback callback);
    void unregister(EventListener& l);
    void dropStaleClaims();

    std::vector<RefPtr<EventListener>> listeners_; // in the order of registration
    std::vector<ActiveTouch> touches_;
    bool enabled_ = true;
    uint64_t nextSerial_ = 1;
};

} // namespace engine
