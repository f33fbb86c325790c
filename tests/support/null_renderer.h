// The renderer library that draws nothing (tests/support/nullmrx), for tests
// that start the program's systems without a display.
#pragma once

// Makes "mrx.dll" the null library; the real one again on false.
void testNullRendererSelect(bool select = true);
// Selects it and loads it as the renderer, as the main window's creation does.
void testNullRendererLoad();
// Unloads whatever renderer library is loaded and forgets the table.
void testRendererUnload();
