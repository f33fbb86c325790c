// Mouse: stand-in until the module is built, for the calls of the window procedure.
#include "ui/mouse.h"

#include "core/calllog.h"

int32_t mouseInputDisabled = 0;
int32_t mouseCursorX = 0;
int32_t mouseCursorY = 0;
uint16_t mouseDemoWord = 0;

void mouseInputDisable()
{
    mouseInputDisabled = 1;
}

void mouseInputEnable()
{
    mouseInputDisabled = 0;
}

void mouseLeftDownRecord()
{
    STANDIN();
}

void mouseCursorMoveTo(int32_t x, int32_t y)
{
    STANDIN(CALL_LOG_QUIET);
    mouseCursorX = x;
    mouseCursorY = y;
}

void mousePositionPoll()
{
    STANDIN(CALL_LOG_QUIET);
}

int mouseInit()
{
    STANDIN();
    return 0;
}

void mouseExit()
{
    STANDIN();
}

void mouseCursorOn()
{
    STANDIN();
}

void mouseCursorOnDelay(int16_t)
{
    STANDIN(CALL_LOG_QUIET);
}

void mouseShipRemoved(Ship*)
{
    STANDIN();
}

void mouseContextAnalyse()
{
    STANDIN();
}

void mouseCursorModeChoose()
{
    STANDIN();
}

void mouseCursorUnderSave()
{
    STANDIN();
}

void mouseCursorUnderRestore()
{
    STANDIN();
}

void mouseCursorDraw()
{
    STANDIN();
}

uint32_t mouseModeFlags = 0;
int32_t mouseHoverKind = -3;
int32_t mouseHoverShipType = -1;
UnivObject* mouseHoverObject = nullptr;
float mouseHoverDistance = 1e21f;
uint8_t mouseHoverSeenBits = 0;
float mouseHoverTextTime = 0.0f;
int32_t mouseHoverPlayerIndex = -1;

void mouseHoverReset()
{
    mouseHoverKind = -3;
    mouseHoverShipType = -1;
    mouseHoverObject = nullptr;
    mouseHoverDistance = 1e21f;
    mouseModeFlags &= ~MOUSE_HOVERED;
}
