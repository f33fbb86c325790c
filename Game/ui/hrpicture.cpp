// Loading screen: the background picture.  A campaign mission shows its own
// "SinglePlayer\missionNN\loading.jpg" with a bar of the mission's colour and
// two blinking overlays; any other game one of the screenshots in
// "ScreenShots" (the lines of "ScreenShots\ShotList.script" and the "*.jpg"
// files there).  Pictures are scaled to the screen (or to 640 x 480) into a
// buffer of the run-time library's allocator.  A missing or damaged picture,
// or memory too short for it, leaves a black background.
#include <GL/gl.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "core/file.h"
#include "core/mem.h"
#include "platform/paths.h"
#include "platform/time.h"
#include "render/glc.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/jpegio.h"
#include "render/lif.h"
#include "render/rnd.h"
#include "render/tr.h"
#include "script/sp.h"
#include "ui/fefib.h"
#include "ui/hr.h"
#include "ui/hrlocal.h"

// Finds, decodes, scales and draws the picture behind the loading screen. hrPictureLoad chooses a
// file, hrPictureDecode turns it into bottom-up RGB rows, and hrPictureScale makes the pixels that
// hrPicture holds until the next load or hrPictureFree. hrPictureDraw reads that state each frame,
// and loads the overlays from disk again on each frame that shows them. Loading and drawing both
// ask hrDirectPixelsUsable, because the answer decides the buffer's size as well as the way it
// reaches the screen.
PrimRect hrCampaignBar = {};
uint32_t hrCampaignBarColour = 0;

