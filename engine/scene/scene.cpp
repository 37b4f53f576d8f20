/*
 * Gives every new scene the director's window size as it stands when init runs; nothing here
 * follows a later change of that size.
 */
#include "engine/scene/scene.h"

#include "engine/scene/director.h"

namespace engine {

RefPtr<Scene> Scene::create() {
    RefPtr<Scene> s(new Scene());
    s->init();
    return s;
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
