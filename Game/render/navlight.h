// Nav lights of ships and derelicts: stand-in until the module is built.
#pragma once

struct NavLightStaticTable;

// Releases the textures of the table's lights and frees the table; null is ignored.
void navLightStaticsFree(NavLightStaticTable* table);
