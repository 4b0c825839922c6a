// The minimal tile canvas, the toolkit's floor for the main window's keys and pointer: what the
// tiles cost when nothing else is drawn and every tile is an image made once.
//   canvas --tiles NAMES   a search field over a canvas of tiles (the program's frame size and page
//                          colour, centred); each tile is drawn once into a bitmap and blitted at
//                          every paint; typing filters the names by substring and repaints the canvas
//   canvas --tiles NAMES held   the same, each tile's bitmap given once to the X server as a picture
//                          it keeps and copies at every paint: the floor of a page that holds its
//                          tiles there, one picture each
//   canvas --hover NAMES   the canvas alone; the tile under the pointer shows highlighted, and a
//                          change repaints only the tile left and the tile entered
// NAMES is a file of names, one a line (the program folder's names.txt).
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/artprov.h>
#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/init.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/wx.h>

#include <cairo.h>

namespace {

const wxColour kPage(243, 245, 250);
const wxColour kCard(255, 255, 255);
const wxColour kCardHover(239, 246, 255);
const wxColour kBorder(226, 232, 240);
const wxColour kAccent(59, 130, 246);
const wxColour kText(31, 41, 55);
constexpr int kPitch = 69, kColumns = 12, kCardSide = 62, kIconSide = 26, kMargin = 8;

std::vector<wxString> g_names;
bool g_hover = false;
bool g_held = false;

class TileCanvas : public wxPanel {
public:
    explicit TileCanvas(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetBackgroundColour(kPage);
        icon = wxArtProvider::GetBitmap(wxART_EXECUTABLE_FILE, wxART_OTHER, wxSize(kIconSide, kIconSide));
        font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
        Bind(wxEVT_PAINT, &TileCanvas::OnPaint, this);
        Bind(wxEVT_MOTION, &TileCanvas::OnMotion, this);
        Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) { SetHover(-1); });
        SetFilter(wxString());
    }
    ~TileCanvas() override {
        for (auto* held : {&plainHeld, &hoverHeld}) {
            for (auto& [name, surface] : *held) cairo_surface_destroy(surface);
        }
    }

    void SetFilter(const wxString& text) {
        const wxString wanted = text.Lower();
        shown.clear();
        for (size_t i = 0; i < g_names.size(); ++i) {
            if (wanted.empty() || g_names[i].Lower().Contains(wanted)) shown.push_back(i);
        }
        hover = -1;
        Refresh();
    }

