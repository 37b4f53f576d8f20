"""Particle descriptions in the common plist particle-emitter format (XML plists).

Conventions of the format, as the engine reads them: emitterType 0 is gravity mode and 1 radius
mode; duration -1 emits for ever; the emission rate is maxParticles / particleLifespan; angles are
degrees counter-clockwise from the x axis; in radius mode particles travel from maxRadius to
minRadius; colours are 0..1; blendFuncSource/Destination are GL enums (770/1 additive glow,
770/771 ordinary alpha blending); positionType 0 leaves emitted particles where they were born
(free), 1 moves them with the emitter (relative), 2 with its group; yCoordFlipped 1 is unflipped.
"""
import plistlib

GL_ONE = 1
GL_SRC_ALPHA = 770
GL_ONE_MINUS_SRC_ALPHA = 771


def base(texture):
    """Every key the engine reads, set to a neutral value."""
    d = {
        "emitterType": 0, "maxParticles": 50, "duration": -1.0,
        "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
        "angle": 90.0, "angleVariance": 0.0,
        "sourcePositionx": 0.0, "sourcePositiony": 0.0,
        "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
        "speed": 0.0, "speedVariance": 0.0, "gravityx": 0.0, "gravityy": 0.0,
        "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0, "rotationIsDir": 0,
        "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
        "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
        "startParticleSize": 16.0, "startParticleSizeVariance": 0.0,
        "finishParticleSize": 16.0, "finishParticleSizeVariance": 0.0,
        "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
        "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE,
        "positionType": 0, "yCoordFlipped": 1, "textureFileName": texture,
    }
    colours(d, (1, 1, 1, 1), (1, 1, 1, 0))
    return d


def colours(d, start, finish, start_var=(0, 0, 0, 0), finish_var=(0, 0, 0, 0)):
    for prefix, rgba in (("startColor", start), ("finishColor", finish),
                         ("startColorVariance", start_var), ("finishColorVariance", finish_var)):
        for name, v in zip(("Red", "Green", "Blue", "Alpha"), rgba):
            d[prefix + name] = float(v)


def step_burst(d, e):
    """A short pop of golden and pink stars where a step was finished."""
    d.update(maxParticles=60, duration=0.5, particleLifespan=0.8, particleLifespanVariance=0.3, angle=90.0,
             angleVariance=180.0, speed=260.0, speedVariance=80.0, gravityy=-250.0, sourcePositionVariancex=10.0,
             sourcePositionVariancey=10.0, startParticleSize=40.0, startParticleSizeVariance=16.0,
             finishParticleSize=8.0, finishParticleSizeVariance=4.0, rotationStartVariance=180.0, rotationEnd=180.0,
             rotationEndVariance=180.0)
    colours(d, (1, 0.85, 0.35, 1), (1, 0.5, 0.8, 0), start_var=(0, 0.15, 0.3, 0))


def phase_shower(d, e):
    """A wide shower of coloured stars. The game shows it mirrored top to bottom just above the top
    edge, so it rises in its own coordinates (angle 90, gravity up) and rains down on the screen."""
    d.update(maxParticles=250, duration=1.5, particleLifespan=2.6, particleLifespanVariance=0.4, angle=90.0,
             angleVariance=20.0, speed=120.0, speedVariance=60.0, gravityy=260.0, sourcePositionVariancex=420.0,
             sourcePositionVariancey=10.0, startParticleSize=42.0, startParticleSizeVariance=16.0,
             finishParticleSize=20.0, finishParticleSizeVariance=8.0, rotationStartVariance=180.0,
             rotationEnd=360.0, rotationEndVariance=180.0, blendFuncDestination=GL_ONE_MINUS_SRC_ALPHA)
    colours(d, (1, 0.6, 0.8, 1), (1, 0.9, 0.6, 0.2), start_var=(0.3, 0.4, 0.3, 0))


def trail_sparkle(d, e):
    """Endless fine glitter left behind along a path (free particles). The game shows it at scale 0.3
    and sets its colours, so the sizes are large and the colours plain white here."""
    d.update(maxParticles=150, duration=-1.0, particleLifespan=0.7, particleLifespanVariance=0.2, angle=90.0,
             angleVariance=180.0, speed=60.0, speedVariance=30.0, gravityy=-40.0, sourcePositionVariancex=8.0,
             sourcePositionVariancey=8.0, startParticleSize=70.0, startParticleSizeVariance=25.0,
             finishParticleSize=10.0, finishParticleSizeVariance=5.0, rotationEnd=180.0, rotationEndVariance=90.0)
    colours(d, (1, 1, 1, 1), (1, 1, 1, 0))


