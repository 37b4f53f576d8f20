// The running scene as one line of JSON, for the runner's "dump" command and for tests.
//
//   {"scene": NAME, "nodes": [{"type": ..., "picture": ..., "x": ..., ...}, ...]}
//
// NAME is the class name of the scene's layer (the scene's first child that is a Layer), or of
// the scene itself when it holds no layer; null without a scene. The nodes are the layer's
// descendants (the scene's, when it holds no layer) in drawing order: the order Node::visit reaches them,
// then sorted by global z-order the way the renderer sorts (stable). Invisible nodes are listed where they
// would be drawn.
//
// Per node: "type" (the engine class, Node::engineTypeName), "picture" (sprites only: the picture's
// file name), "x", "y", "anchor" [x, y], "sx", "sy", "rot" [x, y] (degrees clockwise), "opacity"
// (0..255, the node's own), "visible", "z" (local), "gz" (global), "tag", "actions" (running count),
// "box" [x, y, w, h] (bounding box in the parent's space), "screen" [x, y, w, h] (the content
// rectangle's bounding box in design points on screen), "depth" (0 for the layer's children) and
// "parent" (index of the parent in "nodes", -1 for the layer's children). Values the game set
// come out as it set them (0.8 not 0.800000011920929); boxes are rounded to 1/1000 of a point.
#pragma once

#include <string>

namespace engine {

class Node;
class Scene;

/// The dynamic class name of a node, without namespace ("MainScreen", "Sprite").
std::string nodeClassName(const Node& node);

/// The name the trace uses for a scene: its layer's class name (see above); "" for null.
std::string sceneTraceName(const Scene* scene);

/// The dump of `scene` (may be null), one line of JSON.
std::string dumpScene(const Scene* scene);

} // namespace engine
