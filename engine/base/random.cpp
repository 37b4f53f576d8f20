/*
 * Builds one shared generator on first use, with the default seed.
 */
#include "engine/base/random.h"

namespace engine {

Random& randomSource() {
    static Random source;
    return source;
}

} // namespace engine
