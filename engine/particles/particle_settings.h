// ParticleSettings: everything a particle-emitter description sets, in the units of the
// common plist format (seconds, points, degrees). A variance v spreads a value uniformly over
// value ± v. Loaded by particles/particle_loader.h; a ParticleSystem runs one.
#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/base/vec2.h"
#include "engine/render/blend_func.h"

namespace engine {

struct ParticleSettings {
    /// Gravity: particles fly off at a speed and fall; radius: they circle the emitter.
    enum class Mode { Gravity = 0, Radius = 1 };
    /// Where living particles stay when the system moves. Free: where they were emitted, in
    /// the scene. Relative: they follow the system's parent but not the system. Grouped: they
    /// move with the system.
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

    static constexpr float kDurationInfinity = -1.0f;
    /// A finishParticleSize of -1 keeps each particle at its start size.
    static constexpr float kEndSizeEqualToStart = -1.0f;
    /// A minRadius of -1 keeps each particle at its start radius.
    static constexpr float kEndRadiusEqualToStart = -1.0f;

    Mode mode = Mode::Gravity;           // emitterType
    int totalParticles = 0;              // maxParticles
    float duration = kDurationInfinity;  // seconds of emission; -1 endless
    float life = 0.0f, lifeVar = 0.0f;   // particleLifespan(Variance), seconds
    float angle = 0.0f, angleVar = 0.0f; // degrees counter-clockwise from +x
    Vec2 sourcePosition;                 // sourcePositionx/y: the initial position
    Vec2 posVar;                         // sourcePositionVariancex/y, points

    // Gravity mode.
    float speed = 0.0f, speedVar = 0.0f;             // points per second
    Vec2 gravity;                                    // gravityx/y, points per second²
    float radialAccel = 0.0f, radialAccelVar = 0.0f; // radialAcceleration(radialAccelVariance)
    float tangentialAccel = 0.0f, tangentialAccelVar = 0.0f;
    bool rotationIsDir = false; // a particle turns to face its flight

    // Radius mode: a particle at angle a and radius r sits at (-cos a, sin a) r from the
    // emitter; it starts at maxRadius and ends at minRadius (through the centre when that is
    // below 0); a positive rotatePerSecond turns it clockwise.
    float startRadius = 0.0f, startRadiusVar = 0.0f;         // maxRadius(Variance)
    float endRadius = 0.0f, endRadiusVar = 0.0f;             // minRadius(Variance)
    float rotatePerSecond = 0.0f, rotatePerSecondVar = 0.0f; // degrees per second

    float startSize = 0.0f, startSizeVar = 0.0f; // startParticleSize(Variance), points
    float endSize = 0.0f, endSizeVar = 0.0f;     // finishParticleSize(Variance)
    float startSpin = 0.0f, startSpinVar = 0.0f; // rotationStart(Variance), degrees clockwise
    float endSpin = 0.0f, endSpinVar = 0.0f;     // rotationEnd(Variance)

    // start…/finishColor{Red,Green,Blue,Alpha} and their variances, 0..1 straight alpha.
    Color4F startColor{0, 0, 0, 0}, startColorVar{0, 0, 0, 0};
    Color4F endColor{0, 0, 0, 0}, endColorVar{0, 0, 0, 0};

    /// blendFuncSource/Destination as the description gives them, for straight-alpha pictures.
    BlendFunc blend = BlendFunc::alphaNonPremultiplied();
    PositionType positionType = PositionType::Free;
    /// yCoordFlipped: -1 mirrors the motion top to bottom (descriptions made for a y-down
    /// world); 0 or 1 leave it.
    int yCoordFlipped = 0;
    std::string textureFileName;

    /// Particles born per second: totalParticles / life.
    float emissionRate() const { return life > 0.0f ? static_cast<float>(totalParticles) / life : 0.0f; }
};

} // namespace engine
