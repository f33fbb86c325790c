// The credits' slide pictures: a JPEG file made opaque and cut into square
// tiles, row by row, and drawn centred on the screen.
#include <cstdio>
#include <cstring>

#include "core/debug.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/main.h"
#include "core/mem.h"
#include "render/color.h"
#include "render/jpegio.h"
#include "render/prim.h"
#include "render/tr.h"
#include "ui/credlocal.h"

namespace {

// Turns a JPEG file into a grid of square textures and draws that grid centred on the screen.
// credImageLoad finds the path, decodes the file into a temporary RGB buffer and uploads the
// tiles, after which only the textures and the CredImage remain. The caller owns the result and
// gives it back through credImageFree. The folder table is indexed by langLanguage.
const char* const CRED_LANGUAGE_FOLDERS[] = {"English\\", "French\\", "German\\", "Spanish\\", "Italian\\"};

// The tiles of decoded RGB rows (top row first), opaque.
void credTilesMake(CredImage* image, const uint8_t* rgb)
{
    ColorRGBA tile[CRED_TILE * CRED_TILE];
    const size_t stride = size_t(image->width) * 3;
    for (int32_t row = 0; row < image->rows; ++row) {
        for (int32_t column = 0; column < image->columns; ++column) {
            for (int32_t y = 0; y < CRED_TILE; ++y) {
                // Steps over whole pixel rows, then over three bytes per pixel. For a picture 640
                // wide, row 1, column 2 and y 0 start at 64 * 1920 + 128 * 3 = 123264.
                const uint8_t* p = rgb + size_t(row * CRED_TILE + y) * stride + size_t(column * CRED_TILE) * 3;
                for (int32_t x = 0; x < CRED_TILE; ++x, p += 3) {
                    tile[y * CRED_TILE + x] = colorRGBA(p[0], p[1], p[2]);
                }
            }
            image->tiles[row * image->columns + column] = trRGBTextureCreate(tile, CRED_TILE, CRED_TILE, false);
        }
    }
}

} // namespace

void credPicturePath(const char* name, char* path, size_t capacity)
{
    // A language number outside the five folders falls back to the script folder itself, which
    // also keeps the table index in range.
    const bool language = (credFlags & CRED_FLAG_LANGUAGE) != 0 && langLanguage >= 0 && langLanguage < 5;
    std::snprintf(path, capacity, "%s%s%s", credFolder, language ? CRED_LANGUAGE_FOLDERS[langLanguage] : "", name);
}

CredImage* credImageLoad(const char* name)
{
    char path[FILE_NAME_CAPACITY];
    credPicturePath(name, path, sizeof path);
    JpegioInfo info = {};
    if (fileCheckExists(path, 0)) {
        void* bytes = nullptr;
        info.size = size_t(fileLoadAlloc(path, &bytes, 0));
        info.bytes = static_cast<const uint8_t*>(bytes);
    }
    CredImage* image = nullptr;
    // Every step needs the one before it; a failure leaves image null, and the warning below
    // reports missing, unreadable and undecodable files alike.
    if (info.bytes != nullptr && jpegioReadInfo(&info)) {
        info.buffer = static_cast<uint8_t*>(memAllocTry(size_t(info.width) * 3 * size_t(info.height), 0));
        if (info.buffer != nullptr && jpegioRead(&info)) {
            image = static_cast<CredImage*>(memAlloc(sizeof(CredImage), 0));
            image->width = info.width;
            image->height = info.height;
            // Whole tiles only: 800 x 600 gives 12 columns and 9 rows, which cover 768 x 576.
            image->columns = info.width / CRED_TILE;
            image->rows = info.height / CRED_TILE;
            const size_t tiles = size_t(image->columns) * size_t(image->rows);
            // A picture smaller than one tile has none, so a single byte is requested to avoid an
            // allocation of size zero.
            image->tiles = static_cast<int32_t*>(memAlloc(tiles > 0 ? tiles * sizeof(int32_t) : 1, 0));
            credTilesMake(image, info.buffer);
        }
        // The pixels now live in the textures, so the decoded buffer goes on success as well as on
        // failure.
        memRelease(info.buffer);
    }
    memRelease(const_cast<uint8_t*>(info.bytes));
    if (image == nullptr) {
        debugWarningPrintf(__FILE__, __LINE__, "credits: cannot show the picture \"%s\".", path);
    }
    return image;
}

// Accepts null. The caller's pointer is not cleared, so callers set or replace it themselves.
void credImageFree(CredImage* image)
{
    if (image == nullptr) {
        return;
    }
    for (int32_t i = 0; i < image->columns * image->rows; ++i) {
        trRGBTextureDelete(image->tiles[i]);
    }
    memRelease(image->tiles);
    memRelease(image);
}

void credImageDraw(const CredImage* image, uint32_t colour)
{
    if (image == nullptr) {
        return;
    }
    // Centred by the full picture size, not by the tiled part. A picture wider than the screen
    // gets a negative x: 800 on 640 starts at -80.
    const int32_t x = (mainScreenWidth - image->width) / 2;
    const int32_t y = (mainScreenHeight - image->height) / 2;
    for (int32_t row = 0; row < image->rows; ++row) {
        for (int32_t column = 0; column < image->columns; ++column) {
            const PrimRect rect = {x + CRED_TILE * column, y + CRED_TILE * row, x + CRED_TILE * (column + 1),
                                   y + CRED_TILE * (row + 1)};
            // The alpha in the colour shows only with blending on, which the cross-fade switches
            // on around its call.
            trRGBTextureBind(image->tiles[row * image->columns + column]);
            primRectTexturedColor2D(&rect, colour);
        }
    }
}
