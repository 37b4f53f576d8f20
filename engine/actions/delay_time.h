// DelayTime: waits. Used in sequences ("wait half a second, then ...").
#pragma once

#include "engine/actions/action.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
    void update(float) override {}

protected:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

} // namespace engine
