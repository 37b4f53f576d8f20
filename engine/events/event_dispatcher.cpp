/*
 * Turns the host's touch and key input into callbacks on registered listeners. For a began or a
 * key, the eligible listeners are grouped by node, collected in a walk of the running scene,
 * reversed, and held by counted references while the callbacks run. Listeners that accept a began
 * are stored with the touch, and its moves and end go straight to them without another walk.
 * Callbacks may call back into the dispatcher, so the delivery loops test the gates and the
 * listener again before each call.
 */
#include "engine/events/event_dispatcher.h"

#include <algorithm>
#include <cassert>

#include "engine/base/log.h"
#include "engine/scene/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

// Calls one listener's callback with the event aimed at its node. The node is held for the
// length of the call, so a callback may remove its own node from the scene.
template <class F> auto callOn(Node* node, Event::Type type, F&& f) {
    RefPtr<Node> keep(node);
    // The event lives in this stack frame, so its pointer is valid only until the callback
    // returns.
    Event event(type);
    event.setCurrentTarget(node);
    return f(&event);
}

} // namespace

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

// --- Registration --------------------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(RefPtr<EventListener> listener, Node* node) {
    assert(listener && "addEventListenerWithSceneGraphPriority: the listener is null");
    assert(node && "addEventListenerWithSceneGraphPriority: the node is null (did a factory fail?)");
    // The asserts disappear when NDEBUG is defined, so the same conditions are tested again here
    // and end in a log line.
    if (!listener || !node) {
        log("EventDispatcher: a listener without a listener object or a node was not registered");
        return;
    }
    assert(!listener->registered_ &&
           "addEventListenerWithSceneGraphPriority: the listener is registered already");
    if (listener->registered_) {
        log("EventDispatcher: a listener was registered twice; the second registration is ignored");
        return;
    }
    listener->registered_ = true;
    listener->node_ = node;
    listener->paused_ = !node->isRunning();
    listener->serial_ = nextSerial_++;
    // Appending keeps listeners_ in registration order, which decides the order among listeners of
    // one node. The move comes last because it empties the parameter used above.
    listeners_.push_back(std::move(listener));
}

// Resets only the listener's own state; the caller takes it out of listeners_ and the claims. This
// must come before dropStaleClaims, which selects by the flag.
void EventDispatcher::unregister(EventListener& l) {
    l.registered_ = false;
    l.node_ = nullptr;
}

// Without this, a listener removed and registered again while a finger is down would pass
// canReceive once more and hear the rest of a touch it claimed in its earlier registration.
void EventDispatcher::dropStaleClaims() {
    for (auto& t : touches_)
        std::erase_if(t.claimedBy, [](const RefPtr<EventListener>& l) { return !l->registered_; });
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [listener](const RefPtr<EventListener>& l) { return l.get() == listener; });
    if (it == listeners_.end()) return; // registered with another dispatcher
    // A delivery in progress holds its own references, so the listener outlives this erase.
    RefPtr<EventListener> keep = *it;
    unregister(*keep);
    listeners_.erase(it);
    dropStaleClaims();
}

// Works in two passes: matching listeners are marked first, then erased by their cleared flag, so
// nothing is erased while the first loop iterates.
void EventDispatcher::removeEventListenersForTarget(Node* target) {
    if (!target) return;
    bool any = false;
    for (auto& l : listeners_) {
        if (l->node_ == target) {
            unregister(*l);
            any = true;
        }
    }
    if (!any) return;
    std::vector<RefPtr<EventListener>> removed; // released after the lists are consistent
    for (auto& l : listeners_) {
        if (!l->registered_) removed.push_back(l);
    }
    std::erase_if(listeners_, [](const RefPtr<EventListener>& l) { return !l->registered_; });
    dropStaleClaims();
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> removed;
    // The swap leaves listeners_ empty before any listener is released. The touches themselves
    // stay, without claimers, so their end still finds an entry to remove.
    removed.swap(listeners_);
    for (auto& l : removed)
        unregister(*l);
    for (auto& t : touches_)
        t.claimedBy.clear();
}

