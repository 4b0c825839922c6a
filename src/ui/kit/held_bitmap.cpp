/*
 * Keeps pixels ready for repeated paints: a bitmap with the display's copy beside it, several
 * bitmaps layered into one picture, or a drawing the display makes once. The DC's native context
 * decides the way: where HoldsPictures accepts it the display's pictures are tried first, else
 * bitmaps are drawn. Compose collects its layers' copies through HeldFor, and DrawnPicture wraps
 * its result with ComposedPicture::Held. Copies of an object share one State, whose destructor
 * releases the display's picture.
 */
#include "ui/kit/held_bitmap.h"

#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include "platform/held_picture.h"
#include "ui/kit/window_bitmap.h"

namespace {

uint64_t NativeContextOf(wxDC& dc) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    return gc ? reinterpret_cast<uint64_t>(gc->GetNativeContext()) : 0;
}

}  // namespace

HeldBitmap::HeldBitmap(const wxBitmap& bitmap) {
    if (bitmap.IsOk()) state = std::make_shared<State>(bitmap);
}

HeldBitmap::State::~State() { platform::ReleaseHeldPicture(held); }

size_t HeldBitmap::Bytes() const {
    if (!IsOk()) return 0;
    const size_t pixels =
        static_cast<size_t>(state->bitmap.GetWidth()) * static_cast<size_t>(state->bitmap.GetHeight());
    // Four bytes a pixel, counted twice while the display holds a copy: 10 by 10 pixels give 400,
    // then 800.
    return pixels * 4 * (state->held ? 2 : 1);
}

void HeldBitmap::Draw(wxDC& dc, const wxPoint& at, bool transparent) const {
    if (!IsOk()) return;
    const uint64_t native = NativeContextOf(dc);
    if (platform::HoldsPictures(native)) {
        if (state->held && platform::DrawHeldPicture(native, state->held, at.x, at.y)) return;
        // None yet, or one for another display or scale: made anew for this one.
        platform::ReleaseHeldPicture(state->held);
        // Stored even when it is 0, so the handle just released is not kept; the bitmap is then
        // drawn directly below.
        state->held = platform::HoldPicture(native, state->bitmap, transparent);
        if (state->held && platform::DrawHeldPicture(native, state->held, at.x, at.y)) return;
    }
    dc.DrawBitmap(state->bitmap, at, transparent);
}

// The handle returned still belongs to the shared State, so a caller must not release it.
uint64_t HeldBitmap::HeldFor(uint64_t nativeContext, bool transparent) const {
    if (!IsOk() || !platform::HoldsPictures(nativeContext)) return 0;
    if (!state->held) state->held = platform::HoldPicture(nativeContext, state->bitmap, transparent);
    return state->held;
}

ComposedPicture::State::~State() { platform::ReleaseHeldPicture(held); }

// Takes the picture over: the new State releases it with the last copy, so the caller must not.
ComposedPicture ComposedPicture::Held(uint64_t picture) {
    ComposedPicture held;
    held.state = std::make_shared<State>();
    held.state->held = picture;
    return held;
}

void ComposedPicture::Compose(wxDC& dc, const wxSize& size, const WindowScale& scale,
                              const std::vector<Layer>& layers) {
    // A fresh State, not a change to the old one: copies made earlier keep the picture they share.
    state = std::make_shared<State>();
    const uint64_t native = NativeContextOf(dc);
    if (platform::HoldsPictures(native)) {
        std::vector<platform::HeldLayer> held;
        held.reserve(layers.size());
        for (const Layer& layer : layers) {
            const uint64_t picture = layer.bitmap.HeldFor(native, layer.transparent);
            // One layer without a copy leaves held shorter than layers, and the whole picture is
            // then composed in the program instead.
            if (!picture) break;
            held.push_back({picture, layer.at.x, layer.at.y});
        }
        if (held.size() == layers.size()) {
            state->held = platform::ComposeHeldPicture(native, size.x, size.y, held.data(), held.size());
            state->heldBytes =
                static_cast<size_t>(ScreenPixels(size.x, scale)) * static_cast<size_t>(ScreenPixels(size.y, scale)) * 4;
            if (state->held) return;
        }
    }
    wxBitmap picture = MakeWindowBitmap(size, scale);
    {
        // The block ends the memory DC, which lets go of the bitmap before state takes it.
        wxMemoryDC memory(picture);
        for (const Layer& layer : layers) layer.bitmap.Draw(memory, layer.at, layer.transparent);
    }
    state->bitmap = picture;
}

size_t ComposedPicture::Bytes() const {
    if (!state) return 0;
    return state->held ? state->heldBytes : state->bitmap.Bytes();
}

bool ComposedPicture::Draw(wxDC& dc, const wxPoint& at) const {
    if (!state) return false;
    // A picture composed by the display has no bitmap here to fall back on, so a failed draw is
    // reported to the caller.
    if (state->held) return platform::DrawHeldPicture(NativeContextOf(dc), state->held, at.x, at.y);
    state->bitmap.Draw(dc, at, false);
    return true;
}

bool DrawnPicture::Make(wxDC& dc, const wxSize& size, const wxColour& background,
                        const std::function<void(wxGCDC&)>& draw) {
    // Dropped first, so a failed Make leaves no older picture to be drawn.
    picture.Clear();
    const uint64_t held = platform::HoldDrawing(NativeContextOf(dc), size.x, size.y, [&](uint64_t native) {
        wxGraphicsContext* context = wxGraphicsRenderer::GetDefaultRenderer()->CreateContextFromNativeContext(
            reinterpret_cast<void*>(static_cast<uintptr_t>(native)));
        // As a window DC's context: thin lines on the pixels' middles.
        context->EnableOffset(true);
        // The DC takes ownership of the context and deletes it when the callback ends.
        wxGCDC shapes(context);
        shapes.SetBackground(wxBrush(background));
        shapes.Clear();
        draw(shapes);
    });
    if (held) picture = ComposedPicture::Held(held);
    return held != 0;
}
