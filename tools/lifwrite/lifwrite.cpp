// Image writer: the file bytes and the recipe reader.
#include "lifwrite/lifwrite.h"

#include <map>
#include <sstream>

namespace lifwrite {

namespace {

void put32(std::vector<uint8_t>* out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        (*out)[at + size_t(i)] = uint8_t(value >> (8 * i));
    }
}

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

    bool colourOf(const std::string& name, uint32_t* pixel)
    {
        const auto found = colours.find(name);
        if (found == colours.end()) {
            return fail("no colour named '" + name + "'");
        }
        *pixel = found->second;
        return true;
    }

    Image* current()
    {
        return recipes->empty() ? nullptr : &recipes->back().image;
    }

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
        words >> a;
        for (int value : {r, g, b, a}) {
            if (value < 0 || value > 255) {
                return fail("colour values run from 0 to 255");
            }
        }
        colours[name] = rgba(r, g, b, a);
        return true;
    }

    // The lines of a shape with $1 .. $9 replaced by the arguments.
    bool draw(std::istringstream& words, int depth)
    {
        std::string name;
        if (!(words >> name) || !shapes.count(name)) {
            return fail("draw needs the name of a shape defined before");
        }
        if (depth > 8) {
            return fail("shapes nest too deeply");
        }
        std::vector<std::string> arguments;
        for (std::string argument; words >> argument;) {
            arguments.push_back(argument);
        }
        for (std::string text : shapes[name]) {
            for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at)) {
                const int n = at + 1 < text.size() ? text[at + 1] - '0' : -1;
                if (n < 1 || n > int(arguments.size())) {
                    return fail("shape " + name + " needs argument $" + std::to_string(n < 0 ? 0 : n));
                }
                text.replace(at, 2, arguments[size_t(n - 1)]);
                at += arguments[size_t(n - 1)].size();
            }
            std::istringstream inner(text);
            std::string key;
            inner >> key;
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
        return fail("unknown key '" + key + "'");
    }

    bool run(const std::string& text)
    {
        std::istringstream in(text);
        std::string row;
        std::string shapeName;
        int pixelRows = -1;
        while (std::getline(in, row)) {
            ++line;
            if (!row.empty() && row.back() == '\r') {
                row.pop_back();
            }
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
                    shapes[shapeName].push_back(row);
                }
                continue;
            }
            if (key == "shape") {
                if (!(words >> shapeName)) {
                    return fail("shape needs a name");
                }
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

std::vector<uint8_t> write(const Image& image)
{
    constexpr size_t header = 48;
    std::vector<uint8_t> out(header + image.pixels.size() * 4, 0);
    const char identifier[8] = "Vormo 7";
    for (size_t i = 0; i < sizeof identifier; ++i) {
        out[i] = uint8_t(identifier[i]);
    }
    uint32_t flags = 0;
    for (uint32_t pixel : image.pixels) {
        if (pixel >> 24 != 255) {
            flags |= 0x08;
        }
    }
    put32(&out, 8, 0x104);
    put32(&out, 12, flags);
    put32(&out, 16, uint32_t(image.width));
    put32(&out, 20, uint32_t(image.height));
    put32(&out, 32, uint32_t(header));
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        put32(&out, header + i * 4, image.pixels[i]);
    }
    return out;
}

bool parseRecipes(const std::string& text, std::vector<Recipe>* recipes, std::string* error)
{
    Parser parser;
    parser.recipes = recipes;
    parser.error = error;
    return parser.run(text);
}

} // namespace lifwrite
