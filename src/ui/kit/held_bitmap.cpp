#include "ui/kit/held_bitmap.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include "platform/held_picture.h"

HeldBitmap::HeldBitmap(const wxBitmap& bitmap) {
    if (bitmap.IsOk()) state = std::make_shared<State>(bitmap);
}

HeldBitmap::State::~State() { platform::ReleaseHeldPicture(held); }

void HeldBitmap::Draw(wxDC& dc, const wxPoint& at, bool transparent) const {
    if (!IsOk()) return;
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    const uint64_t native = gc ? reinterpret_cast<uint64_t>(gc->GetNativeContext()) : 0;
    if (platform::HoldsPictures(native)) {
        if (state->held && platform::DrawHeldPicture(native, state->held, at.x, at.y)) return;
        // None yet, or one for another display or scale: made anew for this one.
        platform::ReleaseHeldPicture(state->held);
        state->held = platform::HoldPicture(native, state->bitmap, transparent);
        if (state->held && platform::DrawHeldPicture(native, state->held, at.x, at.y)) return;
    }
    dc.DrawBitmap(state->bitmap, at, transparent);
}
