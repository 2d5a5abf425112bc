// The registry of component types, record types and enumerations, with the field tables that
// scene and template files are read through and that template copies re-point references with.
//
//   ComponentRegistry::Register<WorldManager>("WorldManager")
//       .Field("GenerationDepth", &WorldManager::GenerationDepth)
//       .Field("carDummyPrefab", &WorldManager::carDummyPrefab);  // Handle<SceneObject>
//   ComponentRegistry::RegisterEnum<GenerationMode>({{"Normal", GenerationMode::Normal}, ...});
//   ComponentRegistry::RegisterStruct<Mob>("Mob").Field("prefab", &Mob::prefab);
//
// Field types: bool, integers, float, double, std::string, Vec2/3/4, Quat (Euler degrees),
// Color ([r,g,b,a] or "#rrggbb[aa]"), registered enums (by name or number), registered records,
// std::vector of any of these, and Handle<SceneObject> / Handle<SomeComponent>, written in files
// as {"ref": "Path/To/Object"} (an object of the same file) or {"template": "name"}.
// References are resolved once every object of the file exists; references held in fields that
// are not registered are not re-pointed when a template is copied.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ContentValue.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace kv {

// Maps the target of a reference to its replacement (itself when unchanged).
using RefVisitor = std::function<Object*(Object*)>;

// What a loader offers to field readers.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    // Runs after every object of the file exists; a fixup that returns false refuses the file.
    virtual void Defer(std::function<bool(std::string& error)> fixup) = 0;
    virtual SceneObject* FindObject(std::string_view path) = 0;
    virtual SceneObject* FindTemplate(std::string_view name, std::string& error) = 0;
};

struct FieldEntry {
    std::string name;
    std::function<bool(void*, const ContentValue&, LoadContext&, std::string&)> read;
    std::function<void(void*, const RefVisitor&)> visit;
};

