// Work in progress: the events module fills this in.
#include "engine/events/event_dispatcher.h"

namespace engine {

EventDispatcher::~EventDispatcher() = default;
void EventDispatcher::pauseEventListenersForTarget(Node*) {}
void EventDispatcher::resumeEventListenersForTarget(Node*) {}
void EventDispatcher::removeEventListenersForTarget(Node*) {}

} // namespace engine
