/*
 * Turns JSON text into scene objects and templates. ParseJson feeds the parser's events to
 * ValueBuilder, which makes a ContentValue tree within limits on size, count and depth; FileLoader
 * then walks that tree, creates objects and components, and runs the deferred references last. A
 * refusal at any point destroys what the file had built and reports the file and the place in it.
 * TemplateLibrary sits on top and is also called from below: an object with an "instance" asks it
 * for a template, which may load another file through the same path.
 */
#include "engine/content/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace kv {

// ---------------------------------------------------------------------------------------------

TemplateLibrary& TemplateLibrary::Of(Engine& e) {
    // One library per engine, made on first use; engine_ is set before the module is handed over,
    // since Get needs it to build.
    if (auto* t = e.GetModule<TemplateLibrary>()) return *t;
    auto lib = std::make_unique<TemplateLibrary>();
    lib->engine_ = &e;
    return *e.AddModule(std::move(lib));
}

void TemplateLibrary::Add(const std::string& name, SceneObject* root) {
    templates_[name] = root;
}

void TemplateLibrary::AddBuilder(const std::string& name, std::function<SceneObject*(Engine&)> builder) {
    builders_[name] = std::move(builder);
}

bool TemplateLibrary::Has(std::string_view name) const {
    auto it = templates_.find(std::string(name));
    // An entry can be there with an empty handle, so finding the name is not enough. Builders and
    // files that have not been used yet do not count.
    return it != templates_.end() && it->second;
}

// Looks for a ready template, then a registered builder, then a file under templates/, and stores
// what it makes so later calls return the same root. Failures are not stored: the next call tries
// again and logs again. Returns null on failure.
SceneObject* TemplateLibrary::Get(std::string_view name) {
    auto it = templates_.find(std::string(name));
    if (it != templates_.end() && it->second) return it->second.get();
    if (auto b = builders_.find(std::string(name)); b != builders_.end()) {
        SceneObject* root = b->second(*engine_);
        if (!root) {
            Log::Error("TemplateLibrary", "the builder of template '" + std::string(name) + "' failed");
            return nullptr;
        }
        templates_[std::string(name)] = root;
        return root;
    }
    std::string path, text, why;
    if (!content::ContentFile("templates", name, ".json", path, why)) {
        Log::Error("TemplateLibrary", "template name " + why);
        return nullptr;
    }
    if (!content::ReadTextFile(path, text, &why)) {
        Log::Error("TemplateLibrary",
                   "no template named '" + std::string(name) + "' (" + path + " " + why + ")");
        return nullptr;
    }
    // A template that places itself, directly or through others, would never finish.
    if (std::find(building_.begin(), building_.end(), name) != building_.end()) {
        Log::Error("TemplateLibrary", path + ": template '" + std::string(name) + "' places itself");
        return nullptr;
    }
    if (building_.size() >= 16) {
        Log::Error("TemplateLibrary", path + ": templates placed inside one another more than 16 deep");
        return nullptr;
    }
    building_.emplace_back(name);
    std::string err;
    SceneObject* root = content::BuildTemplateFromText(*engine_, text, path, err);
    // Taken off on failure too, or the name would be refused as placing itself from then on.
    building_.pop_back();
    if (!root) {
        Log::Error("TemplateLibrary", err);
        return nullptr;
    }
    templates_[std::string(name)] = root;
    return root;
}