struct TypeTable {
    std::string name;
    std::vector<FieldEntry> fields;
    std::function<std::unique_ptr<Component>()> create;  // components only
    const FieldEntry* find(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

struct EnumTable {
    std::string name;
    std::vector<std::pair<std::string, long long>> values;
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};
template <class S>
TypeTable*& StructTableOf() {
    static TypeTable* t = nullptr;
    return t;
}
const EnumTable* EnumTableOf(std::type_index t);
// "[i]: error", for an item of a list.
std::string IndexedError(size_t index, const std::string& error);
// A finite number.
bool ReadNumber(double& out, const ContentValue& v, std::string& err);
std::string NumberText(double d);
// True when d is a whole number T can hold; false for fractions, NaN and anything out of range.
template <class T>
bool FitsInteger(double d) {
    static_assert(std::is_integral_v<T>);
    if constexpr (std::is_same_v<T, bool>) {
        return d == 0 || d == 1;
    } else {
        // 2^digits is exact in a double, so the upper bound is exact for every integer type.
        const double hi = std::ldexp(1.0, std::numeric_limits<T>::digits);
        const double lo = std::is_signed_v<T> ? -hi : 0.0;
        return d >= lo && d < hi && d == std::trunc(d);
    }
}
template <class T>
std::string IntegerRangeError(double d) {
    if (d != std::trunc(d)) return "expected a whole number, found " + NumberText(d);
    return "expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
           std::to_string(std::numeric_limits<T>::max()) + ", found " + NumberText(d);
}
bool ReadVec(float* out, int n, const ContentValue& v, std::string& err);
bool ReadColor(Color& out, const ContentValue& v, std::string& err);
bool ReadEnum(long long& out, std::type_index t, const ContentValue& v, std::string& err);
bool ReadRecord(void* obj, const TypeTable& table, const ContentValue& v, LoadContext& ctx, std::string& err);
void VisitRecord(void* obj, const TypeTable& table, const RefVisitor& fn);
// A reference value: sets target to the object (or template root) it names, after the file is built.
bool ReadObjectRef(const ContentValue& v, LoadContext& ctx, std::string& err,
                   std::function<bool(SceneObject*, std::string&)> assign);
}  // namespace detail

template <class T>
bool ReadValue(T& out, const ContentValue& v, LoadContext& ctx, std::string& err) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.isBool()) return err = std::string("expected a boolean, found ") + v.typeName(), false;
        out = v.boolean();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        long long n = 0;
        if (!detail::ReadEnum(n, std::type_index(typeid(T)), v, err)) return false;
        const bool fits = std::is_signed_v<U>
                              ? n >= static_cast<long long>(std::numeric_limits<U>::min()) &&
                                    n <= static_cast<long long>(std::numeric_limits<U>::max())
                              : n >= 0 && static_cast<unsigned long long>(n) <=
                                              static_cast<unsigned long long>(std::numeric_limits<U>::max());
        if (!fits) return err = "enumeration value " + std::to_string(n) + " is out of range", false;
        out = static_cast<T>(static_cast<U>(n));
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        double d = 0;
        if (!detail::ReadNumber(d, v, err)) return false;
        if (!detail::FitsInteger<T>(d)) return err = detail::IntegerRangeError<T>(d), false;
        out = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        double d = 0;
        if (!detail::ReadNumber(d, v, err)) return false;
        if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max())))
            return err = "number " + detail::NumberText(d) + " is out of range", false;
        out = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.isString()) return err = std::string("expected a text, found ") + v.typeName(), false;
        out = v.string();
        return true;
    } else if constexpr (std::is_same_v<T, Vec2>) {
        return detail::ReadVec(&out.x, 2, v, err);
    } else if constexpr (std::is_same_v<T, Vec3>) {
        return detail::ReadVec(&out.x, 3, v, err);
    } else if constexpr (std::is_same_v<T, Vec4>) {
        return detail::ReadVec(&out.x, 4, v, err);
    } else if constexpr (std::is_same_v<T, Quat>) {
        Vec3 e;
        if (!detail::ReadVec(&e.x, 3, v, err)) return false;
        out = QuatFromEuler(e);
        return true;
    } else if constexpr (std::is_same_v<T, Color>) {
        return detail::ReadColor(out, v, err);
    } else if constexpr (detail::IsVector<T>::value) {
        if (!v.isArray()) return err = std::string("expected a list, found ") + v.typeName(), false;
        out.clear();
        out.resize(v.items().size());
        for (size_t i = 0; i < v.items().size(); ++i) {
            // References resolve later into out[i]: the list must not move after this.
            if (!ReadValue(out[i], v.items()[i], ctx, err)) {
                err = detail::IndexedError(i, err);
                return false;
            }
        }
        return true;
    } else if constexpr (detail::IsHandle<T>::value) {
        using Target = typename detail::IsHandle<T>::Target;
        T* slot = &out;
        return detail::ReadObjectRef(v, ctx, err, [slot](SceneObject* o, std::string& e) {
            if (!o) {
                *slot = nullptr;
                return true;
            }
            if constexpr (std::is_same_v<Target, SceneObject>) {
                *slot = o;
                return true;
            } else {
                Target* c = o->GetComponent<Target>();
                if (!c) return e = "object '" + o->name + "' has no component of the field's type", false;
                *slot = c;
                return true;
            }
        });
    } else {
        const TypeTable* t = detail::StructTableOf<T>();
        if (!t) return err = "no field table is registered for this record type", false;
        return detail::ReadRecord(&out, *t, v, ctx, err);
    }
}

// A number that must also lie within [lo, hi]; out is left alone when it does not.
template <class T>
bool ReadInRange(T& out, const ContentValue& v, T lo, T hi, LoadContext& ctx, std::string& err) {
    T x{};
    if (!ReadValue(x, v, ctx, err)) return false;
    if (x < lo || x > hi) {
        if constexpr (std::is_integral_v<T>)
            err = "expected a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", found " +
                  std::to_string(x);
        else
            err = "expected a number from " + detail::NumberText(lo) + " to " + detail::NumberText(hi) +
                  ", found " + detail::NumberText(x);
        return false;
    }
    out = x;
    return true;
}

template <class T>
void VisitRefs(T& value, const RefVisitor& fn) {
    if constexpr (detail::IsVector<T>::value) {
        for (auto& x : value) VisitRefs(x, fn);
    } else if constexpr (detail::IsHandle<T>::value) {
        using Target = typename detail::IsHandle<T>::Target;
        Target* cur = value.get();
        if (!cur) return;
        Object* mapped = fn(static_cast<Object*>(cur));
        if (mapped == static_cast<Object*>(cur)) return;
        if constexpr (std::is_same_v<Target, SceneObject>)
            value = static_cast<SceneObject*>(mapped);
        else
            value = dynamic_cast<Target*>(static_cast<Component*>(mapped));
    } else if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string> && !std::is_same_v<T, Vec2> &&
                         !std::is_same_v<T, Vec3> && !std::is_same_v<T, Vec4> && !std::is_same_v<T, Quat> &&
                         !std::is_same_v<T, Color>) {
        if (const TypeTable* t = detail::StructTableOf<T>()) detail::VisitRecord(&value, *t, fn);
    }
}

