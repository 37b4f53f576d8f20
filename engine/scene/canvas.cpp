/*
 * Records drawing as a list of passes and plays it into a texture later. drawNode() appends a
 * node's render commands to the open pass, end() closes that pass, and clear() throws the list
 * away and starts one that clears. flush() hands the passes to the director's renderer in order,
 * and visit() flushes before the canvas's own sprite is queued.
 */
#include "engine/scene/canvas.h"

#include "engine/base/log.h"
#include "engine/render/program_state.h"
#include "engine/render/renderer.h"
#include "engine/scene/director.h"

namespace engine {

RefPtr<Canvas> Canvas::create(int width, int height) {
    RefPtr<Canvas> c(new Canvas());
    if (!c->initWithSize(width, height)) return {};
    return c;
}

bool Canvas::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("Canvas: a canvas of %d x %d cannot be made", width, height);
        return false;
    }
    if (!Node::init()) return false;
    texture_ = Texture::createEmpty(width, height, "<canvas>");
    sprite_ = Sprite::createWithTexture(texture_.get());
    sprite_->setAnchorPoint({0, 0});
    setContentSize(texture_->contentSize());
    // A new render target holds anything: it starts out cleared.
    clear(0, 0, 0, 0);
    return true;
}

Canvas::Pass& Canvas::openPass() {
    // Each pass is sorted by global z on its own, so nodes drawn after end() go into a new pass
    // and cannot sort beneath earlier ones.
    if (passes_.empty() || passes_.back().closed) passes_.emplace_back();
    return passes_.back();
}

void Canvas::clear(float r, float g, float b, float a) {
    passes_.clear();
    inUse_.clear();
    Pass& p = openPass();
    p.clears = true;
    p.clearColor = {r, g, b, a}; // the drawing that follows shares this pass
}

void Canvas::begin() {
    if (drawing_) return;
    drawing_ = true;
    openPass();
}

void Canvas::drawNode(Node* node) {
    if (!node) return;
    if (!drawing_) log("Canvas: a node was drawn outside begin() and end(); it is drawn all the same");
    Pass& p = openPass();
    // The open pass may already hold commands: with 3 there and 2 added by this node, the loop
    // below visits indexes 3 and 4 only.
    const size_t before = p.queue.commands().size();
    node->visit(p.queue, AffineTransform::identity());
    const auto& commands = p.queue.commands();
    for (size_t i = before; i < commands.size(); ++i) {
        if (commands[i].texture) inUse_.emplace_back(static_cast<Ref*>(commands[i].texture));
        if (commands[i].programState) inUse_.emplace_back(static_cast<Ref*>(commands[i].programState));
    }
}

void Canvas::end() {
    drawing_ = false;
    if (!passes_.empty()) passes_.back().closed = true;
}

void Canvas::flush() {
    if (passes_.empty()) return;
    Renderer* renderer = Director::getInstance()->getRenderer();
    std::vector<Pass> passes;
    passes.swap(passes_);
    for (Pass& p : passes) {
        p.queue.sortByGlobalZ();
        // Without a renderer the pass is dropped undrawn.
        if (renderer) renderer->renderToTexture(*texture_, p.queue, p.clears ? &p.clearColor : nullptr);
    }
    // Released only now, because the queued commands hold plain pointers to these objects.
    inUse_.clear();
    // Drawing still in progress goes on into a new pass.
    if (drawing_) openPass();
}

void Canvas::visit(RenderQueue& queue, const AffineTransform& parentTransform) {
    // What is shown is what was drawn so far.
    flush();
    Node::visit(queue, parentTransform);
}

void Canvas::draw(RenderQueue& queue, const AffineTransform& transform) {
    // The sprite is not a child of this node, so the z-order has to be handed on here.
    sprite_->setGlobalZOrder(globalZOrder_);
    sprite_->visit(queue, transform);
}

void Canvas::updateColor() {
    if (!sprite_) return;
    sprite_->setColor(displayedColor_);
    sprite_->setOpacity(displayedOpacity_);
}

} // namespace engine
