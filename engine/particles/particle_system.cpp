#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/particles/particle_loader.h"
#include "engine/render/render_queue.h"
#include "engine/scheduler/scheduler.h"

namespace engine {

namespace {

// Frame times are sums of float steps: a tolerance keeps "due exactly now" from slipping a frame.
constexpr double kTimeEpsilon = 1e-6;

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

/// Uniform in [-1, 1).
float spread() {
    return static_cast<float>(random32() * (2.0 / 4294967296.0) - 1.0);
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Where a radius-mode particle sits, from the emitter, as the plist format means it: angle 0 on
// the left, and a growing angle (a positive rotatePerSecond) turning clockwise, over the top.
Vec2 onCircle(float angle, float radius) {
    return {-std::cos(angle) * radius, std::sin(angle) * radius};
}

Color4F varied(const Color4F& base, const Color4F& var) {
    // One random value per channel, in this order, so that a seeded run repeats.
    const float r = clamp01(base.r + var.r * spread());
    const float g = clamp01(base.g + var.g * spread());
    const float b = clamp01(base.b + var.b * spread());
    const float a = clamp01(base.a + var.a * spread());
    return {r, g, b, a};
}

template <class T> RefPtr<ParticleSystem> make(T&& init) {
    struct Access : ParticleSystem {
        using ParticleSystem::initWithSettings;
    };
    RefPtr<Access> system(new Access());
    init(*system);
    return RefPtr<ParticleSystem>(system.get());
}

} // namespace

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    return make([&](auto& system) {
        system.file_ = plistFile;
        std::string problem;
        bool newProblem = false;
        std::optional<ParticleDescription> description =
            sharedParticleDescription(plistFile, &problem, &newProblem);
        if (!description) {
            if (newProblem) log("ParticleSystem: [%s] %s", plistFile.c_str(), problem.c_str());
            system.Node::init();
            return;
        }
        system.initWithSettings(description->settings, description->texture.get());
    });
}

RefPtr<ParticleSystem> ParticleSystem::createWithSettings(const ParticleSettings& settings,
                                                          Texture* texture) {
    return make([&](auto& system) { system.initWithSettings(settings, texture); });
}

bool ParticleSystem::initWithSettings(const ParticleSettings& settings, Texture* texture) {
    if (!Node::init()) return false;
    settings_ = settings;
    settings_.totalParticles = std::clamp(settings_.totalParticles, 0, kMaxParticles);
    texture_ = RefPtr<Texture>(texture);
    particles_.reserve(static_cast<size_t>(settings_.totalParticles));
    // The description's source position is where the system starts; the game usually moves it.
    setPosition(settings_.sourcePosition);
    loaded_ = true;
    active_ = true;
    ensureUpdating();
    return true;
}

// --- Emission ------------------------------------------------------------------------------

void ParticleSystem::resetSystem() {
    if (!loaded_) return;
    particles_.clear();
    active_ = true;
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
    ensureUpdating();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0.0;
}

void ParticleSystem::setTotalParticles(int count) {
    settings_.totalParticles = std::clamp(count, 0, kMaxParticles);
    if (particles_.size() > static_cast<size_t>(settings_.totalParticles)) {
        particles_.resize(static_cast<size_t>(settings_.totalParticles));
    }
    particles_.reserve(static_cast<size_t>(settings_.totalParticles));
}

BlendFunc ParticleSystem::getDrawBlendFunc() const {
    BlendFunc b = settings_.blend;
    // Colours arrive premultiplied, so "times source alpha" has already happened.
    if (b.src == blend::SRC_ALPHA) b.src = blend::ONE;
    return b;
}

void ParticleSystem::ensureUpdating() {
    if (updateScheduled_ || !loaded_) return;
    updateScheduled_ = true;
    scheduler_->scheduleUpdate([this](float dt) { update(dt); }, this, !running_);
}

AffineTransform ParticleSystem::originTransform() const {
    switch (settings_.positionType) {
    case ParticleSettings::PositionType::Free:
        return getNodeToWorldTransform();
    case ParticleSettings::PositionType::Relative:
        return getNodeToParentTransform();
    case ParticleSettings::PositionType::Grouped:
        break;
    }
    return AffineTransform::identity();
}

void ParticleSystem::emit(const AffineTransform& origin) {
    const ParticleSettings& s = settings_;
    Particle p{};
    p.timeToLive = std::max(0.0f, s.life + s.lifeVar * spread());
    const float life = std::max(p.timeToLive, 1e-6f);
    p.origin = origin.apply(Vec2{0, 0});
    p.pos = {s.posVar.x * spread(), s.posVar.y * spread()};

    p.color = varied(s.startColor, s.startColorVar);
    const Color4F end = varied(s.endColor, s.endColorVar);
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};

