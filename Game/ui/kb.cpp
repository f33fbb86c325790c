// Key bindings: the tables, the translation and the settling of saved keys.
#include "ui/kb.h"

#include <cstring>

#include "core/kbd.h"
#include "core/lang.h"
#include "core/maincmdline.h"
#include "core/mainoptions.h"
#include "render/fontreg.h"

// Translates the keys a player presses into fixed action keys, through a table with one row per
// action. kbBindingsLoad builds a table for each language, chooses one, lays the saved keys over
// it and settles unusable or doubled ones. Edits go straight into the chosen table.
// kbBindingsCommit then copies it to the backup and to mainHotKeys, while kbBindingsRestore
// returns to the last load or commit. Until the first load kbBindingTable is null, which the
// lookups and the commit, restore and default calls check for.
static_assert(MAIN_HOT_KEYS == KB_ACTIONS, "the options file keeps one key per action");

KeyBindingRow* kbBindingTable = nullptr;
uint8_t kbKeyBindable[256];
// A string number for each key code, or -1 for a key without a name.
int32_t kbKeyNameString[256];

namespace {

constexpr int32_t KB_LANGUAGES = 5;
constexpr const char* KB_LIST_FONT = "ov_eurosecond_11.kff";

// The action keys in table order.
constexpr uint32_t kbActionKeys[KB_ACTIONS] = {9,  66, 67, 86, 68, 69, 70, 82,  72, 77,
                                               221, 219, 83, 90, 20, 36, 75, 192, 76};

// Per language, the actions whose default key is not the action key.
struct KbDefault {
    int32_t language;
    uint32_t action;
    uint32_t key;
};
// In language 1, action 2 moves from key 67 to 88, so pressing 88 there translates to 67. Language
// 0 has no entries and uses the action keys themselves.
constexpr KbDefault kbDefaultsOther[] = {
    {1, 2, 88}, {1, 4, 65}, {1, 8, 67}, {1, 9, 68}, // French
    {2, 9, 87},                                     // German
    {3, 4, 65}, {3, 9, 68},                         // Spanish
    {4, 4, 65},                                     // Italian
};

// The built-in tables (edited in place once chosen) and the backup.
KeyBindingRow kbTables[KB_LANGUAGES][KB_ACTIONS];
KeyBindingRow kbBackup[KB_ACTIONS];

// Starts again from the constants on each load, which discards uncommitted edits. It must
// therefore run before the saved keys are laid over the table.
void kbTablesBuild()
{
    for (int32_t language = 0; language < KB_LANGUAGES; ++language) {
        for (uint32_t action = 0; action < uint32_t(KB_ACTIONS); ++action) {
            const uint32_t key = kbActionKeys[action];
            kbTables[language][action] = KeyBindingRow{action, key, key, key, KB_BOUND};
        }
    }
    for (const KbDefault& other : kbDefaultsOther) {
        KeyBindingRow& row = kbTables[other.language][other.action];
        row.boundKey = other.key;
        row.defaultKey = other.key;
    }
}

// The bindable keys, in ranges of codes.
constexpr struct {
    // Both ends are included. The ranges must cover every action key, because loading falls back
    // to the action key without testing it again.
    uint8_t first, last;
} kbBindableRanges[] = {
    {9, 9},   {20, 20}, {35, 36},   {38, 38},   {40, 40},   {45, 46},   {65, 70},   {72, 72},   {75, 79},
    {81, 83}, {85, 90}, {96, 106}, {110, 111}, {192, 192}, {219, 219}, {221, 221},
};
constexpr uint8_t KB_KEY_Q = 81;

void kbBindableSet()
{
    std::memset(kbKeyBindable, 0, sizeof kbKeyBindable);
    // With no key bindable, kbKeyTranslate passes every key through unchanged, and loading puts
    // each bound row back on its action key.
    if (mainNoKeyBindings) {
        return;
    }
    for (const auto& range : kbBindableRanges) {
        for (int key = range.first; key <= range.last; ++key) {
            kbKeyBindable[key] = 1;
        }
    }
    if (mainPilotView) {
        // Q can then not be assigned and goes through kbKeyTranslate as itself.
        kbKeyBindable[KB_KEY_Q] = 0;
    }
}

constexpr struct {
    uint8_t key;
    int32_t string;
} kbNamedKeys[] = {
    {8, strBACKSPACEKEY}, {9, strTABKEY},        {37, strARRLEFT},      {39, strARRRIGHT},   {38, strARRUP},
    {40, strARRDOWN},     {35, strENDKEY},       {219, strLBRACK},      {221, strRBRACK},    {20, strCAPSLOCKKEY},
    {32, strSPACEKEY},    {13, strENTERKEY},     {36, strHOMEKEY},      {34, strPAGEDOWNKEY}, {33, strPAGEUPKEY},
    {220, strBACKSLASHKEY}, {19, strPAUSEKEY},   {145, strSCROLLKEY},   {42, strPRINTKEY},   {45, strINSERTKEY},
    {46, strDELETEKEY},   {188, strLESSTHAN},    {190, strGREATERTHAN}, {192, strTILDEKEY},  {109, strNUMMINUSKEY},
    {107, strNUMPLUSKEY}, {106, strNUMSTARKEY},  {111, strNUMSLASHKEY}, {110, strNUMDOTKEY}, {189, strMINUSKEY},
    {187, strPLUSKEY},
};

void kbKeyNamesSet()
{
    for (int32_t& name : kbKeyNameString) {
        name = -1;
    }
    for (int key = 'A'; key <= 'Z'; ++key) {
        // Relies on the letter strings being numbered in sequence: 'C' takes strAKEY + 2. The
        // digit and function keys below work the same way.
        kbKeyNameString[key] = strAKEY + (key - 'A');
    }
    for (int key = 96; key <= 105; ++key) {
        kbKeyNameString[key] = strNUMPAD0 + (key - 96);
    }
    for (int key = 112; key <= 123; ++key) {
        kbKeyNameString[key] = strF1KEY + (key - 112);
    }
    for (const auto& named : kbNamedKeys) {
        kbKeyNameString[named.key] = named.string;
    }
}

// Two or more rows hold the key.
bool kbKeyUsedTwice(uint32_t key)
{
    // The row under test is counted as well, so a count of one is normal.
    int32_t count = 0;
    for (int32_t i = 0; i < KB_ACTIONS; ++i) {
        count += kbBindingTable[i].boundKey == key ? 1 : 0;
    }
    return count >= 2;
}

// The short names for compact displays.
struct KbShortName {
    uint32_t key;
    const char* text;
};
constexpr KbShortName kbShortNames[] = {
    {'A', "A    "}, {'B', "B    "}, {'C', "C    "}, {'D', "D    "}, {'E', "E    "}, {'F', "F    "},
    {'G', "G    "}, {'H', "H    "}, {'I', "I    "}, {'J', "J    "}, {'K', "K    "}, {'L', "L    "},
    {'M', "M    "}, {'N', "N    "}, {'O', "O    "}, {'P', "P    "}, {'Q', "Q    "}, {'R', "R    "},
    {'S', "S    "}, {'T', "T    "}, {'U', "U    "}, {'V', "V    "}, {'W', "W    "}, {'X', "X    "},
    {'Y', "Y    "}, {'Z', "Z    "}, {8, "BKSPC"},   {9, "TAB  "},   {37, "LEFT "},  {39, "RIGHT"},
    {38, "UP   "},  {40, "DOWN "},  {219, "[    "}, {221, "]    "}, {20, "CAPS "},  {32, "SPACE"},
    {13, "ENTER"},  {36, "HOME "},  {34, "PGDN "},  {33, "PGUP "},  {220, "\\    "}, {19, "PAUSE"},
    {145, "SCRLL"}, {42, "PRINT"},  {46, "DELET"},  {192, "TILDE"}, {96, "NUM0"},   {97, "NUM1"},
    {98, "NUM2"},   {99, "NUM3"},   {100, "NUM4"},  {101, "NUM5"},  {102, "NUM6"},  {103, "NUM7"},
    {104, "NUM8"},  {105, "NUM9"},  {109, "NUM-"},  {107, "NUM+"},  {106, "NUM*"},  {111, "NUM/"},
    {110, "NUM."},  {189, "-"},     {187, "+"},     {112, "F1"},    {113, "F2"},    {114, "F3"},
    {115, "F4"},    {116, "F5"},    {117, "F6"},    {118, "F7"},    {119, "F8"},    {120, "F9"},
    {121, "F10"},   {122, "F11"},   {123, "F12"},
};
static_assert(sizeof kbShortNames / sizeof kbShortNames[0] == 75);

} // namespace

