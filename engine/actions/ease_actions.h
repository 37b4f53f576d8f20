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

class EaseElasticIn : public ActionEase {
public:
    static RefPtr<EaseElasticIn> create(RefPtr<ActionInterval> inner, float period = 0.3f);
    float ease(float t) const override { return ease::elasticIn(t, period_); }

protected:
    EaseElasticIn(RefPtr<ActionInterval> inner, float period) : ActionEase(std::move(inner)), period_(period) {}
    float period_;
};

class EaseElasticOut : public ActionEase {
public:
    static RefPtr<EaseElasticOut> create(RefPtr<ActionInterval> inner, float period = 0.3f);
    float ease(float t) const override { return ease::elasticOut(t, period_); }

protected:
    EaseElasticOut(RefPtr<ActionInterval> inner, float period) : ActionEase(std::move(inner)), period_(period) {}
    float period_;
};

class EaseElasticInOut : public ActionEase {
public:
    static RefPtr<EaseElasticInOut> create(RefPtr<ActionInterval> inner, float period = 0.3f);
    float ease(float t) const override { return ease::elasticInOut(t, period_); }

protected:
    EaseElasticInOut(RefPtr<ActionInterval> inner, float period) : ActionEase(std::move(inner)), period_(period) {}
    float period_;
};

class EaseOut : public ActionEase {
public:
    static RefPtr<EaseOut> create(RefPtr<ActionInterval> inner, float rate);
    float ease(float t) const override { return ease::rateOut(t, rate_); }

protected:
    EaseOut(RefPtr<ActionInterval> inner, float rate) : ActionEase(std::move(inner)), rate_(rate) {}
    float rate_;
};

class EaseInOut : public ActionEase {
public:
    static RefPtr<EaseInOut> create(RefPtr<ActionInterval> inner, float rate);
    float ease(float t) const override { return ease::rateInOut(t, rate_); }

protected:
    EaseInOut(RefPtr<ActionInterval> inner, float rate) : ActionEase(std::move(inner)), rate_(rate) {}
    float rate_;
};

} // namespace engine
