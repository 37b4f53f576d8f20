// Event listeners: what a node registers with the EventDispatcher to hear touches and keys.
//
// A listener is created empty; the owner fills in the callbacks it needs (an unset callback is
// skipped; an unset onTouchBegan claims nothing), then registers it with scene-graph priority
// on a node. The dispatcher holds a reference while it is registered; the owner may keep a plain
// pointer to it for as long as its node lives (the listener is unregistered with the node).
#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/ref.h"
#include "engine/events/event.h"
#include "engine/events/key_code.h"
#include "engine/events/touch.h"

namespace engine {

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };
    Type getType() const { return type_; }

    /// A disabled listener gets nothing, the end of a touch it claimed included. The flag is
    /// the game's own per-scene touch gate.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// Paused while its node is off the stage (between Node::onExit and Node::onEnter).
    bool isPaused() const { return paused_; }
    /// The node it was registered on; nullptr once removed from the dispatcher.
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
    uint64_t serial_ = 0; // order of registration: listeners of one node hear in this order
};

/// Hears each finger on its own. onTouchBegan returns whether the listener claims the touch;
/// only a claimed touch is followed by onTouchMoved and then onTouchEnded or onTouchCancelled.
class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    /// Kept for the familiar API, and ignored: touches are never swallowed, every listener
    /// below a claiming one still hears the began.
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

} // namespace engine
