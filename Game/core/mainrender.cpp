// Renderer library selection: stand-in for the run-time renderer switches
// until the module is built; the first start's choice, the in-house set-up
// and the aspect scale are whole.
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
#include "platform/msgbox.h"
#include "platform/window.h"
#include "render/glcap.h"
#include "render/lod.h"
#include "render/rdev.h"
#include "render/rnd.h"

float mainPickScale = 0.49f;

// Per program: the renderer choice of this run.
static struct {
    char library[448] = "mrx.dll";
    char device[MAIN_DEVICE_NAME_CAPACITY] = "";
    char d3dName[64] = "";
} choice;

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

void mainMrxConfigure(const char* d3dName)
{
    glCapMrx.mrxSetAllocs(mainMrxAlloc, mainMrxFree);
    glCapMrx.mrxFeature(mainFullscreen ? MRX_FULLSCREEN : MRX_WINDOWED);
    glCapMrx.mrxFeature(mainSoftwareDirectDraw ? MRX_DIRECTDRAW : MRX_NO_DIRECTDRAW);
    glCapMrx.mrxFeature(MRX_SETUP_DONE);
    if (choice.device[0] != '\0') {
        glCapMrx.mrxSelectDevice(choice.device, d3dName);
        if (std::strcmp(choice.device, "sw") != 0) {
            lodScale = 1.0f;
        }
    }
}

int mainMrxReinit()
{
    STANDIN();
    if (glCapRenderer.type == GLCAP_RENDERER_D3D) {
        glCapMrx.mrxFeature(MRX_REINIT);
        debugPrint("\n-- reinit mRX --");
    }
    return 1;
}

int mainAspectScaleCompute()
{
    static const float x[6] = {0.5625f, 0.75f, 0.8f, 1.25f, 4.0f / 3.0f, 32.0f / 15.0f};
    static const float y[6] = {1.17f, 0.88f, 0.81f, 0.525f, 0.49f, 0.31f};
    int i = 4;
    for (int point = 1; point <= 4; ++point) {
        if (!(x[point] < rndAspectRatio)) {
            i = point;
            break;
        }
    }
    const float slope = (y[i] - y[i + 1]) / (x[i] - x[i + 1]);
    mainPickScale = slope * rndAspectRatio + (y[i + 1] - slope * x[i + 1]);
    return 1;
}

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
    return saved == 0xFFFFFFFF ? 0 : saved;
}

bool mainRendererChoose(PlatWindow* window)
{
    STANDIN();
    char d3dName[sizeof choice.d3dName] = "";
    mainTextCopy(choice.device, sizeof choice.device, mainDeviceName);
    if (mainSavedModeRecovery && mainGLToSelect[0] != '\0') {
        if (!mainDeviceGiven) {
            mainTextCopy(choice.device, sizeof choice.device, mainDeviceToSelect);
            mainTextCopy(d3dName, sizeof d3dName, mainD3DToSelect);
        }
        mainTextCopy(choice.library, sizeof choice.library, mainGLToSelect);
    }
    bool reset = mainRendererReset != 0;
    const uint32_t listCheck = rdevListCRC();
    if (listCheck != mainDeviceCRC) {
        mainDeviceIndex = 0xFFFFFFFF;
        if (mainSavedModeRecovery) {
            mainDeviceCRC = listCheck;
            reset = true;
        }
    }
    if (reset) {
        mainRendererDefaultsSet();
        d3dName[0] = '\0';
        platWindowShow(window, PlatShow::Show);
    } else {
        mainRendererCaps = mainCapsWord(mainDeviceCaps);
        mainRendererCaps2 = mainCapsWord(mainDeviceCaps2);
    }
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
    if (line[0] == ';' || std::strlen(line) < 4) {
        return false;
    }
    uint32_t words[4];
    const char* at = line;
    for (uint32_t& word : words) {
        while (*at == ' ' || *at == '\t') {
            ++at;
        }
        if (*at == '-' || *at == '+') {
            return false;
        }
        char* end = nullptr;
        errno = 0;
        const unsigned long value = std::strtoul(at, &end, 16);
        if (end == at || errno != 0 || value > 0xFFFFFFFFul) {
            return false;
        }
        word = static_cast<uint32_t>(value);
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
        if (!mainDevStatsLineParse(line, &row) || row.primaryKey == 0) {
            continue;
        }
        if (store != nullptr) {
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
    mainDevStatsFree();
    const int32_t count = mainDevStatsPass(nullptr, 0);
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
    devTableCount = std::max(mainDevStatsPass(rows, count), 0);
}

void mainDevStatsFree()
{
    if (devTable != nullptr) {
        memRelease(devTable);
    }
    devTable = nullptr;
    devTableCount = 0;
}
