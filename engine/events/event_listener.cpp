/*
 * Creates the two listener kinds through factories, because their constructors are private; each
 * returns a counted reference.
 */
#include "engine/events/event_listener.h"

namespace engine {

RefPtr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return RefPtr<EventListenerTouchOneByOne>(new EventListenerTouchOneByOne());
}

RefPtr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return RefPtr<EventListenerKeyboard>(new EventListenerKeyboard());
}

} // namespace engine