namespace {

constexpr uint32_t HR_CAMPAIGN_BAR_DEFAULT = 0xff3f3fffu;
constexpr int32_t HR_PICTURE_PATH_BYTES = 260;
// Second device-flag word: the OpenGL driver copies pixel rectangles badly.
constexpr uint32_t DEVICE_NO_DIRECT_PIXELS = 0x8;

// Per load: the scaled picture, opaque ColorRGBA pixels, bottom row first.
struct HrPicture {
    // Comes from std::malloc, so it goes back through std::free and not memRelease. Null means
    // there is no picture.
    uint32_t* pixels;
    int32_t width;
    int32_t height;
};
HrPicture hrPicture = {};

bool hrCampaign()
{
    return singlePlayerGame != 0;
}

bool hrSoftware()
{
    return glCapMrx.inHouse && glCapRenderer.type == GLCAP_RENDERER_SOFTWARE;
}

// A null text counts as not containing the part, so the driver strings can be passed in unchecked.
bool hrContains(const char* text, const char* part)
{
    return text != nullptr && std::strstr(text, part) != nullptr;
}

// Decides between glDrawPixels and the glcImageDraw calls. Each shell pointer may be null, which
// counts as the switch being off.
bool hrDirectPixelsUsable()
{
    const char* vendor = reinterpret_cast<const char*>(glCapRenderer.vendor);
    const char* renderer = reinterpret_cast<const char*>(glCapRenderer.renderer);
    if (hrShell.noDrawPixels != nullptr && *hrShell.noDrawPixels) {
        return false;
    }
    // This switch and the device flag below matter only with the OpenGL renderer type;
    // noDrawPixels above applies to any renderer.
    if (hrShell.safeGL != nullptr && *hrShell.safeGL && glCapRenderer.type == GLCAP_RENDERER_OPENGL) {
        return false;
    }
    if (hrShell.deviceFlags2 != nullptr && (*hrShell.deviceFlags2 & DEVICE_NO_DIRECT_PIXELS) &&
        glCapRenderer.type == GLCAP_RENDERER_OPENGL) {
        return false;
    }
    // The vendor must be exactly "ati" in either case, while the renderer only has to contain
    // "128".
    if (vendor != nullptr && strcasecmp(vendor, "ati") == 0 && hrContains(renderer, "128")) {
        return false;
    }
    // The second search also matches when the first letter differs, provided a space follows the
    // name.
    return !hrContains(vendor, "Matrox") && !hrContains(vendor, "atrox ");
}

bool hrJpegName(const char* name)
{
    const size_t n = std::strlen(name);
    // The length must exceed four, so a bare ".jpg" is refused and "a.jpg" passes.
    return n > 4 && strcasecmp(name + n - 4, ".jpg") == 0;
}

// The campaign bar and its colour from the mission's "loading.script".
void hrCampaignBarSet()
{
    const int32_t top = hrSoftware() ? 133 : 132;
    // The bar is 152 wide and 3 high, given as left, top, right and bottom. The software renderer
    // gets it one pixel lower.
    hrCampaignBar = PrimRect{feCentreX(42), feCentreY(top), feCentreX(42) + 152, feCentreY(top) + 3};
    // Set before the script is tried, so this colour stands when the script is missing, cannot be
    // opened or does not begin with three numbers.
    hrCampaignBarColour = HR_CAMPAIGN_BAR_DEFAULT;
    char script[HR_PICTURE_PATH_BYTES];
    std::snprintf(script, sizeof script, "SinglePlayer\\mission%02d\\loading.script", int(singlePlayerMission));
    if (!fileCheckExists(script, 0)) {
        return;
    }
    FileHandle file = fileOpen(script, FILE_TEXT | FILE_QUIET);
    if (file == 0) {
        return;
    }
    char line[63];
    int red = 0, green = 0, blue = 0;
    if (fileTextLineGet(file, line, sizeof line) >= 0 && std::sscanf(line, "%d %d %d", &red, &green, &blue) == 3) {
        // Red goes in the lowest byte: "255 128 0" gives 0xff0080ff. The masks keep a number above
        // 255 from spilling into the next channel, so 256 becomes 0.
        hrCampaignBarColour =
            uint32_t(red & 0xFF) | uint32_t(green & 0xFF) << 8 | uint32_t(blue & 0xFF) << 16 | 0xff000000u;
    }
    fileHandleClose(file);
}

// A screenshot's name: the list's lines, then the folder's JPEG files.
bool hrScreenshotChoose(char* name, size_t capacity)
{
    // List lines and folder files share one vector without a check for duplicates, so a picture
    // found in both places is twice as likely to be chosen.
    std::vector<std::string> candidates;
    if (fileCheckExists("ScreenShots\\ShotList.script", 0)) {
        if (FileHandle list = fileOpen("ScreenShots\\ShotList.script", FILE_TEXT | FILE_QUIET)) {
            char line[HR_PICTURE_PATH_BYTES];
            while (fileTextLineGet(list, line, sizeof line) >= 0) {
                if (line[0] != '\0') {
                    candidates.emplace_back(line);
                }
            }
            fileHandleClose(list);
        }
    }
    char folder[HR_PICTURE_PATH_BYTES];
    std::vector<PlatDirEntry> entries;
    if (fileDiskPathGet("ScreenShots", 0, folder, sizeof folder) && platDirList(folder, entries)) {
        for (const PlatDirEntry& entry : entries) {
            if (!entry.directory && entry.name[0] != '.' && hrJpegName(entry.name.c_str())) {
                candidates.push_back(entry.name);
            }
        }
    }
    if (candidates.empty()) {
        return false;
    }
    // The clock counter serves as the random source. With 7 candidates, a counter of 100000 leaves
    // 1669 after the first remainder and picks index 3. The empty check above keeps the second
    // remainder from dividing by zero.
    const uint64_t index = uint64_t(platCounterRead()) % 32777u % candidates.size();
    std::snprintf(name, capacity, "ScreenShots\\%s", candidates[index].c_str());
    return true;
}

// The picture's file decoded into rows of RGB, bottom row first, with the
// top row repeated above it; null when it cannot be read.
uint8_t* hrPictureDecode(const char* name, int32_t* width, int32_t* height)
{
    if (!fileCheckExists(name, 0)) {
        return nullptr;
    }
    const int32_t size = fileSizeGet(name, 0);
    // A size of zero or less is treated like a file that does not open.
    FileHandle file = size > 0 ? fileOpen(name, FILE_QUIET) : 0;
    if (file == 0) {
        return nullptr;
    }
    uint8_t* bytes = static_cast<uint8_t*>(memAllocTry(size_t(size), 0));
    const bool read = bytes != nullptr && fileDataRead(file, bytes, size_t(size)) == size_t(size);
    // Closed before the result is looked at, so a failed allocation or a short read does not leave
    // the file open.
    fileHandleClose(file);
    JpegioInfo info = {bytes, size_t(size)};
    uint8_t* rows = nullptr;
    if (read && jpegioReadInfo(&info)) {
        const size_t stride = size_t(info.width) * 3;
        // Rows are packed at width * 3 bytes, with one extra row plus one spare pixel for each
        // row. A 640 x 480 picture gets 924963 bytes, of which 481 rows use 923520, leaving room
        // for the reads past the last pixel that bilinear scaling makes.
        rows = static_cast<uint8_t*>(memAllocTry(size_t(info.width + 1) * size_t(info.height + 1) * 3, 0));
        if (rows != nullptr) {
            info.buffer = rows;
            if (jpegioRead(&info)) {
                // Turns the picture upside down by swapping rows from the outside in. With 5 rows,
                // 0 and 4 then 1 and 3 change places, and row 2 stays.
                for (int32_t i = 0; i < info.height / 2; ++i) {
                    uint8_t* a = rows + size_t(i) * stride;
                    uint8_t* b = rows + size_t(info.height - 1 - i) * stride;
                    for (size_t k = 0; k < stride; ++k) {
                        const uint8_t t = a[k];
                        a[k] = b[k];
                        b[k] = t;
                    }
                }
                // Bilinear scaling blends each row with the one above it, so the top row needs a
                // copy of itself as its neighbour.
                std::memcpy(rows + size_t(info.height) * stride, rows + size_t(info.height - 1) * stride, stride);
                *width = info.width;
                *height = info.height;
            } else {
                memRelease(rows);
                rows = nullptr;
            }
        }
    }
    if (bytes != nullptr) {
        memRelease(bytes);
    }
    // The caller owns the rows and gives them back with memRelease. Width and height are written
    // only on success.
    return rows;
}

uint32_t hrOpaque(uint32_t r, uint32_t g, uint32_t b)
{
    // Each channel must already be within 0 to 255, or it would run into the next one. Channels 1,
    // 2, 3 give 0xff030201.
    return r | g << 8 | b << 16 | 0xff000000u;
}

} // namespace

