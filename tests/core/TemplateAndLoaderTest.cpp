/*
 * Checks the ways objects come into being from data: copies of a template, scene text, and
 * registered scenes loaded at once or in steps. The component types are registered by name with
 * their fields, and those names are the keys the scene text uses. References between objects are
 * the delicate part, since a copy has to point into itself and a loaded reference may name an
 * object written further down. The fixture registers the types before each test, because scene
 * text cannot be built without them.
 */
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

using namespace kv;

namespace {
enum class Mode { Calm, Busy };

// A struct held in a vector and holding a handle itself, so that references have to be followed
// through nested data and not just through a component's direct fields.
struct Record {
    float weight = 0;
    Handle<SceneObject> target;
};

class Sensor : public Component {
    KV_COMPONENT(Sensor)
  public:
    int hits = 0;
};

class Car : public Component {
    KV_COMPONENT(Car)
  public:
    float speed = 1;
    std::string label;
    Mode mode = Mode::Calm;
    Vec3 offset{0};
    Color tint;
    Handle<Sensor> sensor;
    Handle<SceneObject> outside;
    std::vector<Record> records;
    // The speed as it stood when Awake ran. -1 means Awake has not run, and 1 would mean it ran
    // before the file's value was set.
    int awakeSawSpeed = -1;
    void Awake() override { awakeSawSpeed = int(speed); }
};

// Runs once per test, so the same names are registered again and again within one process. A field
// left out here is unknown to the loader and gets the file refused.
void RegisterTypes() {
    ComponentRegistry::RegisterEnum<Mode>("Mode", {{"Calm", Mode::Calm}, {"Busy", Mode::Busy}});
    ComponentRegistry::RegisterStruct<Record>("Record")
        .Field("weight", &Record::weight)
        .Field("target", &Record::target);
    ComponentRegistry::Register<Sensor>("Sensor").Field("hits", &Sensor::hits);
    ComponentRegistry::Register<Car>("Car")
        .Field("speed", &Car::speed)
        .Field("label", &Car::label)
        .Field("mode", &Car::mode)
        .Field("offset", &Car::offset)
        .Field("tint", &Car::tint)
        .Field("sensor", &Car::sensor)
        .Field("outside", &Car::outside)
        .Field("records", &Car::records);
}

struct LoaderTest : ::testing::Test {
    Engine engine;
    void SetUp() override {
        RegisterTypes();
        Log::ResetCounters();
    }
};
}  // namespace

TEST_F(LoaderTest, TemplateCopyRepointsInternalReferences) {
    SceneObject* world = engine.CreateObject("world");
    SceneObject* t = engine.CreateTemplate("car");
    SceneObject* s = engine.CreateObject("sensor", &t->transform());
    auto* car = t->AddComponent<Car>();
    // This handle and the one in records point inside the template's tree, while outside points at
    // an object beyond it. The copy must treat the two kinds differently.
    car->sensor = s->AddComponent<Sensor>();
    car->outside = world;
    car->records.push_back({1.f, s});

    SceneObject* copy = engine.Instantiate(t, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    auto* c = copy->GetComponent<Car>();
    ASSERT_TRUE(c);
    // The expected sensor is looked up from the copy's own root, so a handle still aimed at the
    // template's sensor fails here.
    EXPECT_EQ(c->sensor.get(), copy->transform().Find("sensor")->gameObject().GetComponent<Sensor>());
    EXPECT_NE(c->sensor.get(), car->sensor.get());
    EXPECT_EQ(c->outside.get(), world);  // outside the tree: unchanged
    EXPECT_EQ(c->records[0].target.get(), &copy->transform().Find("sensor")->gameObject());
    EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
    EXPECT_TRUE(c->awoken());
    EXPECT_FALSE(car->awoken());  // templates never run
}

TEST_F(LoaderTest, SceneFileBuildsObjectsWithFieldsSetBeforeAwake) {
    // "Car/Front" is a path from the top of the scene, and it names a child that the text
    // describes only after the component referring to it. The path leads to an object, yet the
    // field holds that object's Sensor. In the tint the last byte is alpha: 0x80 is 128, so
    // 128/255.
    const char* text = R"({"objects": [
      {"name": "Car", "tag": "Player", "position": [0, 0, 75],
       "components": [{"type": "Car", "speed": 60, "label": "x", "mode": "Busy", "offset": [1, 2, 3],
                       "tint": "#ff000080", "sensor": {"ref": "Car/Front"},
                       "records": [{"weight": 2, "target": {"ref": "Car"}}]}],
       "children": [{"name": "Front", "components": [{"type": "Sensor"}]}]}
    ]})";
    std::string err;
    ASSERT_TRUE(content::BuildSceneFromText(engine, text, "test.json", err)) << err;
    SceneObject* o = engine.Find("Car");
    ASSERT_TRUE(o);
    auto* c = o->GetComponent<Car>();
    EXPECT_EQ(c->awakeSawSpeed, 60);
    EXPECT_EQ(c->mode, Mode::Busy);
    EXPECT_EQ(c->tint, Color(1, 0, 0, 128 / 255.f));
    EXPECT_EQ(c->sensor.get(), engine.Find("Car/Front")->GetComponent<Sensor>());
    EXPECT_EQ(c->records[0].target.get(), o);
    EXPECT_EQ(o->tag, "Player");
}

