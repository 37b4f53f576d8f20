// Spawn: runs actions together, all starting at once; it lasts as long as the longest and
// counts as one running action. A shorter child ends (exactly at its end value) when its own
// time is up; an instant child fires on the first frame.
#pragma once

#include "engine/actions/action.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    template <class... A>
    requires FiniteTimeActions<A...>
    static RefPtr<Spawn> create(A&&... actions) {
        return create(makeActionList(std::forward<A>(actions)...));
    }
    /// Null entries are skipped.
    static RefPtr<Spawn> create(FiniteTimeActionList actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    explicit Spawn(FiniteTimeActionList actions);

    struct Child {
        RefPtr<FiniteTimeAction> action;
        bool finished;
    };
    std::vector<Child> children_;
};

} // namespace engine
