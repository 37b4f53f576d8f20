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
    size_t size() const { return actions_.size(); }

protected:
    explicit Sequence(FiniteTimeActionList actions);
    /// Gives child next_ its last update and moves on; false when that stopped the sequence.
    bool finishCurrent();

    FiniteTimeActionList actions_;
    std::vector<double> ends_;  // when each child ends, in seconds from the start
    double total_ = 0.0;        // the exact sum of the children's durations
    size_t next_ = 0;           // the first child that has not finished
    bool nextStarted_ = false;  // whether that child has been started
};

} // namespace engine
