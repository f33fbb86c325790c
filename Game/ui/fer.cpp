// Front-end images: the image cache, rotation variants and drawing.
#include "ui/fer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/main.h"
#include "core/mem.h"
#include "render/glc.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/lif.h"
#include "render/rndstate.h"
#include "render/tr.h"
#include "ui/hr.h"
#include "ui/region.h"

// Loads front-end images once, keeps them in bucket lists and draws them either as textured quads
// or as raw pixels. A standard image has the bucket of its index; images looked up by file name
// share the hashed buckets behind those. Each successful look-up leaves its entry in ferLastFound,
// and ferDraw takes the texture from there, so a draw must follow the look-up of the same image
// with no other look-up between. Textures are made on the first draw that needs one and can be
// dropped and made again, because the pixels stay in memory until ferExit. ferInit must run before
// any look-up.
int32_t ferTexFormat16 = 0;
// While nonzero, ferDraw writes pixels directly and neither uses nor makes a texture.
// ferPictureDraw sets it for one draw and clears it again.
int32_t ferForcePixels = 0;

// The in-house library's 16-bit texel format, taken as both internal format
// and format (with GL_UNSIGNED_BYTE) by that library only.
static constexpr GLenum FER_FORMAT_4444 = 0x805B;
// Pixel placement: 2-D drawing offsets every point by this much of a pixel.
static constexpr float FER_PIXEL_OFFSET = 0.325f;

