/*
 * Each factory sets the type tag and fills the one field that goes with it, leaving the rest at
 * their defaults, and lookups read those fields back. Arrays and objects hold their children by
 * value, so a value owns its whole tree.
 */
#include "engine/core/ContentValue.h"

namespace kv {

ContentValue ContentValue::MakeBool(bool b) {
    ContentValue v;
    v.type_ = Type::Bool;
    v.b_ = b;
    return v;
}
ContentValue ContentValue::MakeNumber(double d) {
    ContentValue v;
    v.type_ = Type::Number;
    v.n_ = d;
    return v;
}
ContentValue ContentValue::MakeString(std::string s) {
    ContentValue v;
    v.type_ = Type::String;
    v.s_ = std::move(s);
    return v;
}
ContentValue ContentValue::MakeArray(std::vector<ContentValue> items) {
    ContentValue v;
    v.type_ = Type::Array;
    v.items_ = std::move(items);
    return v;
}
ContentValue ContentValue::MakeObject(std::vector<std::pair<std::string, ContentValue>> members) {
    ContentValue v;
    v.type_ = Type::Object;
    v.members_ = std::move(members);
    return v;
}

// Scans in stored order, so the first of two equal keys wins. Other types have no members and give
// null. The pointer refers into this value and lasts only while members_ is unchanged.
const ContentValue* ContentValue::get(std::string_view key) const {
    for (auto& [k, v] : members_)
        if (k == key) return &v;
    return nullptr;
}

const char* ContentValue::typeName() const {
    switch (type_) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return "boolean";
        case Type::Number:
            return "number";
        case Type::String:
            return "text";
        case Type::Array:
            return "list";
        case Type::Object:
            return "record";
    }
    return "?";
}

}  // namespace kv
