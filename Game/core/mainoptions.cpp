/*
 * Keeps the player's settings in plain globals and moves them between a text options file, the
 * platform settings store and the multiplayer game description. One table ties file keys to
 * variables and drives both reading and writing; a second table does the same for the store.
 * Defaults have to be set before a load, because a missing file or number leaves its variable as
 * it was. A load pushes the set-up rows into the game description, and a save first pulls them
 * back out, so at saving time the description wins over the globals.
 */
#include "core/mainoptions.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <strings.h>
#include "audio/chatter.h"
#include "audio/mixer.h"
#include "audio/sound.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/main.h"
#include "net/netglue.h"
#include "platform/filesave.h"
#include "platform/launch.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "render/camera.h"

// Per program: set by mainOptionsReset, then by the options file.
int32_t noPalMB;
int32_t effectsLevel;
int32_t speakerSetting;
int32_t brightnessVal;
int32_t detailThreshold;
int32_t noLOD;
int32_t enableSmoothing;
int32_t showBackgrounds;
int32_t texLinearFiltering;
int32_t enableStipple;
int32_t enableTrails;
int32_t fuzzyBlobs;
uint32_t PlayerBaseColor;
uint32_t PlayerStripeColor;
int32_t ColorsPicked;
int32_t PlayerRace;
int32_t InstantTransition;
// Entry i here and entry i of PrevColorDetail form one pair, saved as PrevColor<i>.base and
// PrevColor<i>.detail.
uint32_t PrevColorBase[MAIN_RECENT_COLOURS];
uint32_t PrevColorDetail[MAIN_RECENT_COLOURS];
char PlayerName[MAIN_PLAYER_TEXT_CAPACITY];
char PlayerPwd[MAIN_PLAYER_TEXT_CAPACITY];
// A slot's meaning is fixed by the rows of mainOptionsTable: slot 0 is NEXT_FORMATION and slot 18
// is LAUNCH_MANAGER.
int32_t mainHotKeys[MAIN_HOT_KEYS];
int32_t Equalizer[MAIN_EQUALIZER_BANDS];
int32_t MusicVolume, SFXVolume, SpeechVolume;
int32_t Voice[MAIN_VOICES];
int32_t VoiceCommands, VoiceStatus, VoiceChatter;
int32_t opMouseSens;
int32_t InfoOverlay;
int32_t opBattleChatter;
int32_t etgDamageEffectsEnabled, etgHitEffectsEnabled, etgFireEffectsEnabled, etgBulletEffectsEnabled;
int32_t etgHistoryScalar;
int32_t FirewallDetect;
int32_t TutorialNeeded;
uint32_t MPGameFlags;
uint32_t MultiPlayerGameSetting;
int32_t ResInjInterval, ResInjAmmount, ResLumpSumTime, ResLumpSumAmmount;

// Per program: set by mainOptionsReset, then by the settings store.
uint32_t mainDeviceCRC;
uint32_t mainDeviceCaps;
uint32_t mainDeviceCaps2;
uint32_t mainDeviceIndex;
char mainDeviceToSelect[MAIN_DEVICE_TEXT_CAPACITY];
char mainGLToSelect[MAIN_DEVICE_TEXT_CAPACITY];
char mainD3DToSelect[MAIN_DEVICE_TEXT_CAPACITY];
char mainRegistryLanguage[MAIN_REGISTRY_LANGUAGE_CAPACITY];
uint32_t mainRendererCaps;
uint32_t mainRendererCaps2;

