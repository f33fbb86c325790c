// Options screens: stand-in until the module is built, for the calls of the
// program shell and the keyboard.
#include "ui/op.h"

#include "core/calllog.h"
#include "core/kbd.h"
#include "ui/kb.h"

int32_t opCountdownActive = 0;
float opCountdownStart = 0.0f;
int32_t opEffectsCustomised = 0;

void opVideoSettingsBackup()
{
    STANDIN(CALL_LOG_QUIET);
}

void opKeyBindingsInit()
{
    kbBindingsSetup();
}

void opKeymapParse()
{
    STANDIN(CALL_LOG_QUIET);
}

void opKeyCaptured(int)
{
    STANDIN(CALL_LOG_QUIET);
}

void opMainScreenReopen()
{
    STANDIN(CALL_LOG_QUIET);
    opCountdownActive = 0;
}

// The keyboard's key-binding capture: every press is the key captured.
static int opCaptureKey(int key, int)
{
    opKeyCaptured(key);
    return 1;
}

void opInit()
{
    STANDIN();
    kbdCaptureHandlerSet(KBD_CAPTURE_BINDING, opCaptureKey);
}

int32_t opLevelFromPercent(int32_t percent)
{
    STANDIN();
    return percent < 34 ? 0 : (percent < 67 ? 1 : 2);
}
