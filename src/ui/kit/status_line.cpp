#include "ui/kit/status_line.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/stattext.h>

#include <algorithm>

#include "ui/kit/owner_drawn.h"
#include "ui/kit/theme.h"

StatusLine::StatusLine(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE,
               "staticText") {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetForegroundColour(ThemeTextMuted);
    wxFont font = GetFont();
    font.SetPointSize(std::max(8, font.GetPointSize() - 1));
    SetFont(font);
    SetMinSize(wxSize(-1, NativeLabelHeight(wxString())));
    Bind(wxEVT_PAINT, &StatusLine::OnPaint, this);
}

StatusLine::~StatusLine() = default;

void StatusLine::SetText(const wxString& text) {
    if (text == text_) return;
    text_ = text;
    wxWindow::SetLabel(text);  // what screen readers read on Windows
    // Fallback fonts (the Chinese texts') may make a line taller than the font's own; the window
    // is laid out again only then.
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const int textHeight = dc.GetTextExtent(text_).y;
    if (textHeight > tallestText_) {
        tallestText_ = textHeight;
        const int height = NativeLabelHeight(text_);
        if (height > GetMinSize().y) {
            SetMinSize(wxSize(-1, height));
            InvalidateBestSize();
            if (GetParent()) GetParent()->Layout();
        }
    }
    Refresh();
}

int StatusLine::NativeLabelHeight(const wxString& text) {
    // The line is as tall as a label of the toolkit's would be (Windows gives one a pixel below
    // its text). One is kept hidden only to be measured: making it costs more than measuring.
    if (!measure_) {
        measure_ = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, "measure");
        measure_->Hide();
    }
    measure_->SetFont(GetFont());
    measure_->SetLabelText(text);
    measure_->InvalidateBestSize();
    return measure_->GetBestSize().y;
}

void StatusLine::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    ClearWithParentBackground(dc, this, ThemeBackground);
    if (text_.empty()) return;
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Through the DC's graphics context where it has one (GTK's): the DC would measure the text
    // once more only to track its bounding box.
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) {
        gc->DrawText(text_, 0, 0);
    } else {
        dc.DrawText(text_, 0, 0);
    }
}
