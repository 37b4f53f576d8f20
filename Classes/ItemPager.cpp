/*
 * Shows one page of one group by scaling sprites it only points to, so the scene must keep them
 * alive. Groups are added and placed first; setGroup and setPage then only record a choice, and
 * nothing changes on screen until layout runs. Layout and the item hit test both find their group
 * through current(), so an unknown group number shows and hits nothing.
 */
#include "ItemPager.h"

#include <algorithm>

#include "TapTest.h"
#include "engine/actions/actions.h"
#include "engine/scene/sprite.h"

using namespace engine;

ItemPager::ItemPager(Sprite* previousArrow, Sprite* nextArrow, PagerGrowth growth, float hitScaleAbove)
    : previous_(previousArrow), next_(nextArrow), growth_(growth), hitScaleAbove_(hitScaleAbove) {}

int ItemPager::addGroup(std::vector<Sprite*> items, int perPage, float shownScale) {
    groups_.push_back({std::move(items), perPage, shownScale});
    return static_cast<int>(groups_.size());
}

void ItemPager::placeInSlots(int group, std::span<const Vec2> slots) {
    if (group < 1 || static_cast<size_t>(group) > groups_.size() || slots.empty()) return;
    const std::vector<Sprite*>& items = groups_[static_cast<size_t>(group) - 1].items;
    // With three slots, item 5 (i = 4) lands in slots[1], the middle of page two; this fits the
    // pages when there are as many slots as items per page.
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->setPosition(slots[i % slots.size()]);
}

const ItemPager::Group* ItemPager::current() const {
    if (group_ < 1 || static_cast<size_t>(group_) > groups_.size()) return nullptr;
    return &groups_[static_cast<size_t>(group_) - 1];
}

int ItemPager::pageFirst() const {
    const Group* g = current();
    return g ? g->perPage * page_ + 1 : 0;
}

int ItemPager::pageLast() const {
    const Group* g = current();
    // The last page may be short: 7 items at 3 a page give 7 to 7 on page 2, not 7 to 9. Pages
    // count from 0 and are not clamped.
    return g ? std::min(g->perPage * page_ + g->perPage, static_cast<int>(g->items.size())) : 0;
}

void ItemPager::layout() {
    for (const Group& g : groups_) {
        for (Sprite* item : g.items) {
            // A growth still running would scale the item up again after it was hidden, so it is
            // stopped first.
            item->stopAllActions();
            item->setScale(0.0f);
        }
    }
    const Group* g = current();
    if (!g) return;
    const int first = pageFirst(), last = pageLast();
    if (previous_) previous_->setOpacity(page_ == 0 ? Opacity::kDimmed : Opacity::kEnabled);
    if (next_)
        next_->setOpacity(last >= static_cast<int>(g->items.size()) ? Opacity::kDimmed : Opacity::kEnabled);
    for (int n = first; n <= last; ++n) {
        RefPtr<ActionInterval> grow = ScaleTo::create(growth_.seconds, g->shownScale);
        if (growth_.ease == PagerGrowth::Ease::ElasticIn) {
            grow = EaseElasticIn::create(grow, growth_.period);
        } else {
            grow = EaseElasticOut::create(grow, growth_.period);
        }
        g->items[static_cast<size_t>(n) - 1]->runAction(grow);
    }
}

ItemPager::Arrow ItemPager::hitArrow(Vec2 touchPoint) const {
    constexpr TapNeeds kArrow{.enabled = true};
    if (answersTap(next_, touchPoint, kArrow)) return Arrow::Next;
    if (answersTap(previous_, touchPoint, kArrow)) return Arrow::Previous;
    return Arrow::None;
}

int ItemPager::hitItem(Vec2 touchPoint) const {
    const Group* g = current();
    if (!g) return 0;
    // The search covers the whole group; items off the page drop out because scale 0 is not above
    // a threshold of 0 or more.
    for (size_t i = 0; i < g->items.size(); ++i) {
        if (answersTap(g->items[i], touchPoint, {.scaleAbove = hitScaleAbove_}))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

Sprite* ItemPager::item(int group, int n) const {
    if (group < 1 || static_cast<size_t>(group) > groups_.size()) return nullptr;
    const std::vector<Sprite*>& items = groups_[static_cast<size_t>(group) - 1].items;
    if (n < 1 || static_cast<size_t>(n) > items.size()) return nullptr;
    return items[static_cast<size_t>(n) - 1];
}

int ItemPager::itemCount(int group) const {
    if (group < 1 || static_cast<size_t>(group) > groups_.size()) return 0;
    return static_cast<int>(groups_[static_cast<size_t>(group) - 1].items.size());
}
