// Image writer: the file bytes and the recipe reader.
#include "lifwrite/lifwrite.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace lifwrite {

namespace {

// Turns recipe text into pictures, and pictures into the bytes of image files and texture lists.
// parseRecipes runs a Parser over the text row by row; its drawing statements work on the last
// picture in the recipe list, so an image line has to come before them. The write functions start
// from a zeroed header, append the pixel, index, palette and mask blocks behind it and put each
// block's offset back into the header. put32 stores numbers low byte first whatever the host's
// byte order, and overwrites four bytes that must already exist in the buffer.
void put32(std::vector<uint8_t>* out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        (*out)[at + size_t(i)] = uint8_t(value >> (8 * i));
    }
}

// The state of one pass over a recipe text. parseRecipes must point recipes and error at real
// objects before run. Colours and shapes stay known from one image to the next. line counts rows
// of the text, so a fault inside a drawn shape is reported at the draw line.
struct Parser {
    std::map<std::string, uint32_t> colours;
    std::map<std::string, std::vector<std::string>> shapes;
    std::vector<Recipe>* recipes;
    std::string* error;
    int line = 0;

    bool fail(const std::string& what)
    {
        *error = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    // On an unknown name the error is already written, so callers just return false; *pixel is
    // then left as it was.
    bool colourOf(const std::string& name, uint32_t* pixel)
    {
        const auto found = colours.find(name);
        if (found == colours.end()) {
            return fail("no colour named '" + name + "'");
        }
        *pixel = found->second;
        return true;
    }

    // The pointer leads into the recipes vector, whose contents may move when the next image is
    // added, so fetch it again for each statement.
    Image* current()
    {
        return recipes->empty() ? nullptr : &recipes->back().image;
    }

    // A negative corner is cut to 0 while the far edge stays at x + w: x = -2 with w = 5 covers
    // columns 0 to 2. A zero or negative size draws nothing.
    void fill(Image* image, int x, int y, int w, int h, uint32_t pixel)
    {
        for (int j = y < 0 ? 0 : y; j < y + h && j < image->height; ++j) {
            for (int i = x < 0 ? 0 : x; i < x + w && i < image->width; ++i) {
                image->at(i, j) = pixel;
            }
        }
    }

    bool image(std::istringstream& words)
    {
        std::string files;
        int w, h;
        if (!(words >> files >> w >> h) || w < 1 || h < 1 || w > 4096 || h > 4096) {
            return fail("image needs FILE W H with sizes of 1 to 4096");
        }
        uint32_t pixel = 0;
        std::string colour;
        if (words >> colour && !colourOf(colour, &pixel)) {
            return false;
        }
        // Built aside and added at the end, so a line that fails adds no picture. At least one
        // file name is in the list by then, which lifmake relies on when it prints files[0].
        Recipe recipe;
        std::istringstream names(files);
        for (std::string file; std::getline(names, file, ',');) {
            if (file.empty()) {
                return fail("an empty file name");
            }
            recipe.files.push_back(file);
        }
        recipe.image = solid(w, h, pixel);
        recipes->push_back(std::move(recipe));
        return true;
    }

    bool rectangle(const std::string& key, std::istringstream& words)
    {
        Image* picture = current();
        if (picture == nullptr) {
            return fail("'" + key + "' before the first image");
        }
        int x, y, w, h;
        std::string colour;
        uint32_t pixel;
        if (!(words >> x >> y >> w >> h >> colour)) {
            return fail(key + " needs X Y W H COLOUR");
        }
        if (!colourOf(colour, &pixel)) {
            return false;
        }
        if (key == "rect") {
            fill(picture, x, y, w, h, pixel);
        } else if (w > 0 && h > 0) {
            // For 2 2 5 4 these are rows 2 and 5 and columns 2 and 6; the corners are painted
            // twice. Without the size test a height of 0 would put the second row at y - 1.
            fill(picture, x, y, w, 1, pixel);
            fill(picture, x, y + h - 1, w, 1, pixel);
            fill(picture, x, y, 1, h, pixel);
            fill(picture, x + w - 1, y, 1, h, pixel);
        }
        return true;
    }

    bool colour(std::istringstream& words)
    {
        std::string name;
        int r, g, b, a = 255;
        if (!(words >> name >> r >> g >> b)) {
            return fail("colour needs NAME R G B [A]");
        }
        // When the line has no fourth number this read fails and leaves a at 255.
        words >> a;
        for (int value : {r, g, b, a}) {
            if (value < 0 || value > 255) {
                return fail("colour values run from 0 to 255");
            }
        }
        // A name given again changes later lines only; pixels already drawn hold the packed value
        // itself.
        colours[name] = rgba(r, g, b, a);
        return true;
    }

    bool mask(std::istringstream& words)
    {
        Image* picture = current();
        std::string which;
        int x, y, w, h, weight;
        if (picture == nullptr || !(words >> which >> x >> y >> w >> h >> weight) ||
            (which != "base" && which != "stripe") || weight < 0 || weight > 255) {
            return fail("mask needs an image, then base or stripe, X Y W H and a weight of 0 to 255");
        }
        std::vector<uint8_t>& weights = which == "base" ? picture->baseMask : picture->stripeMask;
        // The first mask line of a picture makes one zero weight per pixel; later ones find the
        // size right and keep the earlier weights. Even a weight of 0 leaves the mask non-empty,
        // so write stores it and sets its flag.
        weights.resize(picture->pixels.size(), 0);
        for (int j = y < 0 ? 0 : y; j < y + h && j < picture->height; ++j) {
            for (int i = x < 0 ? 0 : x; i < x + w && i < picture->width; ++i) {
                weights[size_t(j) * size_t(picture->width) + size_t(i)] = uint8_t(weight);
            }
        }
        return true;
    }

    // The lines of a shape with $1 .. $9 replaced by the arguments.
    bool draw(std::istringstream& words, int depth)
    {
        std::string name;
        if (!(words >> name) || !shapes.count(name)) {
            return fail("draw needs the name of a shape defined before");
        }
        // run starts at depth 0 and each nested draw adds 1, so nine draws may stand inside each
        // other and the tenth fails. This also stops a shape that draws itself.
        if (depth > 8) {
            return fail("shapes nest too deeply");
        }
        std::vector<std::string> arguments;
        for (std::string argument; words >> argument;) {
            arguments.push_back(argument);
        }
        // Works on a copy of each stored line, so the $ marks are still there for the next draw.
        for (std::string text : shapes[name]) {
            for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at)) {
                // A '$' at the end of the line gives -1 and "$0" gives 0; both fail, and the
                // message shows $0.
                const int n = at + 1 < text.size() ? text[at + 1] - '0' : -1;
                if (n < 1 || n > int(arguments.size())) {
                    return fail("shape " + name + " needs argument $" + std::to_string(n < 0 ? 0 : n));
                }
                // With the arguments 10 and red, "rect $1 0 4 4 $2" becomes "rect 10 0 4 4 red".
                // The search goes on behind the inserted text; otherwise an argument that itself
                // holds "$1" could be replaced for ever.
                text.replace(at, 2, arguments[size_t(n - 1)]);
                at += arguments[size_t(n - 1)].size();
            }
            std::istringstream inner(text);
            std::string key;
            inner >> key;
            // A shape has no scope of its own: colours it sets and images it starts stay in force
            // after the draw.
            if (!statement(key, inner, depth + 1)) {
                return false;
            }
        }
        return true;
    }

    // One line that a shape may hold too.
    bool statement(const std::string& key, std::istringstream& words, int depth)
    {
        if (key == "colour") {
            return colour(words);
        }
        if (key == "image") {
            return image(words);
        }
        if (key == "rect" || key == "frame") {
            return rectangle(key, words);
        }
        if (key == "draw") {
            return draw(words, depth);
        }
        if (key == "mask") {
            return mask(words);
        }
        if (key == "paletted") {
            if (recipes->empty() || !(words >> recipes->back().paletteId)) {
                return fail("paletted needs an image and a palette identity");
            }
            // Just a mark. The conversion happens in write, so pixels drawn after this line are
            // included.
            recipes->back().paletted = true;
            return true;
        }
        // run handles shape and pixels itself, so such a line kept in a shape ends here when the
        // shape is drawn.
        return fail("unknown key '" + key + "'");
    }

    // A row goes to the first state that applies: pixel rows while pixelRows is 0 or more, then
    // the lines of an open shape, then plain statements.
    bool run(const std::string& text)
    {
        std::istringstream in(text);
        std::string row;
        std::string shapeName;
        int pixelRows = -1;
        while (std::getline(in, row)) {
            ++line;
            // getline leaves the '\r' of a CRLF line in place, which would make a pixel row one
            // character too wide.
            if (!row.empty() && row.back() == '\r') {
                row.pop_back();
            }
            // Comes before comments and blank lines are skipped, because '#' may be a colour name
            // in a pixel row and a blank row has to fail the width test.
            if (pixelRows >= 0) {
                Image* image = current();
                if (int(row.size()) != image->width) {
                    return fail("a pixel row must be " + std::to_string(image->width) + " characters wide");
                }
                for (int x = 0; x < image->width; ++x) {
                    uint32_t pixel;
                    if (!colourOf(std::string(1, row[size_t(x)]), &pixel)) {
                        return false;
                    }
                    image->at(x, pixelRows) = pixel;
                }
                // At height 3 the rows are 0, 1 and 2, and the step to 3 returns to statements.
                if (++pixelRows == image->height) {
                    pixelRows = -1;
                }
                continue;
            }
            std::istringstream words(row);
            std::string key;
            if (!(words >> key) || key[0] == '#') {
                continue;
            }
            if (!shapeName.empty()) {
                if (key == "end") {
                    shapeName.clear();
                } else {
                    // Kept without being checked; faults show up when the shape is drawn.
                    shapes[shapeName].push_back(row);
                }
                continue;
            }
            if (key == "shape") {
                if (!(words >> shapeName)) {
                    return fail("shape needs a name");
                }
                // Defining a name again replaces its lines. This also registers a shape without
                // lines, so that draw finds it.
                shapes[shapeName].clear();
            } else if (key == "pixels") {
                if (current() == nullptr) {
                    return fail("pixels before the first image");
                }
                pixelRows = 0;
            } else if (!statement(key, words, 0)) {
                return false;
            }
        }
        if (pixelRows >= 0) {
            return fail("the pixel rows end early");
        }
        if (!shapeName.empty()) {
            return fail("shape " + shapeName + " has no end");
        }
        return true;
    }
};

} // namespace

