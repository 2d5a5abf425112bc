// Scene and template files under content/, read through the component registry.
//
// A scene file, content/scenes/<name>.json:
//   {"include": ["parts/traffic", ...], "objects": [ <object>, ... ]}
// Included files (content/scenes/<name>.json, same form) add their objects to the same scene
// first; references may cross between them.
// A template file, content/templates/<name>.json: one <object>, the template's root.
// An <object>:
//   {"name": "Car", "tag": "Player", "layer": 8 or "LayerName", "active": true,
//    "position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z],
//    "components": [{"type": "Rigidbody", "mass": 1200, ...}, ...],
//    "children": [ <object>, ... ]}
//   or {"instance": "templateName", "name": ..., "position": ..., "rotation": ..., "active": ...}
//   to place a copy of a template.
// References: {"ref": "Root/Child"} names an object of the same file by its path (in a template
// file the path starts below the root, and "." is the root); {"template": "name"} a template.
// A file with an unknown component or field, a wrong type, a number out of its field's range or
// a dangling reference is refused with the file, the object path and the field in the message,
// and nothing of it is kept. Included part and template names stay inside their folders.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentDir.h"
#include "engine/core/ContentValue.h"
#include "engine/core/Engine.h"

namespace kv {

// Templates by name: built in code (Add) or read from content/templates on first use.
class TemplateLibrary : public EngineModule {
  public:
    static TemplateLibrary& Of(Engine& e);  // adds the module when missing
    void Add(const std::string& name, SceneObject* root);
    // A template built in code on first use: the builder makes the tree with
    // Engine::CreateTemplate / CreateObject(name, parent) and returns its root.
    void AddBuilder(const std::string& name, std::function<SceneObject*(Engine&)> builder);
    // Null (and logged) when there is no such template or its file is refused.
    SceneObject* Get(std::string_view name);
    bool Has(std::string_view name) const;

  private:
    std::unordered_map<std::string, Handle<SceneObject>> templates_;
    std::unordered_map<std::string, std::function<SceneObject*(Engine&)>> builders_;
    std::vector<std::string> building_;  // file templates being read, innermost last
    Engine* engine_ = nullptr;
};

namespace content {

// Limits on what one content file may ask for; a file beyond any of them is refused.
inline constexpr size_t kMaxContentFileBytes = size_t(8) << 20;
inline constexpr size_t kMaxContentDepth = 64;                // lists and records inside one another
inline constexpr size_t kMaxContentValues = size_t(1) << 18;  // each may become an object

// Never throws: malformed text, numbers beyond a double and the limits above give an error.
bool ParseJson(std::string_view text, ContentValue& out, std::string& error);
// The error, when asked for, says why ("cannot be read", "larger than 8 MiB").
bool ReadTextFile(const std::string& path, std::string& out, std::string* error = nullptr);
// The path of <content>/<folder>/<name><extension>, or false and why when the name is absolute,
// has a "." or ".." part or otherwise resolves (links followed) outside <content>/<folder>.
bool ContentFile(std::string_view folder, std::string_view name, std::string_view extension,
                 std::string& path, std::string& error);

// Builds the objects of a scene file into the active scene of the engine.
bool BuildSceneFromText(Engine& e, std::string_view text, const std::string& fileLabel, std::string& error);
bool BuildSceneFromFile(Engine& e, const std::string& path, std::string& error);
// Builds a template tree from a template file's text; null and an error when refused.
SceneObject* BuildTemplateFromText(Engine& e, std::string_view text, const std::string& fileLabel,
                                   std::string& error);

// Lets Engine::LoadScene find content/scenes/<name>.json for names with no registered builder.
void InstallSceneResolver(Engine& e);

}  // namespace content
}  // namespace kv
