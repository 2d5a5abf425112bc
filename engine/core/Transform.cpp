/*
 * Keeps each transform's local position, rotation and scale as the stored truth and derives world
 * values from the parent chain. World setters convert into the parent's space, store local values
 * and mark the subtree dirty; the matrix is rebuilt on the next read. World rotation and scale are
 * not cached but multiplied up the chain on each call. Reparenting rewrites the local values when
 * the world pose has to stay, then lets the owner react to a changed active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace kv {

// Walks the whole subtree even when this node is already dirty. A child may have been read and
// cleaned since, and each descendant's hasChanged must be raised as well.
void Transform::MarkDirty() {
    hasChanged = true;
    if (dirty_) {
        // Children of a dirty transform are dirty already unless one was read since; mark anyway.
    }
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::setLocalPosition(const Vec3& p) {
    localPos_ = p;
    MarkDirty();
}
void Transform::setLocalRotation(const Quat& q) {
    // Normalized so that products along the parent chain stay pure rotations.
    localRot_ = glm::normalize(q);
    MarkDirty();
}
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

// Reading a dirty node also refreshes its dirty ancestors through the recursion. The reference
// points at the cached matrix, so its contents change when a later read rebuilds it.
const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Applied right to left: scale, then rotate, then move. With scale 2 and position (5,0,0),
        // the local point (1,0,0) lands at (7,0,0).
        Mat4 local = glm::translate(Mat4(1.f), localPos_) * glm::mat4_cast(localRot_) *
                     glm::scale(Mat4(1.f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

// Composed from quaternions instead of being taken out of the matrix, so scale does not disturb
// it.
Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRot_ : localRot_;
}

// Multiplies scales per axis and ignores the rotations between levels, so it is an approximation
// when a rotated child sits under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vec3& p) {
    if (parent_)
        localPos_ = Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1.f));
    else
        localPos_ = p;
    MarkDirty();
}

void Transform::setRotation(const Quat& q) {
    // World rotation is parent * local, so local is inverse(parent) * world.
    localRot_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    // Physics writes every moving body back this way each step: one walk of the subtree, not two.
    if (parent_) {
        localPos_ = Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1.f));
        localRot_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    } else {
        localPos_ = p;
        localRot_ = glm::normalize(q);
    }
    MarkDirty();
}

// In Self space the offset is turned by the world rotation but not scaled, so a step of 1 is one
// world unit whatever the scale.
void Transform::Translate(const Vec3& d, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * d : d));
}

// Multiplying on the right turns about the object's own axes; multiplying the world rotation on
// the left turns about the world's axes.
void Transform::Rotate(const Vec3& euler, Space space) {
    Quat r = QuatFromEuler(euler);
    if (space == Space::Self)
        setLocalRotation(localRot_ * r);
    else
        setRotation(r * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    Quat r = AngleAxis(degrees, axis);
    if (space == Space::Self)
        setLocalRotation(localRot_ * r);
    else
        setRotation(r * rotation());
}

void Transform::LookAt(const Vec3& p, const Vec3& up) {
    Vec3 d = p - position();
    // A target on top of the object gives no direction to face, so the rotation is left alone.
    if (glm::length(d) < 1e-6f) return;
    setRotation(LookRotation(d, up));
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1.f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1.f));
}
Vec3 Transform::TransformDirection(const Vec3& d) const {
    return rotation() * d;
}
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
    return glm::inverse(rotation()) * d;
}
Vec3 Transform::TransformVector(const Vec3& v) const {
    return Vec3(localToWorldMatrix() * Vec4(v, 0.f));
}

void Transform::RemoveChild(Transform* c) {
    auto it = std::find(children_.begin(), children_.end(), c);
    if (it != children_.end()) children_.erase(it);
}

// A null parent makes this a root. With worldPositionStays false the local values are kept, so the
// object moves along with its new parent.
void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    if (p && (p == this || p->IsChildOf(this))) return;  // would make a cycle
    // World pose and active state must be read before the links change, since they depend on the
    // old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    if (parent_) parent_->RemoveChild(this);
    parent_ = p;
    if (p) p->children_.push_back(this);
    if (worldPositionStays) {
        localPos_ = p ? Vec3(glm::inverse(p->localToWorldMatrix()) * Vec4(wp, 1.f)) : wp;
        localRot_ = p ? glm::normalize(glm::inverse(p->rotation()) * wr) : wr;
        Vec3 ps = p ? p->lossyScale() : Vec3(1.f);
        // Divides out the parent's scale per axis: world 6 under a parent of 2 gives local 3. A
        // parent axis of 0 cannot be divided out, so the world value is stored instead.
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    MarkDirty();
    owner_->OnHierarchyActiveMaybeChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& c = parent_->children_;
    return int(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::find(c.begin(), c.end(), this));
    // Clamped after the removal, so the index counts the remaining siblings. In A, B, C, moving A
    // to 2 leaves B, C and inserts at the end: B, C, A. SetAsLastSibling relies on this by passing
    // the full count.
    index = std::clamp(index, 0, int(c.size()));
    c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(int(parent_->children_.size()));
}

// An empty path returns this transform. At each level the first child with a matching name is
// taken, with no return to a later one of the same name if the rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace kv
