// The program icon's sizes compiled into the executable, decoded at build time.
#pragma once

struct EmbeddedIcon {
    int size;                   // width and height in pixels
    const unsigned char* rgba;  // size * size pixels, 4 bytes each, not premultiplied
};

// Ascending by size; terminated by an entry of size 0.
extern const EmbeddedIcon kAppIcons[];