// Covers spCurrentSelected too, which is defined elsewhere. The language, the sound channel and
// quality values, the screen mode and the LAN key also have table rows but are not set here, so
// their starting values come from their own modules.
void mainOptionsReset()
{
    noPalMB = 32;
    effectsLevel = 0;
    speakerSetting = 1;
    brightnessVal = 30;
    detailThreshold = 100;
    noLOD = 0;
    enableSmoothing = 1;
    showBackgrounds = 1;
    texLinearFiltering = 1;
    enableStipple = 0;
    enableTrails = 1;
    fuzzyBlobs = 1;
    PlayerBaseColor = 0;
    PlayerStripeColor = 0;
    ColorsPicked = 0;
    PlayerRace = 0;
    InstantTransition = 0;
    // With its top bit set, this default shows up in the options file as -16777216.
    std::fill(std::begin(PrevColorBase), std::end(PrevColorBase), 0xFF000000);
    std::fill(std::begin(PrevColorDetail), std::end(PrevColorDetail), 0xFF000000);
    std::fill(std::begin(PlayerName), std::end(PlayerName), '\0');
    std::fill(std::begin(PlayerPwd), std::end(PlayerPwd), '\0');
    std::fill(std::begin(mainHotKeys), std::end(mainHotKeys), 0);
    std::fill(std::begin(Equalizer), std::end(Equalizer), 0);
    MusicVolume = 75;
    SFXVolume = 75;
    SpeechVolume = 60;
    std::fill(std::begin(Voice), std::end(Voice), 1);
    VoiceCommands = 1;
    VoiceStatus = 1;
    VoiceChatter = 1;
    opMouseSens = 50;
    InfoOverlay = 1;
    opBattleChatter = 50;
    spCurrentSelected = 0;
    etgDamageEffectsEnabled = 1;
    etgHitEffectsEnabled = 1;
    etgFireEffectsEnabled = 1;
    etgBulletEffectsEnabled = 1;
    etgHistoryScalar = 256;
    FirewallDetect = 2;
    TutorialNeeded = 1;
    MPGameFlags = 0x562A0000;
    MultiPlayerGameSetting = 0x01030100;
    ResInjInterval = 1440;
    ResInjAmmount = 2000;
    ResLumpSumTime = 19200;
    ResLumpSumAmmount = 2000;

    mainDeviceCRC = 0;
    // All ones stands for a word that was never saved; the renderer's start-up code turns it into
    // 0 before using it.
    mainDeviceCaps = 0xFFFFFFFF;
    mainDeviceCaps2 = 0xFFFFFFFF;
    mainDeviceIndex = 0xFFFFFFFF;
    std::fill(std::begin(mainDeviceToSelect), std::end(mainDeviceToSelect), '\0');
    std::fill(std::begin(mainGLToSelect), std::end(mainGLToSelect), '\0');
    std::fill(std::begin(mainD3DToSelect), std::end(mainD3DToSelect), '\0');
    std::fill(std::begin(mainRegistryLanguage), std::end(mainRegistryLanguage), '\0');
    mainRendererCaps = 0xFFFFFFFF;
    mainRendererCaps2 = 0xFFFFFFFF;
}

// Signed and unsigned variables share the one unsigned reader, so a row is recognised as a number
// by its parser pointer alone. mainOptionsText relies on that: a number row given another parser
// would be written out as text.
static TweakEntry intRow(const char* key, int32_t& variable)
{
    return tweakEntry(key, tweakReadUint, variable);
}
static TweakEntry intRow(const char* key, uint32_t& variable)
{
    return tweakEntry(key, tweakReadUint, variable);
}

