// The game's screens.
#pragma once

enum class SceneKind { Title, LevelSelection, Spa, Makeup, Dressup, PhotoShoot };
