// The texture registry on the recording renderer: registration, schemes,
// release and removal, binding, raw textures and the aspect limit; the
// no-palette pool; the pending load with its texture list, fitting and
// groups, on images written into a private data folder.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/debug.h"
#include "core/file.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/task.h"
#include "lifwrite/lifwrite.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/nopal.h"
#include "render/rndstate.h"
#include "render/tr.h"
#include "render/trload.h"
#include "tests/support/fake_gl.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/temp_folder.h"

namespace {

// Everything reported through messageOut is appended here without separators, so tests search it
// for a fragment instead of comparing the whole text. SetUp empties it, otherwise a warning from
// an earlier test could satisfy a later one.
std::string warnings;
// Texels of each upload in call order, one vector per glTexImage2D call. It sits at file scope
// because the replacement upload function is a lambda without captures and has nowhere else to put
// its results.
std::vector<std::vector<ColorRGBA>> uploadsSeen;
void warningsKeep(int, const char* text)
{
    warnings += text;
}

// No two of these pairs have the same base, and no base is 0, the value a freed scheme reads as.
// Comparing the base alone therefore tells which pair a scheme holds, or that it holds none.
const TextureColorInfo red = {colorRGBA(200, 0, 0), colorRGBA(0, 0, 200)};
const TextureColorInfo green = {colorRGBA(0, 200, 0), colorRGBA(200, 200, 0)};
const TextureColorInfo blue = {colorRGBA(0, 0, 250), colorRGBA(250, 250, 250)};

class Registry : public ::testing::Test {
protected:
    // The warning sink and the renderer settings are in place before trInit, and the recorder is
    // cleared after it, so a test sees only the GL calls it causes itself. The recorder is a
    // member, hence already constructed when trInit runs.
    void SetUp() override
    {
        warnings.clear();
        DebugOutputs outputs;
        outputs.messageOut = warningsKeep;
        debugOutputsSet(outputs);
        glCapRenderer.noPalette = 0;
        glCapRenderer.type = GLCAP_RENDERER_OPENGL;
        trInit();
        gl.clear();
    }
    // trClose comes first, while noPalette still has the value the test left and the recorder
    // still exists. The remaining lines put back process-wide state that would otherwise leak into
    // the next test.
    void TearDown() override
    {
        trClose();
        glCapRenderer.noPalette = 0;
        fileBasePathSet("");
        debugOutputsSet(DebugOutputs{});
    }
    std::vector<std::string> binds() const { return gl.only({"glBindTexture"}); }
    FakeGL gl;
};

} // namespace