namespace content {
namespace {

// Builds content values straight from the parser's events, with an explicit stack: no
// recursion a deeply nested file could overflow, and limits on depth and size checked as the
// text is read, before anything large is made.
class ValueBuilder : public nlohmann::json_sax<nlohmann::json> {
  public:
    bool null() override { return Add(ContentValue()); }
    bool boolean(bool b) override { return Add(ContentValue::MakeBool(b)); }
    // Numbers are held as double, so integers beyond 2^53 may lose their last digits.
    bool number_integer(number_integer_t n) override { return Add(ContentValue::MakeNumber(double(n))); }
    bool number_unsigned(number_unsigned_t n) override { return Add(ContentValue::MakeNumber(double(n))); }
    bool number_float(number_float_t d, const string_t&) override {
        if (!std::isfinite(d)) return Refuse("a number is out of range");
        return Add(ContentValue::MakeNumber(d));
    }
    bool string(string_t& s) override { return Add(ContentValue::MakeString(std::move(s))); }
    bool binary(binary_t&) override { return Refuse("binary values are not content"); }
    bool start_object(std::size_t) override { return Open(true); }
    bool key(string_t& k) override {
        // Kept in the frame until its value is complete. A nested record gets a frame of its own,
        // so the outer key is still there when the inner one closes.
        stack_.back().key = std::move(k);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& ex) override {
        // The library's message starts with its own exception tag; the reader needs the rest.
        std::string what = ex.what();
        if (size_t close = what.find("] ");
            what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what.erase(0, close + 2);
        if (what.find("line ") == std::string::npos) what += " (at byte " + std::to_string(position) + ")";
        return Refuse(what);
    }

    ContentValue root;
    std::string error;

  private:
    struct Frame {
        bool object = false;
        std::string key;
        std::vector<ContentValue> items;
        std::vector<std::pair<std::string, ContentValue>> members;
    };
    bool Refuse(std::string why) {
        // The first reason is the one kept. Returning false lets a handler refuse and stop in one
        // statement.
        if (error.empty()) error = std::move(why);
        return false;
    }
    bool Add(ContentValue v) {
        // Lists and records count as well, when they close: [1, 2] is three values.
        if (++count_ > kMaxContentValues)
            return Refuse("more than " + std::to_string(kMaxContentValues) + " values in one file");
        if (stack_.empty()) {
            root = std::move(v);
        } else if (stack_.back().object) {
            stack_.back().members.emplace_back(std::move(stack_.back().key), std::move(v));
        } else {
            stack_.back().items.push_back(std::move(v));
        }
        return true;
    }
    bool Open(bool object) {
        // Tested before the frame is added, so the stack never holds more than kMaxContentDepth.
        // This also bounds the recursion of BuildObject, which walks the finished tree.
        if (stack_.size() >= kMaxContentDepth)
            return Refuse("lists and records nested deeper than " + std::to_string(kMaxContentDepth) +
                          " levels");
        stack_.emplace_back();
        stack_.back().object = object;
        return true;
    }
    bool Close() {
        // The frame has to leave the stack before Add, which puts the new value into whichever
        // frame is on top: the parent's.
        Frame f = std::move(stack_.back());
        stack_.pop_back();
        if (!f.object) return Add(ContentValue::MakeArray(std::move(f.items)));
        // Members in key order, the last of a repeated key winning, as files have always been read.
        std::stable_sort(f.members.begin(), f.members.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::pair<std::string, ContentValue>> unique;
        unique.reserve(f.members.size());
        // The stable sort leaves equal keys in file order, so the last of each run is the one to
        // keep: {"b":1, "a":2, "b":3} sorts to a2, b1, b3 and gives a2, b3.
        for (size_t i = 0; i < f.members.size(); ++i)
            if (i + 1 == f.members.size() || f.members[i + 1].first != f.members[i].first)
                unique.push_back(std::move(f.members[i]));
        return Add(ContentValue::MakeObject(std::move(unique)));
    }
    std::vector<Frame> stack_;
    size_t count_ = 0;
};

// Builds the objects of one file; remembers them for references and for undoing a refusal.
class FileLoader : public LoadContext {
  public:
    FileLoader(Engine& e, std::string file, bool templateFile)
        : engine_(e), file_(std::move(file)), templateFile_(templateFile) {}

    void Defer(std::function<bool(std::string&)> fixup) override {
        // where_ is copied now, because by the time the fixup runs it will have moved on to other
        // objects.
        fixups_.push_back({std::move(fixup), where_});
    }

    SceneObject* FindObject(std::string_view path) override {
        // In a template, paths start below its single root, and "." or an empty path is the root
        // itself. In a scene the first part names a root: "Car/Wheel" looks for Wheel under the
        // root Car.
        if (templateFile_) {
            if (roots_.empty()) return nullptr;
            if (path == "." || path.empty()) return roots_.front();
            Transform* t = roots_.front()->transform().Find(path);
            return t ? &t->gameObject() : nullptr;
        }
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (SceneObject* r : roots_) {
            if (r->name != first) continue;
            if (slash == std::string_view::npos) return r;
            // No return on a miss: roots may share a name, so the next one with the same name is
            // tried too.
            if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }

    SceneObject* FindTemplate(std::string_view name, std::string& error) override {
        SceneObject* t = TemplateLibrary::Of(engine_).Get(name);
        // Get has logged the cause; this text adds only which object needed the template.
        if (!t) error = "template '" + std::string(name) + "' cannot be loaded";
        return t;
    }

    // Builds one record and, by recursion, its children; a null parent makes a root. On failure it
    // returns false with error filled in and leaves what it has made in place, for the caller to
    // remove with Undo.
    bool BuildObject(const ContentValue& v, Transform* parent, const std::string& parentPath,
                     SceneObject*& out, std::string& error) {
        if (!v.isObject()) return Fail(error, parentPath, "an object must be a record");
        std::string name = "GameObject";
        if (const ContentValue* n = v.get("name")) {
            if (!n->isString()) return Fail(error, parentPath, "\"name\" must be a text");
            name = n->string();
        }
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        where_ = path;

        // Placement and the active flag are read before anything is created, so a mistake in them
        // leaves no object behind.
        Vec3 pos(0), euler(0), scale(1);
        std::string err;
        if (const ContentValue* p = v.get("position"); p && !ReadValue(pos, *p, *this, err))
            return Fail(error, path, "position: " + err);
        if (const ContentValue* r = v.get("rotation"); r && !ReadValue(euler, *r, *this, err))
            return Fail(error, path, "rotation: " + err);
        if (const ContentValue* s = v.get("scale"); s && !ReadValue(scale, *s, *this, err))
            return Fail(error, path, "scale: " + err);
        bool active = true;
        if (const ContentValue* a = v.get("active"); a && !ReadValue(active, *a, *this, err))
            return Fail(error, path, "active: " + err);

        SceneObject* o = nullptr;
        if (const ContentValue* inst = v.get("instance")) {
            if (!inst->isString()) return Fail(error, path, "\"instance\" must name a template");
            SceneObject* t = FindTemplate(inst->string(), err);
            if (!t) return Fail(error, path, err);
            // A position or rotation missing from the record goes in as zero, whereas a missing
            // name or scale keeps the template's own.
            o = engine_.Instantiate(t, pos, QuatFromEuler(euler), parent);
            if (!o) return Fail(error, path, "template '" + inst->string() + "' could not be copied");
            if (v.get("name")) o->name = name;
            if (v.get("scale")) o->transform().setLocalScale(scale);
            // The file gives placement relative to the parent, so under a parent it is written
            // again as local values.
            if (parent) {
                o->transform().setLocalPosition(pos);
                o->transform().setLocalRotation(QuatFromEuler(euler));
            }
        } else {
            // Only the root of a template file is made as a template; its children are ordinary
            // objects attached below it.
            if (!parent && templateFile_)
                o = engine_.CreateTemplate(name);
            else
                o = engine_.CreateObject(name, parent);
            o->transform().setLocalPosition(pos);
            o->transform().setLocalEulerAngles(euler);
            o->transform().setLocalScale(scale);
        }
        // Recorded before anything else can fail, so Undo finds it. Children need no entry, as
        // they hang below a root.
        if (!parent) roots_.push_back(o);
        out = o;
        // Done before the components are attached, so they join an object that is already
        // inactive.
        if (!active) o->SetActive(false);

        // A key that is not known refuses the file, so a misspelt one is reported and not silently
        // ignored.
        for (auto& [key, val] : v.members()) {
            if (key == "name" || key == "position" || key == "rotation" || key == "scale" ||
                key == "active" || key == "instance" || key == "components" || key == "children")
                continue;
            if (key == "tag") {
                if (!val.isString()) return Fail(error, path, "\"tag\" must be a text");
                o->tag = val.string();
            } else if (key == "layer") {
                if (val.isString()) {
                    int l = Layers::NameToLayer(val.string());
                    if (l < 0) return Fail(error, path, "layer: unknown layer name '" + val.string() + "'");
                    // A layer given by name is looked up now, so the name must be known to Layers
                    // before the file is loaded.
                    o->layer = l;
                } else if (val.isNumber() && detail::FitsInteger<int>(val.number()) && val.number() >= 0 &&
                           val.number() < 32) {
                    o->layer = int(val.number());
                } else {
                    return Fail(error, path, "layer: expected a layer name or a number 0-31");
                }
            } else {
                return Fail(error, path, "unknown key '" + key + "'");
            }
        }

        if (const ContentValue* comps = v.get("components")) {
            if (!comps->isArray()) return Fail(error, path, "\"components\" must be a list");
            for (const ContentValue& c : comps->items()) {
                const ContentValue* type = c.isObject() ? c.get("type") : nullptr;
                if (!type || !type->isString()) return Fail(error, path, "a component needs a \"type\"");
                const TypeTable* table = ComponentRegistry::Find(type->string());
                if (!table || !table->create)
                    return Fail(error, path, "unknown component type '" + type->string() + "'");
                // Owned here until it is attached, so a refused field frees it on return. Fixups
                // deferred for it by then are not run, because RunFixups is called only after the
                // whole build succeeds.
                std::unique_ptr<Component> comp = table->create();
                Component* raw = comp.get();
                for (auto& [key, val] : c.members()) {
                    if (key == "type") continue;
                    if (key == "enabled") {
                        bool en = true;
                        if (!ReadValue(en, val, *this, err))
                            return Fail(error, path, type->string() + ".enabled: " + err);
                        raw->set_enabled(en);
                        continue;
                    }
                    const FieldEntry* f = table->find(key);
                    if (!f) return Fail(error, path, type->string() + "." + key + ": unknown field");
                    // A field that defers its reference takes this text along, so a late failure
                    // still names the component and field.
                    where_ = path + ": " + type->string() + "." + key;
                    if (!f->read(static_cast<Component*>(raw), val, *this, err))
                        return Fail(error, path, type->string() + "." + key + ": " + err);
                }
                where_ = path;
                // Attached after its fields are read, so the object receives a component that
                // already has its values from the file.
                o->AttachComponent(std::move(comp));
            }
        }
        if (const ContentValue* children = v.get("children")) {
            if (!children->isArray()) return Fail(error, path, "\"children\" must be a list");
            for (const ContentValue& ch : children->items()) {
                SceneObject* child = nullptr;
                // The inner call has filled in error with the child's full path, so it is passed
                // up unchanged.
                if (!BuildObject(ch, &o->transform(), path, child, error)) return false;
            }
        }
        return true;
    }

    // Runs after every object is built, so a reference may point to one that comes later in the
    // file. Stops at the first failure.
    bool RunFixups(std::string& error) {
        for (auto& f : fixups_) {
            std::string err;
            if (!f.fn(err)) {
                error = file_ + ": " + f.where + ": " + err;
                return false;
            }
        }
        return true;
    }

    void Undo() {
        for (SceneObject* r : roots_) engine_.DestroyImmediate(r);
        // Cleared so that no pointers to destroyed objects are left in the list.
        roots_.clear();
    }

    const std::vector<SceneObject*>& roots() const { return roots_; }

  private:
    bool Fail(std::string& error, const std::string& path, const std::string& msg) {
        error = file_ + ": " + (path.empty() ? "(top)" : path) + ": " + msg;
        return false;
    }
    struct Fixup {
        std::function<bool(std::string&)> fn;
        std::string where;
    };
    Engine& engine_;
    std::string file_;
    bool templateFile_;
    std::vector<SceneObject*> roots_;
    std::vector<Fixup> fixups_;
    std::string where_;
};

}  // namespace

// On failure out is left as it was and error holds the reason without a file name, which the
// callers put in front.
bool ParseJson(std::string_view text, ContentValue& out, std::string& error) {
    if (text.size() > kMaxContentFileBytes) {
        error = "larger than " + std::to_string(kMaxContentFileBytes >> 20) + " MiB";
        return false;
    }
    ValueBuilder b;
    bool ok = false;
    try {
        // The two flags refuse text after the first complete value and allow comments in the file.
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &b, nlohmann::json::input_format_t::json,
                                       true, true);
    } catch (const std::exception& e) {
        // Nothing in a file may end the game: whatever the parser throws refuses the file.
        b.error = std::string("not valid JSON: ") + e.what();
        ok = false;
    }
    if (!ok) {
        error = b.error.empty() ? "not valid JSON" : b.error;
        return false;
    }
    out = std::move(b.root);
    return true;
}

bool ReadTextFile(const std::string& path, std::string& out, std::string* error) {
    std::error_code ec;
    // Folders, pipes and devices are refused before the file is opened, as is a path that does not
    // exist.
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = "cannot be read";
        return false;
    }
    // Checked before reading, so a huge file is not pulled into memory. If the size cannot be had,
    // reading goes on and ParseJson still applies the limit to the text.
    if (auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxContentFileBytes) {
        if (error) *error = "larger than " + std::to_string(kMaxContentFileBytes >> 20) + " MiB";
        return false;
    }
    // Binary mode keeps the bytes as they are on disk, so sizes and error positions match the
    // file.
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error) *error = "cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

// Turns a name such as "cars/red" into a path under the given content folder. Success means the
// name is allowed, not that the file exists. On refusal path is left alone and error says why.
bool ContentFile(std::string_view folder, std::string_view name, std::string_view extension,
                 std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    auto refuse = [&](const char* why) {
        error = "'" + std::string(name.substr(0, 80)) + "' " + why;
        return false;
    };
    if (name.empty()) return refuse("is not a name");
    if (name.size() > 200) return refuse("is too long a name");
    if (name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return refuse("is not a name inside the content folder");
    // Checks each part between slashes. The loop runs while start <= size so that a trailing slash
    // is seen: "cars/" has an empty part at position 5 and is refused, like "a//b" and "../a".
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part == ".." || part == "." || part.empty()) return refuse("leaves the content folder");
        start = end + 1;
    }
    fs::path base = fs::path(ContentDir()) / fs::path(std::string(folder));
    fs::path file = base / fs::path(std::string(name) + std::string(extension));
    // Compared once links are followed, so a link inside the folder cannot point out of it.
    std::error_code ec;
    fs::path cbase = fs::weakly_canonical(base, ec);
    if (ec) return refuse("cannot be looked up");
    fs::path cfile = fs::weakly_canonical(file, ec);
    if (ec) return refuse("cannot be looked up");
    // Compares whole path elements, so a folder "scenes2" does not pass for "scenes". The base has
    // to be used up with something of the file's path left over, which puts the file strictly
    // below it.
    auto [b, f] = std::mismatch(cbase.begin(), cbase.end(), cfile.begin(), cfile.end());
    if (b != cbase.end() || f == cfile.end()) return refuse("leaves the content folder");
    path = file.string();
    return true;
}

bool BuildSceneFromText(Engine& e, std::string_view text, const std::string& fileLabel, std::string& error) {
    ContentValue root;
    std::string err;
    if (!ParseJson(text, root, err)) {
        error = fileLabel + ": " + err;
        return false;
    }
    const ContentValue* objects = root.isObject() ? root.get("objects") : nullptr;
    if (!objects || !objects->isArray()) {
        error = fileLabel + ": (top): a scene file needs a list \"objects\"";
        return false;
    }
    // BeginBuild and EndBuild must pair up, so from here on failures clear ok and fall through to
    // the end without returning.
    e.BeginBuild();
    FileLoader loader(e, fileLabel, false);
    bool ok = true;
    // Included parts first, then this file's own objects, all in one loader.
    std::vector<ContentValue> parts;
    if (const ContentValue* inc = root.get("include")) {
        if (!inc->isArray()) {
            error = fileLabel + ": (top): \"include\" must be a list of scene part names";
            ok = false;
        } else {
            for (const ContentValue& n : inc->items()) {
                std::string text2, path, why;
                ContentValue part;
                const ContentValue* objs = nullptr;
                if (!n.isString()) {
                    error =
                        fileLabel + ": (top): include: expected scene part names, found a " + n.typeName();
                    ok = false;
                } else if (!ContentFile("scenes", n.string(), ".json", path, why)) {
                    error = fileLabel + ": (top): include: " + why;
                    ok = false;
                } else if (!ReadTextFile(path, text2, &why)) {
                    error = fileLabel + ": (top): included part '" + n.string() + "' " + why;
                    ok = false;
                } else if (!ParseJson(text2, part, err)) {
                    error = path + ": " + err;
                    ok = false;
                } else if (!part.isObject() || !(objs = part.get("objects")) || !objs->isArray()) {
                    error = path + ": (top): a scene part needs a list \"objects\"";
                    ok = false;
                }
                if (!ok) break;
                // A copy, because objs points into part, which ends with this pass of the loop.
                // Only the part's "objects" are taken; an "include" of its own is not followed.
                parts.push_back(*objs);
            }
        }
    }
    parts.push_back(*objects);
    // One loader builds all the parts, so references can cross from one part to another.
    for (size_t p = 0; ok && p < parts.size(); ++p) {
        for (const ContentValue& o : parts[p].items()) {
            SceneObject* made = nullptr;
            if (!loader.BuildObject(o, nullptr, "", made, error)) {
                ok = false;
                break;
            }
        }
    }
    if (ok) ok = loader.RunFixups(error);
    // Undo comes before EndBuild, so the build closes with none of the refused objects in it.
    if (!ok) loader.Undo();
    e.EndBuild();
    return ok;
}

bool BuildSceneFromFile(Engine& e, const std::string& path, std::string& error) {
    std::string text, why;
    if (!ReadTextFile(path, text, &why)) {
        error = path + ": " + why;
        return false;
    }
    return BuildSceneFromText(e, text, path, error);
}

// Here the top record is itself the root object, without an "objects" list. Returns null on
// failure, since Undo has then destroyed whatever made points to.
SceneObject* BuildTemplateFromText(Engine& e, std::string_view text, const std::string& fileLabel,
                                   std::string& error) {
    ContentValue root;
    std::string err;
    if (!ParseJson(text, root, err)) {
        error = fileLabel + ": " + err;
        return nullptr;
    }
    FileLoader loader(e, fileLabel, true);
    SceneObject* made = nullptr;
    bool ok = loader.BuildObject(root, nullptr, "", made, error) && loader.RunFixups(error);
    if (!ok) {
        loader.Undo();
        return nullptr;
    }
    return made;
}

// Scenes are resolved in two steps: the name is checked and its file located when asked for, and
// the file is read when the returned builder runs. An edit to the file therefore shows the next
// time the builder runs.
void InstallSceneResolver(Engine& e) {
    e.SetSceneResolver([](std::string_view name) -> SceneBuilder {
        std::string path, why;
        if (!ContentFile("scenes", name, ".json", path, why)) {
            Log::Error("SceneLoader", "scene name " + why);
            return {};
        }
        std::error_code ec;
        // A missing file gives an empty builder without a log line, leaving the engine to deal
        // with the unknown name; a name that is not allowed is logged above.
        if (!std::filesystem::is_regular_file(path, ec)) return {};
        // path is captured by value, because the builder outlives this call.
        return [path](Engine& eng, Scene&) {
            std::string err;
            if (!BuildSceneFromFile(eng, path, err)) {
                Log::Error("SceneLoader", err);
                return false;
            }
            return true;
        };
    });
}

}  // namespace content
}  // namespace kv