// Scales rows of RGB (width + 1 by height + 1 readable) to an opaque
// ColorRGBA picture; bilinear when it grows both ways, else nearest.
void hrPictureScale(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, uint32_t* target, int32_t width,
                    int32_t height)
{
    // Source pixels per target pixel. Growing 320 to 640 gives a step of 0.5, so column 3 falls at
    // 1.5: source pixel 1, blended half and half with pixel 2.
    const float xStep = float(sourceWidth) / float(width);
    const float yStep = float(sourceHeight) / float(height);
    const size_t stride = size_t(sourceWidth) * 3;
    // Only the bilinear branch reads the next pixel and the next row, so only it needs the extra
    // space around the source.
    const bool bilinear = xStep < 1.0f && yStep < 1.0f;
    float y = 0.0f;
    for (int32_t row = 0; row < height; ++row, y += yStep) {
        float x = 0.0f;
        const int32_t sy = int32_t(y);
        for (int32_t column = 0; column < width; ++column, x += xStep) {
            const int32_t sx = int32_t(x);
            const uint8_t* p = source + size_t(sy) * stride + size_t(sx) * 3;
            if (!bilinear) {
                target[size_t(row) * size_t(width) + size_t(column)] = hrOpaque(p[0], p[1], p[2]);
                continue;
            }
            const float fx = x - float(sx);
            const float fy = y - float(sy);
            uint32_t channel[3];
            for (int c = 0; c < 3; ++c) {
                const float top = float(p[c]) * (1.0f - fx) + float(p[3 + c]) * fx;
                const float bottom = float(p[stride + c]) * (1.0f - fx) + float(p[stride + 3 + c]) * fx;
                // The weights add up to 1, so the result stays within 255. Adding 0.5 before the
                // cut rounds to nearest: 99.6 becomes 100.
                channel[c] = uint32_t(top * (1.0f - fy) + bottom * fy + 0.5f);
            }
            target[size_t(row) * size_t(width) + size_t(column)] = hrOpaque(channel[0], channel[1], channel[2]);
        }
    }
}