// The keys are the names found in players' existing files, so a renamed key loses its saved value
// and falls back to the default. Arrays are spelled out element by element: raising MAIN_HOT_KEYS
// or a similar size saves nothing new until rows are added.
const TweakEntry mainOptionsTable[] = {
    intRow("noPalMB", noPalMB),
    intRow("effectsLevel", effectsLevel),
    intRow("speakerSetting", speakerSetting),
    intRow("brightnessVal", brightnessVal),
    intRow("detailThreshold", detailThreshold),
    intRow("noLOD", noLOD),
    intRow("enableSmoothing", enableSmoothing),
    intRow("showBackgrounds", showBackgrounds),
    intRow("texLinearFiltering", texLinearFiltering),
    intRow("enableStipple", enableStipple),
    intRow("enableTrails", enableTrails),
    intRow("language", langLanguage),
    intRow("fuzzyBlobs", fuzzyBlobs),
    intRow("PlayerBaseColor", PlayerBaseColor),
    intRow("PlayerStripeColor", PlayerStripeColor),
    intRow("ColorsPicked", ColorsPicked),
    intRow("PlayerRace", PlayerRace),
    intRow("InstantTransition", InstantTransition),
    intRow("PrevColor0.base", PrevColorBase[0]),
    intRow("PrevColor0.detail", PrevColorDetail[0]),
    intRow("PrevColor1.base", PrevColorBase[1]),
    intRow("PrevColor1.detail", PrevColorDetail[1]),
    intRow("PrevColor2.base", PrevColorBase[2]),
    intRow("PrevColor2.detail", PrevColorDetail[2]),
    intRow("PrevColor3.base", PrevColorBase[3]),
    intRow("PrevColor3.detail", PrevColorDetail[3]),
    intRow("PrevColor4.base", PrevColorBase[4]),
    intRow("PrevColor4.detail", PrevColorDetail[4]),
    TWEAK_ROW(PlayerName, tweakReadStringCopy),
    TWEAK_ROW(PlayerPwd, tweakReadStringCopy),
    intRow("NEXT_FORMATION", mainHotKeys[0]),
    intRow("BUILD_MANAGER", mainHotKeys[1]),
    intRow("PREVIOUS_FOCUS", mainHotKeys[2]),
    intRow("NEXT_FOCUS", mainHotKeys[3]),
    intRow("DOCK", mainHotKeys[4]),
    intRow("SELECT_ALL_VISIBLE", mainHotKeys[5]),
    intRow("FOCUS", mainHotKeys[6]),
    intRow("RESEARCH_MANAGER", mainHotKeys[7]),
    intRow("HARVEST", mainHotKeys[8]),
    intRow("MOVE", mainHotKeys[9]),
    intRow("NEXT_TACTIC", mainHotKeys[10]),
    intRow("PREVIOUS_TACTIC", mainHotKeys[11]),
    intRow("SCUTTLE", mainHotKeys[12]),
    intRow("SHIP_SPECIAL", mainHotKeys[13]),
    intRow("TACTICAL_OVERLAY", mainHotKeys[14]),
    intRow("MOTHERSHIP", mainHotKeys[15]),
    intRow("KAMIKAZE", mainHotKeys[16]),
    intRow("CANCEL_ORDERS", mainHotKeys[17]),
    intRow("LAUNCH_MANAGER", mainHotKeys[18]),
    intRow("Equalizer0", Equalizer[0]),
    intRow("Equalizer1", Equalizer[1]),
    intRow("Equalizer2", Equalizer[2]),
    intRow("Equalizer3", Equalizer[3]),
    intRow("Equalizer4", Equalizer[4]),
    intRow("Equalizer5", Equalizer[5]),
    intRow("Equalizer6", Equalizer[6]),
    intRow("Equalizer7", Equalizer[7]),
    intRow("MusicVolume", MusicVolume),
    intRow("SFXVolume", SFXVolume),
    intRow("SpeechVolume", SpeechVolume),
    intRow("Voice0", Voice[0]),
    intRow("Voice1", Voice[1]),
    intRow("Voice2", Voice[2]),
    intRow("VoiceCommands", VoiceCommands),
    intRow("VoiceStatus", VoiceStatus),
    intRow("VoiceChatter", VoiceChatter),
    intRow("opMouseSens", opMouseSens),
    intRow("InfoOverlay", InfoOverlay),
    intRow("opBattleChatter", opBattleChatter),
    intRow("spCurrentSelected", spCurrentSelected),
    intRow("etgDamageEffectsEnabled", etgDamageEffectsEnabled),
    intRow("etgHitEffectsEnabled", etgHitEffectsEnabled),
    intRow("etgFireEffectsEnabled", etgFireEffectsEnabled),
    intRow("etgBulletEffectsEnabled", etgBulletEffectsEnabled),
    intRow("etgHistoryScalar", etgHistoryScalar),
    intRow("NumChannels", soundChannelCount),
    intRow("AutoChannel", soundAutoChannels),
    intRow("SoundQuality", mixerQuality),
    intRow("FirewallDetect", FirewallDetect),
    intRow("TutorialNeeded", TutorialNeeded),
    intRow("MPGameFlags", MPGameFlags),
    intRow("MultiPlayerGameSetting", MultiPlayerGameSetting),
    intRow("ResInjInterval", ResInjInterval),
    intRow("ResInjAmmount", ResInjAmmount),
    intRow("ResLumpSumTime", ResLumpSumTime),
    intRow("ResLumpSumAmmount", ResLumpSumAmmount),
    {nullptr, nullptr, nullptr, 0},
};
// Counts 86 rows and the null terminator, so adding or removing a row means changing this number
// as well.
static_assert(sizeof mainOptionsTable / sizeof mainOptionsTable[0] == 87);

// The one row never written: the password stays out of the file.
static const char PASSWORD_KEY[] = "PlayerPwd";

std::string mainOptionsPath()
{
    // An empty folder is passed on as an empty path; joining it anyway would give a path in the
    // root folder.
    std::string dir = platUserStateDir();
    return dir.empty() ? dir : dir + "/" + MAIN_OPTIONS_FILE_NAME;
}

