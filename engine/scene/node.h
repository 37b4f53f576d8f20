// Node: the element of the scene graph. Everything on screen is a node or a subclass.
//
// Coordinates are design points with the origin at the bottom left. A node's position places its
// anchor point in the parent's space (or, when the anchor does not count for positioning, its
// lower-left corner). Angles are degrees, clockwise. The parent owns its children: a child lives
// as long as it is in the tree or someone holds a RefPtr to it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/affine_transform.h"
#include "engine/base/color.h"
#include "engine/base/rect.h"
#include "engine/base/ref.h"
#include "engine/base/vec2.h"

namespace engine {

class Action;
class ActionManager;
class Scheduler;
class EventDispatcher;
class RenderQueue;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static RefPtr<Node> create();
    ~Node() override;

    /// Second-phase initialisation; subclasses extend it. Returns whether it succeeded.
    virtual bool init();

    // --- The tree ------------------------------------------------------------------------
    /// Adds a child with a local z-order and a tag; it goes last among the siblings of that
    /// z-order. A child already in a tree is an error (asserts).
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    template <class T> void addChild(const RefPtr<T>& child, int localZOrder = 0) {
        addChild(static_cast<Node*>(child.get()), localZOrder);
    }
    template <class T> void addChild(const RefPtr<T>& child, int localZOrder, int tag) {
        addChild(static_cast<Node*>(child.get()), localZOrder, tag);
    }

    Node* getParent() const { return parent_; }
    /// Children in the order they were added (drawing order: see sortAllChildren).
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;

    /// Removes the node from its parent; with cleanup its actions, timers and listeners stop.
    /// The node is destroyed if nothing else holds it. Safe to call from the node's own action.
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    /// Gives a child a new local z-order; it goes last among the siblings of that z-order.
    void reorderChild(Node* child, int localZOrder);
    /// Sorts the children by (local z-order, order of arrival): the order they are drawn in.
    void sortAllChildren();

    // --- Geometry ------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    /// The anchor as a fraction of the content size: (0, 0) lower left, (0.5, 0.5) centre.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    /// When true, the position places the lower-left corner and the anchor is only the centre
    /// of scaling and rotation (layers and scenes).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    /// Scale per axis; a negative scale mirrors the node and everything in it.
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    /// The uniform scale; asserts that both axes are equal (use getScaleX/Y otherwise).
    float getScale() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    /// Rotation in degrees clockwise: sets both rotation-skew angles.
    virtual void setRotation(float degrees);
    /// The rotation; asserts that both skew angles are equal.
    float getRotation() const;
    /// The x angle turns the node's y axis, the y angle its x axis (degrees clockwise).
    virtual void setRotationSkewX(float degrees);
    virtual void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return rotationX_; }
    float getRotationSkewY() const { return rotationY_; }

    // --- Look ----------------------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    /// The opacity it is drawn with: its own, times its parent's displayed opacity when the
    /// parent cascades opacity to its children.
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    /// Local z-order: the order among siblings. Setting it puts the node last among the
    /// siblings of its new z-order.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    /// Global z-order: sorts drawing across the whole scene before tree order does.
    void setGlobalZOrder(float z) { globalZOrder_ = z; }
    float getGlobalZOrder() const { return globalZOrder_; }
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // --- Transforms ----------------------------------------------------------------------
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    /// To the space of the tree's root (the scene: design points on screen).
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    /// A node at scale 0 (or inside one) has no space of its own: the point comes back as
    /// (NaN, NaN), inside no rectangle, so a hit test there misses.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// The axis-aligned box of the content rectangle in the parent's space. Mirroring a
    /// sprite's picture does not change it; a scale of 0 collapses it to a point.
    Rect getBoundingBox() const;

    // --- Actions and timers --------------------------------------------------------------
    /// Starts an action; it runs from the next frame while the node is on the stage.
    Action* runAction(RefPtr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    /// Running actions; a sequence or a repeat counts as one.
    size_t getNumberOfRunningActions() const;

    /// Calls `callback` once after `delay` seconds; the same key re-arms a pending one.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // --- Stage lifecycle -----------------------------------------------------------------
    /// Called when the node (or an ancestor) enters the running scene; timers, actions and
    /// listeners start.
    virtual void onEnter();
    /// Called after a transition into its scene finished.
    virtual void onEnterTransitionDidFinish();
    /// Called when it leaves the stage; its timers, actions and listeners pause.
    virtual void onExit();
    /// Stops all actions, timers and listeners of the node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- Drawing -------------------------------------------------------------------------
    /// Appends the node and its visible children to the queue in drawing order: children with
    /// a negative z-order, the node itself, then the others.
    virtual void visit(RenderQueue& queue, const AffineTransform& parentTransform);
    /// Appends the node's own quads; `transform` maps node space to the root's space.
    virtual void draw(RenderQueue& queue, const AffineTransform& transform);
    /// Called whenever the displayed colour or opacity changes.
    virtual void updateColor() {}
    /// The engine class name reported by `dump` ("Node", "Sprite", ...).
    virtual const char* engineTypeName() const { return "Node"; }

    ActionManager* getActionManager() const { return actionManager_; }
    Scheduler* getScheduler() const { return scheduler_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

protected:
    Node();
    void updateDisplayedOpacity(uint8_t parentOpacity);
    void updateDisplayedColor(const Color3B& parentColor);
    void detachChild(size_t index, bool cleanup);

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float rotationX_ = 0.0f, rotationY_ = 0.0f;
    bool ignoreAnchorPointForPosition_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    bool childrenSorted_ = true;
    mutable bool transformDirty_ = true; // next to the position: a move touches one cache line
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    int tag_ = kInvalidTag;
    int localZOrder_ = 0;
    float globalZOrder_ = 0.0f;
    uint64_t orderOfArrival_ = 0;
    std::string name_;

    Node* parent_ = nullptr;
    std::vector<Node*> children_; // each holds one reference

    mutable AffineTransform transform_;

    ActionManager* actionManager_;
    Scheduler* scheduler_;
    EventDispatcher* eventDispatcher_;
};

} // namespace engine
