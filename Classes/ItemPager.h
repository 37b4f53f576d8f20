// ItemPager: pictures shown a page at a time, with a previous and a next arrow.
//
// The makeup scene pages its category icons (two a page) and its items (three a page); the
// dress-up scene pages its items (three a page, two for the dresses). Every picture is made once
// when the scene is built and stays in the scene: a page change only stops actions and changes
// scales and opacities. Items off the page stand at scale 0, so they have no touch area; the
// page's items grow back with an elastic ease and answer taps once grown. An arrow is enabled at
// opacity 255 and dimmed at 150 on the first or last page; only an enabled, idle arrow answers.
//
// Items come in groups (one per category) that share the slots and the arrows; the pager shows
// the pages of one group at a time. Items are numbered from 1 within a group.
#pragma once

#include <span>
#include <vector>

#include "engine/base/vec2.h"

namespace engine {
class Sprite;
} // namespace engine

struct PagerGrowth {
    enum class Ease { ElasticIn, ElasticOut };
    Ease ease;
    /// Length of the growth (its scale-to) in seconds.
    float seconds;
    /// The elastic period.
    float period;
};

class ItemPager {
public:
    enum class Arrow { None, Previous, Next };

    ItemPager() = default;
    /// `hitScaleAbove`: an item answers only while its scale is above this.
    ItemPager(engine::Sprite* previousArrow, engine::Sprite* nextArrow, PagerGrowth growth,
              float hitScaleAbove);

    /// Adds a group of items shown `perPage` at a time at `shownScale`; its number, from 1.
    int addGroup(std::vector<engine::Sprite*> items, int perPage, float shownScale);
    /// Puts item n of `group` at slots[(n - 1) mod the number of slots].
    void placeInSlots(int group, std::span<const engine::Vec2> slots);

    void setGroup(int group) { group_ = group; }
    int group() const { return group_; }
    void setPage(int page) { page_ = page; }
    int page() const { return page_; }
    /// The first and last item number of the current page of the current group.
    int pageFirst() const;
    int pageLast() const;

    /// Lays the current page out: every item of every group stops and goes to scale 0, the
    /// previous arrow dims on the first page and the next arrow on the last, and the page's
    /// items grow to their shown scale.
    void layout();

    /// The arrow that a tap at `touchPoint` presses (hit, enabled and idle), if any.
    Arrow hitArrow(engine::Vec2 touchPoint) const;
    /// The first item of the current group that answers a tap at `touchPoint`; 0 when none.
    int hitItem(engine::Vec2 touchPoint) const;

    engine::Sprite* item(int group, int n) const;
    int itemCount(int group) const;
    engine::Sprite* previousArrow() const { return previous_; }
    engine::Sprite* nextArrow() const { return next_; }

private:
    struct Group {
        std::vector<engine::Sprite*> items;
        int perPage;
        float shownScale;
    };
    const Group* current() const;

    engine::Sprite* previous_ = nullptr;
    engine::Sprite* next_ = nullptr;
    PagerGrowth growth_{PagerGrowth::Ease::ElasticOut, 0, 0};
    float hitScaleAbove_ = 0;
    std::vector<Group> groups_;
    int group_ = 1;
    int page_ = 0;
};
