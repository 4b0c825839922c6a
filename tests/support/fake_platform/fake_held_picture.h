// Fake held pictures: off by default (as on Windows, where the display keeps none); switched on,
// every DC holds them, each picture made is counted and kept until released, and
// each draw of a held one is recorded instead of drawn.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <wx/gdicmn.h>

#include "platform/held_picture.h"

namespace fake_platform {

struct HeldPictureFake {
    bool holds = false;
    int made = 0;                                     // pictures made since the reset
    int composed = 0;                                 // of them, composed of others
    std::map<uint64_t, wxSize> live;                  // made and not yet released, with their pixel size
    std::vector<std::pair<uint64_t, wxPoint>> draws;  // picture and where, in order
    void Reset() { *this = HeldPictureFake{}; }
};

HeldPictureFake& HeldPictures();

}  // namespace fake_platform
