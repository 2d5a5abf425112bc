/*
 * Checks small helpers one at a time, with exact results at their edges: empty arrays, zero
 * weights, null sources, an exhausted pool. The maths, text and map helpers are called directly on
 * plain values. The pool, singleton and hierarchy tests each build their own Engine, because
 * components exist only on its objects and a requested destroy takes effect on a later Tick.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "game/util/Container.h"
#include "game/util/DictionaryExtensions.h"
#include "game/util/HierarchyUtilities.h"
#include "game/util/MathfUtilities.h"
#include "game/util/SingletonBehaviour.h"
#include "game/util/StringTools.h"

using namespace kv;
using namespace Stuff::MathfUtilities;

TEST(MathfUtilities, ClampsAndParts) {
    // The second argument is a size, so the highest result is size - 1: index 5 of 3 becomes 2. An
    // empty array gives -1, which callers must rule out before indexing.
    EXPECT_EQ(ArrayClamp(5, 3), 2);
    EXPECT_EQ(ArrayClamp(-1, 3), 0);
    EXPECT_EQ(ArrayClamp(0, 0), -1);
    // Truncates towards zero; a floor would give -3.
    EXPECT_EQ(IntegerPart(-2.7f), -2);
    EXPECT_EQ(IntegerClamp0INF(-4), 0);
    EXPECT_FLOAT_EQ(SmoothEnd01(4.f), 1.f);
    EXPECT_NEAR(SmoothHill(0.5f), 1.f, 1e-6);
}

TEST(MathfUtilities, FrequencyDistributionNormalisesTheCallersArray) {
    std::vector<float> w{1, 1, 2};
    RandomFromFrequencyDistribution d(w);
    // The constructor changes the vector it is given: weights 1, 1, 2 sum to 4 and become 0.25,
    // 0.25, 0.5. Pass a copy if the raw weights are still needed.
    EXPECT_EQ(w, (std::vector<float>{0.25f, 0.25f, 0.5f}));
    EXPECT_EQ(d.ValueFor(0.1f), 0);
    // The running sums are 0.25, 0.5 and 1, so 0.3 lands in the second band and 0.75 in the third.
    // Exactly 1.0 lies in no band and falls back to index 0, as do weights that sum to zero.
    EXPECT_EQ(d.ValueFor(0.3f), 1);
    EXPECT_EQ(d.ValueFor(0.75f), 2);
    EXPECT_EQ(d.ValueFor(1.0f), 0);
    std::vector<float> zeros{0, 0};
    RandomFromFrequencyDistribution z(zeros);
    EXPECT_EQ(z.ValueFor(0.5f), 0);
}

TEST(StringTools, SplitsPriceAndCurrency) {
    struct {
        const char* text;
        const char* price;
        const char* currency;
    } cases[] = {{"1,299.99 USD", "1299.99", "USD"}, {"€4.99", "€4.99", ""}, {"free", "", "free"}};
    // The thousands comma is dropped and the space separates the parts. Without a space the whole
    // text goes to one side: "€4.99" stays a price with its sign, while "free", having no digits,
    // counts as currency.
    for (auto& c : cases) {
        EXPECT_EQ(StringTools::ParsePricePart(c.text), c.price) << c.text;
        EXPECT_EQ(StringTools::ParseCurrencyPart(c.text), c.currency) << c.text;
    }
}

TEST(DictionaryExtensions, NeverOverwritesAndTheTopLevelOneRefusesNull) {
    std::map<std::string, int> src{{"a", 9}}, col{{"a", 1}, {"b", 2}};
    ExtensionMethods::DictionaryExtensions::AddRange(src, &col);
    EXPECT_EQ(src, (std::map<std::string, int>{{"a", 9}, {"b", 2}}));
    EXPECT_THROW(ExtensionMethods::DictionaryExtensions::AddRange(src, (decltype(col)*)nullptr),
                 std::invalid_argument);
    // The namesake in the Stuff namespace accepts a null source and does nothing, so the two are
    // not interchangeable.
    Stuff::ExtensionMethods::DictionaryExtensions::AddRange(src, (decltype(col)*)nullptr);
}

namespace {
class Pooled : public Component {
    KV_COMPONENT(Pooled)
};
class Manager : public SingletonBehaviour<Manager> {
    KV_COMPONENT(Manager)
};
struct Panels {
    Handle<SceneObject> a, b;
    // Members are listed by hand as pointers to members, since C++ cannot enumerate them. A handle
    // added to the struct is collected only if it is added here too, and the order here is the
    // order of the result.
    static std::vector<Handle<SceneObject> Panels::*> CollectableFields() { return {&Panels::a, &Panels::b}; }
};
}  // namespace

TEST(Container, HandsOutFromTheFrontAndTakesReturnsAtTheBack) {
    Engine e;
    SceneObject* t = e.CreateTemplate("t");
    auto* proto = t->AddComponent<Pooled>();
    Container<Pooled> pool;
    pool.AddElement(proto, 3);
    Pooled* first = pool.TakeFreeElement();
    Pooled* second = pool.TakeFreeElement();
    Pooled* third = pool.TakeFreeElement();
    EXPECT_TRUE(first && second && third);
    EXPECT_TRUE(first->gameObject().activeSelf());
    // Three copies were made and three are out. The pool does not grow on demand, so callers must
    // handle null.
    EXPECT_EQ(pool.TakeFreeElement(), nullptr);
    pool.ReturnElement(second);
    EXPECT_FALSE(second->gameObject().activeSelf());
    EXPECT_EQ(pool.TakeFreeElement(), second);
}

TEST(Singleton, LookupFindsTheInstanceOnceItExistsAndForgetsADestroyedOne) {
    Engine e;
    EXPECT_EQ(Manager::instance(), nullptr);
    SceneObject* o = e.CreateObject("m");
    auto* m = o->AddComponent<Manager>();
    EXPECT_EQ(Manager::instance(), m);
    e.Destroy(o);
    // Destroy only asks for removal; the instance is gone after the next tick.
    e.Tick(0.01f);
    EXPECT_EQ(Manager::instance(), nullptr);
}

TEST(HierarchyUtilities, LooksUpParentsBrothersAndDirectChildren) {
    Engine e;
    SceneObject* root = e.CreateObject("root");
    root->AddComponent<Pooled>();
    SceneObject* a = e.CreateObject("a", &root->transform());
    SceneObject* b = e.CreateObject("b", &root->transform());
    auto* pb = b->AddComponent<Pooled>();
    SceneObject* grand = e.CreateObject("g", &a->transform());
    grand->AddComponent<Pooled>();
    // The root's own component is ignored here, while the Or_Self variant below climbs from a
    // childless match to the root's.
    EXPECT_EQ(Stuff::HierarchyUtilities::Get_From_Parents<Pooled>(root), nullptr);
    EXPECT_EQ(Stuff::HierarchyUtilities::Get_From_Parents_Or_Self<Pooled>(a), root->GetComponent<Pooled>());
    EXPECT_EQ(Stuff::HierarchyUtilities::Get_From_Brotherhood<Pooled>(a), pb);
    // Only the one on b counts: the root's own component and the grandchild's are both left out.
    EXPECT_EQ(Stuff::HierarchyUtilities::GetListOfComponentsInChildren<Pooled>(root).size(), 1u);
    Panels p;
    p.a = a;
    auto fields = Stuff::ReflectionUtilities::CollectAllFields<Handle<SceneObject>>(&p);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].get(), a);
    // Empty handles are returned in their place and not skipped, so positions match the field
    // list.
    EXPECT_FALSE(fields[1]);
}
