// The garage's touch buttons, for a menu that lays them out (the keyboard garage screen calls
// the same controller operations):
// - ItemMenuButton: a button with a buy panel and a label text object; updateName() writes the
//   label when its selector opens.
// - CarButtonNext (NEXT_LOOP / PREVIOUS_LOOP): browses the cars and offers an unowned one.
// - CarPaintButtonNext, CarRimsButtonNext, NeonButtonNext, CarSpoilerButtonNext (`rear`):
//   browse that part on the car on show and offer it when not owned (only on an owned car).
// - GoToSelector: opens a selector (its label reverts to the owned item), optionally slowing the
//   preview. LastValidCar / LastValidCarpaint / LastValidRims / LastValidNeon / LastValidSpoiler:
//   leave a selector, storing the last owned choice.
// - CarPrev: a button whose touch does nothing.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/garage/Buy.h"
#include "game/player/MenuButton.h"

enum class SelectorTypeButton { PREVIOUS_LOOP = 0, NEXT_LOOP = 1 };
enum class selectorType { Next = 0, Previous = 1, Loop = 2, PreviousValid = 3 };

class ItemMenuButton : public MenuButton {
  public:
    kv::Handle<Buy> buyPanel;
    kv::Handle<kv::SceneObject> name;  // an object with a TextMesh
    virtual void updateName() {}
    void OnTouch() override {}

  protected:
    void Label(const std::string& text);
};

class CarButtonNext : public ItemMenuButton {
    KV_COMPONENT(CarButtonNext)
  public:
    SelectorTypeButton selectorTypeButton = SelectorTypeButton::NEXT_LOOP;
    void OnTouch() override;
};

class CarPaintButtonNext : public ItemMenuButton {
    KV_COMPONENT(CarPaintButtonNext)
  public:
    SelectorTypeButton selectorTypeButton = SelectorTypeButton::NEXT_LOOP;
    void OnTouch() override;
    void updateName() override;
};

class CarRimsButtonNext : public ItemMenuButton {
    KV_COMPONENT(CarRimsButtonNext)
  public:
    SelectorTypeButton selectorTypeButton = SelectorTypeButton::NEXT_LOOP;
    void OnTouch() override;
    void updateName() override;
};

class NeonButtonNext : public ItemMenuButton {
    KV_COMPONENT(NeonButtonNext)
  public:
    SelectorTypeButton selectorTypeButton = SelectorTypeButton::NEXT_LOOP;
    void OnTouch() override;
    void updateName() override;
};

class CarSpoilerButtonNext : public ItemMenuButton {
    KV_COMPONENT(CarSpoilerButtonNext)
  public:
    bool rear = true;
    void OnTouch() override;
    void updateName() override;
};

class CarPrev : public MenuButton {
    KV_COMPONENT(CarPrev)
  public:
    void OnTouch() override {}
};

class GoToSelector : public MenuButton {
    KV_COMPONENT(GoToSelector)
  public:
    kv::Handle<kv::SceneObject> OtherMenu, Parent;
    kv::Handle<ItemMenuButton> selector;
    bool timeCompress = false;
    std::string SWRVE_name;
    void OnTouch() override;
};

// The leave buttons share their fields; `kind` says which selector they close.
class LastValidButton : public MenuButton {
  public:
    kv::Handle<kv::SceneObject> OtherMenu, Parent;
    kv::Handle<Buy> buyPanel;
    void OnTouch() override;

  protected:
    virtual void Revert() = 0;
};

class LastValidCar : public LastValidButton {
    KV_COMPONENT(LastValidCar)
  protected:
    void Revert() override;
};
class LastValidCarpaint : public LastValidButton {
    KV_COMPONENT(LastValidCarpaint)
  protected:
    void Revert() override;
};
class LastValidRims : public LastValidButton {
    KV_COMPONENT(LastValidRims)
  protected:
    void Revert() override;
};
class LastValidNeon : public LastValidButton {
    KV_COMPONENT(LastValidNeon)
  protected:
    void Revert() override;
};
class LastValidSpoiler : public LastValidButton {
    KV_COMPONENT(LastValidSpoiler)
  public:
    bool rear = true;

  protected:
    void Revert() override;
};