// The game description's set-up words live in the options file: the
// game-flags row holds the two bytes before the flags word (low half) and the
// flags word (high half); the game-setting row holds the four bytes from the
// number of computer players on, lowest first.
void mainOptionsDescriptionSet(GameDescription* description)
{
    // The default 0x562A0000 leaves both bytes 0 and puts 0x562A into flag.
    description->unused194[0] = uint8_t(MPGameFlags);
    description->unused194[1] = uint8_t(MPGameFlags >> 8);
    description->flag = uint16_t(MPGameFlags >> 16);
    // The casts keep just the low byte after each shift. The default 0x01030100 gives 0 computer
    // players, startingFleet 1, bountySize 3 and startingResources 1.
    description->numComputers = uint8_t(MultiPlayerGameSetting);
    description->startingFleet = uint8_t(MultiPlayerGameSetting >> 8);
    description->bountySize = uint8_t(MultiPlayerGameSetting >> 16);
    description->startingResources = uint8_t(MultiPlayerGameSetting >> 24);
    description->ResInjInterval = uint32_t(ResInjInterval);
    description->ResInjAmmount = uint32_t(ResInjAmmount);
    description->ResLumpSumTime = uint32_t(ResLumpSumTime);
    description->ResLumpSumAmmount = uint32_t(ResLumpSumAmmount);
}

// The exact inverse of mainOptionsDescriptionSet; a change to the packing in one must be made in
// the other, or a load followed by a save alters the values. The fields are widened to uint32_t
// before shifting because they would otherwise promote to signed int, where a flag of 0x8000
// shifted by 16 reaches the sign bit.
void mainOptionsDescriptionTake(const GameDescription& description)
{
    MPGameFlags = uint32_t(description.flag) << 16 | uint32_t(description.unused194[1]) << 8 |
                  description.unused194[0];
    MultiPlayerGameSetting = uint32_t(description.startingResources) << 24 |
                             uint32_t(description.bountySize) << 16 |
                             uint32_t(description.startingFleet) << 8 | description.numComputers;
    ResInjInterval = int32_t(description.ResInjInterval);
    ResInjAmmount = int32_t(description.ResInjAmmount);
    ResLumpSumTime = int32_t(description.ResLumpSumTime);
    ResLumpSumAmmount = int32_t(description.ResLumpSumAmmount);
}

void mainOptionsLoad()
{
    std::string dir = platUserStateDir();
    // A folder whose path leaves no room for the name keeps the defaults.
    if (!dir.empty() && dir.size() + 1 + sizeof MAIN_OPTIONS_FILE_NAME <= FILE_PATH_CAPACITY) {
        // The test above counts this slash as the 1 and the terminator within sizeof: the name's
        // 13 characters make 14, so the folder itself may have at most FILE_PATH_CAPACITY - 15
        // characters.
        dir += "/";
        tweakFileLoadDirect(dir.c_str(), MAIN_OPTIONS_FILE_NAME, mainOptionsTable);
    }
    // These calls run whether or not a file was read, so the camera, the chatter and the game
    // description receive the defaults too. Without the description step, the next save would
    // overwrite the set-up rows with whatever the description happened to hold.
    camMouseSensitivitySet(opMouseSens);
    chatterRateFromSlider(opBattleChatter);
    mainOptionsDescriptionSet(&gameDescription);
    mainRegistryLoad();
}

// A text value as written: line breaks and other control characters would
// start new lines of their own, so they become blanks; blanks at either end
// are dropped, as the reader drops them.
static std::string textValue(const char* text, size_t capacity)
{
    // strnlen stops at the capacity, so a buffer that is filled without a terminator is not read
    // past its end.
    std::string value(text, strnlen(text, capacity));
    for (char& c : value) {
        // Plain char may be signed. Without the cast, bytes from 0x80 up, as in accented letters,
        // would count as negative, fall below the blank and be wiped.
        if (static_cast<unsigned char>(c) < ' ') {
            c = ' ';
        }
    }
    // A text of blanks only has no first character to keep; it must leave here, since the
    // arithmetic below needs a valid start.
    size_t start = value.find_first_not_of(' ');
    if (start == std::string::npos) {
        return {};
    }
    // For "  ab c " the start is 2 and the last non-blank is 5, so 5 - 2 + 1 = 4 characters
    // remain: "ab c", with the inner blank kept.
    return value.substr(start, value.find_last_not_of(' ') - start + 1);
}

