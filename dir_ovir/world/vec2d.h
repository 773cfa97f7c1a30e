// Two 32-bit floats with in-place arithmetic: world positions in pixels and
// velocities in pixels per frame. x grows to the right, y downwards.
//
// Every operation computes in double precision and rounds once, when a
// component is stored. For sums of two floats this gives the same bits as
// float arithmetic; for the blends of the player and the camera it decides
// the last bit, so it is the rule everywhere.
#pragma once

#include <cmath>

class Vec2D {
public:
    Vec2D(float x_, float y_) : x(x_), y(y_) {}
    Vec2D(const Vec2D& other) = default;
    Vec2D& operator=(const Vec2D& other) = default;

    void add(const Vec2D& v)
    {
        x = static_cast<float>(double(x) + double(v.x));
        y = static_cast<float>(double(y) + double(v.y));
    }
    void sub(const Vec2D& v)
    {
        x = static_cast<float>(double(x) - double(v.x));
        y = static_cast<float>(double(y) - double(v.y));
    }
    void mul(float s)
    {
        x = static_cast<float>(double(s) * double(x));
        y = static_cast<float>(double(s) * double(y));
    }
    // s is not tested: dividing by 0 follows IEEE arithmetic.
    void div(float s)
    {
        x = static_cast<float>(double(x) / double(s));
        y = static_cast<float>(double(y) / double(s));
    }
    // Only an exact zero length is skipped; NaN or infinity still divides.
    void normalize()
    {
        const float l = length();
        if (l == 0.0f)
            return;
        x = static_cast<float>(double(x) / double(l));
        y = static_cast<float>(double(y) / double(l));
    }
    float length() const { return static_cast<float>(std::sqrt(squaredSum())); }
    float lengthSquared() const { return static_cast<float>(squaredSum()); }

    float x;
    float y;

private:
    double squaredSum() const { return double(x) * double(x) + double(y) * double(y); }
};
