// The current view's six clipping planes, and the sphere tree the sea culls
// its patches with.
#pragma once

// A plane a·x + b·y + c·z + d, positive in front; (a, b, c) is unit length
// after extraction, so the value is the signed distance.
struct FrustumPlane {
    float a, b, c, d;
};

class ViewFrustum {
public:
    enum { kRight, kLeft, kBottom, kTop, kFar, kNear, kPlaneCount };

    virtual ~ViewFrustum() = default;
    // Reads the projection and model-view matrices now in effect.
    void Extract();

    FrustumPlane planes[kPlaneCount];
};

class BoundingSphere {
public:
    enum { kOutside = 0, kInside = 1, kIntersecting = 2 };

    BoundingSphere() = default;
    BoundingSphere(const BoundingSphere&) = delete;
    BoundingSphere& operator=(const BoundingSphere&) = delete;
    virtual ~BoundingSphere();

    // Replaces any children by n default ones.
    void MakeChildren(int n);
    // Children are tested only when this sphere straddles a plane, so their
    // states are fresh only then.
    void TestFrustum(const ViewFrustum& frustum);
    // Sets one centre coordinate (0 x, 1 y, 2 z) and moves the whole subtree
    // by the same amount.
    void SetAxis(int axis, float value);

    int cullState = kOutside;
    float centre[3] = {0.0f, 0.0f, 0.0f};
    float radius = 10.0f;
    int childCount = 0;
    BoundingSphere* children = nullptr;

private:
    void MoveAxis(int axis, float delta);
};
