/*
 * Copies the store's answer for one ability into the panel's widgets, skipping unset handles, and
 * lets the buy button refresh them.
 */
#include "game/shop/AbillityPanel.h"

#include "game/profile/GameSettings.h"
#include "game/shop/AbilityStore.h"

void AbillityPanel::UpdatePanel() {
    AbilityStore::PanelTexts t = AbilityStore::Panel(index);
    if (auto* x = name.get()) x->setText(t.name);
    if (auto* x = stringA.get()) x->setText(t.stringA);
    if (auto* x = stringB.get()) x->setText(t.stringB);
    if (auto* x = price.get()) x->setText(t.price);
    if (auto* x = priceSymbol.get()) x->SetActive(t.priceSymbol);
    for (size_t i = 0; i < starsOn.size(); ++i)
        if (auto* s = starsOn[i].get()) s->SetActive(int(i) < t.stars);
    // The price symbol is set only below the last level, so it also selects the label.
    if (auto* x = buyLabel.get()) x->setText(t.priceSymbol ? "BUY" : "MAX");
}

bool AbillityPanel::isNext() const {
    return AbilityStore::PriceNext(index) > 0;
}

void BuyAbillity::OnTouch() {
    AbillityPanel* p = _abillityPanel.get();
    // A price of 0 means nothing is left to buy, so the touch ends here.
    if (!p || !p->isNext()) return;
    AbilityStore::Buy(p->index);
    p->UpdatePanel();
}
