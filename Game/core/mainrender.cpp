// Renderer library selection: the first start's choice, the loads and
// reverts at run time with the modules taken down and up around them, the
// in-house set-up, the aspect scale and the device statistics file.
#include "core/mainrender.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/main.h"
#include "core/maincmdline.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "effects/part.h"
#include "ingame/cm.h"
#include "ingame/lm.h"
#include "ingame/rm.h"
#include "platform/dynlib.h"
#include "platform/message.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "render/btg.h"
#include "render/detail.h"
#include "render/dispmode.h"
#include "render/fontreg.h"
#include "render/glc.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/glide.h"
#include "render/lod.h"
#include "render/nopal.h"
#include "render/rdev.h"
#include "render/rnd.h"
#include "render/rndscene.h"
#include "render/rndstate.h"
#include "render/tr.h"
#include "ui/cp.h"
#include "ui/fe.h"
#include "ui/fer.h"
#include "ui/mouse.h"

// Starts at the table value for a 4:3 screen and holds it until mainAspectScaleCompute runs.
float mainPickScale = 0.49f;
int32_t mainVendorDriver = 0;

// Per program: while set the two loads first take the current renderer
// down (the default load and the revert clear it: the renderer is down
// already when they run); set only around the in-house reinitialisation.
static bool mainUnloadFirst = true;
// While set, mainRendererModulesNotify and mainRendererModulesDown leave out their texture steps.
static bool mainReinitialising = false;

// Per program: the choice before the latest change, for a revert.
static struct {
    int32_t width, height, depth;
    int32_t type;
    char library[512];
    char device[16];
    char d3dName[64];
} mainVideoBackup = {640, 480, 16, GLCAP_RENDERER_SOFTWARE, "mrx.dll", "sw", ""};

// Per program: the renderer choice of this run.
static struct {
    // mainGLToSelect and mainDeviceToSelect are what the settings store saves, while these copies
    // steer the loading: library names what to open and device is what mainMrxConfigure selects.
    // Code that changes the selection has to keep both in step.
    char library[448] = "mrx.dll";
    char device[MAIN_DEVICE_NAME_CAPACITY] = "";
    char d3dName[64] = "";
} choice;

