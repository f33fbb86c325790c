// Screen-file writer: turns screens described in records, or in the readable
// source that tools/fibbuild reads, into the bytes of a ".fib" file (layout at
// the top of Game/ui/fib.h).  Tests build their screen-file fixtures with it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fibwrite {

struct Link {
    std::string name;
    std::string target;
    uint32_t flags = 1;
};

struct Atom {
    std::string name;          // empty: no name
    uint8_t type = 0;
    uint32_t flags = 0;
    uint16_t focusOrder = 0;
    uint32_t colorA = 0;
    uint32_t colorB = 0;
    int16_t x = 0, y = 0, right = 0, bottom = 0; // edges, not sizes
    std::vector<std::string> texts; // static text, one per language (fewer: the last repeats)
    int32_t value = 0;         // radio value
    uint32_t rawData = 0;      // a data word of its own when there are no texts and no value
    std::string font;          // static text
    std::string bitmap;        // bitmap button
    uint8_t hotKeyModifiers = 0;
    std::array<uint8_t, 5> hotKeys{};
    int32_t borderType = 0;
    int32_t borderStyle = 0;
};

struct Screen {
    std::string name;
    std::vector<Link> links;
    std::vector<Atom> atoms;
    bool misalignAtoms = false; // the atom array starts 2 bytes past a multiple of 4
};

// The bytes of a screen file holding the screens in order.
std::vector<uint8_t> write(const std::vector<Screen>& screens);

// Reads the readable source.  Lines (';' starts a comment):
//   screen NAME
//   link NAME TARGET
//   atom TYPE NAME X Y RIGHT BOTTOM [key=value ...]
// TYPE is a number or one of user text button checkbox toggle scrollbar frame7
// entry frame9 frame10 menuitem radio rect picture divider list bitmapbutton
// sliderh sliderv drag image; NAME "-" is no name.  Keys: flags=a,b,... (link
// callback nottext modal popup oncreate fill default cancel draggable border
// disabled nobaseoverlap ondelete left right centre stretch), print=N,
// focus=N, a=R,G,B[,A], b=R,G,B[,A] (colours A and B), text=T1|T2|T3|T4|T5
// (one text serves every language), font=FILE, bitmap=BASE, value=N,
// key=[ctrl+][alt+][shift+]K or keys=K1/K2/K3/K4/K5 (a letter, a digit or a
// virtual-key number), border=TYPE,STYLE.  Values with blanks are quoted.
// False with the line and the fault in error.
bool parseSource(const std::string& text, std::vector<Screen>* screens, std::string* error);

} // namespace fibwrite