// Builder of one type's field table. Component fields receive the object as a Component*.
template <class T>
class FieldTable {
  public:
    explicit FieldTable(TypeTable* t) : table_(t) {}
    template <class M>
    FieldTable& Field(const char* name, M T::*member) {
        FieldEntry e;
        e.name = name;
        e.read = [member](void* p, const ContentValue& v, LoadContext& ctx, std::string& err) {
            return ReadValue(Self(p)->*member, v, ctx, err);
        };
        e.visit = [member](void* p, const RefVisitor& fn) { VisitRefs(Self(p)->*member, fn); };
        table_->fields.push_back(std::move(e));
        return *this;
    }
    // A number field that must also lie within [lo, hi] (counts and sizes that memory follows).
    template <class M>
    FieldTable& Field(const char* name, M T::*member, M lo, M hi) {
        static_assert(std::is_arithmetic_v<M>);
        FieldEntry e;
        e.name = name;
        e.read = [member, lo, hi](void* p, const ContentValue& v, LoadContext& ctx, std::string& err) {
            return ReadInRange(Self(p)->*member, v, lo, hi, ctx, err);
        };
        e.visit = [](void*, const RefVisitor&) {};
        table_->fields.push_back(std::move(e));
        return *this;
    }
    // A field read by a function of the type's own (a mesh by name, a value with a special form).
    FieldTable& Custom(const char* name,
                       std::function<bool(T&, const ContentValue&, LoadContext&, std::string&)> reader) {
        FieldEntry e;
        e.name = name;
        e.read = [reader](void* p, const ContentValue& v, LoadContext& ctx, std::string& err) {
            return reader(*Self(p), v, ctx, err);
        };
        e.visit = [](void*, const RefVisitor&) {};
        table_->fields.push_back(std::move(e));
        return *this;
    }
    // Takes over the fields of a registered base component.
    template <class B>
    FieldTable& Inherit(std::string_view baseName);

  private:
    static T* Self(void* p) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(static_cast<Component*>(p));
        else
            return static_cast<T*>(p);
    }
    TypeTable* table_;
};

class ComponentRegistry {
  public:
    template <class T>
    static FieldTable<T> Register(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>);
        TypeTable* t = Add(name, std::type_index(typeid(T)));
        if constexpr (std::is_default_constructible_v<T>) t->create = [] { return std::make_unique<T>(); };
        return FieldTable<T>(t);
    }
    template <class S>
    static FieldTable<S> RegisterStruct(const std::string& name) {
        TypeTable* t = AddStruct(name);
        detail::StructTableOf<S>() = t;
        return FieldTable<S>(t);
    }
    template <class E>
    static void RegisterEnum(const std::string& name, std::vector<std::pair<std::string, E>> values) {
        EnumTable t;
        t.name = name;
        for (auto& [n, v] : values) t.values.emplace_back(n, static_cast<long long>(v));
        AddEnum(std::type_index(typeid(E)), std::move(t));
    }

    static const TypeTable* Find(std::string_view name);
    static const TypeTable* FindFor(const Component& c);
    static std::unique_ptr<Component> Create(std::string_view name);
    static void RemapReferences(Component& c, const RefVisitor& fn);
    static bool IsRegistered(std::string_view name) { return Find(name) != nullptr; }

  private:
    static TypeTable* Add(const std::string& name, std::type_index type);
    static TypeTable* AddStruct(const std::string& name);
    static void AddEnum(std::type_index type, EnumTable t);
};

template <class T>
template <class B>
FieldTable<T>& FieldTable<T>::Inherit(std::string_view baseName) {
    static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<Component, B>);
    if (const TypeTable* b = ComponentRegistry::Find(baseName))
        for (auto& f : b->fields) table_->fields.push_back(f);
    return *this;
}

}  // namespace kv
