// The sample data's fonts registered for a test while it lives, read from
// the built data folder whatever data path the test sets afterwards: the
// modules under test find every name they register already in the registry.
// The registry is emptied at the end.
#pragma once

class SampleFonts {
public:
    SampleFonts();
    ~SampleFonts();
    SampleFonts(const SampleFonts&) = delete;
    SampleFonts& operator=(const SampleFonts&) = delete;
};
