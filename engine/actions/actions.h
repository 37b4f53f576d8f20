// All the actions, for game code: #include "engine/actions/actions.h".
#pragma once

#include "engine/actions/action.h"
#include "engine/actions/animate.h"
#include "engine/actions/cardinal_spline.h"
#include "engine/actions/delay_time.h"
#include "engine/actions/ease_actions.h"
#include "engine/actions/fade_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/move_actions.h"
#include "engine/actions/repeat.h"
#include "engine/actions/rotate_actions.h"
#include "engine/actions/scale_to.h"
#include "engine/actions/sequence.h"
#include "engine/actions/spawn.h"