// Claims are kept while paused: a listener resumed before the finger lifts hears the remaining
// moves and the end. A null target matches nothing, since a registered listener has a node.
void EventDispatcher::pauseEventListenersForTarget(Node* target) {
    for (auto& l : listeners_) {
        if (l->node_ == target) l->paused_ = true;
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* target) {
    for (auto& l : listeners_) {
        if (l->node_ == target) l->paused_ = false;
    }
}

// --- Priority ------------------------------------------------------------------------------

bool EventDispatcher::isDeliveryOpen() const {
    if (!enabled_) return false;
    const Director* d = Director::getInstance();
    return !d->isInTransition() && !d->isEnded();
}

void EventDispatcher::appendInDrawingOrder(Node* node, const ListenersByNode& byNode,
                                           std::vector<EventListener*>& out) {
    // Sorting must precede the loops, because the first one stops at the first child whose z-order
    // is not negative. With children at -1, 0 and 2 the output is child -1, this node, child 0,
    // child 2; the caller's reversal makes that 2, 0, node, -1.
    node->sortAllChildren();
    const std::vector<Node*>& kids = node->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        appendInDrawingOrder(kids[i], byNode, out);
    if (auto it = byNode.find(node); it != byNode.end()) {
        // Reversed here so that, once the whole list is reversed, they hear in registration order.
        out.insert(out.end(), it->second.rbegin(), it->second.rend());
    }
    for (; i < kids.size(); ++i)
        appendInDrawingOrder(kids[i], byNode, out);
}

std::vector<EventListener*> EventDispatcher::listenersInPriorityOrder(EventListener::Type type) const {
    std::vector<EventListener*> order;
    ListenersByNode byNode;
    for (const auto& l : listeners_) {
        if (l->type_ == type && canReceive(*l)) byNode[l->node_].push_back(l.get());
    }
    // With no candidate the scene is neither walked nor sorted, so an event that nobody listens
    // for stays cheap.
    if (byNode.empty()) return order;
    // Listeners off the stage are paused, so every candidate sits in the running scene.
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return order;
    appendInDrawingOrder(scene, byNode, order);
    std::reverse(order.begin(), order.end());
    return order;
}

// The plain pointers become counted references here, before the first callback can remove a
// listener.
std::vector<RefPtr<EventListener>> EventDispatcher::snapshot(EventListener::Type type) const {
    std::vector<EventListener*> order = listenersInPriorityOrder(type);
    return {order.begin(), order.end()};
}

// --- Touches -------------------------------------------------------------------------------

std::vector<EventDispatcher::ActiveTouch>::iterator EventDispatcher::findTouch(int id) {
    return std::find_if(touches_.begin(), touches_.end(),
                        [id](const ActiveTouch& t) { return t.touch->getId() == id; });
}

// The touch is not in touches_ while its began is delivered, so a move or an end that a callback
// dispatches for the same finger finds no entry for it.
void EventDispatcher::dispatchTouchBegan(int id, Vec2 viewLocation) {
    if (auto old = findTouch(id); old != touches_.end()) {
        // The host lost the end of the earlier touch with this finger id.
        dispatchTouchCancelled(id, old->touch->getLocationInView());
    }
    RefPtr<Touch> touch = makeRef<Touch>(id, viewLocation);
    std::vector<RefPtr<EventListener>> claimedBy;
    if (isDeliveryOpen()) {
        for (auto& l : snapshot(EventListener::Type::TouchOneByOne)) {
            if (!isDeliveryOpen()) break;
            if (!canReceive(*l)) continue; // removed, disabled or paused by an earlier callback
            auto& tl = static_cast<EventListenerTouchOneByOne&>(*l);
            if (!tl.onTouchBegan) continue;
            const bool claimed = callOn(l->node_, Event::Type::Touch,
                                        [&](Event* e) { return tl.onTouchBegan(touch.get(), e); });
            // A listener that removed itself inside its own onTouchBegan gets no claim, even if it
            // returned true.
            if (claimed && l->registered_) claimedBy.push_back(l);
        }
    }
    // A callback may have begun or ended touches itself: look the finger up again.
    if (auto again = findTouch(id); again != touches_.end()) touches_.erase(again);
    // Stored even when nobody claimed it, so that a second began with this id is recognised and
    // the end has an entry to erase.
    touches_.push_back({std::move(touch), std::move(claimedBy)});
}

// The claimers must not be a list inside touches_, which callbacks can change; both callers pass
// their own. The cast holds because claims come only from a TouchOneByOne snapshot.
void EventDispatcher::deliverToClaimers(const std::vector<RefPtr<EventListener>>& claimers, Touch* touch,
                                        TouchCallback callback) {
    for (const auto& l : claimers) {
        if (!isDeliveryOpen()) break;
        if (!canReceive(*l)) continue;
        auto& fn = static_cast<EventListenerTouchOneByOne&>(*l).*callback;
        if (!fn) continue;
        callOn(l->node_, Event::Type::Touch, [&](Event* e) { fn(touch, e); });
    }
}

void EventDispatcher::dispatchTouchMoved(int id, Vec2 viewLocation) {
    auto it = findTouch(id);
    if (it == touches_.end()) return;
    // The location is updated even while the gates are closed, so the first move delivered after
    // they reopen has a delta from the last report, not from the last delivery.
    it->touch->moveTo(viewLocation);
    // Copies: a callback may begin or end touches, which moves the entries around.
    RefPtr<Touch> touch = it->touch;
    std::vector<RefPtr<EventListener>> claimers = it->claimedBy;
    deliverToClaimers(claimers, touch.get(), &EventListenerTouchOneByOne::onTouchMoved);
}

void EventDispatcher::finishTouch(int id, Vec2 viewLocation, TouchCallback callback) {
    auto it = findTouch(id);
    if (it == touches_.end()) return;
    ActiveTouch finished = std::move(*it);
    // The entry goes before the callbacks run, so a callback may begin a touch with the same id,
    // and the touch ends even if a closed gate stops the delivery.
    touches_.erase(it);
    finished.touch->moveTo(viewLocation);
    deliverToClaimers(finished.claimedBy, finished.touch.get(), callback);
}

void EventDispatcher::dispatchTouchEnded(int id, Vec2 viewLocation) {
    finishTouch(id, viewLocation, &EventListenerTouchOneByOne::onTouchEnded);
}

void EventDispatcher::dispatchTouchCancelled(int id, Vec2 viewLocation) {
    finishTouch(id, viewLocation, &EventListenerTouchOneByOne::onTouchCancelled);
}

// --- Keys ----------------------------------------------------------------------------------

void EventDispatcher::deliverKey(KeyCode key, KeyCallback callback) {
    if (!isDeliveryOpen()) return;
    for (auto& l : snapshot(EventListener::Type::Keyboard)) {
        if (!isDeliveryOpen()) break;
        if (!canReceive(*l)) continue;
        auto& fn = static_cast<EventListenerKeyboard&>(*l).*callback;
        if (!fn) continue;
        callOn(l->node_, Event::Type::Keyboard, [&](Event* e) { fn(key, e); });
    }
}

void EventDispatcher::dispatchKeyPressed(KeyCode key) {
    deliverKey(key, &EventListenerKeyboard::onKeyPressed);
}

void EventDispatcher::dispatchKeyReleased(KeyCode key) {
    deliverKey(key, &EventListenerKeyboard::onKeyReleased);
}

} // namespace engine
