// Scene: the root of a tree the director runs. The size of the design area, placed by its
// lower-left corner, scaling about its centre.
#pragma once

#include "engine/scene/node.h"

namespace engine {

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    bool init() override;
    const char* engineTypeName() const override { return "Scene"; }

protected:
    Scene() = default;
};

} // namespace engine
