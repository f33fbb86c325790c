// Image fixtures of the interface tests: ".lif" files written with the image
// writer into a private data folder that the file module reads from.
#pragma once
#include <string>

#include "core/file.h"
#include "lifwrite/lifwrite.h"
#include "tests/support/temp_folder.h"

class FerImageFolder {
public:
    FerImageFolder() { fileBasePathSet(folder_.path().c_str()); }
    ~FerImageFolder() { fileBasePathSet(""); }
    FerImageFolder(const FerImageFolder&) = delete;
    FerImageFolder& operator=(const FerImageFolder&) = delete;

    // A standard image "FeMan\Textures\<stem>.lif".
    void standard(const std::string& stem, const lifwrite::Image& image) const
    {
        file("FeMan/Textures/" + stem + ".lif", image);
    }
    void standard(const std::string& stem, int width, int height, uint32_t pixel) const
    {
        standard(stem, lifwrite::solid(width, height, pixel));
    }
    // Any image, by its "/"-separated name in the data folder.
    void file(const std::string& name, const lifwrite::Image& image) const
    {
        const std::vector<uint8_t> bytes = lifwrite::write(image);
        folder_.write(name, std::string(bytes.begin(), bytes.end()));
    }
    // Bytes of a file of its own.
    void raw(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        folder_.write(name, std::string(bytes.begin(), bytes.end()));
    }
    const std::string& path() const { return folder_.path(); }

private:
    TempFolder folder_;
};