private:
    static wxRect SlotRect(int slot) {
        return wxRect(kMargin + (slot % kColumns) * kPitch, kMargin + (slot / kColumns) * kPitch, kCardSide, kCardSide);
    }

    int VisibleSlots() const {
        const int rows = std::max(0, (GetClientSize().y - kMargin) / kPitch);
        return std::min(static_cast<int>(shown.size()), rows * kColumns);
    }

    void DrawTile(wxDC& dc, size_t name, bool hovered) {
        const wxRect card(0, 0, kCardSide, kCardSide);
        dc.SetPen(wxPen(hovered ? kAccent : kBorder));
        dc.SetBrush(wxBrush(hovered ? kCardHover : kCard));
        dc.DrawRoundedRectangle(card, 8);
        dc.DrawBitmap(icon, (kCardSide - kIconSide) / 2, 8, true);
        dc.SetFont(font);
        dc.SetTextForeground(kText);
        const wxString label = wxControl::Ellipsize(g_names[name], dc, wxELLIPSIZE_END, kCardSide - 6);
        dc.DrawText(label, (kCardSide - dc.GetTextExtent(label).x) / 2, 40);
    }

    // Each tile's image, drawn once per look.
    const wxBitmap& TileImage(size_t name, bool hovered) {
        auto& images = hovered ? hoverImages : plainImages;
        const auto found = images.find(name);
        if (found != images.end()) return found->second;
        wxBitmap image(kCardSide, kCardSide);
        {
            wxMemoryDC memory(image);
            memory.SetBackground(wxBrush(kPage));
            memory.Clear();
            wxGCDC dc(memory);
            DrawTile(dc, name, hovered);
        }
        return images.emplace(name, image).first->second;
    }

    // The tile's image as a picture on the X server, like the window's own surface, made from the
    // image at its first paint.
    cairo_surface_t* HeldImage(cairo_surface_t* window, size_t name, bool hovered) {
        auto& held = hovered ? hoverHeld : plainHeld;
        const auto found = held.find(name);
        if (found != held.end()) return found->second;
        cairo_surface_t* surface = cairo_surface_create_similar(window, CAIRO_CONTENT_COLOR, kCardSide, kCardSide);
        cairo_t* cr = cairo_create(surface);
        TileImage(name, hovered).Draw(cr, 0, 0, false);
        cairo_destroy(cr);
        return held.emplace(name, surface).first->second;
    }

    void OnPaint(wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(kPage));
        dc.Clear();
        const wxRegion update = GetUpdateRegion();
        const int slots = VisibleSlots();
        wxGraphicsContext* gc = dc.GetGraphicsContext();
        cairo_t* cr = g_held && gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
        for (int slot = 0; slot < slots; ++slot) {
            const wxRect r = SlotRect(slot);
            if (update.Contains(r) == wxOutRegion) continue;
            if (cr) {
                cairo_set_source_surface(cr, HeldImage(cairo_get_target(cr), shown[slot], slot == hover), r.x, r.y);
                cairo_rectangle(cr, r.x, r.y, kCardSide, kCardSide);
                cairo_fill(cr);
            } else {
                dc.DrawBitmap(TileImage(shown[slot], slot == hover), r.x, r.y);
            }
        }
    }

    void SetHover(int slot) {
        if (slot == hover) return;
        if (hover >= 0) RefreshRect(SlotRect(hover));
        hover = slot;
        if (slot >= 0) RefreshRect(SlotRect(slot));
    }

    void OnMotion(wxMouseEvent& event) {
        const wxPoint p = event.GetPosition();
        int slot = -1;
        if (p.x >= kMargin && p.y >= kMargin && (p.x - kMargin) / kPitch < kColumns) {
            const int s = (p.y - kMargin) / kPitch * kColumns + (p.x - kMargin) / kPitch;
            if (s < VisibleSlots() && SlotRect(s).Contains(p)) slot = s;
        }
        SetHover(slot);
    }

    std::vector<size_t> shown;  // indices into g_names, in order
    std::unordered_map<size_t, wxBitmap> plainImages, hoverImages;
    std::unordered_map<size_t, cairo_surface_t*> plainHeld, hoverHeld;  // held mode
    wxBitmap icon;
    wxFont font;
    int hover = -1;
};

class CanvasApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "canvas", wxDefaultPosition, wxSize(1000, 660));
        frame->SetBackgroundColour(kPage);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        TileCanvas* canvas = nullptr;
        if (g_hover) {
            sizer->AddSpacer(80);
            canvas = new TileCanvas(frame);
        } else {
            auto* search = new wxSearchCtrl(frame, wxID_ANY);
            sizer->Add(search, 0, wxEXPAND | wxALL, 12);
            canvas = new TileCanvas(frame);
            search->Bind(wxEVT_TEXT, [search, canvas](wxCommandEvent&) { canvas->SetFilter(search->GetValue()); });
            search->SetFocus();
        }
        sizer->Add(canvas, 1, wxEXPAND | wxLEFT, 150);  // where the program's sidebar is
        frame->SetSizer(sizer);
        frame->Centre();
        frame->Show();
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(CanvasApp);

int main(int argc, char** argv) {
    const char* namesFile = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--tiles") || !std::strcmp(argv[i], "--hover")) {
            g_hover = argv[i][2] == 'h';
            namesFile = argv[i + 1];
            g_held = !g_hover && i + 2 < argc && !std::strcmp(argv[i + 2], "held");
        }
    }
    if (!namesFile) {
        std::fprintf(stderr, "usage: %s --tiles NAMES [held] | --hover NAMES\n", argv[0]);
        return 2;
    }
    std::ifstream in(namesFile);
    for (std::string line; std::getline(in, line);) g_names.push_back(wxString::FromUTF8(line));
    int one = 1;
    char* args[] = {argv[0], nullptr};
    return wxEntry(one, args);
}
