/*
 * Writes the caption and text to standard error, then takes the answer from the installed handler,
 * from a plain OK when no display is open, or from a modal SDL box, in that order.
 */
#include "platform/msgbox.h"

#include <SDL.h>

#include <cstdio>

#include "platform/window.h"

static PlatMessageBoxHandler boxHandler = nullptr;

void platMessageBoxHandlerSet(PlatMessageBoxHandler handler)
{
    boxHandler = handler;
}

int platMessageBox(const char* caption, const char* text, PlatBoxButtons buttons, PlatBoxIcon icon)
{
    std::fprintf(stderr, "\n[%s]\n%s\n", caption, text);
    std::fflush(stderr);
    if (boxHandler) {
        return boxHandler(caption, text, buttons);
    }
    if (!platDisplayIsOpen()) {
        return PLAT_BOX_OK;
    }
    Uint32 flags = 0;
    if (icon == PlatBoxIcon::Stop) {
        flags = SDL_MESSAGEBOX_ERROR;
    } else if (icon == PlatBoxIcon::Information) {
        flags = SDL_MESSAGEBOX_INFORMATION;
    }
    const SDL_MessageBoxButtonData buttonData[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, PLAT_BOX_OK, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, PLAT_BOX_CANCEL, "Cancel"},
    };
    SDL_MessageBoxData data{};
    data.flags = flags;
    data.title = caption;
    data.message = text;
    // OK stands first in the array, so a count of 1 shows it alone.
    data.numbuttons = buttons == PlatBoxButtons::OkCancel ? 2 : 1;
    data.buttons = buttonData;
    int chosen = PLAT_BOX_OK;
    // SDL gives -1 when the box closes without a button: Cancel if that was offered, else OK. A
    // failed call leaves chosen at OK.
    if (SDL_ShowMessageBox(&data, &chosen) != 0 || chosen < 0) {
        return buttons == PlatBoxButtons::OkCancel && chosen < 0 ? PLAT_BOX_CANCEL : PLAT_BOX_OK;
    }
    return chosen;
}