void hrPictureLoad()
{
    // Frees the old picture first, so a repeated load does not leak and every early return below
    // leaves a black background.
    hrPictureFree();
    char name[HR_PICTURE_PATH_BYTES];
    // An x0 of 0 also keeps the overlays away, so a mission without a picture file shows neither
    // bar nor overlays.
    hrCampaignBar = PrimRect{};
    if (hrCampaign()) {
        std::snprintf(name, sizeof name, "SinglePlayer\\mission%02d\\loading.jpg", int(singlePlayerMission));
        if (!fileCheckExists(name, 0)) {
            return;
        }
        // Set before decoding, so a picture that exists but cannot be decoded still gets its bar
        // and overlays.
        hrCampaignBarSet();
    } else if (!hrScreenshotChoose(name, sizeof name)) {
        return;
    }
    int32_t sourceWidth = 0, sourceHeight = 0;
    uint8_t* source = hrPictureDecode(name, &sourceWidth, &sourceHeight);
    if (source == nullptr) {
        return;
    }
    int32_t width = 640, height = 480;
    uint32_t* pixels = nullptr;
    if (!hrCampaign() && hrDirectPixelsUsable()) {
        // Tries the full screen size first and goes down by a tenth each time memory is short. At
        // 1024 x 768 the second try is 921 x 691.
        for (float s = 1.0f; pixels == nullptr; s -= 0.1f) {
            if (s < 0.4f) {
                s = 0.4f;
            }
            width = int32_t(float(hrScreenWidth()) * s);
            height = int32_t(float(hrScreenHeight()) * s);
            pixels = width > 0 && height > 0
                         ? static_cast<uint32_t*>(std::malloc(size_t(width) * size_t(height) * sizeof(uint32_t)))
                         : nullptr;
            // The size is held at 0.4, so without this break a failing allocation would repeat the
            // last try forever.
            if (s <= 0.4f) {
                break;
            }
        }
    } else {
        pixels = static_cast<uint32_t*>(std::malloc(size_t(width) * size_t(height) * sizeof(uint32_t)));
    }
    if (pixels != nullptr) {
        hrPictureScale(source, sourceWidth, sourceHeight, pixels, width, height);
        // Stored only when the allocation worked; otherwise hrPicture stays empty from the free at
        // the top.
        hrPicture = HrPicture{pixels, width, height};
    }
    memRelease(source);
}

void hrPictureFree()
{
    std::free(hrPicture.pixels);
    // Resetting the pointer makes a second call harmless, as std::free accepts null.
    hrPicture = HrPicture{};
}

bool hrPictureLoaded(int32_t* width, int32_t* height, const uint32_t** pixels)
{
    *width = hrPicture.width;
    *height = hrPicture.height;
    *pixels = hrPicture.pixels;
    // The pixels remain owned by hrPicture and are valid until the next load or free. Without a
    // picture the outputs are still written, as zeros and null.
    return hrPicture.pixels != nullptr;
}

