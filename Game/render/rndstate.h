// Cached render state: the GL states that change most often.  Every drawing
// module changes them only through these setters, which keep the last value
// sent and skip the GL call when nothing changes; most return the previous
// value so that a caller can switch a state for one draw and put it back.
#pragma once
#include <cstdint>

#include <GL/gl.h>

// Texture-environment indices of rndSetTexEnv.
constexpr int RND_TEXENV_MODULATE = 0;
constexpr int RND_TEXENV_REPLACE = 1;
constexpr int RND_TEXENV_DECAL = 2;
constexpr int RND_TEXENV_BLEND = 3;

// Face of rndSetMaterial that forgets the material cache.
constexpr int RND_MATERIAL_RESET = -1;

int rndSetLighting(int on);
// The lighting state last set.
int rndLightingGet();
// Sends on every call; nothing is cached.
void rndSetCulling(int on);
int rndSetTexturing(int on);
// index 0-3 (RND_TEXENV_*); returns the previous index.
int rndSetTexEnv(int index);
// 1 nicest, 0 fastest.  With "/nohint" the in-house renderer is always told
// fastest and other renderers nothing, and the cache stays as it was.
int rndSetPerspectiveHint(int nicest);
// Sends on every call, and caches.
int rndSetNormalize(int on);
// Additive (source alpha, one) or normal (source alpha, one minus source
// alpha) blending; a device with the quirk of bit 1 always gets normal.
int rndSetAdditiveBlend(int on);
// For GL_FRONT: sends the four values when they differ from the cached ones
// (GL_AMBIENT has a slot of its own, every other parameter shares one); 1 when
// sent.  RND_MATERIAL_RESET forgets the cache and returns 1; other faces send
// nothing and return 0.
int rndSetMaterial(int face, GLenum parameter, const GLfloat values[4]);
// The clear colour from a packed colour (red in the low byte; each channel
// divided by 256), or black when the renderer cannot be asked for it.
void rndSetClearColor(uint32_t colour);
// Sends every cached state again (after a new context exists).
void rndStateReapply();
// Records the additive-blending state that the caller has just set itself.
void rndStateAdditiveBlendMark(int on);
// Puts every cached value back as it is at program start (per program).
void rndStateReset();
