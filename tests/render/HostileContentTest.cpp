// Malformed and hostile scene, part and template files: each is refused with the file and the
// field in one message, nothing of it stays, and nothing aborts, overflows or allocates without end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"

namespace kv::test {
namespace {

// Feeds bad scene text to the content loader and checks the refusal: the call returns false, the
// message holds an expected phrase, and the engine has as many objects as before. The fixture
// registers the components and builds a temporary content folder, whose parts, templates and link
// the cases reach by name. One table then drives BuildSceneFromText against a single engine. A
// second test loads values at the edges of the same ranges, which catches limits drawn too tight.
// ParseJson is tested apart, with neither engine nor folder.
enum class Gear : unsigned char { Low, High };

// Carries one field for each kind of range check: signed and unsigned integers of different
// widths, a float and an enum.
class Gauge : public Component {
    KV_COMPONENT(Gauge)
  public:
    int count = 0;
    unsigned short small = 0;
    long long big = 0;
    float level = 0;
    // Low is 0 and High is 1, so 2 is the first number that names no value.
    Gear gear = Gear::Low;
};

// Opens and closes the same number of brackets, so the text stays well-formed JSON however deep it
// goes. Deep(2) gives "position": [[]], and the object, list and object around it add three more
// levels.
std::string Deep(int depth) {
    return R"({"objects": [{"name": "A", "position": )" + std::string(depth, '[') + std::string(depth, ']') +
           "}]}";
}

// The first zero is written before the loop, so n = 3 runs it twice and gives [0,0,0], while n = 0
// still gives [0].
std::string ListOfZeros(size_t n) {
    std::string s = "[0";
    for (size_t i = 1; i < n; ++i) s += ",0";
    return s + "]";
}

struct HostileContentTest : ::testing::Test {
    Engine engine;
    std::filesystem::path dir;

