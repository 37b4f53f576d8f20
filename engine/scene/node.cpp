/*
 * Keeps the scene graph: ownership of children, their order, inherited colour and opacity,
 * transforms, and the enter and exit calls that follow the stage. Setters only store a value and
 * mark the transform dirty; the matrix is rebuilt when next asked for. Drawing starts at visit(),
 * which combines transforms on the way down, sorts the children and calls draw(). Actions, timers
 * and listeners live in services shared through the Director, with the node as their target, so
 * onEnter and onExit resume and pause them and cleanup() removes them.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/actions/action.h"
#include "engine/actions/action_manager.h"
#include "engine/events/event_dispatcher.h"
#include "engine/scene/director.h"
#include "engine/scheduler/scheduler.h"

namespace engine {

namespace {
// One counter serves all trees, so later arrivals always compare greater. It starts at 1; a node
// that was never added or reordered has 0.
uint64_t g_nextOrderOfArrival = 1;
}

RefPtr<Node> Node::create() {
    RefPtr<Node> n(new Node());
    n->init();
    return n;
}

Node::Node() {
    // These pointers are borrowed from the Director and used without checks, even in the
    // destructor, so the services must outlive every node.
    Director* d = Director::getInstance();
    actionManager_ = d->getActionManager();
    scheduler_ = d->getScheduler();
    eventDispatcher_ = d->getEventDispatcher();
}

Node::~Node() {
    // The node may die without a cleanup (its last RefPtr dropped): make sure nothing refers to it.
    actionManager_->removeAllActionsFromTarget(this);
    scheduler_->unscheduleAllForTarget(this);
    eventDispatcher_->removeEventListenersForTarget(this);
    // Gives back the reference addChild took on each child. A child held elsewhere survives this
    // loop, so it is told that it left the stage and its parent pointer is cleared before it could
    // dangle.
    for (Node* child : children_) {
        if (running_) child->onExit();
        child->parent_ = nullptr;
        child->release();
    }
}

bool Node::init() {
    return true;
}

// --- The tree ------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // A null child is passed on with neutral values, so that the three-argument overload is the
    // one place that rejects it.
    addChild(child, child ? child->localZOrder_ : 0, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    assert(child && "addChild: the child is null (did a factory fail?)");
    if (!child) return;
    assert(child->parent_ == nullptr && "addChild: the child already has a parent; remove it first");
    // With asserts compiled out, the call is ignored instead: a node in two child lists would have
    // only one parent pointer to undo them with.
    if (child->parent_) return;
    // This reference belongs to the tree; detachChild or the parent's destructor releases it.
    child->retain();
    children_.push_back(child);
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = g_nextOrderOfArrival++;
    childrenSorted_ = false;
    // The parent may be faded or tinted already, so the displayed values are worked out on
    // joining. Without cascading, 255 and white are passed, which leave the child's own values
    // unchanged.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
    // A parent already on the stage will not get another onEnter for this child, so the child is
    // brought up to date here, in the same order of calls.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const {
    // Searches direct children only and returns the first match in the current list order, which
    // sorting can change. Looking for kInvalidTag finds the first untagged child.
    for (Node* c : children_) {
        if (c->tag_ == tag) return c;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_) {
        if (c->name_ == name) return c;
    }
    return nullptr;
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::detachChild(size_t index, bool cleanupChild) {
    Node* child = children_[index];
    // The child leaves the list before its callbacks run, so the index is no longer needed if they
    // change the siblings. Its parent pointer stays valid during onExit and cleanup. The release
    // comes last, since it may destroy the child.
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    if (running_) child->onExit();
    if (cleanupChild) child->cleanup();
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanupChild) {
    auto it = std::find(children_.begin(), children_.end(), child);
    // A node that is not a direct child is ignored; grandchildren are not searched.
    if (it == children_.end()) return;
    detachChild(static_cast<size_t>(it - children_.begin()), cleanupChild);
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanupChild);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanupChildren) {
    // Taking the last child avoids shifting the others. The emptiness test is repeated each round
    // because an onExit or cleanup may add or remove children itself.
    while (!children_.empty())
        detachChild(children_.size() - 1, cleanupChildren);
}

void Node::reorderChild(Node* child, int localZOrder) {
    assert(child && child->parent_ == this && "reorderChild: not a child of this node");
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A new arrival number moves the child behind its equals even when the z-order stays the same.
    child->orderOfArrival_ = g_nextOrderOfArrival++;
    childrenSorted_ = false;
}

void Node::sortAllChildren() {
    if (childrenSorted_) return;
    // Children given as (z, arrival) of (1, 5), (0, 7), (1, 3) end up as (0, 7), (1, 3), (1, 5).
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenSorted_ = true;
}

void Node::setLocalZOrder(int z) {
    // The parent has to do this, because its list must be marked unsorted. A node without a parent
    // just keeps the value, and addChild(child) uses it later.
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
        orderOfArrival_ = g_nextOrderOfArrival++;
    }
}

// --- Geometry ------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
    // Only this node's matrix goes stale. Children store theirs relative to the parent, so they
    // need no marking.
    transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    transformDirty_ = true;
}

Vec2 Node::getAnchorPointInPoints() const {
    // An anchor of (0.5, 0.5) on a 200 x 100 node gives (100, 50).
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
    transformDirty_ = true;
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    // The anchor in points depends on the size, so resizing moves the matrix's translation too.
    transformDirty_ = true;
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    transformDirty_ = true;
}

void Node::setScaleX(float scaleX) {
    // Goes through the virtual two-axis setScale, so a subclass that overrides that one also sees
    // single-axis changes.
    setScale(scaleX, scaleY_);
}
void Node::setScaleY(float scaleY) {
    setScale(scaleX_, scaleY);
}

float Node::getScale() const {
    // The comparison is exact; with asserts compiled out, the x scale is returned whatever y is.
    assert(scaleX_ == scaleY_ && "getScale: x and y scales differ; use getScaleX/getScaleY");
    return scaleX_;
}

void Node::setRotation(float degrees) {
    rotationX_ = rotationY_ = degrees;
    transformDirty_ = true;
}

float Node::getRotation() const {
    assert(rotationX_ == rotationY_ && "getRotation: skew angles differ; use getRotationSkewX/Y");
    return rotationX_;
}

void Node::setRotationSkewX(float degrees) {
    rotationX_ = degrees;
    transformDirty_ = true;
}

void Node::setRotationSkewY(float degrees) {
    rotationY_ = degrees;
    transformDirty_ = true;
}

// --- Look ----------------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // The parent counts only if it cascades; otherwise 255 stands for no influence.
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Rounds down: 128 under a parent showing 128 gives 128 * 128 / 255 = 64. The product is
    // computed as int, so it does not overflow the byte.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    updateColor();
    // The recursion ends at a node that does not cascade; what lies below it does not depend on
    // this value.
    if (cascadeOpacity_) {
        for (Node* c : children_)
            c->updateDisplayedOpacity(displayedOpacity_);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    // Switching off recomputes the children as if under an opaque parent, or they would keep the
    // last fade they inherited.
    for (Node* c : children_)
        c->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::white();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is a fraction of the parent's: 200 under 100 gives 200 * 100 / 255 = 78. White
    // leaves the colour as it is.
    displayedColor_ = {static_cast<uint8_t>(color_.r * parentColor.r / 255),
                       static_cast<uint8_t>(color_.g * parentColor.g / 255),
                       static_cast<uint8_t>(color_.b * parentColor.b / 255)};
    updateColor();
    if (cascadeColor_) {
        for (Node* c : children_)
            c->updateDisplayedColor(displayedColor_);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    for (Node* c : children_)
        c->updateDisplayedColor(enabled ? displayedColor_ : Color3B::white());
}

// --- Transforms ----------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    // The cache is mutable so that this const getter can fill it. Code that changes an input of
    // the matrix must set transformDirty_, or the old matrix is returned here.
    if (!transformDirty_) return transform_;
    const Vec2 anchor = getAnchorPointInPoints();
    float x = position_.x, y = position_.y;
    // Adding the anchor cancels the shift below: at position (10, 20), with an anchor of (100, 50)
    // points and no scaling or rotation, x becomes 110 and tx is 110 - 100 = 10.
    if (ignoreAnchorPointForPosition_) {
        x += anchor.x;
        y += anchor.y;
    }
    // Clockwise degrees: the y angle turns the x axis, the x angle turns the y axis.
    float cx = 1, sx = 0, cy = 1, sy = 0;
    if (rotationX_ != 0.0f || rotationY_ != 0.0f) {
        // The angles are negated because positive angles turn anticlockwise with y pointing up,
        // while node angles are clockwise.
        const float radX = -rotationX_ * std::numbers::pi_v<float> / 180.0f;
        const float radY = -rotationY_ * std::numbers::pi_v<float> / 180.0f;
        cx = std::cos(radX);
        sx = std::sin(radX);
        cy = std::cos(radY);
        sy = std::sin(radY);
    }
    AffineTransform t;
    t.a = cy * scaleX_;
    t.b = sy * scaleX_;
    t.c = -sx * scaleY_;
    t.d = cx * scaleY_;
    // The translation is chosen so that the anchor lands exactly on (x, y). With scale 2, anchor
    // (50, 25) and position (300, 200), tx is 300 - 100 = 200 and ty is 200 - 50 = 150.
    t.tx = x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = y - (t.b * anchor.x + t.d * anchor.y);
    transform_ = t;
    transformDirty_ = false;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left, so it applies after everything below it, in the same order
    // visit() uses. The product is not cached: every call walks up to the root.
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

// --- Actions and timers --------------------------------------------------------------------

Action* Node::runAction(RefPtr<Action> action) {
    assert(action && "runAction: the action is null");
    if (!action) return nullptr;
    // The raw pointer is taken before the move empties the RefPtr. The caller gets no reference of
    // its own with it.
    Action* raw = action.get();
    // Off the stage the action is added paused, and onEnter resumes it.
    actionManager_->addAction(std::move(action), this, !running_);
    return raw;
}

void Node::stopAllActions() {
    actionManager_->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actionManager_->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager_->removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager_->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return actionManager_->getNumberOfRunningActionsInTarget(this);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // The key and this node together name the timer, and like an action it starts paused while the
    // node is off the stage.
    scheduler_->scheduleOnce(std::move(callback), this, delay, key, !running_);
}

void Node::unschedule(const std::string& key) {
    scheduler_->unschedule(key, this);
}
bool Node::isScheduled(const std::string& key) const {
    return scheduler_->isScheduled(key, this);
}
void Node::unscheduleAllCallbacks() {
    scheduler_->unscheduleAllForTarget(this);
}

// --- Stage lifecycle -----------------------------------------------------------------------

void Node::onEnter() {
    // Set before the walk, so that a child added by another child's onEnter is entered by
    // addChild; the snapshot does not contain it.
    running_ = true;
    // A child's onEnter may add or remove siblings: walk a snapshot that keeps them alive.
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids) {
        // Skips a child that a sibling has removed since the snapshot was taken.
        if (c->parent_ == this) c->onEnter();
    }
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
    eventDispatcher_->resumeEventListenersForTarget(this);
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids) {
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
    }
}

void Node::onExit() {
    // Cleared first, so that a child added during the exit is not entered. The services are only
    // paused, so a node removed without cleanup can carry on when it is added again.
    running_ = false;
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
    eventDispatcher_->pauseEventListenersForTarget(this);
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids) {
        if (c->parent_ == this) c->onExit();
    }
}

void Node::cleanup() {
    actionManager_->removeAllActionsFromTarget(this);
    scheduler_->unscheduleAllForTarget(this);
    eventDispatcher_->removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    // The snapshot keeps every child alive until its turn, even if an earlier cleanup drops it
    // from the tree.
    for (auto& c : kids)
        c->cleanup();
}

// --- Drawing -------------------------------------------------------------------------------

void Node::visit(RenderQueue& queue, const AffineTransform& parentTransform) {
    // Hides the whole subtree, since the children are reached only from here.
    if (!visible_) return;
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // Must come before the loops: the first one stops at the first child that is not negative, so
    // it relies on sorted order.
    sortAllChildren();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(queue, transform);
    // With children at z -2, -1, 0 and 3, the node is drawn after the first two and before the
    // last two.
    draw(queue, transform);
    for (; i < children_.size(); ++i)
        children_[i]->visit(queue, transform);
}

// A plain node has no picture of its own and only groups its children.
void Node::draw(RenderQueue&, const AffineTransform&) {}

} // namespace engine