// A stem's position is the index that ferStdImage takes, and also its bucket number, so moving or
// inserting a stem changes which picture an index means.
static const char* const ferStdImageStems[FER_STD_IMAGE_COUNT] = {
    "medium_convex",
    "medium_concave",
    "medium_convex_straight",
    "medium_concave_straight",
    "small_convex",
    "small_concave",
    "small_convex_straight",
    "small_concave_straight",
    "large_convex",
    "large_concave",
    "large_convex_straight",
    "large_concave_straight",
    "medium_corner",
    "small_corner",
    "large_corner",
    "thin_straight",
    "button_off_left_endcap",
    "button_off_mid",
    "button_off_right_endcap",
    "button_off_focus_left_endcap",
    "button_off_focus_mid",
    "button_off_focus_right_endcap",
    "button_off_focus_mouse_left_endcap",
    "button_off_focus_mouse_mid",
    "button_off_focus_mouse_right_endcap",
    "button_off_mouse_left_endcap",
    "button_off_mouse_mid",
    "button_off_mouse_right_endcap",
    "button_off_disabled_left_endcap",
    "button_off_disabled_mid",
    "button_off_disabled_right_endcap",
    "button_on_focus_mouse_left_endcap",
    "button_on_focus_mouse_mid",
    "button_on_focus_mouse_right_endcap",
    "textbox_off_left_endcap",
    "textbox_off_mid",
    "textbox_off_right_endcap",
    "textbox_off_focus_left_endcap",
    "textbox_off_focus_mid",
    "textbox_off_focus_right_endcap",
    "textbox_off_focus_mouse_left_endcap",
    "textbox_off_focus_mouse_mid",
    "textbox_off_focus_mouse_right_endcap",
    "textbox_off_mouse_left_endcap",
    "textbox_off_mouse_mid",
    "textbox_off_mouse_right_endcap",
    "textbox_disabled_left_endcap",
    "textbox_disabled_mid",
    "textbox_disabled_right_endcap",
    "textbox_on_focus_mouse_left_endcap",
    "textbox_on_focus_mouse_mid",
    "textbox_on_focus_mouse_right_endcap",
    "toggle_on_left_endcap",
    "toggle_on_mid",
    "toggle_on_right_endcap",
    "toggle_on_focus_left_endcap",
    "toggle_on_focus_mid",
    "toggle_on_focus_right_endcap",
    "toggle_on_mouse_left_endcap",
    "toggle_on_mouse_mid",
    "toggle_on_mouse_right_endcap",
    "toggle_on_focus_mouse_left_endcap",
    "toggle_on_focus_mouse_mid",
    "toggle_on_focus_mouse_right_endcap",
    "toggle_disabled_on_left_endcap",
    "toggle_disabled_on_mid",
    "toggle_disabled_on_right_endcap",
    "toggle_off_left_endcap",
    "toggle_off_mid",
    "toggle_off_right_endcap",
    "toggle_off_focus_left_endcap",
    "toggle_off_focus_mid",
    "toggle_off_focus_right_endcap",
    "toggle_off_mouse_left_endcap",
    "toggle_off_mouse_mid",
    "toggle_off_mouse_right_endcap",
    "toggle_off_focus_mouse_left_endcap",
    "toggle_off_focus_mouse_mid",
    "toggle_off_focus_mouse_right_endcap",
    "toggle_disabled_off_left_endcap",
    "toggle_disabled_off_mid",
    "toggle_disabled_off_right_endcap",
    "checkbox_on",
    "checkbox_on_focus",
    "checkbox_on_mouse",
    "checkbox_on_focus_mouse",
    "checkbox_disabled_on",
    "checkbox_off",
    "checkbox_off_focus",
    "checkbox_off_mouse",
    "checkbox_off_focus_mouse",
    "checkbox_disabled_off",
    "radio_on",
    "radio_on_focus",
    "radio_on_mouse",
    "radio_on_focus_mouse",
    "radio_disabled_on",
    "radio_off",
    "radio_off_focus",
    "radio_off_mouse",
    "radio_off_focus_mouse",
    "radio_disabled_off",
    "vscrollbar_topcap",
    "vscrollbar_mid",
    "vscrollbar_botcap",
    "vscrolltab_off_topcap",
    "vscrolltab_off_mid",
    "vscrolltab_off_botcap",
    "vscrolltab_mouse_topcap",
    "vscrolltab_mouse_mid",
    "vscrolltab_mouse_botcap",
    "vscrolltab_on_topcap",
    "vscrolltab_on_mid",
    "vscrolltab_on_botcap",
    "vscrollbar_off_up",
    "vscrollbar_off_down",
    "vscrollbar_mouse_up",
    "vscrollbar_mouse_down",
    "vscrollbar_on_up",
    "vscrollbar_on_down",
    "info_nw_corner",
    "info_ne_corner",
    "info_se_corner",
    "info_sw_corner",
    "info_n_straight",
    "info_e_straight",
    "info_s_straight",
    "info_w_straight",
    "info_mid",
    "info_focus_nw_corner",
    "info_focus_ne_corner",
    "info_focus_se_corner",
    "info_focus_sw_corner",
    "info_focus_n_straight",
    "info_focus_e_straight",
    "info_focus_s_straight",
    "info_focus_w_straight",
    "info_focus_mid",
    "menu_mouseover_mid",
    "menu_mouseover_leftcap",
    "menu_mouseover_rightcap",
    "menu_selected",
    "menu_arrow",
    "arrow_left_off",
    "arrow_left_mouse",
    "arrow_left_on",
    "arrow_right_off",
    "arrow_right_mouse",
    "arrow_right_on",
    "build_arrow_left_off",
    "build_arrow_left_mouse",
    "build_arrow_left_on",
    "build_arrow_right_off",
    "build_arrow_right_mouse",
    "build_arrow_right_on",
    "shipview_lights_off",
    "shipview_lights_top",
    "shipview_lights_bottom",
    "shipview_lights_both",
    "volume_button",
    "volume_disabled_leftcap",
    "volume_disabled_mid",
    "volume_disabled_rightcap",
    "volume_off_leftcap",
    "volume_off_mid",
    "volume_off_rightcap",
    "volume_mouse_leftcap",
    "volume_mouse_mid",
    "volume_mouse_rightcap",
    "volume_on_leftcap",
    "volume_on_mid",
    "volume_on_rightcap",
    "eq_bar_button",
    "eq_bar_mouse_straight",
    "eq_bar_on_straight",
    "eq_bar_off_straight",
    "eq_bar_mouse_middle",
    "eq_bar_on_middle",
    "eq_bar_off_middle",
    "eq_bar_mouse_botcap",
    "eq_bar_on_botcap",
    "eq_bar_off_botcap",
    "eq_bar_mouse_topcap",
    "eq_bar_on_topcap",
    "eq_bar_off_topcap",
};

