#include "engine/events/event_dispatcher.h"

namespace engine {

void EventDispatcher::pauseEventListenersForTarget(Node*) {}
void EventDispatcher::resumeEventListenersForTarget(Node*) {}
void EventDispatcher::removeEventListenersForTarget(Node*) {}

} // namespace engine
