// A parsed content value (number, boolean, text, list or keyed record), independent of the file
// format, so that field tables can read values without pulling the parser into every unit.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

class ContentValue {
  public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    ContentValue() = default;
    static ContentValue MakeBool(bool b);
    static ContentValue MakeNumber(double d);
    static ContentValue MakeString(std::string s);
    static ContentValue MakeArray(std::vector<ContentValue> items);
    static ContentValue MakeObject(std::vector<std::pair<std::string, ContentValue>> members);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }
    bool boolean() const { return b_; }
    double number() const { return n_; }
    const std::string& string() const { return s_; }
    const std::vector<ContentValue>& items() const { return items_; }
    const std::vector<std::pair<std::string, ContentValue>>& members() const { return members_; }
    // The member with this key, or null.
    const ContentValue* get(std::string_view key) const;
    const char* typeName() const;

  private:
    Type type_ = Type::Null;
    bool b_ = false;
    double n_ = 0;
    std::string s_;
    std::vector<ContentValue> items_;
    std::vector<std::pair<std::string, ContentValue>> members_;
};

}  // namespace kv
