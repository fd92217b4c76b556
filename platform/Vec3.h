/*
 * Plain float aggregates taken by value, with memberwise arithmetic for the vectors and exact
 * float comparison throughout. Each passes its members to a visitor through Fields under short
 * string keys, so whatever reads or writes them needs no code here.
 */
#pragma once
// Small vectors for positions, sizes and anchors.
#include <cmath>

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
    template <class V> void Fields(V& v) { v("x", x); v("y", y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3, Vec3) = default;
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    // Moves `current` toward `target` by at most `maxStep`; lands exactly on it when within reach.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep) {
        Vec3 d = target - current;
        float sqr = d.SqrMagnitude();
        // The zero test keeps the division below from meeting a zero length, and comparing squares
        // spares the root when the target is in reach. From x 0 to 10 with maxStep 4, 100 exceeds
        // 16, so x moves by 10 * (4 / 10) to 4.
        if (sqr == 0 || (maxStep >= 0 && sqr <= maxStep * maxStep)) return target;
        float length = std::sqrt(sqr);
        return current + d * (maxStep / length);
    }
    template <class V> void Fields(V& v) { v("x", x); v("y", y); v("z", z); }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
    template <class V> void Fields(V& v) { v("r", r); v("g", g); v("b", b); v("a", a); }
};
