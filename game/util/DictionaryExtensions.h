// Merging one dictionary into another without overwriting existing keys.
#pragma once

#include <stdexcept>

namespace ExtensionMethods {
namespace DictionaryExtensions {
// Throws std::invalid_argument("Collection is null") for an absent collection.
template <class Map>
void AddRange(Map& source, const Map* collection) {
    if (!collection) throw std::invalid_argument("Collection is null");
    for (auto& [k, v] : *collection)
        if (source.find(k) == source.end()) source.emplace(k, v);
}
}  // namespace DictionaryExtensions
}  // namespace ExtensionMethods

namespace Stuff {
namespace ExtensionMethods {
namespace DictionaryExtensions {
// An absent collection merges nothing.
template <class Map>
void AddRange(Map& source, const Map* collection) {
    if (!collection) return;
    for (auto& [k, v] : *collection)
        if (source.find(k) == source.end()) source.emplace(k, v);
}
}  // namespace DictionaryExtensions
}  // namespace ExtensionMethods
}  // namespace Stuff
