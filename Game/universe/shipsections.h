// The counted sections of a statics file, each read by scanning the whole
// file again: guns ("NUMBER_OF_GUNS", then "GUN <i>" with its keys between
// braces), nav lights, dock points, dock overrides and salvage points (a
// count key, then that many entry lines).  A count below 1 gives no table;
// a count above STATICS_SECTION_MAX, a gun index outside the set, a name
// longer than its field, an unknown kind, race or ship type name, or an entry
// line that does not scan refuses the file.
#pragma once
#include <cstddef>

struct ShipStatics;
struct NavLightStaticTable;

// Everything a ship statics file holds besides its plain keys, in order:
// dock points and overrides, nozzles, nav lights, guns, each filled from the
// record's mesh extension, and the squared bullet ranges.
void univShipSectionsRead(ShipStatics* statics, const char* directory, const char* fileName);

// Parser of the "NUMBER_OF_SALVAGE_POINTS" key: reads the salvage section of
// the file being loaded into a new table stored at destination (a
// SalvageStaticTable pointer) and fills it from the record's mesh extension.
void tweakStaticsSalvagePointCount(const char* directory, char* value, void* destination, size_t size);

// The nav light section of a statics file, or null when it has none.
NavLightStaticTable* tweakStaticsNavLightCount(const char* directory, const char* fileName);
