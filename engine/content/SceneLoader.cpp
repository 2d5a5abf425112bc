#include "engine/content/SceneLoader.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace kv {

// ---------------------------------------------------------------------------------------------

TemplateLibrary& TemplateLibrary::Of(Engine& e) {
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
    return it != templates_.end() && it->second;
}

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
    std::string path = content::ContentDir() + "/templates/" + std::string(name) + ".json";
    std::string text;
    if (!content::ReadTextFile(path, text)) {
        Log::Error("TemplateLibrary",
                   "no template named '" + std::string(name) + "' (looked for " + path + ")");
        return nullptr;
    }
    std::string err;
    SceneObject* root = content::BuildTemplateFromText(*engine_, text, path, err);
    if (!root) {
        Log::Error("TemplateLibrary", err);
        return nullptr;
    }
    templates_[std::string(name)] = root;
    return root;
}

namespace content {
namespace {

std::string& DirOverride() {
    static std::string d;
    return d;
}

ContentValue Convert(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::boolean:
            return ContentValue::MakeBool(j.get<bool>());
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return ContentValue::MakeNumber(j.get<double>());
        case nlohmann::json::value_t::string:
            return ContentValue::MakeString(j.get<std::string>());
        case nlohmann::json::value_t::array: {
            std::vector<ContentValue> items;
            items.reserve(j.size());
            for (auto& x : j) items.push_back(Convert(x));
            return ContentValue::MakeArray(std::move(items));
        }
        case nlohmann::json::value_t::object: {
            std::vector<std::pair<std::string, ContentValue>> m;
            for (auto it = j.begin(); it != j.end(); ++it) m.emplace_back(it.key(), Convert(it.value()));
            return ContentValue::MakeObject(std::move(m));
        }
        default:
            return ContentValue();
    }
}

// Builds the objects of one file; remembers them for references and for undoing a refusal.
class FileLoader : public LoadContext {
  public:
    FileLoader(Engine& e, std::string file, bool templateFile)
        : engine_(e), file_(std::move(file)), templateFile_(templateFile) {}

    void Defer(std::function<bool(std::string&)> fixup) override {
        fixups_.push_back({std::move(fixup), where_});
    }

    SceneObject* FindObject(std::string_view path) override {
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
            if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }

    SceneObject* FindTemplate(std::string_view name, std::string& error) override {
        SceneObject* t = TemplateLibrary::Of(engine_).Get(name);
        if (!t) error = "template '" + std::string(name) + "' cannot be loaded";
        return t;
    }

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
            o = engine_.Instantiate(t, pos, QuatFromEuler(euler), parent);
            if (!o) return Fail(error, path, "template '" + inst->string() + "' could not be copied");
            if (v.get("name")) o->name = name;
            if (v.get("scale")) o->transform().setLocalScale(scale);
            if (parent) {
                o->transform().setLocalPosition(pos);
                o->transform().setLocalRotation(QuatFromEuler(euler));
            }
        } else {
            if (!parent && templateFile_)
                o = engine_.CreateTemplate(name);
            else
                o = engine_.CreateObject(name, parent);
            o->transform().setLocalPosition(pos);
            o->transform().setLocalEulerAngles(euler);
            o->transform().setLocalScale(scale);
        }
        if (!parent) roots_.push_back(o);
        out = o;
        if (!active) o->SetActive(false);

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
                    o->layer = l;
                } else if (val.isNumber() && val.number() >= 0 && val.number() < 32) {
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
                    where_ = path + ": " + type->string() + "." + key;
                    if (!f->read(static_cast<Component*>(raw), val, *this, err))
                        return Fail(error, path, type->string() + "." + key + ": " + err);
                }
                where_ = path;
                o->AttachComponent(std::move(comp));
            }
        }
        if (const ContentValue* children = v.get("children")) {
            if (!children->isArray()) return Fail(error, path, "\"children\" must be a list");
            for (const ContentValue& ch : children->items()) {
                SceneObject* child = nullptr;
                if (!BuildObject(ch, &o->transform(), path, child, error)) return false;
            }
        }
        return true;
    }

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

std::string ContentDir() {
    if (!DirOverride().empty()) return DirOverride();
    if (const char* env = std::getenv("KORVANE_CONTENT_DIR"); env && *env) return env;
#ifdef KORVANE_CONTENT_DIR
    return KORVANE_CONTENT_DIR;
#else
    return "content";
#endif
}

void SetContentDir(std::string dir) {
    DirOverride() = std::move(dir);
}

bool ParseJson(std::string_view text, ContentValue& out, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false, true);
    if (j.is_discarded()) {
        error = "not valid JSON";
        // A second parse with exceptions gives the position for the message.
        try {
            auto again = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
            (void)again;
        } catch (const nlohmann::json::parse_error& e) {
            error = e.what();
        }
        return false;
    }
    out = Convert(j);
    return true;
}

bool ReadTextFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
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
                std::string text2,
                    path = ContentDir() + "/scenes/" + (n.isString() ? n.string() : "") + ".json";
                ContentValue part;
                const ContentValue* objs = nullptr;
                if (!n.isString() || !ReadTextFile(path, text2)) {
                    error = fileLabel + ": (top): included part " +
                            (n.isString() ? "'" + n.string() + "'" : "?") + " cannot be read";
                    ok = false;
                } else if (!ParseJson(text2, part, err)) {
                    error = path + ": " + err;
                    ok = false;
                } else if (!(objs = part.get("objects")) || !objs->isArray()) {
                    error = path + ": (top): a scene part needs a list \"objects\"";
                    ok = false;
                }
                if (!ok) break;
                parts.push_back(*objs);
            }
        }
    }
    parts.push_back(*objects);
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
    if (!ok) loader.Undo();
    e.EndBuild();
    return ok;
}

bool BuildSceneFromFile(Engine& e, const std::string& path, std::string& error) {
    std::string text;
    if (!ReadTextFile(path, text)) {
        error = path + ": cannot be read";
        return false;
    }
    return BuildSceneFromText(e, text, path, error);
}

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

void InstallSceneResolver(Engine& e) {
    e.SetSceneResolver([](std::string_view name) -> SceneBuilder {
        std::string path = ContentDir() + "/scenes/" + std::string(name) + ".json";
        std::string probe;
        if (!ReadTextFile(path, probe)) return {};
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
