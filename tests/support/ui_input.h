// Input for interface tests, fed as the game feeds it: events injected
// through the platform layer and dispatched to the window procedure, the
// mouse placed where the next region pass polls it, then one pass.
#pragma once
#include "platform/message.h"

class UiInput {
public:
    // A headless main window, no renderer capabilities left from before,
    // fresh key state and the task system.
    UiInput();
    ~UiInput();
    UiInput(const UiInput&) = delete;
    UiInput& operator=(const UiInput&) = delete;

    static void move(int x, int y);
    static void down(PlatButton button, int clicks = 1);
    static void up(PlatButton button);
    static void wheel(int notches);
    static void keyDown(int key);
    static void keyUp(int key);
    // One region pass.
    static void pass();
    // Dispatches what the window system queued, such as the motion of a
    // cursor the game warped.
    static void pump();
    // A key pressed and released, a pass after each.
    static void key(int code);
    // Moves, then one pass.
    static void moveAndPass(int x, int y);
    // A left click at a point: move there, a pass, press, a pass, release, a pass.
    static void click(int x, int y);
};