Image solid(int width, int height, uint32_t pixel)
{
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(size_t(width) * size_t(height), pixel);
    return image;
}

namespace {

constexpr size_t LIF_HEADER = 48;

// The header with the identifier, version and sizes.
std::vector<uint8_t> header(int width, int height)
{
    // Offset words of blocks that are not stored, such as the masks at 40 and 44, keep this 0.
    std::vector<uint8_t> out(LIF_HEADER, 0);
    // Seven characters and the closing zero fill the eight bytes exactly.
    const char identifier[8] = "Vormo 7";
    for (size_t i = 0; i < sizeof identifier; ++i) {
        out[i] = uint8_t(identifier[i]);
    }
    put32(&out, 8, 0x104);
    put32(&out, 16, uint32_t(width));
    put32(&out, 20, uint32_t(height));
    return out;
}

// Appends a part and stores its offset in the header word.
void part(std::vector<uint8_t>* out, size_t word, const uint8_t* bytes, size_t size)
{
    // Must come before the insert: the size at this moment is where the block will start, 48 for
    // the first one.
    put32(out, word, uint32_t(out->size()));
    out->insert(out->end(), bytes, bytes + size);
}

void partWords(std::vector<uint8_t>* out, size_t word, const std::vector<uint32_t>& words)
{
    std::vector<uint8_t> bytes(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i) {
        put32(&bytes, i * 4, words[i]);
    }
    part(out, word, bytes.data(), bytes.size());
}

// Stores base before stripe and returns the flags of the masks it stored, so flags and offsets
// agree.
uint32_t masks(std::vector<uint8_t>* out, const std::vector<uint8_t>& base, const std::vector<uint8_t>& stripe)
{
    uint32_t flags = 0;
    if (!base.empty()) {
        part(out, 40, base.data(), base.size());
        flags |= 0x10;
    }
    if (!stripe.empty()) {
        part(out, 44, stripe.data(), stripe.size());
        flags |= 0x20;
    }
    return flags;
}

uint32_t alphaFlag(const std::vector<uint32_t>& colours)
{
    for (uint32_t colour : colours) {
        if (colour >> 24 != 255) {
            return 0x08;
        }
    }
    return 0;
}

} // namespace

