// Event: what a listener's callback gets besides the touch or the key.
#pragma once

namespace engine {

class Node;

class Event {
public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type t) : type_(t) {}
    Type getType() const { return type_; }
    /// The node of the listener the event is being delivered to. It stays alive until the
    /// callback returns, even if the callback removes it from the scene.
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* n) { currentTarget_ = n; }

private:
    Type type_;
    Node* currentTarget_ = nullptr;
};

} // namespace engine