TEST_F(LoaderTest, BadFilesAreRefusedWithPathAndFieldAndLeaveNothing) {
    struct Case {
        const char* text;
        // Text the error must contain: where it applies the object's path, the component and
        // field, and the reason. The last case is cut off before any object is complete, so only
        // the file's name is asked for.
        const char* mustMention;
    } cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})", "A: unknown component type 'Nope'"},
        {R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Car","sped":1}]}]}]})",
         "A/B: Car.sped: unknown field"},
        {R"({"objects":[{"name":"A","components":[{"type":"Car","speed":"fast"}]}]})",
         "A: Car.speed: expected a number"},
        {R"({"objects":[{"name":"A","components":[{"type":"Car","mode":"Wild"}]}]})",
         "'Wild' is not a value of Mode"},
        {R"({"objects":[{"name":"A","components":[{"type":"Car","sensor":{"ref":"A/Missing"}}]}]})",
         "A: Car.sensor: reference to 'A/Missing'"},
        {R"({"objects":[{"name":"A"},)", "bad.json"},
    };
    for (auto& c : cases) {
        size_t before = engine.objects().size();
        std::string err;
        EXPECT_FALSE(content::BuildSceneFromText(engine, c.text, "bad.json", err)) << c.text;
        EXPECT_NE(err.find(c.mustMention), std::string::npos) << err;
        EXPECT_NE(err.find("bad.json"), std::string::npos) << err;
        // The count must be back where it was even when the fault lies in a child, as in A/B,
        // whose parent has to go too.
        EXPECT_EQ(engine.objects().size(), before);
    }
}

TEST_F(LoaderTest, SceneLoadKeepsPersistentObjectsAndReportsAsyncProgress) {
    engine.RegisterScene("one", [](Engine& e, Scene&) {
        e.CreateObject("in_one");
        return true;
    });
    engine.RegisterScene("two", [](Engine& e, Scene&) {
        e.CreateObject("in_two");
        return true;
    });
    std::string loaded;
    engine.OnSceneLoaded([&](Scene& s) { loaded = s.name; });
    ASSERT_TRUE(engine.LoadSceneNow("one"));
    // Made while "one" is the active scene, so without the next call it would be removed along
    // with that scene's objects.
    SceneObject* keep = engine.CreateObject("keep");
    engine.DontDestroyOnLoad(keep);
    auto op = engine.LoadSceneAsync("two");
    // Holds the load just short of the switch. However many ticks pass, progress stays at 0.9 and
    // "one" remains active.
    op->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) engine.Tick(0.02f);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine.activeSceneName(), "one");
    op->allowSceneActivation = true;
    // A single tick after the release is enough to finish: the new scene is built, the callback
    // has run, and of the old objects looked up only the persistent one is left.
    engine.Tick(0.02f);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(loaded, "two");
    EXPECT_TRUE(engine.Find("keep"));
    EXPECT_TRUE(engine.Find("in_two"));
    EXPECT_FALSE(engine.Find("in_one"));
    // A name that was never registered is refused by the call itself, with no tick needed.
    EXPECT_FALSE(engine.LoadScene("three"));
}
