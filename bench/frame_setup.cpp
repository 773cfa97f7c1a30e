/*
 * Builds a repeatable play-scene frame and runs it either through the game or as bare SDL calls.
 * The constructor scans the map for a camera place, poses the player there, saves that state and
 * records the draw calls of one frame. The game path restores the saved state before each run,
 * while the reference path replays the recorded list and touches no game state. startHeadless has
 * to come first, since the scene draws as soon as it is built.
 */
#include "bench/frame_setup.h"

#include "dir_ovir/flow/start.h"
#include "dir_ovir/world/field.h"
#include "yarn/yarn.h"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace bench {

namespace {

constexpr int kScreenCellsX = 20, kScreenCellsY = 15;

// Non-air cells in the 20 x 15 cells of a screen whose top-left cell is (x, y).
int busyCells(const Field& field, int x, int y)
{
    int count = 0;
    for (int j = 0; j < kScreenCellsY; ++j)
        for (int i = 0; i < kScreenCellsX; ++i)
            count += field.getTile(x + i, y + j) != Empty ? 1 : 0;
    return count;
}

// Tests the 2 x 2 cells whose top-left cell is (x, y).
bool airBlock(const Field& field, int x, int y)
{
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            if (field.getTile(x + i, y + j) != Empty)
                return false;
    return true;
}

}  // namespace

const char* frameKindName(FrameKind kind)
{
    switch (kind) {
    case FrameKind::OpenAir: return "open_air";
    case FrameKind::Dense: return "dense";
    case FrameKind::ItemMessage: return "item_message";
    }
    return "?";
}

void startHeadless()
{
    if (chdir(QUORVIX_SOURCE_DIR) != 0)
        throw std::runtime_error("cannot enter " QUORVIX_SOURCE_DIR);
    startGame(kToolStart);
}

PlayFrame::PlayFrame(FrameKind kind) : game_(std::make_unique<GameMain>(data_))
{
    Field& field = game_->field;
    // The screen with the fewest or the most cells to draw, on screen steps.
    int bestX = 0, bestY = 0, best = kind == FrameKind::OpenAir ? 1 << 30 : -1;
    // A screen holds at most 300 cells, so the first one always beats the starting value of best.
    // The strict comparison then keeps the earliest of equal screens.
    for (int y = 0; y + kScreenCellsY <= kFieldSize; y += 5) {
        for (int x = 0; x + kScreenCellsX <= kFieldSize; x += 5) {
            const int busy = busyCells(field, x, y);
            if (kind == FrameKind::OpenAir ? busy < best : busy > best) {
                best = busy;
                bestX = x;
                bestY = y;
            }
        }
    }
    // The body in the air cells nearest the centre, so it touches nothing.
    const int cx = bestX + kScreenCellsX / 2, cy = bestY + kScreenCellsY / 2;
    int bodyX = cx, bodyY = cy;
    // Searches growing squares around the centre, up to 9 cells out; if no block is free, the body
    // stays at the centre.
    for (int r = 0, found = 0; r < 10 && !found; ++r)
        for (int j = -r; j <= r && !found; ++j)
            for (int i = -r; i <= r && !found; ++i)
                if (airBlock(field, cx + i, cy + j)) {
                    bodyX = cx + i;
                    bodyY = cy + j;
                    found = 1;
                }

    Player& player = game_->player;
    player.position = Vec2D(float(bodyX * kCellSize), float(bodyY * kCellSize));
    player.velocity = Vec2D(1.5f, 0.0f);
    player.direction = 1;
    player.state = Playing;
    if (kind == FrameKind::ItemMessage) {
        player.state = ItemGet;
        player.stateTimer = 10;  // the message at rest
        player.lastItem = KeyItemE;
    }
    // The view gets the screen's centre, not its corner: a top-left cell of (5, 10) gives cell
    // (15, 17).
    game_->view.setPosition(Vec2D(float(cx * kCellSize), float(cy * kCellSize)));

    // Saved ahead of the recording draw, so the first restore also undoes what that draw changes
    // in these three.
    saved_.player = player.motion();
    saved_.camera = game_->view.getPosition();
    saved_.fieldFrames = field.frameCount;

    Yarn_setDrawRecorder(&calls_);
    game_->draw();
    Yarn_setDrawRecorder(nullptr);
}

// Only these three are put back; any other state that draw or move advances carries over between
// runs.
void PlayFrame::restore()
{
    game_->player.motion() = saved_.player;
    game_->field.frameCount = saved_.fieldFrames;
    game_->view.setPosition(saved_.camera);
}

void PlayFrame::gameFrame()
{
    restore();
    game_->draw();
    game_->move();
    Yarn_flip();
}

void PlayFrame::referenceFrame()
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    // The rectangles are built anew for each call because SDL_BlitSurface writes the clipped
    // result back into the target.
    for (const YarnDrawCall& call : calls_) {
        if (call.fill) {
            SDL_Rect area = {Sint16(call.x), Sint16(call.y), Uint16(call.w), Uint16(call.h)};
            SDL_FillRect(screen, &area, call.colour);
        } else {
            SDL_Rect source = {Sint16(call.sx), Sint16(call.sy), Uint16(call.w), Uint16(call.h)};
            SDL_Rect target = {Sint16(call.x), Sint16(call.y), 0, 0};
            SDL_BlitSurface(static_cast<SDL_Surface*>(call.picture), &source, screen, &target);
        }
    }
    SDL_Flip(screen);
}

void PlayFrame::fieldDraw()
{
    game_->field.draw();
}

void PlayFrame::playerMove()
{
    restore();
    game_->player.move();
}

}  // namespace bench