std::vector<uint8_t> write(const Image& image)
{
    std::vector<uint8_t> out = header(image.width, image.height);
    partWords(&out, 32, image.pixels);
    // In a 2 x 2 picture the pixels take bytes 48 to 63, and a base mask starts at 64.
    const uint32_t flags = alphaFlag(image.pixels) | masks(&out, image.baseMask, image.stripeMask);
    put32(&out, 12, flags);
    return out;
}

std::vector<uint8_t> write(const PalettedImage& image)
{
    std::vector<uint8_t> out = header(image.width, image.height);
    part(&out, 32, image.indices.data(), image.indices.size());
    // In a 2 x 2 picture the indices take bytes 48 to 51, the 256 colours 52 to 1075, and the
    // first mask starts at 1076.
    partWords(&out, 36, image.palette);
    // Only the colours the picture uses count for the alpha flag.
    std::vector<uint32_t> used;
    // Entries that toPaletted leaves unused are 0 and so have alpha 0; testing the whole palette
    // would flag an opaque picture of few colours.
    for (uint8_t index : image.indices) {
        used.push_back(image.palette[index]);
    }
    const uint32_t flags = 0x02 | alphaFlag(used) | masks(&out, image.baseMask, image.stripeMask);
    put32(&out, 12, flags);
    put32(&out, 24, image.paletteId);
    return out;
}

