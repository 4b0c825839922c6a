// The program icon's PNG sizes compiled into the executable (generated at build time).
#pragma once

#include <cstddef>

struct EmbeddedPng {
    int size;  // width and height in pixels
    const unsigned char* data;
    std::size_t length;
};

// Ascending by size; terminated by an entry of size 0.
extern const EmbeddedPng kAppIconPngs[];
extern const std::size_t kAppIconPngCount;
