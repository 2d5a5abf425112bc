#include "game/garage/PaintMaterials.h"

#include "engine/render/Material.h"

namespace PaintMaterials {

std::shared_ptr<kv::Material> Surface(const std::string& name, const kv::Color& c, float finish) {
    if (auto m = kv::Material::FindNamed(name)) return m;
    // A glossy finish is drawn without the diffuse falloff so it reads as lacquer in the light;
    // matte stays on the lit shader.
    auto m = kv::Material::Create(finish >= 0.6f ? "Custom/bend lm emiss" : "Custom/bend no-lm", c);
    m->name = name;
    m->SetFloat("_Glossiness", finish);
    kv::Material::RegisterNamed(name, m);
    return m;
}

std::shared_ptr<kv::Material> Glow(const std::string& name, const kv::Color& c) {
    if (auto m = kv::Material::FindNamed(name)) return m;
    auto m = kv::Material::Create("Unlit/Additive", c);
    m->name = name;
    kv::Material::RegisterNamed(name, m);
    return m;
}

std::shared_ptr<kv::Material> Ghost() {
    const char* name = "car_widmo";
    if (auto m = kv::Material::FindNamed(name)) return m;
    auto m = kv::Material::Create("Unlit/Additive", kv::Color(0.25f, 0.55f, 0.75f, 0.6f));
    m->name = name;
    m->doubleSided = true;
    kv::Material::RegisterNamed(name, m);
    return m;
}

}  // namespace PaintMaterials
