// The layer check: reads the layer table (layers.txt at the top of the tree)
// and every quoted include of the layered folders, and finds each include that
// points into a higher layer without standing in the table's known list.
//
// Table lines (blank lines and text after '#' are ignored):
//   layer NAME PATH...   a layer; the lines run from the lowest layer up, and
//                        a name seen before adds its paths to that layer
//   known FROM TO        an upward include that is known: the including file
//                        and the included file, both as paths from the top
// A PATH ending in '/' is a folder and holds everything below it; any other
// PATH is one file. A file belongs to the layer of the longest PATH that holds it.
#pragma once
#include <set>
#include <string>
#include <utility>
#include <vector>

struct LayerTable {
    std::vector<std::string> names;                      // lowest first
    std::vector<std::pair<std::string, int>> places;     // path, layer index
    std::set<std::pair<std::string, std::string>> known; // from, to
};

struct LayerReport {
    std::vector<std::string> upward;   // "FROM TO" of unknown upward includes
    std::vector<std::string> stale;    // known entries that no longer cross upward
    std::vector<std::string> unplaced; // files under a layered folder that no layer holds
};

// Parses the table; false with a message naming the line when it is malformed.
bool layerTableParse(const std::string& text, LayerTable* table, std::string* error);
// The layer of a path from the top, -1 when none holds it.
int layerOf(const LayerTable& table, const std::string& path);
// Checks every .cpp and .h file under the table's top folders of the tree at root.
LayerReport layerCheck(const std::string& root, const LayerTable& table);
