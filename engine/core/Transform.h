// Position, rotation and scale of a scene object, local to its parent, and the hierarchy.
//
// World values are computed from the parent chain and cached; setting any value marks the
// subtree dirty. `hasChanged` is raised by every set so that the physics layer can tell a
// transform moved by code from one it wrote itself.
#pragma once

#include <string_view>
#include <vector>

#include "engine/alloc/PoolAllocator.h"
#include "engine/math/Math.h"

namespace kv {

class SceneObject;

enum class Space { Self, World };

class Transform {
  public:
    explicit Transform(SceneObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return *owner_; }

    // Local values, relative to the parent.
    const Vec3& localPosition() const { return localPos_; }
    const Quat& localRotation() const { return localRot_; }
    const Vec3& localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return EulerFromQuat(localRot_); }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(QuatFromEuler(degrees)); }

    // World values.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEulerAngles(const Vec3& degrees) { setRotation(QuatFromEuler(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = kUp);

    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;  // rotation only
    Vec3 InverseTransformDirection(const Vec3& d) const;
    Vec3 TransformVector(const Vec3& v) const;  // rotation and scale
    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;

    // Hierarchy. Children keep their order; a new child goes last.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const PoolVector<Transform*>& children() const { return children_; }
    // Room for this many children: an object that takes children in play gets it while loading.
    void reserveChildren(size_t n) { children_.reserve(n); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a path of names joined by '/'.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;

    bool hasChanged = false;

  private:
    friend class SceneObject;
    friend class Engine;
    void MarkDirty();
    void RemoveChild(Transform* c);

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    PoolVector<Transform*> children_;
    Vec3 localPos_{0, 0, 0};
    Quat localRot_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{1.f};
    mutable Quat worldRot_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    mutable bool rotDirty_ = true;
};

}  // namespace kv