// Per program, from ferInit to ferExit: the image buckets, and the entry of
// the last successful look-up.
static LinkedList ferImageBuckets[FER_BUCKET_COUNT];
static FerImageEntry* ferLastFound = nullptr;

void ferInit()
{
    CALL_TRACE();
    for (LinkedList& bucket : ferImageBuckets) {
        listSetEmpty(&bucket);
    }
    ferLastFound = nullptr;
    // Zero makes ferTextureMake build 32-bit textures; any other value selects 16-bit texels.
    ferTexFormat16 = glCapTexFormatLookup(FER_FORMAT_4444);
}

static void ferTextureDelete(FerImageEntry* entry)
{
    // Zero means that the entry has no texture. Setting it back makes the next textured ferDraw
    // build a new one.
    if (entry->texture != 0) {
        const GLuint name = entry->texture;
        glDll.glDeleteTextures(1, &name);
        entry->texture = 0;
    }
}

void ferExit()
{
    CALL_TRACE();
    for (LinkedList& bucket : ferImageBuckets) {
        // Texture and pixels are released while the entries still exist, since the entries hold
        // the pointers to them and the links that this loop follows.
        for (ListNode* node = bucket.head; node != nullptr; node = node->next) {
            auto* entry = static_cast<FerImageEntry*>(node->object);
            ferTextureDelete(entry);
            memRelease(entry->image);
            entry->image = nullptr;
        }
        listFreeAllObjects(&bucket);
    }
    ferLastFound = nullptr;
}

// Entries and pixels stay, so images already returned and ferLastFound remain valid. The 16-bit
// format is looked up again because the textures made from now on depend on it.
void ferTexturesDiscard()
{
    for (LinkedList& bucket : ferImageBuckets) {
        for (ListNode* node = bucket.head; node != nullptr; node = node->next) {
            ferTextureDelete(static_cast<FerImageEntry*>(node->object));
        }
    }
    ferTexFormat16 = glCapTexFormatLookup(FER_FORMAT_4444);
}

void ferImageFlipRows(uint8_t* pixels, int32_t width, int32_t height)
{
    const size_t rowBytes = size_t(width) * 4;
    // Row k changes places with row height - 1 - k, so half the rows are enough. With height 5,
    // rows 0 and 4 and rows 1 and 3 are swapped, and row 2 stays.
    for (int32_t k = 0; k < height / 2; ++k) {
        uint8_t* a = pixels + size_t(k) * rowBytes;
        uint8_t* b = pixels + size_t(height - 1 - k) * rowBytes;
        for (size_t i = 0; i < rowBytes; ++i) {
            const uint8_t t = a[i];
            a[i] = b[i];
            b[i] = t;
        }
    }
}

// Turns a square image of side n by a quarter, in place, working from a copy in scratch. Four
// turns give the first image back.
void ferImageRotate(uint8_t* pixels, int32_t n)
{
    // The scratch array has a fixed size, so a larger image must stop here. A negative side has a
    // positive square and needs its own test.
    if (n < 0 || n * n > FER_ROTATE_PIXELS_MAX) {
        debugFatalExitf(__FILE__, __LINE__, "ferImageRotate: a %d x %d image is larger than the %d pixels a turn takes",
                        n, n, FER_ROTATE_PIXELS_MAX);
    }
    uint32_t scratch[FER_ROTATE_PIXELS_MAX];
    std::memcpy(scratch, pixels, size_t(n) * size_t(n) * 4);
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            // Source row i, column j goes to row n - 1 - j, column i. For n = 2 the rows 0 1 / 2 3
            // become 1 3 / 0 2. With the bottom row stored first, as ferStdImage keeps its images,
            // this is a clockwise turn on the display.
            std::memcpy(pixels + (size_t(n - 1 - j) * size_t(n) + size_t(i)) * 4, &scratch[i * n + j], 4);
        }
    }
}