std::string mainOptionsText()
{
    std::string text;
    char line[TWEAK_LINE_CAPACITY];
    // The table is walked up to its null key, and each row's parser decides how its value is
    // printed.
    for (const TweakEntry* row = mainOptionsTable; row->key; row++) {
        if (row->parser == tweakReadUint) {
            int32_t value;
            // The row's variable may be an int32_t or a uint32_t; copying its four bytes serves
            // both without reading it through the wrong type.
            std::memcpy(&value, row->variable, sizeof value);
            std::snprintf(line, sizeof line, "%s    %d\n", row->key, value);
        } else if (std::strcmp(row->key, PASSWORD_KEY) == 0) {
            // Skipping the rest of the loop body matters: line still holds the previous row, which
            // would otherwise be appended a second time.
            continue;
        } else {
            std::string value = textValue(static_cast<const char*>(row->variable), row->size);
            std::snprintf(line, sizeof line, "%s    %s\n", row->key, value.c_str());
        }
        text += line;
    }
    return text;
}

void mainOptionsSave()
{
    // Written beside the file and moved over it, so that a failed write
    // keeps the options saved before.
    mainOptionsDescriptionTake(gameDescription);
    // With no writable folder just the file is left out; the settings store below is still
    // written.
    const std::string path = mainOptionsPath();
    if (!path.empty()) {
        const std::string text = mainOptionsText();
        platFileSaveBytes(path.c_str(), text.data(), text.size());
    }
    mainRegistrySave();
}

// A row of the settings store table.
struct RegistryRow {
    const char* name;
    bool isString;
    void* variable;
    // Used by text rows alone. Number rows copy exactly four bytes whatever stands here, so their
    // variables must be 32 bits wide.
    size_t size;
};

// Loading and saving both walk this table, so one new row is enough to make a value persist. The
// names are the stored names: renaming one leaves its old value behind.
static const RegistryRow registryRows[] = {
    {"deviceCRC", false, &mainDeviceCRC, sizeof mainDeviceCRC},
    {"deviceCaps", false, &mainDeviceCaps, sizeof mainDeviceCaps},
    {"deviceCaps2", false, &mainDeviceCaps2, sizeof mainDeviceCaps2},
    {"deviceIndex", false, &mainDeviceIndex, sizeof mainDeviceIndex},
    {"deviceToSelect", true, mainDeviceToSelect, sizeof mainDeviceToSelect},
    {"glToSelect", true, mainGLToSelect, sizeof mainGLToSelect},
    {"d3dToSelect", true, mainD3DToSelect, sizeof mainD3DToSelect},
    {"screenWidth", false, &mainScreenWidth, sizeof mainScreenWidth},
    {"screenHeight", false, &mainScreenHeight, sizeof mainScreenHeight},
    {"screenDepth", false, &mainScreenDepth, sizeof mainScreenDepth},
    {"OV_Language", true, mainRegistryLanguage, sizeof mainRegistryLanguage},
    {"LanGameKey", true, netglueLanGameKey, sizeof netglueLanGameKey},
};

int mainRegistryKeyEnsure()
{
    return platSettingsEnsure() ? 1 : 0;
}

void mainRegistryLoad()
{
    // If the store cannot be opened or created, the variables keep what they had, which after a
    // reset is the defaults.
    if (!mainRegistryKeyEnsure()) {
        return;
    }
    for (const RegistryRow& row : registryRows) {
        if (row.isString) {
            platSettingStringGet(row.name, static_cast<char*>(row.variable), row.size);
        } else {
            uint32_t value;
            // The variable is touched only when the number was found, so an absent setting keeps
            // its default and the uninitialised local is never copied.
            if (platSettingDwordGet(row.name, &value)) {
                std::memcpy(row.variable, &value, sizeof value);
            }
        }
    }
}

void mainRegistrySave()
{
    if (!mainRegistryKeyEnsure()) {
        return;
    }
    // The renderer's words have no rows of their own. They must be copied before the loop, which
    // writes mainDeviceCaps and mainDeviceCaps2.
    mainDeviceCaps = mainRendererCaps;
    mainDeviceCaps2 = mainRendererCaps2;
    for (const RegistryRow& row : registryRows) {
        if (row.isString) {
            // The cleaned copy is a temporary that lives until the call returns, so its pointer is
            // valid for the call but must not be kept.
            platSettingStringSet(row.name, textValue(static_cast<const char*>(row.variable), row.size).c_str());
        } else {
            uint32_t value;
            std::memcpy(&value, row.variable, sizeof value);
            platSettingDwordSet(row.name, value);
        }
    }
}

int mainWebPageOpen(const char* url)
{
    if (strncasecmp(url, "http://", 7) != 0 && strncasecmp(url, "https://", 8) != 0) {
        return 0;
    }
    return platUrlOpen(url) ? 1 : 0;
}