bool toPaletted(const Image& image, uint32_t paletteId, PalettedImage* out)
{
    *out = PalettedImage{};
    out->width = image.width;
    out->height = image.height;
    out->paletteId = paletteId;
    if (!image.baseMask.empty()) {
        out->baseMask.assign(256, 0);
    }
    if (!image.stripeMask.empty()) {
        out->stripeMask.assign(256, 0);
    }
    std::map<uint32_t, uint8_t> entries;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const uint32_t pixel = image.pixels[i];
        auto found = entries.find(pixel);
        if (found == entries.end()) {
            // Tested before adding: the 256th colour still gets entry 255, and the next new one
            // fails with *out partly filled.
            if (entries.size() == 256) {
                return false;
            }
            const uint8_t entry = uint8_t(entries.size());
            found = entries.emplace(pixel, entry).first;
            out->palette[entry] = pixel;
            if (!image.baseMask.empty()) {
                out->baseMask[entry] = image.baseMask[i];
            }
            if (!image.stripeMask.empty()) {
                out->stripeMask[entry] = image.stripeMask[i];
            }
        }
        // Pixels red, blue, red give the indices 0, 1, 0.
        out->indices.push_back(found->second);
    }
    return true;
}

std::vector<uint8_t> write(const Recipe& recipe)
{
    PalettedImage paletted;
    // A picture with too many colours is written in true colour here; lifmake tries toPaletted
    // first and refuses it instead.
    if (recipe.paletted && toPaletted(recipe.image, recipe.paletteId, &paletted)) {
        return write(paletted);
    }
    return write(recipe.image);
}

// Moves whole entries but leaves their shared numbers alone, so set those to match the sorted
// order. Names equal in lower case keep their given order.
void listSort(std::vector<ListEntry>* entries)
{
    const auto lower = [](std::string text) {
        for (char& c : text) {
            // tolower needs a value in unsigned char range; a plain char may be negative.
            c = char(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    };
    std::stable_sort(entries->begin(), entries->end(),
                     [&](const ListEntry& a, const ListEntry& b) { return lower(a.name) < lower(b.name); });
}

std::vector<uint8_t> writeList(const std::vector<ListEntry>& entries)
{
    constexpr size_t headerSize = 28;
    constexpr size_t recordSize = 32;
    std::vector<uint8_t> out(headerSize + entries.size() * recordSize, 0);
    std::vector<uint8_t> strings;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ListEntry& e = entries[i];
        const size_t at = headerSize + i * recordSize;
        // Name offsets count from the start of the string block: "ab" and "c" get 0 and 3, as each
        // name ends with a zero byte.
        put32(&out, at, uint32_t(strings.size()));
        put32(&out, at + 4, uint32_t(e.width));
        put32(&out, at + 8, uint32_t(e.height));
        put32(&out, at + 12, e.flags);
        put32(&out, at + 28, uint32_t(e.shared));
        strings.insert(strings.end(), e.name.begin(), e.name.end());
        strings.push_back(0);
    }
    put32(&out, 12, uint32_t(entries.size()));
    put32(&out, 16, uint32_t(strings.size()));
    // The size of all that follows the header: 2 * 32 + 5 = 69 for those two names.
    put32(&out, 24, uint32_t(entries.size() * recordSize + strings.size()));
    out.insert(out.end(), strings.begin(), strings.end());
    return out;
}

// Appends to *recipes without clearing it; after a failure the pictures read so far are still
// there.
bool parseRecipes(const std::string& text, std::vector<Recipe>* recipes, std::string* error)
{
    Parser parser;
    parser.recipes = recipes;
    parser.error = error;
    return parser.run(text);
}

} // namespace lifwrite
