// Eases: wrap an action and bend its progress along a curve (the widely used Penner curves).
//
// Every curve starts at exactly 0 and ends at exactly 1, so the eased action keeps its exact end
// value. Elastic curves overshoot: an elastic ease-out of a scale-to 1.0 grows past 1.0, wobbles
// and settles at 1.0. The period is the length of one wobble as a fraction of the duration.
#pragma once

#include "engine/actions/action.h"

namespace engine {

namespace ease {
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
/// t to the power 1 / rate: fast start, slow end.
float rateOut(float t, float rate);
/// Slow start and end: half of t^rate, mirrored in the second half.
float rateInOut(float t, float rate);
} // namespace ease

/// The base of the eases: runs the inner action with bent progress.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    virtual float ease(float t) const = 0;

protected:
    explicit ActionEase(RefPtr<ActionInterval> inner);
    RefPtr<ActionInterval> inner_;
};

/// An ease along one of the curves above; the parameter is the period of an elastic ease or the
/// rate of a rate ease.
template <float (*Curve)(float t, float parameter)> class CurveEase : public ActionEase {
public:
    static RefPtr<CurveEase> create(RefPtr<ActionInterval> inner, float parameter) {
        return RefPtr<CurveEase>(new CurveEase(std::move(inner), parameter));
    }
    float ease(float t) const override { return Curve(t, parameter_); }

protected:
    CurveEase(RefPtr<ActionInterval> inner, float parameter)
        : ActionEase(std::move(inner)), parameter_(parameter) {}
    float parameter_;
};

/// EaseElasticOut::create(ScaleTo::create(0.8f, 1.0f), 0.8f): grows past 1.0 and settles.
using EaseElasticIn = CurveEase<ease::elasticIn>;
using EaseElasticOut = CurveEase<ease::elasticOut>;
using EaseElasticInOut = CurveEase<ease::elasticInOut>;
/// EaseOut::create(action, rate), EaseInOut::create(action, rate).
using EaseOut = CurveEase<ease::rateOut>;
using EaseInOut = CurveEase<ease::rateInOut>;

} // namespace engine
