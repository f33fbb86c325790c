/*
 * Keeps a shadow copy of a few GL states, so that most setters reach the driver only when a
 * request differs from the last one recorded. Setters that track a state return its earlier value,
 * which a caller can hand back later to restore it. This holds only while GL and the cache agree:
 * code that changes one of these states directly must update the cache too, or have
 * rndStateReapply push the states out again.
 */
#include "render/rndstate.h"

#include <algorithm>

#include "core/maincmdline.h"
#include "core/mainoptions.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/tr.h"

// Device quirk of the second device-flag word: additive blending is drawn as
// normal blending.
static constexpr uint32_t QUIRK2_NO_ADDITIVE_BLEND = 0x2;

static constexpr GLenum rndTexEnvModes[4] = {GL_MODULATE, GL_REPLACE, GL_DECAL, GL_BLEND};

// Per program: the last value sent of each state.
struct RndStateCache {
    int lighting = 1;
    int texturing = 0;
    int texEnv = 0;
    int perspectiveNicest = 0;
    int normalize = 0;
    int additive = 0;
    // No ordinary colour has -1 in all four components, so the first material after a reset
    // differs from its slot and is sent.
    GLfloat material[2][4] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}}; // GL_AMBIENT, every other parameter
};
static RndStateCache cache;

// Touches the cache alone and sends nothing to GL; a rndSetLighting(1) straight afterwards is
// therefore skipped.
void rndStateReset()
{
    cache = RndStateCache{};
}

static void rndCapabilitySet(GLenum capability, int on)
{
    on ? glDll.glEnable(capability) : glDll.glDisable(capability);
}

int rndSetLighting(int on)
{
    const int previous = cache.lighting;
    // Compared as truth values: going from 1 to 2 sends nothing, yet 2 is stored and returned next
    // time.
    if ((on != 0) != (previous != 0)) {
        rndCapabilitySet(GL_LIGHTING, on);
    }
    cache.lighting = on;
    return previous;
}

int rndLightingGet()
{
    return cache.lighting;
}

void rndSetCulling(int on)
{
    rndCapabilitySet(GL_CULL_FACE, on);
}

int rndSetTexturing(int on)
{
    const int previous = cache.texturing;
    if ((on != 0) != (previous != 0)) {
        rndCapabilitySet(GL_TEXTURE_2D, on);
    }
    cache.texturing = on;
    return previous;
}

int rndSetTexEnv(int index)
{
    const int previous = cache.texEnv;
    if (index < 0 || index > 3) {
        return previous;
    }
    if (index != previous) {
        glDll.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(rndTexEnvModes[index]));
        cache.texEnv = index;
    }
    return previous;
}

int rndSetPerspectiveHint(int nicest)
{
    const int previous = cache.perspectiveNicest;
    // The cache stays untouched on this path, so the returned value doesn't follow the requests.
    if (mainNoGLHint) {
        if (glCapMrx.inHouse) {
            glDll.glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
        }
        return previous;
    }
    if ((nicest != 0) != (previous != 0)) {
        glDll.glHint(GL_PERSPECTIVE_CORRECTION_HINT, nicest ? GL_NICEST : GL_FASTEST);
    }
    cache.perspectiveNicest = nicest;
    return previous;
}

int rndSetNormalize(int on)
{
    const int previous = cache.normalize;
    rndCapabilitySet(GL_NORMALIZE, on);
    cache.normalize = on;
    return previous;
}

int rndSetAdditiveBlend(int on)
{
    const int previous = cache.additive;
    if ((on != 0) != (previous != 0)) {
        const bool additive = on && !(mainRendererCaps2 & QUIRK2_NO_ADDITIVE_BLEND);
        glDll.glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
    // Holds the request, even where the quirk made the blending normal.
    cache.additive = on;
    return previous;
}

void rndStateAdditiveBlendMark(int on)
{
    cache.additive = on;
}

int rndSetMaterial(int face, GLenum parameter, const GLfloat values[4])
{
    // Returns before values is read, so a null pointer is fine here.
    if (face == RND_MATERIAL_RESET) {
        for (auto& slot : cache.material) {
            std::fill(std::begin(slot), std::end(slot), -1.0f);
        }
        return 1;
    }
    if (face != GL_FRONT) {
        return 0;
    }
    GLfloat* slot = cache.material[parameter == GL_AMBIENT ? 0 : 1];
    if (std::equal(slot, slot + 4, values)) {
        return 0;
    }
    std::copy(values, values + 4, slot);
    glDll.glMaterialfv(GL_FRONT, parameter, values);
    return 1;
}

// Red is in the lowest byte: 0xFF8040 gives red 0x40/256 = 0.25, green 0.5 and blue about 0.996.
void rndSetClearColor(uint32_t colour)
{
    if (!glCapSupported(GL_COLOR_CLEAR_VALUE)) {
        glDll.glClearColor(0, 0, 0, 1);
        return;
    }
    glDll.glClearColor(GLfloat(colour & 0xFF) / 256.0f, GLfloat((colour >> 8) & 0xFF) / 256.0f,
                       GLfloat((colour >> 16) & 0xFF) / 256.0f, 1.0f);
}

// Calls GL directly because the setters, finding their cached value unchanged, would skip the
// call.
void rndStateReapply()
{
    trCurrentInvalidate();
    rndSetMaterial(RND_MATERIAL_RESET, 0, nullptr);
    glDll.glBlendFunc(GL_SRC_ALPHA, cache.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    rndSetAdditiveBlend(cache.additive);
    rndCapabilitySet(GL_NORMALIZE, cache.normalize);
    rndSetNormalize(cache.normalize);
    glDll.glHint(GL_PERSPECTIVE_CORRECTION_HINT, cache.perspectiveNicest ? GL_NICEST : GL_FASTEST);
    rndSetPerspectiveHint(cache.perspectiveNicest);
    // The texture environment returns to modulate instead of its cached mode, so the cache is set
    // to match.
    glDll.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    cache.texEnv = RND_TEXENV_MODULATE;
    rndCapabilitySet(GL_TEXTURE_2D, cache.texturing);
    rndSetTexturing(cache.texturing);
    rndSetCulling(1);
    rndCapabilitySet(GL_LIGHTING, cache.lighting);
    rndSetLighting(cache.lighting);
    rndSetClearColor(0);
}