    p.size = std::max(0.0f, s.startSize + s.startSizeVar * spread());
    if (s.endSize == ParticleSettings::kEndSizeEqualToStart) {
        p.deltaSize = 0.0f;
    } else {
        const float endSize = std::max(0.0f, s.endSize + s.endSizeVar * spread());
        p.deltaSize = (endSize - p.size) / life;
    }

    p.rotation = s.startSpin + s.startSpinVar * spread();
    const float endSpin = s.endSpin + s.endSpinVar * spread();
    p.deltaRotation = (endSpin - p.rotation) / life;

    const float angle = (s.angle + s.angleVar * spread()) * kRadiansPerDegree;
    if (s.mode == ParticleSettings::Mode::Gravity) {
        const float speed = s.speed + s.speedVar * spread();
        p.dir = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.radialAccel = s.radialAccel + s.radialAccelVar * spread();
        p.tangentialAccel = s.tangentialAccel + s.tangentialAccelVar * spread();
        // Spin is clockwise, the flight angle counter-clockwise.
        if (s.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kRadiansPerDegree;
    } else {
        const float startRadius = s.startRadius + s.startRadiusVar * spread();
        const float endRadius = s.endRadius + s.endRadiusVar * spread();
        p.radius = startRadius;
        p.deltaRadius =
            s.endRadius == ParticleSettings::kEndRadiusEqualToStart ? 0.0f : (endRadius - startRadius) / life;
        p.angle = angle;
        p.degreesPerSecond = (s.rotatePerSecond + s.rotatePerSecondVar * spread()) * kRadiansPerDegree;
        p.pos = onCircle(p.angle, p.radius);
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    const bool gravity = settings_.mode == ParticleSettings::Mode::Gravity;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= kTimeEpsilon) {
            // Order does not matter among particles of one system: the last takes the gap.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (gravity) {
            // Radial and tangential acceleration act relative to where the particle was emitted.
            Vec2 radial{0, 0};
            const float length = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
            if (length > 0.0f) radial = {p.pos.x / length, p.pos.y / length};
            const Vec2 tangential{-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel};
            const Vec2 accel{radial.x * p.radialAccel + tangential.x + settings_.gravity.x,
                             radial.y * p.radialAccel + tangential.y + settings_.gravity.y};
            p.dir = {p.dir.x + accel.x * dt, p.dir.y + accel.y * dt};
            p.pos = {p.pos.x + p.dir.x * dt, p.pos.y + p.dir.y * dt};
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt; // below 0 it comes out on the other side
            p.pos = onCircle(p.angle, p.radius);
        }
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                   p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (active_) {
        const float rate = settings_.emissionRate();
        if (rate > 0.0f) {
            // Births keep a steady beat; one that finds every particle alive is skipped.
            const double interval = 1.0 / rate;
            emitCounter_ += dt;
            bool haveOrigin = false;
            AffineTransform origin;
            while (emitCounter_ + kTimeEpsilon >= interval) {
                if (particles_.size() >= static_cast<size_t>(settings_.totalParticles)) {
                    // Every slot is taken for the rest of the frame: the births still due are
                    // skipped all at once. (A lifespan of next to nothing makes billions of
                    // them a frame, more than one by one could get through, or a step too small
                    // to change the counter at all.)
                    emitCounter_ -= std::floor((emitCounter_ + kTimeEpsilon) / interval) * interval;
                    break;
                }
                emitCounter_ -= interval;
                if (!haveOrigin) {
                    origin = originTransform();
                    haveOrigin = true;
                }
                emit(origin);
            }
        }
        elapsed_ += dt;
        if (settings_.duration >= 0.0f && elapsed_ + kTimeEpsilon >= settings_.duration) stopSystem();
    }

    if (!active_ && particles_.empty()) {
        // Nothing left to do until the next reset: off the scheduler, so idle systems cost nothing.
        scheduler_->unscheduleUpdate(this);
        updateScheduled_ = false;
    }
}

// --- Node ----------------------------------------------------------------------------------

void ParticleSystem::onEnter() {
    Node::onEnter();
    // A cleanup took the system off the scheduler; coming back on stage it carries on.
    if (active_ || !particles_.empty()) ensureUpdating();
}

void ParticleSystem::cleanup() {
    Node::cleanup();
    updateScheduled_ = false;
}

void ParticleSystem::visit(RenderQueue& queue, const AffineTransform& parentTransform) {
    if (particles_.empty() && children_.empty()) return; // the common case of a finished system
    Node::visit(queue, parentTransform);
}

void ParticleSystem::draw(RenderQueue& queue, const AffineTransform& transform) {
    if (particles_.empty() || displayedOpacity_ == 0) return;
    // From a particle's origin back into the system's space as it is now.
    const AffineTransform toNode = originTransform().inverse();
    if (std::isnan(toNode.tx)) return; // squashed to nothing (a scale of 0): nothing shows
    const float flipY = settings_.yCoordFlipped < 0 ? -1.0f : 1.0f;
    const float opacity = displayedOpacity_ / 255.0f;
    const float tint[3] = {displayedColor_.r / 255.0f, displayedColor_.g / 255.0f,
                           displayedColor_.b / 255.0f};

    Quad* quads = queue.addQuads(globalZOrder_, texture_.get(), nullptr, getDrawBlendFunc(),
                                 static_cast<uint32_t>(particles_.size()));
    for (const Particle& p : particles_) {
        const Vec2 o = toNode.apply(p.origin);
        const Vec2 centre = transform.apply(Vec2{o.x + p.pos.x, o.y + flipY * p.pos.y});
        // Half the particle's sides, turned clockwise by its spin, then into the target space.
        const float h = p.size * 0.5f;
        const float c = std::cos(p.rotation * kRadiansPerDegree) * h;
        const float s = std::sin(p.rotation * kRadiansPerDegree) * h;
        const Vec2 ux = transform.applyVector({c, -s});
        const Vec2 uy = transform.applyVector({s, c});

        const float a = clamp01(p.color.a) * opacity;
        const auto byte = [](float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); };
        const Color4B colour{byte(clamp01(p.color.r) * tint[0] * a), byte(clamp01(p.color.g) * tint[1] * a),
                             byte(clamp01(p.color.b) * tint[2] * a), byte(a)};
        Quad& q = *quads++;
        q.corners[0] = {centre.x - ux.x - uy.x, centre.y - ux.y - uy.y, 0, 1, colour};
        q.corners[1] = {centre.x + ux.x - uy.x, centre.y + ux.y - uy.y, 1, 1, colour};
        q.corners[2] = {centre.x - ux.x + uy.x, centre.y - ux.y + uy.y, 0, 0, colour};
        q.corners[3] = {centre.x + ux.x + uy.x, centre.y + ux.y + uy.y, 1, 0, colour};
    }
}

} // namespace engine
