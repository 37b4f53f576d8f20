// Ref and RefPtr: intrusive reference counting.
//
// Nodes, actions, textures and program states are Refs. The scene graph owns its nodes: a
// parent holds one reference to each child. A factory returns a RefPtr; once the object is
// added to a parent, the caller may keep a plain pointer to it for as long as it stays there.
// RefPtr does not convert to a plain pointer by itself, so a freshly created object cannot be
// lost by storing it in a raw pointer by mistake: write `auto s = Sprite::create(...)`, add it,
// then keep `s.get()`.
#pragma once

#include <cassert>
#include <cstdint>
#include <utility>

namespace engine {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) : refCount_(0) {}
    Ref& operator=(const Ref&) { return *this; }
    virtual ~Ref() = default;

    void retain() {
        assert(refCount_ >= 0 && "retain() on an object that is being destroyed");
        ++refCount_;
    }
    void release() {
        assert(refCount_ > 0 && "release() without a matching retain(): object over-released");
        if (--refCount_ == 0) {
            refCount_ = -1;
            delete this;
        }
    }
    int32_t referenceCount() const { return refCount_; }

private:
    int32_t refCount_ = 0;
};

template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    explicit RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : p_(o.p_) {
        if (p_) p_->retain();
    }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U> RefPtr(const RefPtr<U>& o) : p_(o.get()) {
        if (p_) p_->retain();
    }
    template <class U> RefPtr(RefPtr<U>&& o) noexcept : p_(o.detach()) {}
    ~RefPtr() {
        if (p_) p_->release();
    }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(std::nullptr_t) const { return p_ == nullptr; }
    bool operator==(const T* o) const { return p_ == o; }

    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    /// Gives up the reference without releasing it (for moves between pointer types).
    T* detach() { return std::exchange(p_, nullptr); }

private:
    T* p_ = nullptr;
};

/// Allocates a T and returns the only reference to it.
template <class T, class... Args> RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

} // namespace engine