// Doubles from 2 until the size fits: 100 gives 128, and 0 or 1 gives 2. A size above
// FER_TEXTURE_MAX still returns FER_TEXTURE_MAX, so ferDraw sends such images down the pixel path
// before it calls this.
int32_t ferTexSize(int32_t size)
{
    for (int32_t side = 2; side < FER_TEXTURE_MAX; side *= 2) {
        if (size <= side) {
            return side;
        }
    }
    return FER_TEXTURE_MAX;
}

// Front-end images are drawn as 32-bit pixels: a paletted file cannot be one.
static LifHeader* ferLoad(const char* fileName)
{
    LifHeader* image = trLifLoad(fileName, MEM_FROM_TOP);
    // Flipping, turning and uploading all step through the data at four bytes a pixel.
    if (image->flags & LIF_FLAG_PALETTED) {
        debugFatalExitf(__FILE__, __LINE__, "ferLoad: %s is a paletted image; front-end images are true colour",
                        fileName);
    }
    return image;
}

static FerImageEntry* ferEntryNew(LinkedList* bucket, int32_t index, LifHeader* image, int32_t variant)
{
    // The cleared entry starts without a name, texture or uses. It takes over the image, which
    // ferExit releases.
    auto* entry = static_cast<FerImageEntry*>(memAlloc(sizeof(FerImageEntry), MEM_FROM_TOP));
    *entry = FerImageEntry{};
    entry->index = index;
    entry->image = image;
    entry->variant = variant;
    listAppend(bucket, &entry->node, entry);
    return entry;
}

// Quarter turns that make the requested variant of an image loaded as the
// base variant (edge pieces load as 3, corners as 5).
static int32_t ferQuarterTurns(int32_t baseVariant, int32_t variant)
{
    static const struct {
        int32_t base, variant, turns;
    } table[] = {{3, 1, 1}, {3, 2, 2}, {3, 4, 3}, {5, 6, 1}, {5, 7, 3}, {5, 8, 6}};
    // A pair that is not in the table gets 0 turns, which makes its variant a plain copy. Base 3
    // to variant 4 takes three turns; the six turns from 5 to 8 leave the same picture as two.
    for (const auto& row : table) {
        if (row.base == baseVariant && row.variant == variant) {
            return row.turns;
        }
    }
    return 0;
}

// A copy of the loaded entry's image in another variant, cached after it.
static FerImageEntry* ferVariantMake(FerImageEntry* loaded, int32_t variant)
{
    const LifHeader* source = loaded->image;
    const size_t bytes = size_t(source->width) * size_t(source->height) * 4;
    // Header and pixels share one block, so the single memRelease of the image in ferExit frees
    // both.
    auto* copy = static_cast<LifHeader*>(memAlloc(sizeof(LifHeader) + bytes, MEM_FROM_TOP));
    *copy = *source;
    copy->data = reinterpret_cast<uint8_t*>(copy + 1);
    // The copied header still holds the source's pointers, which belong to the source image.
    copy->palette = copy->baseMask = copy->stripeMask = nullptr;
    std::memcpy(copy->data, source->data, bytes);
    const int32_t turns = ferQuarterTurns(loaded->variant, variant);
    // ferImageRotate is given one side only, so a turned image must be square. Without a turn, any
    // shape may be copied.
    if (turns != 0 && (copy->width != copy->height || copy->width * copy->height > FER_ROTATE_PIXELS_MAX)) {
        debugFatalExitf(__FILE__, __LINE__,
                        "ferStdImage: %s is %d x %d; turned variants are made of square images of at most %d pixels",
                        ferStdImageStems[loaded->index], copy->width, copy->height, FER_ROTATE_PIXELS_MAX);
    }
    for (int32_t i = 0; i < turns; ++i) {
        ferImageRotate(copy->data, copy->width);
    }
    auto* entry = static_cast<FerImageEntry*>(memAlloc(sizeof(FerImageEntry), MEM_FROM_TOP));
    *entry = FerImageEntry{};
    entry->index = loaded->index;
    entry->image = copy;
    entry->variant = variant;
    // Placed behind the loaded entry, which must remain the head of the bucket: ferStdImage takes
    // the head as the source for new variants.
    listInsertAfter(&loaded->node, &entry->node, entry);
    return entry;
}

