// The play scene's camera: the world point shown at the window centre.
#pragma once

#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/world/vec2d.h"

class View {
public:
    View() : position(0.0f, 0.0f) {}

    // World point to window point, not truncated.
    Vec2D toScreen(const Vec2D& p) const;
    // A copy of the camera position.
    Vec2D getPosition() const { return Vec2D(position); }
    // Copies p into the camera position.
    void setPosition(const Vec2D& p)
    {
        position.x = p.x;
        position.y = p.y;
    }

    Vec2D position;
};

// The window point that shows the camera position: the window's centre.
constexpr int kScreenCentrePixelX = kWindowWidth / 2;
constexpr int kScreenCentrePixelY = kWindowHeight / 2;
constexpr float kScreenCentreX = float(kScreenCentrePixelX);
constexpr float kScreenCentreY = float(kScreenCentrePixelY);