def water(d, e):
    """Shower spray towards the lower left; the spa sets the size, spread and gravity itself."""
    d.update(maxParticles=300, duration=-1.0, particleLifespan=0.6, particleLifespanVariance=0.15, angle=225.0,
             angleVariance=70.0, speed=250.0, speedVariance=100.0, gravityx=-500.0, gravityy=-500.0,
             sourcePositionVariancex=20.0, sourcePositionVariancey=20.0, startParticleSize=10.0,
             startParticleSizeVariance=3.0, finishParticleSize=6.0, rotationIsDir=1,
             blendFuncDestination=GL_ONE_MINUS_SRC_ALPHA)
    colours(d, (0.6, 0.85, 1, 0.9), (0.8, 0.92, 1, 0.2))


def steam(d, e):
    d.update(maxParticles=80, duration=-1.0, particleLifespan=1.6, particleLifespanVariance=0.4, angle=90.0,
             angleVariance=18.0, speed=70.0, speedVariance=20.0, gravityy=20.0, sourcePositionVariancex=8.0,
             sourcePositionVariancey=4.0, startParticleSize=30.0, startParticleSizeVariance=10.0,
             finishParticleSize=90.0, finishParticleSizeVariance=20.0, rotationEnd=90.0, rotationEndVariance=90.0,
             blendFuncDestination=GL_ONE_MINUS_SRC_ALPHA)
    colours(d, (1, 1, 1, 0.45), (1, 1, 1, 0))


GLITTER = {"yellow": ((1, 0.9, 0.3, 1), (1, 1, 0.6, 0)), "pink": ((1, 0.45, 0.75, 1), (1, 0.8, 0.9, 0))}


def glitter(d, e):
    """Endless twinkles around the powder puff or the shiner."""
    d.update(maxParticles=60, duration=-1.0, particleLifespan=0.8, particleLifespanVariance=0.3, angle=90.0,
             angleVariance=180.0, speed=50.0, speedVariance=25.0, gravityy=-30.0, sourcePositionVariancex=25.0,
             sourcePositionVariancey=25.0, startParticleSize=26.0, startParticleSizeVariance=10.0,
             finishParticleSize=4.0, rotationStartVariance=180.0, rotationEnd=360.0)
    start, finish = GLITTER[e["colour"]]
    colours(d, start, finish, start_var=(0, 0.1, 0.15, 0))


def firework(d, e):
    """A burst of pink and golden stars flying out in a wide ring (radius mode: from radius 0 out to
    about 300) and turning as they go; drawn with ordinary alpha blending, so that the many stars
    near the centre stay pink instead of adding up to white."""
    d.update(emitterType=1, maxParticles=600, duration=0.25, particleLifespan=1.3, particleLifespanVariance=0.2,
             angle=0.0, angleVariance=360.0, maxRadius=0.0, maxRadiusVariance=10.0, minRadius=300.0,
             minRadiusVariance=60.0, rotatePerSecond=40.0, rotatePerSecondVariance=15.0, startParticleSize=38.0,
             startParticleSizeVariance=12.0, finishParticleSize=14.0, finishParticleSizeVariance=6.0,
             rotationStartVariance=180.0, rotationEnd=360.0, rotationEndVariance=90.0,
             blendFuncSource=GL_SRC_ALPHA, blendFuncDestination=GL_ONE_MINUS_SRC_ALPHA)
    colours(d, (1, 0.35, 0.7, 1), (1, 0.85, 0.35, 0), start_var=(0, 0.25, 0.3, 0), finish_var=(0, 0.1, 0.3, 0))


MAKERS = {"step_burst": step_burst, "phase_shower": phase_shower, "trail_sparkle": trail_sparkle, "water": water,
          "steam": steam, "glitter": glitter, "firework": firework}


def make(entry, out_path):
    if entry["art"] not in MAKERS:
        raise ValueError("%s: unknown particle art %r" % (entry["name"], entry["art"]))
    d = base(entry["texture"])
    MAKERS[entry["art"]](d, entry)
    with open(out_path, "wb") as f:
        plistlib.dump(d, f, fmt=plistlib.FMT_XML, sort_keys=True)
