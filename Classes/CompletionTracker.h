// CompletionTracker: which categories of an activity have had an item applied during this
// visit, and the one celebration when the last of them is used. Every visit starts afresh.
#pragma once

#include <cstddef>
#include <vector>

class CompletionTracker {
public:
    /// Categories are numbered 1 to `categories`.
    explicit CompletionTracker(int categories) : categoryUsed(static_cast<size_t>(categories), false) {}

    /// Category `category` had an item applied (again applying one counts once). A number out
    /// of range is ignored.
    void markUsed(int category) {
        if (category >= 1 && static_cast<size_t>(category) <= categoryUsed.size())
            categoryUsed[static_cast<size_t>(category) - 1] = true;
    }
    bool isUsed(int category) const {
        return category >= 1 && static_cast<size_t>(category) <= categoryUsed.size() &&
               categoryUsed[static_cast<size_t>(category) - 1];
    }
    bool allUsed() const {
        for (bool used : categoryUsed) {
            if (!used) return false;
        }
        return true;
    }
    /// True exactly once a visit: the first time it is asked after every category was used.
    bool celebrateOnce() {
        if (completionShown || !allUsed()) return false;
        completionShown = true;
        return true;
    }
    bool isCelebrated() const { return completionShown; }

private:
    std::vector<bool> categoryUsed;
    bool completionShown = false;
};
