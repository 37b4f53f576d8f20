// ParticleSystem: a node that emits, moves and draws particles as a particle-emitter
// description says (particles/particle_settings.h, loaded by particles/particle_loader.h).
//
// A system emits from the moment it is on the stage: totalParticles / life particles a second
// for `duration` seconds (-1: until stopped), never more than totalParticles alive. Each
// particle lives life ± lifeVar seconds and moves its size, colour and spin from their start
// to their finish values over that time. stopSystem ends the emission and lets the living
// particles finish; resetSystem removes them and emits afresh. Random values come from the
// engine's random source (base/random.h), so a seeded run repeats exactly.
//
// A description is read once per file and shared by every system made from it. One that cannot
// be loaded is logged once per file ("ParticleSystem: [file] key: why"), however many systems
// ask for it, and gives systems that draw nothing and never run. All particles are drawn in
// one draw call, with the description's blend function adapted to premultiplied pictures.
// A stopped system without living particles costs nothing per frame: it takes itself off the
// scheduler and is skipped when the scene is drawn (the game leaves many of them behind).
#pragma once

#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/particles/particle_settings.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    /// A system from a description file in the asset folder; never null (a broken file gives
    /// a system that draws nothing).
    static RefPtr<ParticleSystem> create(const std::string& plistFile);
    /// A system from settings made in code; a null texture draws plain squares.
    static RefPtr<ParticleSystem> createWithSettings(const ParticleSettings& settings, Texture* texture);

    /// Whether the description loaded (false: the system draws nothing).
    bool isLoaded() const { return loaded_; }
    const std::string& getFileName() const { return file_; }
    const ParticleSettings& getSettings() const { return settings_; }
    Texture* getTexture() const { return texture_.get(); }

    // --- Emission ------------------------------------------------------------------------
    /// Removes the living particles and emits afresh for a whole duration.
    void resetSystem();
    /// No new particles; the living ones finish their lives.
    void stopSystem();
    /// Whether it emits.
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }

    // --- What the game changes after loading (new particles take the new values) ---------
    void setDuration(float seconds) { settings_.duration = seconds; }
    float getDuration() const { return settings_.duration; }
    /// Clamped to 0..kMaxParticles; living particles beyond the new count are removed. The
    /// emission rate follows (totalParticles / life).
    void setTotalParticles(int count);
    int getTotalParticles() const { return settings_.totalParticles; }
    void setStartColor(const Color4F& c) { settings_.startColor = c; }
    void setStartColorVar(const Color4F& c) { settings_.startColorVar = c; }
    void setEndColor(const Color4F& c) { settings_.endColor = c; }
    void setEndColorVar(const Color4F& c) { settings_.endColorVar = c; }
    const Color4F& getStartColor() const { return settings_.startColor; }
    const Color4F& getStartColorVar() const { return settings_.startColorVar; }
    const Color4F& getEndColor() const { return settings_.endColor; }
    const Color4F& getEndColorVar() const { return settings_.endColorVar; }
    void setStartSize(float points) { settings_.startSize = points; }
    void setStartSizeVar(float points) { settings_.startSizeVar = points; }
    void setEndSize(float points) { settings_.endSize = points; }
    void setAngle(float degrees) { settings_.angle = degrees; }
    void setAngleVar(float degrees) { settings_.angleVar = degrees; }
    void setSpeed(float pointsPerSecond) { settings_.speed = pointsPerSecond; }
    void setSpeedVar(float pointsPerSecond) { settings_.speedVar = pointsPerSecond; }
    void setGravity(const Vec2& pointsPerSecond2) { settings_.gravity = pointsPerSecond2; }
    void setPosVar(const Vec2& points) { settings_.posVar = points; }
    void setLife(float seconds) { settings_.life = seconds; }
    void setLifeVar(float seconds) { settings_.lifeVar = seconds; }
    void setPositionType(ParticleSettings::PositionType type) { settings_.positionType = type; }
    void setBlendFunc(const BlendFunc& blend) { settings_.blend = blend; }
    /// The blend function the particles are drawn with: the description's, with SRC_ALPHA
    /// turned into ONE because pictures and vertex colours are premultiplied.
    BlendFunc getDrawBlendFunc() const;

    /// Advances the system by dt seconds: moves the living particles, removes the dead, then
    /// emits. The scheduler calls it every frame while the system is on the stage.
    void update(float dt);

    // --- Node ----------------------------------------------------------------------------
    void onEnter() override;
    void cleanup() override;
    void visit(RenderQueue& queue, const AffineTransform& parentTransform) override;
    void draw(RenderQueue& queue, const AffineTransform& transform) override;
    const char* engineTypeName() const override { return "ParticleSystem"; }

    /// One particle, for tests and tools. `pos` is its offset from where it was emitted, in
    /// the system's space; `origin` that place (free: the scene's space, relative: the parent's
    /// space, grouped: the system's origin).
    struct Particle {
        Vec2 pos, origin;
        Color4F color, deltaColor;
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
        // Gravity mode.
        Vec2 dir;
        float radialAccel, tangentialAccel;
        // Radius mode (angle in radians).
        float angle, degreesPerSecond, radius, deltaRadius;
    };
    const std::vector<Particle>& getParticles() const { return particles_; }

protected:
    ParticleSystem() = default;
    bool initWithSettings(const ParticleSettings& settings, Texture* texture);

private:
    void emit(const AffineTransform& originTransform);
    void ensureUpdating();
    /// Where new particles start from, in the space their position type keeps them in.
    AffineTransform originTransform() const;

    std::string file_;
    ParticleSettings settings_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    double elapsed_ = 0.0;
    double emitCounter_ = 0.0;
    bool loaded_ = false;
    bool active_ = false;
    bool updateScheduled_ = false;
};

} // namespace engine
