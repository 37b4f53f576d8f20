// Sequence: runs actions one after the other; it counts as one running action.
//
// Each child starts when the one before it ends, taking its starting values then, and gets the
// rest of the frame in which the one before ended, so a long loop stays in step with the clock.
// Instant children (callbacks, zero-length actions) fire in the frame the sequence reaches
// them: several in a row all fire in that frame, and a sequence that begins with one fires it
// on its first frame.
//
// Eased progress that swings back (an elastic ease around a whole sequence) moves within the
// current child; finished children stay finished.
#pragma once

#include <cstdint>

#include "engine/actions/action.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    /// Sequence::create(MoveTo::create(...), DelayTime::create(...), CallFunc::create(...)).
    template <class... A>
    requires FiniteTimeActions<A...>
    static RefPtr<Sequence> create(A&&... actions) {
        return create(makeActionList(std::forward<A>(actions)...));
    }
    /// Null entries are skipped.
    static RefPtr<Sequence> create(FiniteTimeActionList actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    size_t size() const { return children_.size(); }

protected:
    explicit Sequence(FiniteTimeActionList actions);
    /// Starts child next_ (it takes its starting values now).
    void startCurrent();
    /// Gives child next_ its last update and moves on; false when that stopped the sequence.
    bool finishCurrent();

    struct Child {
        RefPtr<FiniteTimeAction> action;
        double end; // when it ends, in seconds from the start of the sequence
    };
    std::vector<Child> children_;
    double total_ = 0.0; // the exact sum of the children's durations
    uint32_t next_ = 0;  // the first child that has not finished
    // Child next_ once it has started, with its time span: nearly every frame falls inside it
    // and reads nothing else.
    FiniteTimeAction* current_ = nullptr;
    float currentLength_ = 0.0f;
    double currentStart_ = 0.0, currentEnd_ = 0.0;
};

} // namespace engine