    void SetUp() override {
        // The component types must be known before any scene text names them.
        RegisterRenderComponents();
        RegisterPhysicsComponents();
        ComponentRegistry::RegisterEnum<Gear>("Gear", {{"Low", Gear::Low}, {"High", Gear::High}});
        ComponentRegistry::Register<Gauge>("Gauge")
            .Field("count", &Gauge::count)
            .Field("small", &Gauge::small)
            .Field("big", &Gauge::big)
            .Field("level", &Gauge::level)
            .Field("gear", &Gauge::gear);
        // A content folder of our own, with a file beside it that no name may reach.
        dir = std::filesystem::path(::testing::TempDir()) / ("hostile_" + std::to_string(::getpid()));
        // Both fixture tests use the same folder name within a process, and a run that died may
        // have left one behind. A leftover link would make create_directory_symlink below throw.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "content/scenes/parts");
        std::filesystem::create_directories(dir / "content/templates");
        // From content/scenes or content/templates, "../../secret" leads exactly here. The object
        // name Stolen occurs in no other file, so finding it in the engine proves that a name got
        // out.
        Write(dir / "secret.json", R"({"objects": [{"name": "Stolen"}]})");
        Write(dir / "content/scenes/parts/ok.json", R"({"objects": [{"name": "Part"}]})");
        // Correct JSON grammar, but 1e999 is beyond the largest double, about 1.8e308. The fault
        // lies in the included part, so the message has to name the part.
        Write(dir / "content/scenes/parts/huge.json",
              R"({"objects": [{"name": "P", "position": [1e999, 0, 0]}]})");
        // The template has itself as a child, so expanding it without a check would never end.
        Write(dir / "content/templates/loop.json", R"({"name": "L", "children": [{"instance": "loop"}]})");
        Write(dir / "content/templates/huge.json", R"({"name": "H", "scale": [1, 1, 1e999]})");
        // The link leads back to the folder above content, so "up/secret" reaches secret.json
        // without any ".." in the name. Looking at the name's text alone would not show that it
        // leaves.
        std::filesystem::create_directory_symlink(dir, dir / "content/scenes/up");
        content::SetContentDir((dir / "content").string());
    }
    void TearDown() override {
        content::SetContentDir("");
        // remove_all deletes a symbolic link itself and does not follow it, so the link pointing
        // back at this folder causes no endless walk.
        std::filesystem::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    static void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }
};

TEST_F(HostileContentTest, EachHostileFileIsRefusedNamingFileAndField) {
    // Without the .json ending, as the other names are given: "parts/huge" is reported as
    // parts/huge.json.
    const std::string absPath = (dir / "secret").string();
    struct Case {
        // Many texts sit one step past a limit: 65536 is one more than an unsigned short holds,
        // -2147483649 one less than an int, and 9223372036854775808 one more than a long long.
        // 1e39 fits a double but not a float, whose largest value is about 3.4e38. The padded
        // string and the long list reach their limits by themselves, and the text around them goes
        // past.
        std::string text, mustMention;
    } cases[] = {
        // Numbers beyond a double, anywhere in the file, and beyond a float for a float field.
        {R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})", "number overflow"},
        {R"({"objects": [], "junk": -1e400})", "number overflow"},
        {R"({"objects": [], "include": ["parts/huge"]})", "parts/huge.json"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "level": 1e300}]}]})",
         "A: Gauge.level: number 1.0000000000000001e+300 is out of range"},
        {R"({"objects": [{"name": "A", "scale": [1, 1e39, 1]}]})", "A: scale:"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Light", "color": [1, 1e300, 1]}]}]})",
         "A: Light.color"},
        // Nesting far past the limit, in a place where values nest and in one where they do not.
        {Deep(30000), "nested deeper than 64"},
        {Deep(65), "nested deeper than 64"},
        // Integers outside their field's type, and fractions.
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "count": 3e9}]}]})",
         "A: Gauge.count: expected a whole number from -2147483648 to 2147483647"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "count": -2147483649}]}]})",
         "Gauge.count: expected a whole number from"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "small": -1}]}]})",
         "Gauge.small: expected a whole number from 0 to 65535"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "small": 65536}]}]})", "Gauge.small"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "big": 9223372036854775808}]}]})",
         "Gauge.big"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "count": 1.5}]}]})",
         "Gauge.count: expected a whole number, found 1.5"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "gear": 2}]}]})",
         "Gauge.gear: 2 is not a value of Gear"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "gear": 1e30}]}]})", "Gauge.gear"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody", "constraints": 1e10}]}]})",
         "Rigidbody.constraints"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Camera", "cullingMask": -1}]}]})",
         "Camera.cullingMask"},
        {R"({"objects": [{"name": "A", "layer": 1e300}]})", "A: layer"},
        {R"({"objects": [{"name": "A", "layer": 31.5}]})",
         "A: layer: expected a layer name or a number 0-31"},
        // Sizes that memory follows.
        {R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer",
             "mesh": {"shape": "Plane", "rows": 1e9}}]}]})",
         "A: MeshRenderer.mesh: rows: expected a number from 1 to 256"},
        {R"({"objects": [{"name": "A", "components": [{"type": "MeshFilter",
             "mesh": {"shape": "Sphere", "segments": 100000}}]}]})",
         "MeshFilter.mesh: segments"},
        {R"({"objects": [{"name": "A", "components": [{"type": "ParticleSystem", "maxParticles": 2000000000}]}]})",
         "ParticleSystem.maxParticles: expected a number from 0 to 100000"},
        {R"({"objects": [{"name": "A", "components": [{"type": "ParticleSystem", "rateOverTime": 1e30}]}]})",
         "ParticleSystem.rateOverTime"},
        {std::string(R"({"objects": [], "pad": ")") + std::string(content::kMaxContentFileBytes, ' ') + "\"}",
         "larger than 8 MiB"},
        {R"({"objects": [], "many": )" + ListOfZeros(content::kMaxContentValues) + "}",
         "more than 262144 values"},
        {R"({"objects": [{"name": "A", "components": [{"type": "TextMesh", "text": ")" +
             std::string(5000, 'x') + R"("}]}]})",
         "A: TextMesh.text: a text of more than 4096 bytes"},
        // Names that leave the content folder.
        {R"({"include": ["../../secret"], "objects": []})",
         "include: '../../secret' leaves the content folder"},
        {R"({"include": ["parts/../../../secret"], "objects": []})", "leaves the content folder"},
        {R"({"include": [")" + absPath + R"("], "objects": []})", "is not a name inside the content folder"},
        {R"({"include": ["up/secret"], "objects": []})", "leaves the content folder"},
        {R"({"include": [7], "objects": []})", "include: expected scene part names"},
        {R"({"objects": [{"name": "A", "instance": "../../secret"}]})",
         "template '../../secret' cannot be loaded"},
        {R"({"objects": [{"name": "A", "instance": "loop"}]})", "template 'loop' cannot be loaded"},
        {R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Box"}],
             "children": [{"instance": "huge"}]}]})",
         "A/GameObject: template 'huge' cannot be loaded"},
    };
    for (auto& c : cases) {
        // Some texts run to megabytes, so a failure prints just the start of them.
        SCOPED_TRACE(c.text.substr(0, 120));
        // Counted anew for each case, because the engine is shared by the whole table.
        size_t before = engine.objects().size();
        // A fresh string per case, so a message left by an earlier refusal cannot satisfy the
        // checks.
        std::string err;
        // The text comes from memory; "hostile.json" is the name to report it under, and no such
        // file is written.
        EXPECT_FALSE(content::BuildSceneFromText(engine, c.text, "hostile.json", err));
        EXPECT_NE(err.find(c.mustMention), std::string::npos) << err;
        // A fault inside an included part may be reported under the part's name instead of the
        // including scene's.
        EXPECT_TRUE(err.find("hostile.json") != std::string::npos ||
                    err.find("parts/huge.json") != std::string::npos)
            << err;
        EXPECT_EQ(engine.objects().size(), before);
        EXPECT_FALSE(engine.Find("Stolen"));
    }
}