// Loads the file on the first look-up of an index and records it as baseVariant; later calls
// ignore that argument. With variant 4 and base 3, the first call loads the file as 3, makes 4 by
// three turns and caches it, and the next call finds it in the list. The image stays owned by the
// cache.
LifHeader* ferStdImage(int32_t index, int32_t variant, int32_t baseVariant)
{
    // Cleared until this look-up succeeds, so an earlier entry cannot pass for its result.
    ferLastFound = nullptr;
    if (index < 0 || index >= FER_STD_IMAGE_COUNT) {
        debugFatalExitf(__FILE__, __LINE__, "ferStdImage: no standard image %d", index);
    }
    LinkedList* bucket = &ferImageBuckets[index];
    if (bucket->head == nullptr) {
        char fileName[96];
        std::snprintf(fileName, sizeof fileName, "FeMan\\Textures\\%s.lif", ferStdImageStems[index]);
        LifHeader* image = ferLoad(fileName);
        // Stored bottom row first because glDrawPixels fills upwards from the raster position.
        // ferTextureMake reads the rows in reverse to undo this.
        ferImageFlipRows(image->data, image->width, image->height);
        ferEntryNew(bucket, index, image, baseVariant);
    }
    auto* entry = static_cast<FerImageEntry*>(bucket->head->object);
    if (variant != entry->variant) {
        FerImageEntry* loaded = entry;
        entry = nullptr;
        // The head has already been compared, so the search starts behind it.
        for (ListNode* node = loaded->node.next; node != nullptr; node = node->next) {
            auto* candidate = static_cast<FerImageEntry*>(node->object);
            if (candidate->variant == variant) {
                entry = candidate;
                break;
            }
        }
        if (entry == nullptr) {
            entry = ferVariantMake(loaded, variant);
        }
    }
    ++entry->useCount;
    ferLastFound = entry;
    return entry->image;
}

// The sum of the first 20 characters (signed), in 7 bits.
static int32_t ferNameHash(const char* name)
{
    // The signed char cast gives the same sum whether plain char is signed or not, and the mask
    // keeps negative sums in 0 to 127. The name "ab" sums to 97 + 98 = 195, which gives 67.
    int32_t sum = 0;
    for (int i = 0; i < 20 && name[i] != '\0'; ++i) {
        sum += static_cast<signed char>(name[i]);
    }
    return sum & 127;
}

// Finds an image by its file name, loading it on the first request. loadFlags and variant count
// only for that load: a name already cached comes back as it was first stored, flipped or not.
LifHeader* ferImageByName(const char* name, int32_t loadFlags, int32_t variant)
{
    const int32_t index = FER_STD_IMAGE_COUNT + ferNameHash(name);
    LinkedList* bucket = &ferImageBuckets[index];
    FerImageEntry* entry = nullptr;
    for (ListNode* node = bucket->head; node != nullptr; node = node->next) {
        auto* candidate = static_cast<FerImageEntry*>(node->object);
        // At most FER_NAME_SIZE - 1 characters are compared, since the entry's name field is
        // bounded by FER_NAME_SIZE. Names that first differ beyond that point count as equal here.
        if (std::strncmp(candidate->name, name, FER_NAME_SIZE - 1) == 0) {
            entry = candidate;
            break;
        }
    }
    if (entry == nullptr) {
        LifHeader* image = ferLoad(name);
        if (loadFlags == FER_LOAD_FLIP) {
            ferImageFlipRows(image->data, image->width, image->height);
        }
        entry = ferEntryNew(bucket, index, image, variant);
        memStrCopyBounded(entry->name, name, FER_NAME_SIZE);
    }
    ++entry->useCount;
    ferLastFound = entry;
    return entry->image;
}

// Null before the first look-up and after ferExit; otherwise the entry belongs to the cache and
// changes with the next look-up.
const FerImageEntry* ferLastEntry()
{
    return ferLastFound;
}

// Maps a pixel column to GL's -1 to 1 range. On a 640 wide display, x = 320 gives 320.325 / 640 *
// 2 - 1, about 0.001, just right of the centre.
static float ferGLX(float x)
{
    return (x + FER_PIXEL_OFFSET) / float(mainScreenWidth) * 2.0f - 1.0f;
}

