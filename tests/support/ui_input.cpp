#include "ui_input.h"

#include "core/kbd.h"
#include "core/main.h"
#include "core/task.h"
#include "platform/window.h"
#include "render/glcap.h"
#include "ui/fe.h"
#include "ui/mouse.h"
#include "ui/region.h"

static void uiPump()
{
    PlatMessage message;
    while (platMessagePeek(&message, true)) {
        platWindowDispatch(nullptr, message);
    }
}

static void uiInject(const PlatInputEvent& event)
{
    platInputInject(event);
    uiPump();
}

UiInput::UiInput()
{
    // No renderer yet, as at the program's start (the window below may bring
    // one up): whatever renderer an earlier test of the program left its
    // capabilities behind, the front end's redraw follows this test's own.
    glCapRenderer = RendererCaps{};
    feRenderCapsRefresh();
    platWindowHeadlessAllow(true);
    // A fresh options file does not know the device list, so the window's
    // renderer choice falls back to the software device at 640 x 480: the
    // test's screen size stays.
    const int32_t width = mainScreenWidth;
    const int32_t height = mainScreenHeight;
    mainWindowCreate();
    mainScreenWidth = width;
    mainScreenHeight = height;
    platMessageFlush();
    kbdInit();
    mouseInputDisabled = 0;
    taskSystemOpen(240.0f);
}

UiInput::~UiInput()
{
    taskSystemClose();
    if (mainWindowGet()) {
        platWindowDestroy(mainWindowGet());
    }
    platMessageFlush();
    platWindowHeadlessAllow(false);
    kbdInit();
}

void UiInput::move(int x, int y)
{
    MainRect client;
    mainWindowRectGet(&client);
    PlatInputEvent event;
    event.kind = PlatInputKind::Motion;
    event.x = client.left + x;
    event.y = client.top + y;
    platInputInject(event);
}

static PlatInputEvent uiEvent(PlatInputKind kind)
{
    PlatInputEvent event;
    event.kind = kind;
    return event;
}

void UiInput::down(PlatButton button, int clicks)
{
    PlatInputEvent event = uiEvent(PlatInputKind::ButtonDown);
    event.button = button;
    event.clicks = clicks;
    uiInject(event);
}

void UiInput::up(PlatButton button)
{
    PlatInputEvent event = uiEvent(PlatInputKind::ButtonUp);
    event.button = button;
    uiInject(event);
}

void UiInput::wheel(int notches)
{
    PlatInputEvent event = uiEvent(PlatInputKind::Wheel);
    event.wheel = notches;
    uiInject(event);
}

void UiInput::keyDown(int key)
{
    PlatInputEvent event = uiEvent(PlatInputKind::KeyDown);
    event.key = key;
    uiInject(event);
}

void UiInput::keyUp(int key)
{
    PlatInputEvent event = uiEvent(PlatInputKind::KeyUp);
    event.key = key;
    uiInject(event);
}

void UiInput::pump()
{
    uiPump();
}

void UiInput::pass()
{
    regionProcessPass();
}

void UiInput::key(int code)
{
    keyDown(code);
    pass();
    keyUp(code);
    pass();
}

void UiInput::moveAndPass(int x, int y)
{
    move(x, y);
    pass();
}

void UiInput::click(int x, int y)
{
    moveAndPass(x, y);
    down(PlatButton::Left);
    pass();
    up(PlatButton::Left);
    pass();
}