void kbBindingsSetup()
{
    fontRegAcquire(KB_LIST_FONT);
    kbBindingsLoad();
}

void kbBindingsLoad()
{
    kbBindableSet();
    kbKeyNamesSet();
    kbTablesBuild();
    // An unknown language uses table 0.
    const int32_t language = langLanguage >= 0 && langLanguage < KB_LANGUAGES ? langLanguage : 0;
    kbBindingTable = kbTables[language];
    // All zeros means nothing was saved, and the language's defaults stand. Once any key is set, a
    // zero stands for an action left unbound.
    bool saved = false;
    for (int32_t key : mainHotKeys) {
        saved = saved || key != 0;
    }
    if (saved) {
        for (int32_t i = 0; i < KB_ACTIONS; ++i) {
            kbBindingTable[i].boundKey = uint32_t(mainHotKeys[i]);
        }
    }
    // Rows are settled in order, and each sees the changes made to the rows before it.
    for (int32_t i = 0; i < KB_ACTIONS; ++i) {
        KeyBindingRow& row = kbBindingTable[i];
        if (row.boundKey == 0) {
            row.state = KB_UNBOUND;
            continue;
        }
        // A key outside the code range counts as unbindable, like any other.
        if (row.boundKey > 255 || !kbKeyBindable[row.boundKey]) {
            // The saved key is unusable, so the action key takes its place. It may already belong
            // to another row, which is why the duplicate test comes after this.
            row.boundKey = row.actionKey;
            row.state = KB_BOUND;
        }
        // The last holder keeps a doubled key: if rows 0 and 3 both hold 65, row 0 is unbound, and
        // row 3 then finds only itself.
        if (kbKeyUsedTwice(row.boundKey)) {
            row.boundKey = 0;
            row.state = KB_UNBOUND;
        }
    }
    // Taken after settling, so a restore never brings back a doubled key.
    std::memcpy(kbBackup, kbBindingTable, sizeof kbBackup);
}

