/*
 * Bends progress along a curve and hands the result to a wrapped action, which is started and
 * stopped along with the ease. The ease takes over the inner action's duration and drives it
 * through update.
 */
#include "engine/actions/ease_actions.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace ease {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Keeps the divisions by the period below away from zero.
float positivePeriod(float period) {
    return period > 0.0f ? period : 0.3f;
}
} // namespace

float elasticIn(float t, float period) {
    // The formula alone misses 0 slightly: at t = 0 its factor is 2^-10, about 0.001.
    if (t == 0.0f || t == 1.0f) return t;
    const float p = positivePeriod(period);
    const float u = t - 1.0f;
    return -std::pow(2.0f, 10.0f * u) * std::sin((u - p / 4.0f) * kTwoPi / p);
}

float elasticOut(float t, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    const float p = positivePeriod(period);
    return std::pow(2.0f, -10.0f * t) * std::sin((t - p / 4.0f) * kTwoPi / p) + 1.0f;
}

float elasticInOut(float t, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    const float p = positivePeriod(period);
    // u runs from -1 to 1; both branches approach 0.5 at the middle.
    const float u = t * 2.0f - 1.0f;
    const float wave = std::sin((u - p / 4.0f) * kTwoPi / p);
    if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * wave;
    return std::pow(2.0f, -10.0f * u) * wave * 0.5f + 1.0f;
}

float rateOut(float t, float rate) {
    return std::pow(t, 1.0f / rate);
}

float rateInOut(float t, float rate) {
    // With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    const float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * std::pow(u, rate);
    return 1.0f - 0.5f * std::pow(2.0f - u, rate);
}

} // namespace ease

ActionEase::ActionEase(RefPtr<ActionInterval> inner)
    : ActionInterval(inner ? inner->getDuration() : 0.0f), inner_(std::move(inner)) {
    runningInner_ = inner_.get();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_ && target_) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // Elastic curves leave 0..1, so the inner update must cope with progress below 0 or above 1.
    if (target_ && inner_) inner_->update(ease(t));
}

} // namespace engine
