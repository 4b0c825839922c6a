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
        if (height > wxWindow::GetMinSize().y) {
            SetMinSize(wxSize(-1, height));
            InvalidateBestSize();
            if (GetParent()) GetParent()->Layout();
        }
    }
    Refresh();
}

wxSize StatusLine::GetMinSize() const {
    if (!measured_) const_cast<StatusLine*>(this)->NativeLabelHeight(wxString());
    return wxWindow::GetMinSize();
}

int StatusLine::NativeLabelHeight(const wxString& text) {
    // The line is as tall as a label of the toolkit's would be (Windows gives one a pixel below
    // its text); one is made only to be measured. Making it costs more than measuring, so the
    // empty line's height, the least, is measured with the first text by the same label.
    auto* label = new wxStaticText(this, wxID_ANY, wxString());
    label->SetFont(GetFont());
    if (!measured_) {
        measured_ = true;
        label->SetLabelText(wxString());  // the font reaches the label's layout with its text
        SetMinSize(wxSize(-1, label->GetBestSize().y));
    }
    int height = wxWindow::GetMinSize().y;
    if (!text.empty()) {
        label->SetLabelText(text);
        label->InvalidateBestSize();
        height = label->GetBestSize().y;
    }
    label->Destroy();
    return height;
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