int32_t kbKeyTranslate(int32_t key)
{
    // Keys that cannot be bound keep their own meaning, as does every key before the first load.
    if (key < 0 || key > 255 || !kbKeyBindable[key] || kbBindingTable == nullptr) {
        return key;
    }
    for (int32_t i = 0; i < KB_ACTIONS; ++i) {
        if (kbBindingTable[i].boundKey == uint32_t(key)) {
            return int32_t(kbBindingTable[i].actionKey);
        }
    }
    // A bindable key that no row holds does nothing. After an action moves from 67 to 88, key 67
    // gives 0 unless another row has taken it.
    return 0;
}

int32_t kbBoundKeyGet(int32_t action)
{
    if (kbBindingTable == nullptr || action < 0 || action >= KB_ACTIONS) {
        // The same value as for an unbound action, so callers need only one test.
        return 0;
    }
    return int32_t(kbBindingTable[action].boundKey);
}

int32_t kbBoundKeyDown(int32_t action)
{
    const int32_t key = kbBoundKeyGet(action);
    // Key 0 is left out so that an unbound action never reads as pressed. The result is the
    // KBD_DOWN bit, not necessarily 1.
    return (key > 0 && key < 256) ? (kbdLatchedState[key] & KBD_DOWN) : 0;
}

void kbBindingsCommit()
{
    if (kbBindingTable == nullptr) {
        return;
    }
    std::memcpy(kbBackup, kbBindingTable, sizeof kbBackup);
    for (int32_t i = 0; i < KB_ACTIONS; ++i) {
        // An unbound action is saved as 0, which the next load reads back as unbound.
        mainHotKeys[i] = int32_t(kbBindingTable[i].boundKey);
    }
}

void kbBindingsRestore()
{
    if (kbBindingTable != nullptr) {
        std::memcpy(kbBindingTable, kbBackup, sizeof kbBackup);
    }
}

void kbBindingsDefault()
{
    if (kbBindingTable == nullptr) {
        return;
    }
    // Backup and saved keys are left alone, so this can still be undone by a restore and lasts
    // only after a commit.
    for (int32_t i = 0; i < KB_ACTIONS; ++i) {
        kbBindingTable[i].boundKey = kbBindingTable[i].defaultKey;
        kbBindingTable[i].state = KB_BOUND;
    }
}

const char* opKeyNameGet(uint32_t key)
{
    // Only the low byte counts, so 256 also gives the unbound text.
    key &= 0xFF;
    if (key == 0) {
        return "---";
    }
    for (const KbShortName& name : kbShortNames) {
        if (name.key == key) {
            return name.text;
        }
    }
    return "[ERR]";
}