// Display rows count downwards while GL's y axis points up, hence the subtraction. On a 480 high
// display, y = 0 gives about 0.9986.
static float ferGLY(float y)
{
    return 1.0f - (y + FER_PIXEL_OFFSET) / float(mainScreenHeight) * 2.0f;
}

// The entry's image as a tw x th texture, its rows top first.
static void ferTextureMake(FerImageEntry* entry, int32_t tw, int32_t th)
{
    const LifHeader* image = entry->image;
    const bool sixteen = ferTexFormat16 != 0;
    const size_t texelBytes = sixteen ? 2 : 4;
    auto* texels = static_cast<uint8_t*>(memAlloc(size_t(tw) * size_t(th) * texelBytes, 0));
    // The image may be smaller than the texture; a 100 x 50 image fills part of 128 x 64. The rest
    // stays zero, so those texels are transparent black.
    std::memset(texels, 0, size_t(tw) * size_t(th) * texelBytes);
    const bool inHouse = glCapMrx.inHouse != 0;
    for (int32_t row = 0; row < image->height; ++row) {
        // The image holds its bottom row first, so texture row 0 is read from the last image row.
        const uint8_t* from = image->data + size_t(image->height - 1 - row) * size_t(image->width) * 4;
        uint8_t* to = texels + size_t(row) * size_t(tw) * texelBytes;
        if (!sixteen) {
            std::memcpy(to, from, size_t(image->width) * 4);
            continue;
        }
        for (int32_t x = 0; x < image->width; ++x) {
            const uint32_t r = from[x * 4] >> 4, g = from[x * 4 + 1] >> 4, b = from[x * 4 + 2] >> 4,
                           a = from[x * 4 + 3] >> 4;
            // The in-house format keeps alpha, red, green, blue from the top
            // nibble down; GL's 4444 keeps red, green, blue, alpha.
            const uint16_t texel = uint16_t(inHouse ? (a << 12 | r << 8 | g << 4 | b) : (r << 12 | g << 8 | b << 4 | a));
            // Each channel keeps its upper four bits. Red 255, green 128, blue 0 and alpha 255
            // become F, 8, 0 and F, which pack to F80F for GL and FF80 for the in-house format.
            std::memcpy(to + size_t(x) * 2, &texel, 2);
        }
    }
    GLuint name = 0;
    glDll.glGenTextures(1, &name);
    // The bind below goes straight to GL, so the texture module must not go on relying on the
    // texture it last bound.
    trCurrentInvalidate();
    glDll.glBindTexture(GL_TEXTURE_2D, name);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    // GL's default minifying filter needs mipmaps, and only level 0 is uploaded here. Nearest
    // sampling also keeps neighbouring texels from mixing when the image is drawn at its own size.
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (!sixteen) {
        glDll.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    } else if (inHouse) {
        glDll.glTexImage2D(GL_TEXTURE_2D, 0, GLint(FER_FORMAT_4444), tw, th, 0, FER_FORMAT_4444, GL_UNSIGNED_BYTE,
                           texels);
    } else {
        // A 16-bit row takes tw * 2 bytes; with tw a power of two from 2 up, that is a multiple of
        // four, as GL's default unpack alignment expects.
        glDll.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA4, tw, th, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, texels);
    }
    // glTexImage2D has copied the texels by the time it returns, so the buffer can go.
    memRelease(texels);
    entry->texture = name;
}