// Takes the last accepted value of several ranges: layer 31, 256 rows, 100000 particles, 65535 in
// the unsigned short, and 3.4e38, just under the largest float.
TEST_F(HostileContentTest, InRangeValuesAndNamesInsideTheFolderStillLoad) {
    std::string err;
    // An assertion that stops the test, since the lines below dereference what Find returns.
    ASSERT_TRUE(content::BuildSceneFromText(engine, R"({"include": ["parts/ok"], "objects": [
        {"name": "A", "layer": 31, "components": [
          {"type": "Gauge", "count": -2147483648, "small": 65535, "big": -9223372036854775808, "level": 3.4e38,
           "gear": 1},
          {"type": "MeshRenderer", "mesh": {"shape": "Plane", "rows": 256, "columns": 1}},
          {"type": "ParticleSystem", "maxParticles": 100000, "rateOverTime": 0}]}]})",
                                            "fine.json", err))
        << err;
    auto* g = engine.Find("A")->GetComponent<Gauge>();
    EXPECT_EQ(g->count, -2147483648);
    EXPECT_EQ(g->small, 65535);
    // The minimum is taken from numeric_limits because 9223372036854775808, before the minus is
    // applied, does not fit a long long literal.
    EXPECT_EQ(g->big, std::numeric_limits<long long>::min());
    // The file gave the number 1, so an enum field accepts a value's number.
    EXPECT_EQ(g->gear, Gear::High);
    EXPECT_TRUE(engine.Find("Part"));
}

TEST(ContentParseTest, ParseNeverThrowsAndNamesWhatIsWrong) {
    struct Case {
        std::string text, mustMention;
    } cases[] = {
        {"[1e999]", "number overflow"},
        {"{\"a\": [1,}", "line 1"},
        {"", "unexpected end of input"},
        {"\"\\ud800\"", "surrogate"},
        {std::string(100000, '['), "nested deeper than 64"},
    };
    for (auto& c : cases) {
        ContentValue v;
        std::string err;
        // One text is 100000 brackets long, hence the cut.
        EXPECT_FALSE(content::ParseJson(c.text, v, err)) << c.text.substr(0, 40);
        EXPECT_NE(err.find(c.mustMention), std::string::npos) << err;
        // "[json.exception" begins the messages of nlohmann's JSON exceptions; the caller should
        // get wording without that prefix.
        EXPECT_EQ(err.find("[json.exception"), std::string::npos) << err;
    }
    // A repeated key keeps its last value, and members come in key order, as before.
    ContentValue v;
    std::string err;
    ASSERT_TRUE(content::ParseJson(R"({"b": 1, "a": 2, "b": 3})", v, err)) << err;
    // Three members were written and two remain. The size is asserted first because the next line
    // indexes the list.
    ASSERT_EQ(v.members().size(), 2u);
    EXPECT_EQ(v.members()[0].first, "a");
    EXPECT_EQ(v.get("b")->number(), 3);
}

}  // namespace
}  // namespace kv::test