TEST_F(Registry, NamesInAnyCaseAreOneEntryAndTheCallersTextStays)
{
    // A writable array rather than a literal: the registry keeps names in upper case, and the
    // check on this buffer shows that the conversion happens on its own copy.
    char name[] = "r1\\Hull";
    const TextureHandle a = trRegisterName(name, nullptr, nullptr);
    const TextureHandle b = trRegisterName("R1\\HULL", nullptr, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_STREQ("r1\\Hull", name);
    EXPECT_EQ(2, trTextureRegistry[trHandleIndex(a)].referenceCount);
    EXPECT_STREQ("R1\\HULL", trTextureRegistry[trHandleIndex(a)].name);
    // The lookup gives a registry index, not a handle, and -1 when there is no match. "r1\\hul" is
    // the stored name less its last letter, so a comparison that stopped at the shorter length
    // would wrongly find it.
    EXPECT_EQ(trHandleIndex(a), trFindByName("r1\\hull"));
    EXPECT_EQ(-1, trFindByName("r1\\hul"));
    const TextureEntry& e = trTextureRegistry[trHandleIndex(a)];
    // An entry that is registered but not yet loaded has TF_PENDING set, and -1 marks both "no GL
    // texture" and "no scheme current".
    EXPECT_EQ(TF_INUSE | TF_PENDING, e.flags);
    EXPECT_EQ(-1, e.glName);
    EXPECT_EQ(-1, e.currentScheme);
}

TEST_F(Registry, PairsBecomeSchemesAndAReleasedPendingSchemeIsReused)
{
    const TextureHandle r = trRegisterName("hull", &red, nullptr);
    const TextureHandle g = trRegisterName("hull", &green, nullptr);
    EXPECT_EQ(0, trHandleScheme(r));
    EXPECT_EQ(1, trHandleScheme(g));
    EXPECT_EQ(trHandleIndex(r), trHandleIndex(g));
    EXPECT_EQ(0, trHandleScheme(trRegisterName("hull", nullptr, nullptr))) << "without colours: scheme 0";
    EXPECT_EQ(1, trHandleScheme(trRegisterName("hull", &green, nullptr)));
    const int32_t index = trHandleIndex(r);
    // Four registrations were made, so one release leaves three references. Scheme 1 was handed
    // out twice, by the two green registrations, yet a single release of a pending entry already
    // frees it.
    EXPECT_EQ(3, trTextureRelease(g));
    EXPECT_EQ(0u, trColorInfoGet(index)[1].base) << "a pending release frees its scheme";
    EXPECT_EQ(1, trHandleScheme(trRegisterName("hull", &blue, nullptr))) << "the free slot is reused";
    // Blue went into slot 1 instead of being appended as slot 2, so the count stays at two.
    // Handles that meant green now mean blue.
    EXPECT_EQ(2, trTextureRegistry[index].schemeCount);
    EXPECT_EQ(blue.base, trColorInfoGet(index)[1].base);
}

TEST_F(Registry, ANinthPairIsRefusedWithAWarning)
{
    TextureHandle handle = 0;
    for (uint32_t n = 1; n <= 8; n++) {
        // The pairs are all different, so each takes a scheme of its own, n = 1 getting scheme 0
        // and n = 8 scheme 7. Starting at 1 keeps them apart from 0, the base of a freed scheme.
        const TextureColorInfo pair = {n, n};
        handle = trRegisterName("hull", &pair, nullptr);
        EXPECT_EQ(int32_t(n - 1), trHandleScheme(handle));
    }
    const TextureColorInfo ninth = {9, 9};
    // The refused pair falls back to scheme 0 and the handle stays usable. The registration still
    // counts: nine references on eight schemes, so the caller has to release it like any other.
    EXPECT_EQ(0, trHandleScheme(trRegisterName("hull", &ninth, nullptr)));
    EXPECT_EQ(8, trTextureRegistry[trHandleIndex(handle)].schemeCount);
    EXPECT_EQ(9, trTextureRegistry[trHandleIndex(handle)].referenceCount);
    EXPECT_NE(std::string::npos, warnings.find("'HULL' has 8 colour schemes already")) << warnings;
}

TEST_F(Registry, RemovalLowersTheHighestIndexButNeverBelowZero)
{
    const TextureHandle a = trRegisterName("a", nullptr, nullptr);
    const TextureHandle b = trRegisterName("b", nullptr, nullptr);
    const TextureHandle c = trRegisterName("c", nullptr, nullptr);
    EXPECT_EQ(2, trHighestIndex);
    // The entries occupy slots 0, 1 and 2. Freeing the middle one leaves the highest index at 2
    // and only moves the lowest free slot to 1, so loops up to trHighestIndex must expect holes.
    trTextureRelease(b);
    trUnreferencedRemove();
    EXPECT_EQ(2, trHighestIndex);
    EXPECT_EQ(1, trLowestFree);
    // This entry still has a reference; trEntryRemove takes it out regardless. The highest index
    // then steps down from 2 over the empty slot 1 to slot 0.
    EXPECT_EQ(1, trEntryRemove(trHandleIndex(c)));
    EXPECT_EQ(0, trHighestIndex) << "past the free slot 1";
    trEntryRemove(trHandleIndex(a));
    // With the registry empty the highest index still reads 0, not -1, so a loop running through
    // trHighestIndex looks at slot 0 even when nothing is registered.
    EXPECT_EQ(0, trHighestIndex);
    EXPECT_EQ(0, trLowestFree);
    EXPECT_EQ(0u, trHandleIndex(trRegisterName("d", nullptr, nullptr)));
}

TEST_F(Registry, AFullRegistryWarnsAndItsHandleNeverTouchesSlotZero)
{
    char name[16];
    for (int i = 0; i < TR_REGISTRY_SIZE; i++) {
        std::snprintf(name, sizeof name, "t%d", i);
        trRegisterName(name, nullptr, nullptr);
    }
    const TextureHandle full = trRegisterName("one too many", nullptr, nullptr);
    EXPECT_EQ(TR_INVALID_HANDLE, full);
    EXPECT_NE(std::string::npos, warnings.find("the registry is full")) << warnings;
    // The invalid handle has to be rejected before an index is taken from it. Releasing it reports
    // 0 references and freeing its scheme does nothing, so slot 0 keeps the one reference it got
    // from "t0".
    EXPECT_EQ(0, trTextureRelease(full));
    trColorSchemeSet(full);
    EXPECT_EQ(1, trTextureRegistry[0].referenceCount);
    EXPECT_EQ(TR_REGISTRY_SIZE - 1, trHighestIndex);
}

TEST_F(Registry, RawTexturesKeepToTheAspectLimitExceptInHouse)
{
    // 1024 x 64 is 16:1. Halving the longer side gives 512 x 64, or 8:1, the widest shape uploaded
    // here. The 4 x 64 texture below is the same case upright and becomes 4 x 32.
    std::vector<ColorRGBA> wide(1024 * 64, colorRGBA(1, 2, 3));
    trRGBTextureCreate(wide.data(), 1024, 64, false);
    EXPECT_EQ(fakeGLCall("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGB, 512, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         static_cast<const void*>(wide.data())),
              gl.only({"glTexImage2D"}).back());
    EXPECT_NE(std::string::npos, warnings.find("trRGBTextureCreate: aspect overflow in texture of size 1024 x 64"));
    std::vector<uint8_t> tall(4 * 64, 0);
    const ColorRGBA palette[256] = {};
    trPalettedTextureCreate(tall.data(), palette, 4, 64);
    EXPECT_EQ(fakeGLCall("glTexImage2D", GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 4, 32, 0, GL_COLOR_INDEX,
                         GL_UNSIGNED_BYTE, static_cast<const void*>(tall.data())),
              gl.only({"glTexImage2D"}).back());
    gl.inHouseServe();
    gl.clear();
    // With the in-house library the full 1024 x 64 goes through. The last argument asks for alpha,
    // which changes the internal format from GL_RGB in the first upload to GL_RGBA here.
    trRGBTextureCreate(wide.data(), 1024, 64, true);
    EXPECT_EQ(fakeGLCall("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGBA, 1024, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         static_cast<const void*>(wide.data())),
              gl.only({"glTexImage2D"}).back());
    // The detected features are global and outlive this test's recorder, so they are reset before
    // another test relies on the ordinary aspect limit.
    glCapFeaturesReset();
}

namespace {

// A private data folder with images and a texture list.
class Loading : public Registry {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, then the base path is pointed at the temporary folder. A
        // failing ASSERT in SetUp keeps the test body from running against some other folder.
        Registry::SetUp();
        ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
    }
    void image(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        // Backslashes in texture names become folder separators, so "R1\\Hull" is written as
        // R1/Hull.LiF. The registry asks for names in upper case, so a mixed-case image is only
        // loaded if files are found whatever their case.
        std::string path = name + ".LiF";
        for (char& c : path) {
            c = c == '\\' ? '/' : c;
        }
        data.write(path, std::string(bytes.begin(), bytes.end()));
    }
    void list(std::vector<lifwrite::ListEntry> entries)
    {
        // The records are sorted before writing, on a copy that belongs to this call. An empty
        // list still produces a readable textures.ll, so the load gets past the list and goes on
        // to the image files.
        lifwrite::listSort(&entries);
        const std::vector<uint8_t> bytes = lifwrite::writeList(entries);
        data.write("textures.ll", std::string(bytes.begin(), bytes.end()));
    }
    static std::vector<uint8_t> rgb(int w, int h, uint32_t pixel)
    {
        return lifwrite::write(lifwrite::solid(w, h, pixel));
    }
    static lifwrite::PalettedImage paletted(int w, int h, uint32_t id)
    {
        lifwrite::PalettedImage image;
        image.width = w;
        image.height = h;
        // Every texel uses palette entry 1, the only entry given a colour. Tests can therefore
        // check entry 1 alone to see what became of the palette.
        image.indices.assign(size_t(w) * size_t(h), 1);
        image.palette[1] = colorRGBA(10, 20, 30);
        image.paletteId = id;
        return image;
    }
    TempFolder data;
};

} // namespace

TEST_F(Loading, BindingBindsOnceAndMinusOneSwitchesTexturingOff)
{
    image("hull", rgb(8, 8, colorRGBA(1, 2, 3)));
    list({});
    const TextureHandle r = trRegisterName("hull", &red, nullptr);
    const TextureHandle g = trRegisterName("hull", &green, nullptr);
    trPendingLoad();
    const TextureEntry& e = trTextureRegistry[trHandleIndex(r)];
    EXPECT_EQ(0, e.flags & TF_PENDING);
    EXPECT_EQ(8, e.loadWidth);
    // Drops the calls made by the load, so that what remains comes from the three binds below. The
    // second trBind(r) finds its texture current and issues nothing, leaving two glBindTexture
    // calls.
    gl.clear();
    trBind(r);
    trBind(r);
    trBind(g);
    // What schemes points at depends on the entry's state: plain colour pairs while pending, a
    // TextureNameBlock once loaded without a palette, a TexturePaletteBlock once loaded with one.
    // A cast is valid only after the flags have settled which it is.
    const int32_t* names = static_cast<TextureNameBlock*>(e.schemes)->names();
    EXPECT_EQ((std::vector<std::string>{fakeGLCall("glBindTexture", GL_TEXTURE_2D, GLuint(names[0])),
                                        fakeGLCall("glBindTexture", GL_TEXTURE_2D, GLuint(names[1]))}),
              binds());
    EXPECT_NE(names[0], names[1]);
    // Texturing is switched on first so that switching it off is a real change and yields the
    // glDisable checked below.
    rndSetTexturing(1);
    gl.clear();
    trBind(TR_INVALID_HANDLE);
    EXPECT_EQ((std::vector<std::string>{fakeGLCall("glDisable", GL_TEXTURE_2D)}), gl.only({"glDisable"}));
    // Forgets which texture is current, so the following bind must reach GL again whatever was
    // bound before.
    trCurrentInvalidate();
    trBind(g);
    EXPECT_EQ(1u, binds().size());
}

TEST_F(Loading, ANameMissingFromTheListLoadsAtItsHeadersSize)
{
    image("R1\\Hull", rgb(32, 16, colorRGBA(1, 2, 3)));
    // The list is valid but has no record for the registered name, so the size can only come from
    // the image itself: 32 x 16, not the 8 x 8 of "other".
    list({{"other", 8, 8, 0}});
    const TextureHandle h = trRegisterName("r1\\hull", nullptr, nullptr);
    trPendingLoad();
    const TextureEntry& e = trTextureRegistry[trHandleIndex(h)];
    EXPECT_EQ(32, e.width);
    EXPECT_EQ(16, e.height);
    EXPECT_EQ(32, e.loadWidth);
    EXPECT_EQ(0, e.flags & TF_PALETTED) << "the image header settles the kind";
    EXPECT_EQ(fakeGLCall("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGB, 32, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, "p"),
              gl.only({"glTexImage2D"}).back());
}

TEST_F(Loading, ATextureFoundNowhereEndsTheProgram)
{
    list({});
    trRegisterName("nowhere", nullptr, nullptr);
    // Restores the default outputs so that the fatal message reaches stderr, which is where
    // EXPECT_EXIT looks for its pattern.
    debugOutputsSet(DebugOutputs{});
    EXPECT_EXIT(trPendingLoad(), testFatalExit(), "Cannot open 'NOWHERE.LiF'.");
}

TEST_F(Loading, TeamColoursFollowTheMasksPerScheme)
{
    lifwrite::Image picture = lifwrite::solid(2, 1, colorRGBA(100, 100, 100));
    // One mask value per texel: the first texel is entirely base colour, the second entirely
    // stripe. At 255 nothing of the grey 100 survives, so each scheme uploads exactly its own base
    // followed by its stripe.
    picture.baseMask = {255, 0};
    picture.stripeMask = {0, 255};
    image("hull", lifwrite::write(picture));
    list({});
    // The texels are copied during the call, since GL takes its data before glTexImage2D returns
    // and the loader need not keep the buffer any longer. The width and height passed in give the
    // number of texels to copy.
    glDll.glTexImage2D = [](GLenum, GLint, GLint, GLsizei w, GLsizei h, GLint, GLenum, GLenum, const GLvoid* p) {
        const auto* texels = static_cast<const ColorRGBA*>(p);
        fakeGL->calls.push_back("upload");
        uploadsSeen.emplace_back(texels, texels + w * h);
    };
    uploadsSeen.clear();
    trRegisterName("hull", &red, nullptr);
    trRegisterName("hull", &green, nullptr);
    trPendingLoad();
    ASSERT_EQ(2u, uploadsSeen.size());
    EXPECT_EQ((std::vector<ColorRGBA>{red.base, red.stripe}), uploadsSeen[0]);
    EXPECT_EQ((std::vector<ColorRGBA>{green.base, green.stripe}), uploadsSeen[1]);
}

TEST_F(Loading, EntriesOfOneOwnerWithOnePaletteShareItsBlock)
{
    // The images differ in size but carry the same palette id, 77. Sharing depends on the owner,
    // the palette id and the colour pairs, not on the dimensions.
    lifwrite::PalettedImage a = paletted(4, 4, 77);
    lifwrite::PalettedImage b = paletted(8, 4, 77);
    image("a", lifwrite::write(a));
    image("b", lifwrite::write(b));
    list({});
    // An owner is told apart by its address. This variable and the later one both hold 0, and the
    // textures registered under them still do not share.
    int owner = 0;
    const TextureHandle ha = trRegisterName("a", &red, &owner);
    const TextureHandle hb = trRegisterName("b", &red, &owner);
    trPendingLoad();
    TextureEntry& ea = trTextureRegistry[trHandleIndex(ha)];
    TextureEntry& eb = trTextureRegistry[trHandleIndex(hb)];
    ASSERT_EQ(TF_PALETTED, ea.flags & TF_PALETTED);
    ASSERT_EQ(ea.schemes, eb.schemes);
    auto* block = static_cast<TexturePaletteBlock*>(eb.schemes);
    EXPECT_EQ(2, block->shareCount);
    EXPECT_EQ(77u, eb.paletteId);
    trTextureRelease(ha);
    trUnreferencedRemove();
    // The block is counted, not owned by the first entry: two sharers drop to one when "a" goes.
    // The raw pointer stays usable here only because "b" still holds the block.
    EXPECT_EQ(1, block->shareCount);
    EXPECT_EQ(colorRGBA(10, 20, 30), block->palette(0)[1]) << "the palettes outlive the other entry";
    EXPECT_EQ(red.base, trColorInfoGet(trHandleIndex(hb))[0].base);
    // Another owner builds its own.
    int other = 0;
    image("c", lifwrite::write(paletted(4, 4, 77)));
    const TextureHandle hc = trRegisterName("c", &red, &other);
    trPendingLoad();
    EXPECT_NE(eb.schemes, trTextureRegistry[trHandleIndex(hc)].schemes);
}

TEST_F(Loading, AnEntryDrawingWithAnotherWhoseSchemesDifferLoadsItsImage)
{
    image("base", rgb(4, 4, colorRGBA(1, 1, 1)));
    // The fifth field is the index of the record to draw with, so "copy" uses record 0, "base". No
    // image is written for "copy": if it ever loads on its own, it has to read the image of
    // "base".
    list({{"base", 4, 4, 0}, {"copy", 4, 4, 0, 0}});
    const TextureHandle base = trRegisterName("base", &red, nullptr);
    const TextureHandle copy = trRegisterName("copy", &red, nullptr);
    trPendingLoad();
    TextureEntry& c = trTextureRegistry[trHandleIndex(copy)];
    EXPECT_EQ(trHandleIndex(base), c.sharedWith);
    EXPECT_EQ(1, trTextureRegistry[trHandleIndex(base)].sharerCount);
    // trEntryGet follows the sharing, so both handles lead to one entry. That works only while
    // both have the same pairs, red here.
    EXPECT_EQ(trEntryGet(base), trEntryGet(copy));
    // New schemes for the copy: on the next pass it loads the image itself.
    trColorSchemeReplace(trHandleIndex(copy), &green);
    trPendingLoad();
    EXPECT_EQ(-1, c.sharedWith);
    EXPECT_EQ(TF_ALIAS, c.flags & TF_ALIAS);
    // The name of the image to read is stored straight after the terminator of the entry's own
    // name, and TF_ALIAS tells that it is there. Code that copies or replaces the name must keep
    // both strings.
    EXPECT_STREQ("base", c.name + std::strlen(c.name) + 1);
    EXPECT_EQ(0, c.flags & TF_PENDING);
    EXPECT_EQ(0, trTextureRegistry[trHandleIndex(base)].sharerCount);
}

TEST(TextureFitting, ReductionTableAndBudgetScale)
{
    struct Size {
        int32_t scale;
        int i, j;
        uint32_t w, h;
    };
    // Indices are powers of two and the scale is a fraction of 65536. For 19660, about 0.3, the
    // sides 256 and 64 become 76.8 and 19.2 and round down to 64 and 16. A side of 1 stays 1 at
    // any scale.
    const Size sizes[] = {
        {TR_SCALE_ONE, 9, 9, 512, 512}, {0x8000, 9, 9, 256, 256}, {19660, 8, 6, 64, 16},
        {0x8000, 0, 0, 1, 1},           {0x4000, 3, 9, 2, 128},
    };
    // Exponents 0 to 9 cover sides from 1 to 512. Each cell packs the reduced width into the upper
    // 16 bits and the height into the lower 16.
    uint32_t table[10][10];
    for (const Size& s : sizes) {
        trReductionTableMake(table, s.scale);
        EXPECT_EQ(s.w, table[s.i][s.j] >> 16) << s.scale << " " << s.i << " " << s.j;
        EXPECT_EQ(s.h, table[s.i][s.j] & 0xFFFF) << s.scale << " " << s.i << " " << s.j;
    }
}

TEST_F(Registry, TheBudgetScaleFitsTheTexturesIntoTenMegabytes)
{
    // Paletted 512 x 512 textures, 256 KB each.
    const auto sizes = [](int count) {
        std::vector<TextureSizeRecord> list;
        char name[16];
        for (int i = 0; i < count; i++) {
            std::snprintf(name, sizeof name, "p%d", i);
            const int32_t index = trHandleIndex(trRegisterName(name, nullptr, nullptr));
            // The flag makes a texel count as one byte, which gives 512 x 512 = 256 KB per record.
            // Names repeat between calls, so a second call gets the same entries again for its
            // first records.
            trTextureRegistry[index].flags |= TF_PALETTED;
            list.push_back({index, 512, 512});
        }
        return list;
    };
    std::vector<TextureSizeRecord> six = sizes(24);
    // 24 x 256 KB is 6 MB, under the budget, so the search must return the full scale and the load
    // size stays 512.
    EXPECT_EQ(6 << 20, trBudgetMeasure(six.data(), 24, TR_SCALE_ONE));
    EXPECT_EQ(TR_SCALE_ONE, trBudgetScaleFind(six.data(), 24));
    trBudgetApply(six.data(), 24, TR_SCALE_ONE);
    EXPECT_EQ(512, trTextureRegistry[six[0].index].loadWidth);

    std::vector<TextureSizeRecord> many = sizes(60);
    many.insert(many.end(), six.begin(), six.end());
    // 84 records of 256 KB would take 21 MB. Any scale from one half up to just under one rounds
    // the sides down to 256, which is 64 KB each and 5.25 MB in all, so the search need not go
    // below one half.
    const int32_t scale = trBudgetScaleFind(many.data(), int32_t(many.size()));
    EXPECT_LT(scale, TR_SCALE_ONE);
    EXPECT_GT(scale, 0);
    EXPECT_LE(trBudgetMeasure(many.data(), int32_t(many.size()), scale), TR_BUDGET_BYTES);
    trBudgetApply(many.data(), int32_t(many.size()), scale);
    EXPECT_EQ(256, trTextureRegistry[many[0].index].loadWidth);

    // Above 512 a size takes the table's last row.
    const std::vector<TextureSizeRecord> huge = {{six[0].index, 2048, 1024}};
    trBudgetApply(huge.data(), 1, TR_SCALE_ONE);
    EXPECT_EQ(512, trTextureRegistry[six[0].index].loadWidth);
    // Each side is capped by itself, so 2048 x 1024 becomes 512 x 512 and the 2:1 shape is not
    // kept.
    EXPECT_EQ(512, trTextureRegistry[six[0].index].loadHeight);

    // So many that nothing fits at any scale: the search still ends.
    std::vector<TextureSizeRecord> endless;
    for (int32_t i = 0; i < 2000; i++) {
        endless.push_back({six[0].index, 1, 1});
    }
    for (int n = 0; n < 4; n++) {
        endless.insert(endless.end(), endless.begin(), endless.end());
    }
    // 1600 bytes is less than the records need even at one byte each, and a 1 x 1 texture cannot
    // shrink. The search must therefore end at a scale of at least 1 instead of running on for a
    // fit.
    trBudgetBytes = 16 * 100;
    const int32_t least = trBudgetScaleFind(endless.data(), int32_t(endless.size()));
    EXPECT_GE(least, 1);
    trBudgetBytes = TR_BUDGET_BYTES;
}

namespace {

class Pool : public Registry {
protected:
    void SetUp() override
    {
        Registry::SetUp();
        // Switched on after the base SetUp, so trInit itself ran with noPalette at 0.
        glCapRenderer.noPalette = 1;
        trNoPalLimit = NOPAL_DEFAULT_LIMIT;
    }
    void TearDown() override
    {
        // The limit is global and tests change it. noPalette is left to the base TearDown, which
        // resets it only after trClose, so closing still runs in the mode the test ended in.
        trNoPalLimit = NOPAL_DEFAULT_LIMIT;
        Registry::TearDown();
    }
    // The pool recognises a variant by the address of its palette. All six are filled with the
    // same zeros, yet each counts as a different palette, and the array has to live as long as the
    // records that point to it.
    ColorRGBA palettes[6][256] = {};
    // Bytes of a variant's texel: 16-bit where the renderer has the packed format.
    const int32_t texelBytes = glCapTexFormatLookup(0x805B) ? 2 : 4;
    // An image whose variant takes 1 MB.
    const int32_t megabyteHeight = (1 << 20) / 512 / texelBytes;
    // One index byte per texel, enough for the tallest image used. With 2-byte texels a 1 MB
    // variant is 512 x 1024, which is exactly this size; with 4-byte texels it is 512 x 512 and
    // uses half.
    std::vector<uint8_t> image = std::vector<uint8_t>(512 * 512 * 2, 0);
};

} // namespace

TEST_F(Pool, AFifthPaletteEvictsTheOldestVariant)
{
    // Variants are stamped with the game time, so the clock is set before each one is made.
    // Palettes 0 to 3 get the times 1 to 4 and fill the four slots; the -1 means that no registry
    // entry owns the record.
    taskGameTime = 1.0f;
    const int32_t record = trNoPalCreate(image.data(), palettes[0], 16, 16, -1);
    for (int p = 1; p < 4; p++) {
        taskGameTime = float(p + 1);
        trNoPalBind(palettes[p], record);
    }
    const NoPalRecord& r = trNoPalRecords[record];
    for (int s = 0; s < NOPAL_VARIANTS; s++) {
        EXPECT_EQ(palettes[s], r.palettes[s]);
    }
    EXPECT_EQ(4 * 16 * 16 * texelBytes, trNoPalGLBytes);
    gl.clear();
    trNoPalBind(palettes[2], record);
    EXPECT_EQ(0u, gl.only({"glGenTextures"}).size()) << "a variant of that palette is bound as it is";
    taskGameTime = 9.0f;
    trNoPalBind(palettes[4], record);
    EXPECT_EQ(palettes[4], r.palettes[0]) << "in place of the oldest";
    EXPECT_EQ(9.0f, r.times[0]);
    EXPECT_EQ(palettes[1], r.palettes[1]);
    // The replaced variant gives back as many bytes as the new one takes, so the total still
    // stands for four variants.
    EXPECT_EQ(4 * 16 * 16 * texelBytes, trNoPalGLBytes);
    // The clock is global, so it goes back to 0 for the tests that follow.
    taskGameTime = 0.0f;
}

TEST_F(Pool, PastTheLimitTheOldestTexturesAreFlushedToTwoThirds)
{
    trNoPalLimit = 16 << 20;
    // Seventeen 1 MB textures, each owned by an entry.
    std::vector<int32_t> records;
    char name[8];
    for (int i = 0; i < 17; i++) {
        std::snprintf(name, sizeof name, "n%d", i);
        // In a fresh registry the names get the indices 0 to 16 in order, so texture i, its record
        // and trTextureRegistry[i] belong together in the checks below.
        const int32_t index = trHandleIndex(trRegisterName(name, nullptr, nullptr));
        records.push_back(trNoPalCreate(image.data(), palettes[0], 512, megabyteHeight, index));
    }
    EXPECT_EQ(11 << 20, trNoPalGLBytes) << "17 MB down to at most 17 x 2 / 3";
    // Two thirds of 17 MB is 11.33 MB, so six textures must go and eleven stay. Nothing here moves
    // the game clock, so all have the same age and the ones created first are flushed.
    // TF_POOLSTALE tells the owning entry that its texture is gone.
    for (int i = 0; i < 17; i++) {
        const bool flushed = i < 6;
        EXPECT_EQ(flushed, trNoPalRecords[records[size_t(i)]].names[0] == 0) << i;
        EXPECT_EQ(flushed ? TF_POOLSTALE : 0, trTextureRegistry[i].flags & TF_POOLSTALE) << i;
    }
    // A flushed texture is rebuilt when next bound.
    trNoPalRebuild(palettes[1], records[0]);
    EXPECT_NE(0, trNoPalRecords[records[0]].names[0]);
    EXPECT_EQ(0, trTextureRegistry[0].flags & TF_POOLSTALE);
    // Resizing flushes the whole pool, every entry marked.
    trNoPalResizePool(16);
    EXPECT_EQ(0, trNoPalGLBytes);
    for (int i = 0; i < 17; i++) {
        EXPECT_EQ(TF_POOLSTALE, trTextureRegistry[i].flags & TF_POOLSTALE) << i;
    }
    EXPECT_EQ(17 * 512 * megabyteHeight, trNoPalImageBytes) << "the image copies stay";
    // Outside no-palette mode freeing all does nothing.
    glCapRenderer.noPalette = 0;
    trNoPalRebuild(palettes[1], records[0]);
    trNoPalFreeAll();
    // The pool was empty after the resize. The rebuild adds 1 MB even with noPalette at 0, and
    // that megabyte is still counted after trNoPalFreeAll.
    EXPECT_EQ(1 << 20, trNoPalGLBytes);
}

TEST_F(Loading, PalettedTexturesWithoutPalettesGoThroughThePool)
{
    glCapRenderer.noPalette = 1;
    lifwrite::PalettedImage picture = paletted(4, 4, 5);
    // For a paletted image the mask has one value per palette entry, not per texel. Entry 1 is the
    // only one the picture uses, so its colour shows which scheme a palette was built for.
    picture.baseMask.assign(256, 0);
    picture.baseMask[1] = 255;
    image("panel", lifwrite::write(picture));
    list({});
    const TextureHandle r = trRegisterName("panel", &red, nullptr);
    const TextureHandle g = trRegisterName("panel", &green, nullptr);
    trPendingLoad();
    const TextureEntry& e = trTextureRegistry[trHandleIndex(r)];
    ASSERT_EQ(TF_PALETTED, e.flags & TF_PALETTED);
    // In no-palette mode the glName of a paletted entry is an index into trNoPalRecords, not a GL
    // texture name. Passing it to GL directly would address an unrelated texture.
    const NoPalRecord& record = trNoPalRecords[e.glName];
    EXPECT_EQ(4, record.width);
    auto* block = static_cast<TexturePaletteBlock*>(e.schemes);
    EXPECT_EQ(red.base, block->palette(0)[1]) << "entry 1 fully base-coloured";
    EXPECT_EQ(green.base, block->palette(1)[1]);
    // Loading builds the variant for scheme 0 only. The one for scheme 1 appears when its handle
    // is first bound, in the next free slot of the same record.
    EXPECT_EQ(block->palette(0), record.palettes[0]);
    trBind(g);
    EXPECT_EQ(block->palette(1), record.palettes[1]);
    EXPECT_EQ(1, e.currentScheme);
    trEntryRemove(trHandleIndex(r));
    EXPECT_EQ(nullptr, record.image) << "removing the entry frees its record";
    EXPECT_EQ(0, trNoPalGLBytes);
}

namespace {

std::vector<std::string> colorTables;
// Notes the arguments and the first four bytes of the table. The fourth byte tells the layouts
// apart: in RGB triples it is the red of entry 1, in RGBA it would be the alpha of entry 0.
void recordColorTable(GLenum target, GLenum internalFormat, GLsizei width, GLenum format, GLenum type,
                      const void* table)
{
    const auto* bytes = static_cast<const uint8_t*>(table);
    colorTables.push_back(fakeGLCall("glColorTableEXT", target, internalFormat, width, format, type) + " " +
                          std::to_string(bytes[0]) + "," + std::to_string(bytes[1]) + "," + std::to_string(bytes[2]) +
                          "," + std::to_string(bytes[3]));
}
// Answers for this one entry point and returns null for every other name, as the real lookup does
// for functions a driver lacks.
void* colorTableProc(const char* name)
{
    return std::strcmp(name, "glColorTableEXT") == 0 ? reinterpret_cast<void*>(recordColorTable) : nullptr;
}

void listPut32(std::vector<uint8_t>* bytes, size_t at, uint32_t value)
{
    // Lowest byte first, whatever the byte order of the host. The caller must make sure that four
    // bytes exist at the offset.
    for (int i = 0; i < 4; ++i) {
        (*bytes)[at + size_t(i)] = uint8_t(value >> (8 * i));
    }
}

} // namespace

TEST_F(Registry, PalettesGoToTheColourTableOncePerChangeWithTheSharedPalette)
{
    glDll.wglGetProcAddress = colorTableProc;
    // Both the lookup function and this flag are set before trRendererChanged, which brings the
    // texture code in line with them. Later changes to the flag are followed by the same call.
    glCapRenderer.sharedTexturePalette = 1;
    trRendererChanged();
    EXPECT_EQ(fakeGLCall("glEnable", GL_SHARED_TEXTURE_PALETTE_EXT), gl.only({"glEnable"}).back());
    colorTables.clear();
    ColorRGBA a[256] = {colorRGBA(1, 2, 3, 4), colorRGBA(5, 6, 7, 8)};
    ColorRGBA b[256] = {colorRGBA(9, 9, 9)};
    trPaletteMakeCurrent(a);
    trPaletteMakeCurrent(a);
    trPaletteMakeCurrent(b);
    // RGB triples for any other renderer.
    const std::string rgb = fakeGLCall("glColorTableEXT", GL_TEXTURE_2D, GL_RGB, 256, GL_RGB, GL_UNSIGNED_BYTE);
    // Three calls give two uploads, because the repeated palette is skipped. The alpha of 4 is
    // dropped and 5 is the next entry's red; the unset entries of b are zero, hence the 0 after
    // 9,9,9.
    EXPECT_EQ((std::vector<std::string>{rgb + " 1,2,3,5", rgb + " 9,9,9,0"}), colorTables);
    // Creating or binding a raw paletted texture uploads it again.
    trPalettedTextureBind(7, b);
    EXPECT_EQ(3u, colorTables.size());
    const uint8_t indices[4] = {};
    trPalettedTextureCreate(indices, b, 2, 2);
    // The palette b was current already, yet both raw calls uploaded it, taking the count from two
    // to four. The two calls further down bring it to six, where it stays.
    EXPECT_EQ(4u, colorTables.size());
    // Without the shared palette every call uploads; in no-palette mode none does.
    glCapRenderer.sharedTexturePalette = 0;
    trRendererChanged();
    trPaletteMakeCurrent(b);
    trPaletteMakeCurrent(b);
    EXPECT_EQ(6u, colorTables.size());
    glCapRenderer.noPalette = 1;
    trPaletteMakeCurrent(a);
    EXPECT_EQ(6u, colorTables.size());
    glCapRenderer.noPalette = 0;
}

TEST_F(Registry, FilteringRefiltersEveryBuiltTextureBracketedOnTheInHouseLibrary)
{
    gl.inHouseServe();
    glCapRenderer.noPalette = 0;
    std::vector<ColorRGBA> texels(4, 0);
    const int32_t name = trRGBTextureCreate(texels.data(), 2, 2, false);
    const int32_t index = trHandleIndex(trRegisterName("t", nullptr, nullptr));
    TextureEntry& e = trTextureRegistry[index];
    // The entry is turned into a loaded one by hand: not pending, a name block in place of the
    // plain pairs, and the GL name of the raw texture. Without this trFilterSet would find nothing
    // built to refilter.
    e.flags &= uint8_t(~TF_PENDING);
    // The extra 12 bytes hold one scheme: a pair of two 4-byte colours and one 4-byte texture
    // name. It comes from memAlloc because the entry takes it over in place of a block that is
    // given back with memRelease.
    auto* block = static_cast<TextureNameBlock*>(memAlloc(sizeof(TextureNameBlock) + 12, 0));
    block->schemeCount = 1;
    // The pair is copied out of the old block before that block is released; the other order would
    // read freed memory.
    std::memcpy(block->pairs(), e.schemes, sizeof(TextureColorInfo));
    memRelease(e.schemes);
    e.schemes = block;
    e.glName = name;
    gl.clear();
    trFilterSet(false);
    // The complete call list is compared, so the two feature calls must enclose the texture
    // changes and nothing else may be sent.
    EXPECT_EQ((std::vector<std::string>{"mrxFeature(32768)", fakeGLCall("glBindTexture", GL_TEXTURE_2D, GLuint(name)),
                                        fakeGLCall("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST),
                                        fakeGLCall("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST),
                                        "mrxFeature(32769)"}),
              gl.calls);
    EXPECT_FALSE(trBilinear);
    // Put back directly, since the flag is global and later tests expect filtering to be on.
    trBilinear = true;
    glCapFeaturesReset();
}

TEST(TextureList, DamagedListsAreRefusedBeforeAnythingIsReadPastThem)
{
    // The offsets below follow from the layout: a 28-byte header with the record count at 12, then
    // 32-byte records with the name offset at 0, the width at 4 and the shared index at 28, then
    // the names. "b" starts at 2, after "a" and its terminator.
    const std::vector<uint8_t> good = lifwrite::writeList({{"a", 4, 4, 2}, {"b", 8, 8, 0, 0}});
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>*);
        const char* fault;
    };
    const Case cases[] = {
        {"short header", [](std::vector<uint8_t>* b) { b->resize(27); }, "shorter than the 28-byte"},
        {"too many records", [](std::vector<uint8_t>* b) { listPut32(b, 12, 3); }, "3 records do not fit"},
        {"negative count", [](std::vector<uint8_t>* b) { listPut32(b, 12, 0xFFFFFFFF); }, "-1 records"},
        {"name outside", [](std::vector<uint8_t>* b) { listPut32(b, 28 + 32, 500); }, "record 1: name at 500"},
        {"name unterminated", [](std::vector<uint8_t>* b) { b->pop_back(); }, "record 1: name at 2"},
        {"zero size", [](std::vector<uint8_t>* b) { listPut32(b, 28 + 4, 0); }, "record 0: a size of 0 x 4"},
        {"share past the end", [](std::vector<uint8_t>* b) { listPut32(b, 28 + 32 + 28, 2); },
         "record 1: draws with record 2 of 2"},
        {"share below -1", [](std::vector<uint8_t>* b) { listPut32(b, 28 + 28, 0xFFFFFFFE); },
         "record 0: draws with record -2"},
        {"second area outside", [](std::vector<uint8_t>* b) { listPut32(b, 20, 1), listPut32(b, 16, 99); },
         "second strings at 99"},
        {"second string outside",
         [](std::vector<uint8_t>* b) {
             // The area of second strings is made valid first, at offset 0, so that its own check
             // passes and the refusal comes from the record's offset 40.
             listPut32(b, 20, 1), listPut32(b, 16, 0), listPut32(b, 28 + 20, 1), listPut32(b, 28 + 24, 40);
         },
         "record 0: second string at 40"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(&bytes);
        const int32_t count = trListCount(bytes.data(), bytes.size());
        // A damaged count must not decide how much is allocated: -1 gives no records, 3 gives
        // three, and 16 or more would give none. The parser has to refuse before it writes any
        // record.
        std::vector<TextureListRecord> records(size_t(std::max(count, 0)) < 16 ? size_t(std::max(count, 0)) : 0);
        char why[160] = "";
        EXPECT_FALSE(trListParse(bytes.data(), bytes.size(), records.data(), count, why, sizeof why)) << c.what;
        EXPECT_NE(std::string::npos, std::string(why).find(c.fault)) << c.what << ": " << why;
    }
    std::vector<TextureListRecord> records(2);
    char why[160] = "";
    // The undamaged list has to pass, otherwise the refusals above would prove nothing.
    ASSERT_TRUE(trListParse(good.data(), good.size(), records.data(), 2, why, sizeof why)) << why;
    EXPECT_STREQ("b", records[1].name);
    EXPECT_EQ(0, records[1].sharedIndex);
    int32_t w = 0;
    int32_t h = 0;
    uint32_t flags = 0;
    const char* shared = nullptr;
    // The lookup ignores case, and sharing is reported as the name of the other record: index 0
    // becomes "a".
    ASSERT_TRUE(trListFind("B", records.data(), 2, &w, &h, &flags, &shared));
    EXPECT_EQ(8, w);
    EXPECT_STREQ("a", shared);
    EXPECT_FALSE(trListFind("c", records.data(), 2, &w, &h, &flags, &shared));
}

TEST_F(Loading, ADamagedListEndsTheProgramNamingIt)
{
    // Forty bytes are enough for the 28-byte header, so the length check passes and the load ends
    // at the record count, which reads as -1.
    data.write("textures.ll", std::string(40, '\xff'));
    trRegisterName("a", nullptr, nullptr);
    debugOutputsSet(DebugOutputs{});
    EXPECT_EXIT(trPendingLoad(), testFatalExit(), "trListLoad: bad texture list textures.ll: .* records do not fit");
}

TEST_F(Loading, ANewPairForALoadedTextureIsBuiltByTheNextLoad)
{
    image("hull", rgb(4, 4, colorRGBA(1, 2, 3)));
    list({});
    const TextureHandle r = trRegisterName("hull", &red, nullptr);
    trPendingLoad();
    TextureEntry& e = trTextureRegistry[trHandleIndex(r)];
    ASSERT_EQ(0, e.flags & TF_PENDING);
    // A second pair: the entry goes back to pending with both pairs.
    const TextureHandle g = trRegisterName("hull", &green, nullptr);
    EXPECT_EQ(1, trHandleScheme(g));
    EXPECT_EQ(TF_PENDING, e.flags & TF_PENDING);
    // A new pair unloads the whole entry, including the scheme already built: its GL texture is
    // deleted and the name returns to -1. Until the next trPendingLoad neither handle has a
    // texture to draw with.
    EXPECT_EQ(-1, e.glName);
    EXPECT_EQ(fakeGLCall("glDeleteTextures", 1, "p"), gl.only({"glDeleteTextures"}).back());
    trBind(g);
    EXPECT_EQ(fakeGLCall("glBindTexture", GL_TEXTURE_2D, 0u), binds().back()) << "not built: no texture";
    trPendingLoad();
    // Fetched anew, because unloading and loading replaced the scheme block; a pointer from before
    // would be stale.
    const int32_t* names = static_cast<TextureNameBlock*>(e.schemes)->names();
    EXPECT_NE(-1, names[0]);
    EXPECT_NE(-1, names[1]);
    EXPECT_EQ(green.base, trColorInfoGet(trHandleIndex(r))[1].base);
    // Recolouring a loaded scheme unloads it; the same pair again does nothing.
    trColorSchemeRecolor(g, &green);
    EXPECT_EQ(0, e.flags & TF_PENDING);
    trColorSchemeRecolor(g, &blue);
    EXPECT_EQ(TF_PENDING, e.flags & TF_PENDING);
    EXPECT_EQ(blue.base, trColorInfoGet(trHandleIndex(r))[1].base);
    // Setting a scheme free drops its reference.
    trColorSchemeSet(g);
    // Registering red and green made two references, so one is left. The freed scheme reads as
    // base 0 again, ready for reuse by another pair.
    EXPECT_EQ(1, e.referenceCount);
    EXPECT_EQ(0u, trColorInfoGet(trHandleIndex(r))[1].base);
}

TEST_F(Registry, TheSampleTextureListHoldsEveryBuiltImageAndTheSampleTexturesLoad)
{
    const std::string data = std::string(OV_BINARY_DIR) + "/data";
    ASSERT_TRUE(fileBasePathSet((data + "/").c_str()));
    int32_t count = 0;
    // The caller owns the returned list. The names and the shared string are used only before
    // memRelease further down, and loading the textures afterwards does not need it.
    TextureListRecord* list = trListLoad("textures.ll", &count);
    int32_t images = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(data)) {
        std::string extension = file.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        // Adds one for each regular file with the extension in any case. Comparing the total with
        // the record count reveals an image that was built but not listed, or a record left
        // without its image.
        images += file.is_regular_file() && extension == ".lif"; // the cursors are ".LiF"
    }
    EXPECT_EQ(images, count);
    struct Sample {
        const char* name;
        int32_t width, height;
        uint32_t flags;
    };
    const Sample samples[] = {
        {"R1\\LightInterceptor\\hull", 64, 64, TF_TEAM1 | TF_TEAM2},
        {"R1\\LightInterceptor\\panel", 32, 32, TF_PALETTED | TF_TEAM1},
        {"etg\\textures\\glow32", 32, 32, TF_ALPHA},
        {"etg\\textures\\navlight", 16, 16, TF_ALPHA},
    };
    for (const Sample& sample : samples) {
        int32_t w = 0;
        int32_t h = 0;
        uint32_t flags = 0;
        // Starts as something other than null, so the check below shows that trListFind really
        // writes null for a record that shares nothing.
        const char* shared = "none looked up";
        ASSERT_TRUE(trListFind(sample.name, list, count, &w, &h, &flags, &shared)) << sample.name;
        EXPECT_EQ(sample.width, w) << sample.name;
        EXPECT_EQ(sample.height, h) << sample.name;
        EXPECT_EQ(sample.flags, flags) << sample.name;
        EXPECT_EQ(nullptr, shared) << sample.name;
        trRegisterName(sample.name, &red, nullptr);
    }
    for (int32_t i = 0; i < count; i++) {
        EXPECT_EQ(-1, list[i].sharedIndex) << list[i].name;
    }
    memRelease(list);
    trPendingLoad();
    // The load ends the program when an image cannot be opened, so getting here already means
    // every sample was found. The loop includes trHighestIndex, which is the last used slot and
    // not a count.
    for (int32_t i = 0; i <= trHighestIndex; i++) {
        EXPECT_EQ(0, trTextureRegistry[i].flags & TF_PENDING) << trTextureRegistry[i].name;
    }
}
