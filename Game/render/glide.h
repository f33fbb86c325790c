// Glide frame-buffer access: stand-in until the module is built.  No Glide
// library exists on this system, so nothing ever binds.
#pragma once

// Binds the frame-buffer calls of the board's library.
void glideBind();
// 1 while the calls are bound.
int glideIsPresent();
// Releases the frame-buffer access with the renderer.
void glideUnload();
