// Numbers as text for the files and lines the engine writes (settings file, dump).
#pragma once

namespace engine {

/// The double whose shortest decimal text is the float's own shortest text: 0.8f gives 0.8,
/// not 0.800000011920929, and converting the result back to float gives the float exactly.
/// JSON writers then print the number the game set. -0 becomes 0.
double decimalDouble(float value);

} // namespace engine
