/*
 * Holds the tables that tie component names and C++ types to their fields, and converts content
 * values into field values. Registration fills the tables; lookups by name or type then hand them
 * to ReadRecord, which runs each field's own reader, and to the visitors that walk references.
 * Readers return false with a message in err, and an enclosing level can put its field name in
 * front. A reference to an object of the same file is only checked for form at first and is
 * resolved later through the load context.
 */
#include "engine/core/Registry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <unordered_map>

#include "engine/core/Log.h"

namespace kv {
namespace {
struct Tables {
    std::deque<TypeTable> types;  // stable addresses
    std::unordered_map<std::string, TypeTable*> byName;
    std::unordered_map<std::type_index, TypeTable*> byType;
    // Struct tables are in no map: the pointer AddStruct returns is the way to reach one, and the
    // deque keeps it valid as more are added.
    std::deque<TypeTable> structs;
    std::unordered_map<std::type_index, EnumTable> enums;
};
Tables& R() {
    static Tables t;
    return t;
}
}  // namespace

TypeTable* ComponentRegistry::Add(const std::string& name, std::type_index type) {
    Tables& r = R();
    auto it = r.byType.find(type);
    if (it != r.byType.end()) {
        // Registering again replaces the table, so registration functions may run more than once.
        it->second->fields.clear();
        // The table keeps its address and its first name, so pointers handed out earlier stay
        // valid while the caller adds the fields again.
        return it->second;
    }
    r.types.emplace_back();
    TypeTable* t = &r.types.back();
    t->name = name;
    r.byName[name] = t;
    r.byType.emplace(type, t);
    return t;
}

TypeTable* ComponentRegistry::AddStruct(const std::string& name) {
    R().structs.emplace_back();
    TypeTable* t = &R().structs.back();
    t->name = name;
    return t;
}

void ComponentRegistry::AddEnum(std::type_index type, EnumTable t) {
    R().enums[type] = std::move(t);
}

const TypeTable* ComponentRegistry::Find(std::string_view name) {
    auto it = R().byName.find(std::string(name));
    return it == R().byName.end() ? nullptr : it->second;
}

const TypeTable* ComponentRegistry::FindFor(const Component& c) {
    // typeid on the reference gives the object's dynamic type, and the match is exact: an
    // unregistered class derived from a registered one finds no table.
    auto it = R().byType.find(std::type_index(typeid(c)));
    return it == R().byType.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    const TypeTable* t = Find(name);
    // A table without a create function gives null, just as an unknown name does.
    if (!t || !t->create) return nullptr;
    return t->create();
}

void ComponentRegistry::RemapReferences(Component& c, const RefVisitor& fn) {
    const TypeTable* t = FindFor(c);
    if (!t) return;
    for (auto& f : t->fields) f.visit(static_cast<Component*>(&c), fn);
}

namespace detail {

const EnumTable* EnumTableOf(std::type_index t) {
    auto it = R().enums.find(t);
    return it == R().enums.end() ? nullptr : &it->second;
}

// Puts a list position in front of an element's message: index 2 with "expected a finite number"
// gives "[2]: expected a finite number".
std::string IndexedError(size_t index, const std::string& error) {
    std::string s = "[";
    s.append(std::to_string(index)).append("]: ").append(error);
    return s;
}

bool ReadNumber(double& out, const ContentValue& v, std::string& err) {
    // The comma operator stores the message and then returns false; the readers below use the same
    // form.
    if (!v.isNumber()) return err = std::string("expected a number, found ") + v.typeName(), false;
    if (!std::isfinite(v.number())) return err = "expected a finite number", false;
    out = v.number();
    return true;
}

std::string NumberText(double d) {
    char buf[32];
    // 17 significant digits are enough to tell any two doubles apart, so 0.1 prints as
    // 0.10000000000000001. The longest such text, with sign and exponent, fits in the buffer.
    std::snprintf(buf, sizeof buf, "%.17g", d);
    return buf;
}

namespace {
// A component of a vector or colour: a number a float holds without becoming infinite.
bool ReadFloat(float& out, const ContentValue& v) {
    // The comparison is negated rather than reversed so that NaN, which fails every comparison, is
    // refused along with values too large for a float.
    if (!v.isNumber() || !(std::fabs(v.number()) <= double(std::numeric_limits<float>::max()))) return false;
    out = float(v.number());
    return true;
}
}  // namespace

bool ReadVec(float* out, int n, const ContentValue& v, std::string& err) {
    if (!v.isArray() || int(v.items().size()) != n)
        return err = "expected a list of " + std::to_string(n) + " numbers", false;
    // The buffer limits n to 4. Reading into it first leaves the caller's vector untouched when a
    // later element fails.
    float tmp[4];
    for (int i = 0; i < n; ++i)
        if (!ReadFloat(tmp[i], v.items()[i]))
            return err = "expected a list of " + std::to_string(n) + " numbers in range", false;
    std::copy_n(tmp, n, out);
    return true;
}

bool ReadColor(Color& out, const ContentValue& v, std::string& err) {
    if (v.isString()) {
        const std::string& s = v.string();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            unsigned long x = std::strtoul(s.c_str() + 1, &end, 16);
            // The scan must end at the terminator: "#12345g" stops at the g and falls through to
            // the error.
            if (end && *end == '\0') {
                // Six digits get an opaque alpha appended, so both forms unpack alike: "#ff8000"
                // becomes 0xff8000ff, giving red 1, green 128/255, blue 0 and alpha 1.
                if (s.size() == 7) x = (x << 8) | 0xff;
                out = Color(float((x >> 24) & 0xff) / 255.f, float((x >> 16) & 0xff) / 255.f,
                            float((x >> 8) & 0xff) / 255.f, float(x & 0xff) / 255.f);
                return true;
            }
        }
        return err = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"", false;
    }
    if (v.isArray() && (v.items().size() == 3 || v.items().size() == 4)) {
        // The fourth entry stays 1 when the list has three numbers, which makes the colour opaque.
        // Components are not clamped, so values above 1 pass through.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.items().size(); ++i) {
            if (!ReadFloat(c[i], v.items()[i]))
                return err = "expected colour components as numbers in range", false;
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    return err = "expected a colour", false;
}

bool ReadEnum(long long& out, std::type_index t, const ContentValue& v, std::string& err) {
    const EnumTable* e = EnumTableOf(t);
    if (v.isNumber()) {
        double d = v.number();
        if (!FitsInteger<long long>(d))
            return err = "expected an enumeration name or whole number, found " + NumberText(d), false;
        out = static_cast<long long>(d);
        // With no registered table a whole number is accepted as it is, while a name cannot be
        // looked up and fails below. The number is already in out before the check against the
        // named values, so callers may rely on out only when the result is true.
        if (!e) return true;
        // A number must be one of the named values: anything else is no value of the type.
        for (auto& [n, val] : e->values)
            if (val == out) return true;
        return err = NumberText(d) + " is not a value of " + e->name, false;
    }
    if (!v.isString()) return err = "expected an enumeration name", false;
    if (!e) return err = "enumeration type is not registered", false;
    for (auto& [n, val] : e->values)
        if (n == v.string()) {
            out = val;
            return true;
        }
    return err = "'" + v.string() + "' is not a value of " + e->name, false;
}

bool ReadRecord(void* obj, const TypeTable& table, const ContentValue& v, LoadContext& ctx,
                std::string& err) {
    if (!v.isObject()) return err = std::string("expected a record, found ") + v.typeName(), false;
    // Fields are written in the order the content lists them, and those before a failing one keep
    // their new values. Fields that the content omits are left as they were.
    for (auto& [k, val] : v.members()) {
        const FieldEntry* f = table.find(k);
        if (!f) return err = "unknown field '" + k + "' of " + table.name, false;
        if (!f->read(obj, val, ctx, err)) {
            // Each nested record adds its key in front, so the message grows into a path such as
            // "outer: inner: expected a finite number".
            err = k + ": " + err;
            return false;
        }
    }
    return true;
}

void VisitRecord(void* obj, const TypeTable& table, const RefVisitor& fn) {
    for (auto& f : table.fields) f.visit(obj, fn);
}

bool ReadObjectRef(const ContentValue& v, LoadContext& ctx, std::string& err,
                   std::function<bool(SceneObject*, std::string&)> assign) {
    if (v.isNull()) return assign(nullptr, err);
    if (!v.isObject()) return err = "expected a reference {\"ref\": path} or {\"template\": name}", false;
    if (const ContentValue* r = v.get("ref")) {
        if (!r->isString()) return err = "\"ref\" must be a text", false;
        std::string path = r->string();
        // The target may not be built yet, so the lookup waits. The path and assign are captured
        // by value because they are gone by then; ctx is captured by reference and must outlive
        // the deferred call, as must whatever assign writes to. Returning true here only means the
        // reference is well formed; an unknown path is reported when the deferred call runs.
        ctx.Defer([&ctx, path, assign](std::string& e) {
            SceneObject* o = ctx.FindObject(path);
            if (!o) return e = "reference to '" + path + "' does not name an object of this file", false;
            return assign(o, e);
        });
        return true;
    }
    if (const ContentValue* t = v.get("template")) {
        if (!t->isString()) return err = "\"template\" must be a text", false;
        // Templates are looked up at once, so the template must be obtainable at this point; a
        // failed lookup leaves its message in err. When a record holds both keys, "ref" is taken
        // and this branch is not reached.
        SceneObject* o = ctx.FindTemplate(t->string(), err);
        if (!o) return false;
        return assign(o, err);
    }
    return err = "expected a reference {\"ref\": path} or {\"template\": name}", false;
}

}  // namespace detail
}  // namespace kv