namespace {

// An overlay image centred on a point of the 640 x 480 layout.
void hrOverlayDraw(const char* path, int32_t x, int32_t y)
{
    if (!fileCheckExists(path, 0)) {
        return;
    }
    LifHeader* image = trLifLoad(path, 0);
    if (image == nullptr) {
        return;
    }
    const int32_t w = image->width, h = image->height;
    const int32_t texture = trRGBTextureCreate(reinterpret_cast<const ColorRGBA*>(image->data), w, h, true);
    trRGBTextureBind(texture);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glDll.glEnable(GL_TEXTURE_2D);
    glDll.glEnable(GL_BLEND);
    const float sw = float(hrScreenWidth()), sh = float(hrScreenHeight());
    const float left = float(feCentreX(x) - w / 2), top = float(feCentreY(y) - h / 2);
    // Turns pixels into the range -1 to 1, with y reversed because the layout counts from the top.
    // Leaving the 0.325 shift aside, x 160 of 640 gives -0.5 and y 120 of 480 gives 0.5.
    const float x0 = (left + 0.325f) / sw * 2.0f - 1.0f, x1 = (left + float(w) + 0.325f) / sw * 2.0f - 1.0f;
    const float y0 = 1.0f - (top + 0.325f) / sh * 2.0f, y1 = 1.0f - (top + float(h) + 0.325f) / sh * 2.0f;
    // White, so the colour left by earlier drawing does not tint the image.
    glDll.glColor4ub(255, 255, 255, 255);
    glDll.glBegin(GL_QUADS);
    glDll.glTexCoord2f(0.0f, 0.0f);
    glDll.glVertex2f(x0, y0);
    glDll.glTexCoord2f(1.0f, 0.0f);
    glDll.glVertex2f(x1, y0);
    glDll.glTexCoord2f(1.0f, 1.0f);
    glDll.glVertex2f(x1, y1);
    glDll.glTexCoord2f(0.0f, 1.0f);
    glDll.glVertex2f(x0, y1);
    glDll.glEnd();
    glDll.glDisable(GL_TEXTURE_2D);
    // Texture and image live for this one call only, so both are released here.
    trRGBTextureDelete(texture);
    memRelease(image);
    glDll.glDisable(GL_BLEND);
}

} // namespace

void hrPictureDraw(int32_t frame)
{
    // Needed on each frame, since a picture smaller than the screen leaves a border around it.
    rndClearToBlack();
    if (hrPicture.pixels != nullptr) {
        // glDrawPixels output also passes through texturing, blending and the depth test, so state
        // left on by other drawing would alter the picture.
        glDll.glDisable(GL_TEXTURE_2D);
        glDll.glDisable(GL_LIGHTING);
        glDll.glDisable(GL_BLEND);
        glDll.glDisable(GL_DEPTH_TEST);
        if (hrDirectPixelsUsable()) {
            // Centred on the screen.
            const float sw = float(hrScreenWidth()), sh = float(hrScreenHeight());
            // The raster position is the picture's lower left corner. A width of 800 on a screen
            // of 1000 gives -0.8, which is pixel 100, leaving 100 free on each side.
            glDll.glRasterPos2f(-float(hrPicture.width) / sw, -float(hrPicture.height) / sh);
            glDll.glDrawPixels(hrPicture.width, hrPicture.height, GL_RGBA, GL_UNSIGNED_BYTE, hrPicture.pixels);
        } else {
            const PrimRect screen{0, 0, hrScreenWidth(), hrScreenHeight()};
            glcOrtho(1);
            // A mission's picture is stretched over the whole screen, while a screenshot keeps its
            // size: 640 x 480 on 1024 x 768 starts at 192, 144.
            if (hrCampaign()) {
                glcImageDrawScaled(&screen, hrPicture.width, hrPicture.height, hrPicture.pixels, nullptr, 0);
            } else {
                const int32_t x = (hrScreenWidth() - hrPicture.width) / 2,
                              y = (hrScreenHeight() - hrPicture.height) / 2;
                const PrimRect centred{x, y, x + hrPicture.width, y + hrPicture.height};
                glcImageDraw(&centred, hrPicture.width, hrPicture.height, hrPicture.pixels, nullptr, 0);
            }
            glcOrtho(0);
        }
    }
    // Showing the overlays on odd frames only is what makes them blink, so their pace follows the
    // frame rate.
    if (hrCampaign() && hrCampaignBar.x0 != 0 && (frame & 1) != 0) {
        hrOverlayDraw("feman\\loadscreen\\ring.lif", 115, 342);
        hrOverlayDraw("feman\\loadscreen\\arrows.lif", 195, 134);
    }
}
