/*
 * Builds a wait, an interval whose update leaves the node alone.
 */
#include "engine/actions/delay_time.h"

namespace engine {

RefPtr<DelayTime> DelayTime::create(float duration) {
    return RefPtr<DelayTime>(new DelayTime(duration));
}

} // namespace engine