// Draws the image at its own size with its bottom left corner at (x, y), in display pixels; it
// extends upwards from y.
void ferDraw(int32_t x, int32_t y, const LifHeader* image)
{
    const bool tooLarge = image->width > FER_TEXTURE_MAX || image->height > FER_TEXTURE_MAX;
    // This path needs only the image itself, so the look-up rule is not checked on it.
    if (ferForcePixels || tooLarge || glCapRenderer.type == GLCAP_RENDERER_SOFTWARE || glcIsOn()) {
        glDll.glRasterPos2f(ferGLX(float(x)), ferGLY(float(y)));
        glDll.glDrawPixels(image->width, image->height, GL_RGBA, GL_UNSIGNED_BYTE, image->data);
        return;
    }
    FerImageEntry* entry = ferLastFound;
    if (entry == nullptr) {
        debugFatalExit(__FILE__, __LINE__, "g_Entry is NULL in ferDraw");
    }
    // The texture belongs to the entry, so after a look-up of another image the quad would show
    // that other picture.
    if (entry->image != image) {
        debugFatalExit(__FILE__, __LINE__, "ferDraw: the image is not the one the last look-up returned");
    }
    const int32_t tw = ferTexSize(image->width);
    const int32_t th = ferTexSize(image->height);
    // A new texture is still bound when ferTextureMake returns; an existing one has to be bound
    // here.
    if (entry->texture == 0) {
        ferTextureMake(entry, tw, th);
    } else {
        trCurrentInvalidate();
        glDll.glBindTexture(GL_TEXTURE_2D, entry->texture);
    }
    // Only the part of the texture that holds the image is mapped. A 100 pixel width in a 128
    // texel texture gives s = 0.78125.
    const float s = float(image->width) / float(tw);
    const float t = float(image->height) / float(th);
    // The setters return the earlier settings, which are put back after the quad so that later
    // drawing is not affected.
    const int texturing = rndSetTexturing(1);
    const int environment = rndSetTexEnv(RND_TEXENV_REPLACE);
    const float left = ferGLX(float(x)), right = ferGLX(float(x + image->width));
    // For y = 60 and a height of 50 the quad runs from row 10 to row 60. Texture coordinate 0 goes
    // with the top edge because ferTextureMake stores the top row first.
    const float top = ferGLY(float(y - image->height)), bottom = ferGLY(float(y));
    glDll.glBegin(GL_QUADS);
    glDll.glTexCoord2f(0.0f, 0.0f);
    glDll.glVertex2f(left, top);
    glDll.glTexCoord2f(0.0f, t);
    glDll.glVertex2f(left, bottom);
    glDll.glTexCoord2f(s, t);
    glDll.glVertex2f(right, bottom);
    glDll.glTexCoord2f(s, 0.0f);
    glDll.glVertex2f(right, top);
    glDll.glEnd();
    rndSetTexEnv(environment);
    rndSetTexturing(texturing);
}

// Draws the picture whose file name the region's id points to; an id of 0 means no picture. The
// look-up comes right before ferDraw, as the shared last entry requires.
void ferPictureDraw(Region* region)
{
    if (region->id == 0) {
        return;
    }
    const LifHeader* image = ferImageByName(reinterpret_cast<const char*>(region->id), FER_LOAD_FLIP, 0);
    bool blended = false;
    if (image->width > FER_TEXTURE_MAX || image->height > FER_TEXTURE_MAX) {
        ferForcePixels = 1;
        // Large pictures skip the alpha test. They are blended only while the loading screen is
        // active and the file is flagged as having alpha; otherwise their pixels are written
        // without blending being enabled here.
        if (hrLoadingScreenActive && (image->flags & LIF_FLAG_ALPHA)) {
            glDll.glEnable(GL_BLEND);
            rndSetAdditiveBlend(0);
            glDll.glDisable(GL_ALPHA_TEST);
            blended = true;
        }
    } else {
        glDll.glEnable(GL_ALPHA_TEST);
        // The limit lies just above 1/255 (about 0.0039), so 8-bit alpha values 0 and 1 are
        // dropped and 2 (about 0.0078) passes.
        glDll.glAlphaFunc(GL_GREATER, 0.004f);
    }
    // ferDraw wants the bottom edge, hence y1. The region's width and height do not scale the
    // picture.
    ferDraw(region->x0, region->y1, image);
    glDll.glDisable(GL_ALPHA_TEST);
    if (blended) {
        glDll.glDisable(GL_BLEND);
    }
    // Left set, this would send every later ferDraw down the pixel path.
    ferForcePixels = 0;
}

void ferImageAtomDraw(Region* region)
{
    ferPictureDraw(region);
}
