/*
 * Keeps three separate handler lists and calls the handlers of one list with an integer event id.
 * The static methods forward to a list, and the named raisers only fix which list and which id are
 * used. A handler receives each id raised on its list, so it has to filter for the ones it wants.
 * The lists belong to the class, not to a component, and handlers run synchronously inside the
 * raising call.
 */
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

#include <deque>
#include <memory>
#include <vector>

namespace {

// Shared by the list and the snapshots, so clearing the flag on removal is seen by a raise already
// in progress.
struct Entry {
    int token;
    MenuEventHandler fn;
    bool alive = true;
};

class Channel {
  public:
    // Tokens start at 1, which leaves 0 to mean no subscription; an empty handler gets 0 and is
    // not stored.
    int Add(MenuEventHandler h) {
        if (!h) return 0;
        int token = ++nextToken_;
        entries_.push_back(std::make_shared<Entry>(Entry{token, std::move(h)}));
        return token;
    }
    // An unknown token, 0 included, matches no entry and changes nothing.
    void Remove(int token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->alive = false;
                entries_.erase(it);
                return;
            }
        }
    }
    void Raise(int id) {
        if (entries_.empty()) return;
        // A copy, so that handlers may change the list while it is raised; one kept per depth
        // of raising (a handler may raise again), so that raising allocates nothing.
        if (snapshots_.size() <= depth_) snapshots_.emplace_back();
        std::vector<std::shared_ptr<Entry>>& snapshot = snapshots_[depth_];
        snapshot.assign(entries_.begin(), entries_.end());
        ++depth_;
        // The destructor restores the depth even if a handler throws. Clearing the snapshot
        // releases removed handlers but keeps the capacity for the next raise.
        struct Leave {
            size_t& depth;
            std::vector<std::shared_ptr<Entry>>& list;
            ~Leave() {
                list.clear();
                --depth;
            }
        } leave{depth_, snapshot};
        // If handler A removes B, B's flag is already false when the loop reaches it. A handler
        // that A adds is not in this snapshot and waits for a later raise.
        for (auto& e : snapshot)
            if (e->alive) e->fn(id);
    }
    // Entries are marked dead first, so a raise in progress stops calling them. The token counter
    // keeps counting, so an old token cannot remove a handler added later.
    void Clear() {
        for (auto& e : entries_) e->alive = false;
        entries_.clear();
    }
    int Count() const { return int(entries_.size()); }

  private:
    std::vector<std::shared_ptr<Entry>> entries_;
    std::deque<std::vector<std::shared_ptr<Entry>>> snapshots_;  // deque: a nested raise adds one in place
    // Number of raises now running on this channel, and so the index of the next free snapshot.
    size_t depth_ = 0;
    int nextToken_ = 0;
};

Channel& UpdateChannel() {
    static Channel c;
    return c;
}
Channel& ShowChannel() {
    static Channel c;
    return c;
}
Channel& HideChannel() {
    static Channel c;
    return c;
}

constexpr int Id(MenuLeveLEventHandlerType t) {
    return static_cast<int>(t);
}

}  // namespace

int _Menu_LeveL_EventDispatcher::AddUpdateHandler(MenuEventHandler h) {
    return UpdateChannel().Add(std::move(h));
}
void _Menu_LeveL_EventDispatcher::RemoveUpdateHandler(int token) {
    UpdateChannel().Remove(token);
}
int _Menu_LeveL_EventDispatcher::AddShowHandler(MenuEventHandler h) {
    return ShowChannel().Add(std::move(h));
}
void _Menu_LeveL_EventDispatcher::RemoveShowHandler(int token) {
    ShowChannel().Remove(token);
}
int _Menu_LeveL_EventDispatcher::AddHideHandler(MenuEventHandler h) {
    return HideChannel().Add(std::move(h));
}
void _Menu_LeveL_EventDispatcher::RemoveHideHandler(int token) {
    HideChannel().Remove(token);
}
int _Menu_LeveL_EventDispatcher::UpdateHandlerCount() {
    return UpdateChannel().Count();
}
int _Menu_LeveL_EventDispatcher::ShowHandlerCount() {
    return ShowChannel().Count();
}
int _Menu_LeveL_EventDispatcher::HideHandlerCount() {
    return HideChannel().Count();
}

void _Menu_LeveL_EventDispatcher::ClearAllHandlers() {
    UpdateChannel().Clear();
    ShowChannel().Clear();
    HideChannel().Clear();
}

void _Menu_LeveL_EventDispatcher::UpdateHandlers(int id) {
    UpdateChannel().Raise(id);
}
void _Menu_LeveL_EventDispatcher::ShowHandlers(int id) {
    ShowChannel().Raise(id);
}
// True means that a handler was registered before the raise, not that one acted on the event.
bool _Menu_LeveL_EventDispatcher::RunEvent(MenuLeveLEventHandlerType id) {
    if (ShowChannel().Count() == 0) return false;
    ShowChannel().Raise(int(id));
    return true;
}

void _Menu_LeveL_EventDispatcher::HideHandlers(int id) {
    HideChannel().Raise(id);
}

using T = MenuLeveLEventHandlerType;
void _Menu_LeveL_EventDispatcher::ShowCamera() {
    ShowHandlers(Id(T::CAMERA_CHANGE));
}
void _Menu_LeveL_EventDispatcher::UpdateHealth() {
    UpdateHandlers(Id(T::HEALTH));
}
void _Menu_LeveL_EventDispatcher::UpdateGold() {
    UpdateHandlers(Id(T::GOLD));
}
void _Menu_LeveL_EventDispatcher::UpdateBoost() {
    UpdateHandlers(Id(T::BOOST));
}
void _Menu_LeveL_EventDispatcher::UpdateGas() {
    UpdateHandlers(Id(T::GAS));
}
void _Menu_LeveL_EventDispatcher::UpdateSave_Me() {
    UpdateHandlers(Id(T::SAVE_ME));
}
void _Menu_LeveL_EventDispatcher::UpdateScore() {
    UpdateHandlers(Id(T::SCORE));
}
void _Menu_LeveL_EventDispatcher::UpdateTotal_Score() {
    UpdateHandlers(Id(T::TOTAL_SCORE));
}
void _Menu_LeveL_EventDispatcher::UpdateShield() {
    UpdateHandlers(Id(T::SHIELD));
}
void _Menu_LeveL_EventDispatcher::UpdateFillGas() {
    UpdateHandlers(Id(T::FILL_GAS));
}
void _Menu_LeveL_EventDispatcher::CashEarned() {
    ShowHandlers(Id(T::ON_CASH_EARNED));
}
void _Menu_LeveL_EventDispatcher::CashFailure() {
    ShowHandlers(Id(T::ON_CASH_EARNED_FAILURE));
}

void _Menu_LeveL_EventDispatcher::Awake() {
    SetInstance(this);
}

// Drops the handlers of all subscribers, whichever dispatcher component is destroyed.
void _Menu_LeveL_EventDispatcher::OnDestroy() {
    ClearAllHandlers();
}