// Cuts a text that is too long to capacity - 1 characters and always ends it with a terminator.
// The capacity must be at least 1, as 0 would wrap round to a huge length, and the two buffers
// must not overlap.
static void mainTextCopy(char* out, size_t capacity, const char* text)
{
    const size_t length = strnlen(text, capacity - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

// The library allocates from the top of the game heap's growth blocks.
static void* mainMrxAlloc(size_t bytes)
{
    return memAllocTry(bytes, MEM_SKIP_MAIN | MEM_FROM_TOP);
}

static void mainMrxFree(void* block)
{
    memRelease(block);
}

// The library has to be loaded already, as each step calls into it. The allocators go in first, so
// that memory the library takes during the later calls comes from the game heap.
void mainMrxConfigure(const char* d3dName)
{
    glCapMrx.mrxSetAllocs(mainMrxAlloc, mainMrxFree);
    glCapMrx.mrxFeature(mainFullscreen ? MRX_FULLSCREEN : MRX_WINDOWED);
    glCapMrx.mrxFeature(mainSoftwareDirectDraw ? MRX_DIRECTDRAW : MRX_NO_DIRECTDRAW);
    glCapMrx.mrxFeature(MRX_SETUP_DONE);
    // With no device named, the library is left without a selection and lodScale stays as it is.
    if (choice.device[0] != '\0') {
        glCapMrx.mrxSelectDevice(choice.device, d3dName);
        // Devices other than "sw" get the full scale here; for "sw" the value is left to the
        // caller.
        if (std::strcmp(choice.device, "sw") != 0) {
            lodScale = 1.0f;
        }
    }
}

int mainMrxReinit()
{
    CALL_TRACE();
    // Other renderer types need no reinitialisation, and the function still reports 1 for them.
    if (glCapRenderer.type == GLCAP_RENDERER_D3D) {
        mainReinitialising = true;
        glCapMrx.mrxFeature(MRX_REINIT);
        debugPrint("\n-- reinit mRX --");
        mainReinitialising = false;
        // Puts the player's filter option back into force after the reinitialisation.
        trFilterSet(texLinearFiltering != 0);
    }
    return 1;
}

int mainAspectScaleCompute()
{
    static const float x[6] = {0.5625f, 0.75f, 0.8f, 1.25f, 4.0f / 3.0f, 32.0f / 15.0f};
    static const float y[6] = {1.17f, 0.88f, 0.81f, 0.525f, 0.49f, 0.31f};
    // The scale is read from the straight line through table points i and i + 1. The search
    // therefore ends at 4: the tables have six points, and a larger i would read past them.
    int i = 4;
    for (int point = 1; point <= 4; ++point) {
        if (!(x[point] < rndAspectRatio)) {
            i = point;
            break;
        }
    }
    // For a 16:9 screen no point up to 4:3 reaches the ratio, so i stays 4. The slope is (0.49 -
    // 0.31) / (1.333 - 2.133) = -0.225, and the scale becomes 0.79 - 0.225 * 1.778 = 0.39.
    const float slope = (y[i] - y[i + 1]) / (x[i] - x[i + 1]);
    mainPickScale = slope * rndAspectRatio + (y[i + 1] - slope * x[i + 1]);
    return 1;
}

// Sets the saved selections, the working choice and both the current and requested modes together,
// so none of them still names the renderer being dropped. mainDeviceCRC is left alone, which lets
// the new checksum stored by mainRendererChoose survive.
static void mainRendererDefaultsSet()
{
    mainTextCopy(choice.library, sizeof choice.library, "mrx.dll");
    mainTextCopy(mainGLToSelect, sizeof mainGLToSelect, "mrx.dll");
    mainTextCopy(choice.device, sizeof choice.device, "sw");
    mainTextCopy(mainDeviceToSelect, sizeof mainDeviceToSelect, "sw");
    choice.d3dName[0] = '\0';
    mainD3DToSelect[0] = '\0';
    mainScreenWidth = mainRequestedWidth = 640;
    mainScreenHeight = mainRequestedHeight = 480;
    mainScreenDepth = mainRequestedDepth = 16;
    mainDeviceIndex = 0xFFFFFFFF;
    mainRendererCaps = 0;
    mainRendererCaps2 = 0;
}

static uint32_t mainCapsWord(uint32_t saved)
{
    // The all-ones default means nothing was saved; taken as capability bits it would claim every
    // feature.
    return saved == 0xFFFFFFFF ? 0 : saved;
}

bool mainRendererChoose(PlatWindow* window)
{
    CALL_TRACE();
    char d3dName[sizeof choice.d3dName] = "";
    // The device comes first from mainDeviceName, then from the saved settings, and a reset
    // overrides both.
    mainTextCopy(choice.device, sizeof choice.device, mainDeviceName);
    if (mainSavedModeRecovery && mainGLToSelect[0] != '\0') {
        // A device that was given explicitly beats the saved one, but the library below is still
        // the saved one.
        if (!mainDeviceGiven) {
            mainTextCopy(choice.device, sizeof choice.device, mainDeviceToSelect);
            mainTextCopy(d3dName, sizeof d3dName, mainD3DToSelect);
        }
        mainTextCopy(choice.library, sizeof choice.library, mainGLToSelect);
    }
    bool reset = mainRendererReset != 0;
    const uint32_t listCheck = rdevListCRC();
    // A different checksum means the list of devices has changed, so a saved index may point at
    // another device and is dropped. Only with recovery on is the new checksum kept and the whole
    // choice reset; with it off, the same difference is found again at the next start.
    if (listCheck != mainDeviceCRC) {
        mainDeviceIndex = 0xFFFFFFFF;
        if (mainSavedModeRecovery) {
            mainDeviceCRC = listCheck;
            reset = true;
        }
    }
    if (reset) {
        mainRendererDefaultsSet();
        // Clears the local name as well, because mainMrxConfigure is given this copy and not
        // mainD3DToSelect.
        d3dName[0] = '\0';
        platWindowShow(window, PlatShow::Show);
    } else {
        mainRendererCaps = mainCapsWord(mainDeviceCaps);
        mainRendererCaps2 = mainCapsWord(mainDeviceCaps2);
    }
    // If the chosen library does not load, the defaults get one more try; a second failure ends in
    // the message box and false.
    if (!glCapLoadLibrary(choice.library)) {
        mainRendererDefaultsSet();
        d3dName[0] = '\0';
        platWindowShow(window, PlatShow::Show);
        if (!glCapLoadLibrary(choice.library)) {
            platWindowShow(window, PlatShow::Hide);
            platMessageBox("Fatal Error", "couldn't initialize default rendering system", PlatBoxButtons::Ok,
                           PlatBoxIcon::Stop);
            return false;
        }
    }
    // Writes back what really loaded, so the next save stores the working choice and not one that
    // failed.
    mainTextCopy(mainDeviceToSelect, sizeof mainDeviceToSelect, choice.device);
    mainTextCopy(mainGLToSelect, sizeof mainGLToSelect, choice.library);
    glCapDetect();
    if (strcasecmp(choice.device, "d3d") == 0) {
        mainRenderSwapSkip = 2;
    }
    if (glCapMrx.inHouse) {
        mainMrxConfigure(d3dName);
    } else {
        lodScale = 1.0f;
    }
    return true;
}

// A device statistics line: four hexadecimal numbers of 32 bits separated by
// blanks; false for a comment, a short line or one that does not parse.
bool mainDevStatsLineParse(const char* line, DevStatsRow* row)
{
    // Four numbers need at least seven characters, as in "0 0 0 0", so this drops blank lines
    // cheaply and leaves the real checking to the loop.
    if (line[0] == ';' || std::strlen(line) < 4) {
        return false;
    }
    uint32_t words[4];
    const char* at = line;
    for (uint32_t& word : words) {
        while (*at == ' ' || *at == '\t') {
            ++at;
        }
        // strtoul accepts a sign and would turn "-1" into a huge value without an error, so signs
        // are refused beforehand.
        if (*at == '-' || *at == '+') {
            return false;
        }
        char* end = nullptr;
        // strtoul sets errno on overflow but does not clear it on success, so an old error would
        // otherwise reject a good number.
        errno = 0;
        const unsigned long value = std::strtoul(at, &end, 16);
        // end == at means there were no digits, as on a line with fewer than four numbers. The
        // size check is needed where unsigned long has 64 bits: 1FFFFFFFF fits there without an
        // error but not in a word.
        if (end == at || errno != 0 || value > 0xFFFFFFFFul) {
            return false;
        }
        word = static_cast<uint32_t>(value);
        // The next number starts where this one stopped. Text after the fourth number is not
        // looked at, so a remark may follow it.
        at = end;
    }
    *row = {words[0], words[1], words[2], words[3]};
    return true;
}

static constexpr uint32_t DEVSTATS_FLAGS = FILE_TEXT | FILE_NO_ARCHIVE | FILE_QUIET;
static constexpr size_t DEVSTATS_LINE_CAPACITY = 512;

// Counts the rows of the file (store null), or stores at most capacity of
// them; the rows seen, -1 when the file cannot be opened.
static int32_t mainDevStatsPass(DevStatsRow* store, int32_t capacity)
{
    const FileHandle file = fileOpen(DEVSTATS_FILE_NAME, DEVSTATS_FLAGS);
    if (file == 0) {
        return -1;
    }
    char line[DEVSTATS_LINE_CAPACITY];
    int32_t rows = 0;
    while (fileTextLineGet(file, line, sizeof line) != FILE_END_OF_FILE) {
        DevStatsRow row;
        // Rows with a primaryKey of 0 are passed over in the counting and in the storing pass
        // alike, so both arrive at the same number.
        if (!mainDevStatsLineParse(line, &row) || row.primaryKey == 0) {
            continue;
        }
        if (store != nullptr) {
            // Guards the array in case the file has grown since it was counted.
            if (rows == capacity) {
                break;
            }
            store[rows] = row;
        }
        ++rows;
    }
    fileHandleClose(file);
    return rows;
}

void mainDevStatsInit()
{
    // Releases an earlier table first, so the function can be run again without leaking it.
    mainDevStatsFree();
    const int32_t count = mainDevStatsPass(nullptr, 0);
    // A missing file gives -1 and a warning, while a file without usable rows gives 0 and stays
    // silent; both leave devTable null and the count 0.
    if (count < 0) {
        debugWarningPrintf(__FILE__, __LINE__, "%s is missing: no device has quirk words.", DEVSTATS_FILE_NAME);
    }
    if (count < 1) {
        return;
    }
    auto* rows = static_cast<DevStatsRow*>(memAllocTry(sizeof(DevStatsRow) * size_t(count), 0));
    if (rows == nullptr) {
        debugFatalExit(__FILE__, __LINE__, "mainDevStatsInit couldn't allocate memory for devTable");
    }
    std::memset(rows, 0, sizeof(DevStatsRow) * size_t(count));
    devTable = rows;
    // The count is taken from the second pass, so it matches the rows really stored. That pass
    // returns -1 if the file can no longer be opened, which becomes 0 here.
    devTableCount = std::max(mainDevStatsPass(rows, count), 0);
}

// May be called repeatedly: a null table is skipped, and pointer and count are cleared together.
void mainDevStatsFree()
{
    if (devTable != nullptr) {
        memRelease(devTable);
    }
    devTable = nullptr;
    devTableCount = 0;
}

int32_t mainRendererKindGet()
{
    return glCapRenderer.type;
}

int mainWindowResize()
{
    // The cursor clip is lifted for the resize and set again afterwards, so that it is made anew
    // for the new window size. mainScreenWidth and mainScreenHeight must already hold that size.
    const bool clipped = mainCursorClipped != 0;
    mainCursorClipSet(0);
    platWindowSizeSet(mainWindowGet(), mainScreenWidth, mainScreenHeight);
    if (clipped) {
        mainCursorClipSet(1);
    }
    return mainRootRegionResize(mainScreenWidth, mainScreenHeight);
}

// One step of the take-down and bring-up lists: its name in the call log
// and its call.
struct MainRendererStep {
    const char* name;
    void (*call)();
};

static void mainStepsRun(const MainRendererStep* steps, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        // The name is logged before the call, so if a step crashes the log's last entry tells
        // which one it was.
        callLogAdd(steps[i].name);
        steps[i].call();
    }
}

// The whole interface drawn again: through the 2-D layer when it is on,
// else by the front end's next frame.
static void mainInterfaceRedraw()
{
    if (glcIsOn()) {
        glcRedrawAllTwice();
    } else {
        feFullRedrawRequest = 1;
    }
}

// This and the next two wrappers give an assignment, or a call with an argument, the plain shape
// that MainRendererStep can hold.
static void mainClearOnceSet()
{
    rndClearOnce = 1;
}

static void mainPlugImageFree()
{
    rndPlugImageSet(0);
}

static void mainTexturesGLFree()
{
    trAllGLFree(false);
}

// A full switch runs this twice, once from mainRendererModulesDown and once from
// mainRendererModulesUp, so a step added here must work both before the old renderer goes and
// after the new one is in.
void mainRendererModulesNotify()
{
    static const MainRendererStep steps[] = {
        {"glDllRendererChanged", glDllRendererChanged},
        {"rndStateReapply", rndStateReapply},
        {"glcRedrawAllTwice", mainInterfaceRedraw},
        {"rndClearOnce", mainClearOnceSet},
        {"fontRegPagesFree", fontRegPagesFree},
        {"ferTexturesDiscard", ferTexturesDiscard},
        {"mouseCursorTexturesFree", mouseCursorTexturesFree},
        {"feRenderCapsRefresh", feRenderCapsRefresh},
    };
    static const MainRendererStep textures[] = {{"trRendererChanged", trRendererChanged}};
    mainStepsRun(steps, std::size(steps));
    if (!mainReinitialising) {
        mainStepsRun(textures, std::size(textures));
    }
}

// Has to run while the old context still exists, since textures are deleted here. The modules give
// up their own textures first, and the texture registry clears the rest last.
void mainRendererModulesDown()
{
    static const MainRendererStep steps[] = {
        {"partReset", partReset},
        {"glcTilesDelete", glcTilesDelete},
        {"ferTexturesDiscard", ferTexturesDiscard},
        {"cpTexturesFree", cpTexturesFree},
        {"lmTexturesDiscard", lmTexturesDiscard},
        {"cpPreviewFree", cpPreviewFree},
        {"rndPlugImageSet", mainPlugImageFree},
        {"btgTexturesDelete", btgTexturesDelete},
        {"cmTexturesDiscard", cmTexturesDiscard},
        {"rmTexturesDiscard", rmTexturesDiscard},
    };
    static const MainRendererStep textures[] = {
        {"trAllGLFree", mainTexturesGLFree},
        {"trNoPalClose", trNoPalClose},
    };
    mainStepsRun(steps, std::size(steps));
    mainRendererModulesNotify();
    if (!mainReinitialising) {
        mainStepsRun(textures, std::size(textures));
    }
}

void mainRendererModulesUp()
{
    static const MainRendererStep first[] = {{"trNoPalInit", trNoPalInit}};
    static const MainRendererStep then[] = {
        {"glcTilesCreate", glcTilesCreate},
        {"btgReload", btgReload},
        {"fontRegPagesCreate", fontRegPagesCreate},
    };
    // trNoPalInit undoes the trNoPalClose of the take-down and runs before the notices. The
    // creating steps must follow the notices, because those free the font pages and would throw
    // away pages just made.
    mainStepsRun(first, std::size(first));
    mainRendererModulesNotify();
    mainStepsRun(then, std::size(then));
}

static void mainGLRelease()
{
    rndContextRelease();
    if (glideIsPresent()) {
        glideUnload();
    }
    dispModeRestore();
    // The new window starts hidden, and mainRendererLoaded shows it once a context works. On
    // Windows a window's pixel format can be set only once, so the next renderer could not choose
    // its own on the old window.
    mainWindowRecreate();
}

// Does not restore the display mode, as the in-house load here never calls dispModeSet; the OpenGL
// load does.
static void mainMrxRelease()
{
    rndContextRelease();
    mainWindowRecreate();
}

// Every renderer library loaded is closed, each handle once.
static void mainRendererLibrariesUnload()
{
    for (const char* name : {"mrxsw.dll", "mrxd3d.dll", "mrx.dll", "opengl32.dll", "3dfxvgl.dll"}) {
        platLibraryCloseNamed(name);
    }
    // Entry points and feature records taken from the closed libraries are stale from here on, so
    // both are dropped before anything else is loaded.
    glDllUnloaded();
    glCapFeaturesReset();
}

static void mainRendererTakeDown()
{
    // The order is fixed: modules first while their context lives, then the context and window,
    // and last the libraries whose code the earlier steps still call.
    mainRendererModulesDown();
    if (glCapRenderer.type == GLCAP_RENDERER_OPENGL) {
        mainGLRelease();
    } else {
        mainMrxRelease();
    }
    mainRendererLibrariesUnload();
}

int mainShutdownRenderer()
{
    debugPrint("\nmainShutdownRenderer");
    mainRendererTakeDown();
    return 1;
}

// Call this before changing the selection or the mode, since it copies whatever is current. Until
// the first call, the backup holds the software device at 640 by 480 in 16 bits.
void mainVideoModeBackup()
{
    mainVideoBackup.width = mainScreenWidth;
    mainVideoBackup.height = mainScreenHeight;
    mainVideoBackup.depth = mainScreenDepth;
    mainVideoBackup.type = glCapRenderer.type;
    mainTextCopy(mainVideoBackup.library, sizeof mainVideoBackup.library, mainGLToSelect);
    mainTextCopy(mainVideoBackup.device, sizeof mainVideoBackup.device, mainDeviceToSelect);
    mainTextCopy(mainVideoBackup.d3dName, sizeof mainVideoBackup.d3dName, mainD3DToSelect);
}

// The window shows the new context's frames: a re-created window starts
// hidden, and neither library here shows it.
static int mainRendererLoaded()
{
    mainWindowTopmostSet(mainFullscreen);
    platWindowShow(mainWindowGet(), PlatShow::Show);
    glCapDetect();
    return 1;
}

// The system library only: no vendor driver folder exists here, so the
// vendor-driver flag changes nothing, and no library is ever taken from the
// working folder or from a path in the environment.
static int mainOpenGLDriverLoad()
{
    mainWindowResize();
    const char* library = "opengl32.dll";
    if (!glCapLoadLibrary(library)) {
        return 0;
    }
    // These two name an in-house device, which the OpenGL library does not use, so they are
    // emptied and a later save does not pair it with one.
    mainD3DToSelect[0] = '\0';
    mainDeviceToSelect[0] = '\0';
    mainTextCopy(mainGLToSelect, sizeof mainGLToSelect, library);
    mainTextCopy(choice.library, sizeof choice.library, library);
    // A failure from here on returns with the selections already changed, so the caller has to
    // choose again; loading the default renderer overwrites them.
    if (!dispModeSet(mainWindowGet(), mainScreenWidth, mainScreenHeight, mainScreenDepth)) {
        return 0;
    }
    const RndInitParams params = {mainScreenWidth, mainScreenHeight, mainWindowGet()};
    if (!rndContextReinit(&params, 1) || !glCapValidGL()) {
        // The display mode was already switched above, so it is put back before reporting the
        // failure.
        dispModeRestore();
        return 0;
    }
    return mainRendererLoaded();
}

static int mainMrxLibraryLoad(const char* device, const char* d3dName)
{
    mainWindowResize();
    const char* library = "mrx.dll";
    if (!glCapLoadLibrary(library)) {
        return 0;
    }
    // Cuts the name to 15 characters, which fits the 16-byte device field of mainVideoBackup.
    mainTextCopy(mainDeviceToSelect, 16, device);
    mainTextCopy(mainD3DToSelect, sizeof mainD3DToSelect, d3dName);
    mainTextCopy(mainGLToSelect, sizeof mainGLToSelect, library);
    mainTextCopy(choice.library, sizeof choice.library, library);
    mainMrxConfigure(d3dName);
    // mainMrxConfigure has just selected choice.device, which can differ from the device asked
    // for. This second selection must come after it to take effect.
    glCapMrx.mrxSelectDevice(device, d3dName);
    const RndInitParams params = {mainScreenWidth, mainScreenHeight, mainWindowGet()};
    if (!rndContextReinit(&params, 0) || !glCapValidGL()) {
        return 0;
    }
    return mainRendererLoaded();
}

int mainOpenGLLoad(int)
{
    debugPrint("\n-- load OpenGL --");
    if (mainUnloadFirst) {
        mainRendererTakeDown();
    }
    // On failure with the old renderer taken down, the modules are still down too, so the caller
    // must load another renderer, as mainVideoModeRevert does.
    if (!mainOpenGLDriverLoad()) {
        return 0;
    }
    mainRendererModulesUp();
    lodScale = 1.0f;
    detailInit();
    return 1;
}

int mainMrxDeviceLoad(const char* device, const char* d3dName)
{
    debugPrintf("\n-- load mRX device %s --", device);
    if (mainUnloadFirst) {
        mainRendererTakeDown();
    }
    if (!mainMrxLibraryLoad(device, d3dName)) {
        return 0;
    }
    mainRendererModulesUp();
    // Replaces whatever mainMrxConfigure set: 0.6 for the software renderer and 1.0 for any other,
    // judged by the type now detected and not by the name asked for.
    lodScale = glCapRenderer.type == GLCAP_RENDERER_SOFTWARE ? 0.6f : 1.0f;
    detailInit();
    mainRenderSwapSkip = 2;
    return 1;
}

// Expects the old renderer to be down already, which is why the unload is switched off around the
// load. The flag is set again before the result is tested, so a failure does not leave it cleared.
int mainDefaultRendererLoad()
{
    mainRendererDefaultsSet();
    mainWindowResize();
    mainUnloadFirst = false;
    const int loaded = mainMrxDeviceLoad("sw", "");
    mainUnloadFirst = true;
    if (loaded) {
        return 1;
    }
    platWindowShow(mainWindowGet(), PlatShow::Hide);
    platMessageBox("Fatal Error", "couldn't initialize default rendering system", PlatBoxButtons::Ok,
                   PlatBoxIcon::Stop);
    // Closing is requested by a posted message, so this function still returns 0 and its callers
    // run on before the program ends.
    platMessagePost(WM_CLOSE, MAIN_COMMAND_FATAL, 0);
    return 0;
}

// Unlike mainDefaultRendererLoad, this leaves the modules alone and sets the renderer up through
// rndInit, not rndContextReinit. It shows no message on failure; the caller has to act on the 0.
int mainDefaultRendererStart()
{
    rndContextRelease();
    mainRendererLibrariesUnload();
    mainRendererDefaultsSet();
    mainWindowResize();
    if (!glCapLoadLibrary(choice.library)) {
        return 0;
    }
    glCapDetect();
    mainMrxConfigure("");
    const RndInitParams params = {mainScreenWidth, mainScreenHeight, mainWindowGet()};
    // rndInit reports success as 0, the reverse of the 1 and 0 returned by the functions here.
    if (rndInit(&params) != 0) {
        return 0;
    }
    lodScale = glCapRenderer.type == GLCAP_RENDERER_SOFTWARE ? 0.6f : 1.0f;
    return 1;
}

// Needs a backup taken earlier and a renderer that is already down. The selections, the working
// choice and the mode are all restored before the load, which takes its window size from them.
void mainVideoModeRevert()
{
    mainTextCopy(choice.library, sizeof choice.library, mainVideoBackup.library);
    mainTextCopy(mainGLToSelect, sizeof mainGLToSelect, mainVideoBackup.library);
    mainTextCopy(choice.device, sizeof choice.device, mainVideoBackup.device);
    mainTextCopy(mainDeviceToSelect, sizeof mainDeviceToSelect, mainVideoBackup.device);
    mainTextCopy(mainD3DToSelect, sizeof mainD3DToSelect, mainVideoBackup.d3dName);
    mainScreenWidth = mainRequestedWidth = mainVideoBackup.width;
    mainScreenHeight = mainRequestedHeight = mainVideoBackup.height;
    mainScreenDepth = mainRequestedDepth = mainVideoBackup.depth;
    mainWindowResize();
    mainUnloadFirst = false;
    glCapRenderer.type = mainVideoBackup.type;
    const int loaded = mainVideoBackup.type == GLCAP_RENDERER_OPENGL
                           ? mainOpenGLLoad(0)
                           : mainMrxDeviceLoad(mainVideoBackup.device, mainVideoBackup.d3dName);
    // If even the previous renderer no longer loads, the software default is the last resort.
    if (!loaded) {
        mainDefaultRendererLoad();
    }
    rndClearOnce = 1;
    // Neither of the two loads sets the flag again, so it is done here; otherwise the next switch
    // would skip taking this renderer down.
    mainUnloadFirst = true;
    mainInterfaceRedraw();
}

static const char* mainRendererName()
{
    // glGetString returns null without a current context, and its pointer is null while no library
    // is loaded. Both cases give an empty text, so the callers can print the result with %s.
    const GLubyte* name = glDll.glGetString != nullptr ? glDll.glGetString(GL_RENDERER) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

// With ctrlAndShift set, both branches switch to the default software renderer. They take the
// current one down themselves, because mainDefaultRendererLoad does not. Without it, an in-house
// library just has its name logged and any other library is left untouched.
void mainRendererSwitchKey(bool ctrlAndShift)
{
    if (glCapMrx.inHouse) {
        debugPrintf("\nprevious GL RENDERER: %s", mainRendererName());
        if (!ctrlAndShift) {
            return;
        }
        mainRendererModulesDown();
        mainMrxRelease();
        mainRendererLibrariesUnload();
        mainDefaultRendererLoad();
        glCapDetect();
        mainRendererModulesUp();
        glCapDetect();
        lodScale = glCapRenderer.type == GLCAP_RENDERER_SOFTWARE ? 0.6f : 1.0f;
        detailInit();
        debugPrintf("\nnew GL RENDERER: %s", mainRendererName());
    } else if (ctrlAndShift) {
        glcTilesDelete();
        mainRendererModulesDown();
        mainGLRelease();
        mainRendererLibrariesUnload();
        mainDefaultRendererLoad();
        mainRendererModulesUp();
        glCapDetect();
        glcTilesCreate();
        // The default load asks for the software device, so its scale is set here without testing
        // the type.
        lodScale = 0.6f;
        detailInit();
    }
}
