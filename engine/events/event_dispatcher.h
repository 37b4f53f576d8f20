// EventDispatcher: delivers touches and key releases to listeners.
//
// Single-touch listeners: onTouchBegan returns whether the listener claims the touch; only a
// claimed touch is followed by onTouchMoved, onTouchEnded or onTouchCancelled. Touches are not
// swallowed: every enabled listener sees a began, in scene-graph priority order, topmost node
// (last drawn) first. Keyboard listeners get key releases in the same order.
//
// Gating: a global enable switch (setEnabled) and a per-listener enabled flag; nothing is
// delivered while the director runs a transition. A listener belongs to a node and dies with it;
// it is paused while its node is not on the stage. Removing listeners or nodes while an event
// is being delivered is safe: a removed listener gets nothing more.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/vec2.h"
#include "engine/events/key_code.h"

namespace engine {

class Node;

/// One finger. Locations are kept in view coordinates (design points, origin top left) as the
/// host reports them; getLocation converts to GL coordinates (origin bottom left).
class Touch : public Ref {
public:
    Touch(int id, Vec2 viewLocation) : id_(id), start_(viewLocation), previous_(viewLocation), current_(viewLocation) {}
    int getId() const { return id_; }
    Vec2 getLocationInView() const { return current_; }
    Vec2 getPreviousLocationInView() const { return previous_; }
    Vec2 getStartLocationInView() const { return start_; }
    /// GL coordinates (origin bottom left of the design area).
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    void moveTo(Vec2 viewLocation) {
        previous_ = current_;
        current_ = viewLocation;
    }

private:
    int id_;
    Vec2 start_, previous_, current_;
};

class Event {
public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type t) : type_(t) {}
    Type getType() const { return type_; }
    /// The node of the listener the event is being delivered to.
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* n) { currentTarget_ = n; }

private:
    Type type_;
    Node* currentTarget_ = nullptr;
};

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };
    Type getType() const { return type_; }
    /// A disabled listener gets nothing; the flag is the game's own touch gate.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }
    bool isRegistered() const { return registered_; }

protected:
    explicit EventListener(Type t) : type_(t) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    Node* node_ = nullptr;
    uint64_t serial_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create();
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    /// Kept for completeness; the game never swallows touches.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static RefPtr<EventListenerKeyboard> create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    /// Registers a listener with the priority of its node's place in the scene graph. The
    /// dispatcher holds a reference; the node must be alive (the listener dies with it).
    void addEventListenerWithSceneGraphPriority(RefPtr<EventListener> listener, Node* node);
    void removeEventListener(EventListener* listener);
    void pauseEventListenersForTarget(Node* target);
    void resumeEventListenersForTarget(Node* target);
    void removeEventListenersForTarget(Node* target);
    void removeAllEventListeners();

    /// The global switch: when off, no listener gets anything.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // --- Input from the host (view coordinates: design points, origin top left) ------------
    void dispatchTouchBegan(int id, Vec2 viewLocation);
    void dispatchTouchMoved(int id, Vec2 viewLocation);
    void dispatchTouchEnded(int id, Vec2 viewLocation);
    void dispatchTouchCancelled(int id, Vec2 viewLocation);
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);

    size_t listenerCount() const;

private:
    struct Entry {
        RefPtr<EventListener> listener;
    };
    std::vector<Entry> listeners_;
    bool enabled_ = true;
    int dispatching_ = 0;
    uint64_t nextSerial_ = 1;
    // The touches in progress and the listeners that claimed each.
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListener>> claimedBy;
    };
    std::vector<ActiveTouch> touches_;
};

} // namespace engine
