#include "engine/actions/instant_actions.h"

#include "engine/scene/node.h"

namespace engine {

RefPtr<CallFunc> CallFunc::create(std::function<void()> function) {
    return RefPtr<CallFunc>(new CallFunc(std::move(function)));
}

void CallFunc::update(float) {
    if (target_ && function_) function_();
}

RefPtr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return RefPtr<RemoveSelf>(new RemoveSelf(cleanup));
}

void RemoveSelf::update(float) {
    // The node may be destroyed here, and this action stopped with it: touch nothing after.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

} // namespace engine
