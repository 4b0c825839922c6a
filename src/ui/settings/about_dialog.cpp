#include "ui/settings/about_dialog.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "core/wx_text.h"
#include "platform/system_name.h"
#include "ui/kit/card_button.h"
#include "ui/kit/card_panel.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/icons.h"
#include "ui/kit/pill_label.h"
#include "ui/kit/theme.h"
#include "version.h"

// After the common hyperlink header, which it builds on.
#ifdef __WXGTK__
#include <wx/generic/hyperlink.h>
#endif

namespace {

// GTK's native link keeps the theme's colours whatever it is told; the generic one draws its own.
// It leaves its focus mark to the theme, which draws it too faint to see: this one draws the
// program's dotted outline around its text.
#ifdef __WXGTK__
class LinkCtrl : public wxGenericHyperlinkCtrl {
public:
    LinkCtrl(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& url, const wxPoint& pos,
             const wxSize& size, long style)
        : wxGenericHyperlinkCtrl(parent, id, label, url, pos, size, style) {
        Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            OnPaint(event);
            if (!HasFocus()) return;
            wxPaintDC dc(this);
            dc.SetPen(wxPen(ThemeAccent, 1, wxPENSTYLE_DOT));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(GetLabelRect().Intersect(GetClientRect()));
        });
    }
};
#else
using LinkCtrl = wxHyperlinkCtrl;
#endif

// Breaks the text into lines at most width pixels wide in the window's font. The toolkit's own
// wrapping breaks only at spaces, and a Chinese sentence has none.
wxString WrapAnywhere(const wxWindow& window, const wxString& text, int width) {
    wxString wrapped, line;
    for (const wxUniChar c : text) {
        const wxString longer = line + c;
        if (!line.empty() && window.GetTextExtent(longer).x > width) {
            wrapped += line + "\n";
            line = wxString(c);
        } else {
            line = longer;
        }
    }
    return wrapped + line;
}

}  // namespace

wxString AppVersionText() { return ZENDRIK_VERSION; }

wxString AppDescriptionText() {
    // The system the build runs on, as the autostart option and the platform line name it.
    return U(platform::OperatingSystemName() +
             " 桌面启动器与效率工具：快速启动应用、文件和文件夹，内置记事本、自动化规则和数据备份。");
}

wxString HomePageUrl() { return "https://zendrik.app"; }

AboutDialog::AboutDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, U("关于"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
    ApplyAppIcons(this);
    SetBackgroundColour(ThemeSurface);
    auto* column = new wxBoxSizer(wxVERTICAL);

    column->Add(new wxStaticBitmap(this, wxID_ANY, AppIconBundle(64, GetDPIScaleFactor())), 0,
                wxALIGN_CENTER_HORIZONTAL | wxTOP, FromDIP(24));

    auto* name = new wxStaticText(this, wxID_ANY, U("泽德 - Zendrik"));
    wxFont nameFont = GetFont();
    nameFont.SetPointSize(nameFont.GetPointSize() + 6);
    nameFont.MakeBold();
    name->SetFont(nameFont);
    name->SetForegroundColour(ThemeText);
    column->Add(name, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, FromDIP(12));

    column->Add(new PillLabel(this, wxString::Format(U("版本 %s"), AppVersionText()), 0), 0,
                wxALIGN_CENTER_HORIZONTAL | wxTOP, FromDIP(8));

    auto* description = new wxStaticText(this, wxID_ANY, AppDescriptionText(), wxDefaultPosition, wxDefaultSize,
                                         wxALIGN_CENTRE_HORIZONTAL);
    description->SetForegroundColour(ThemeTextMuted);
    description->SetLabel(WrapAnywhere(*description, AppDescriptionText(), FromDIP(420)));
    column->Add(description, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxLEFT | wxRIGHT, FromDIP(24));

    auto* card = new CardPanel(this, ThemeSurface, ThemeBorder, 6, true);
    auto* grid = new wxFlexGridSizer(2, FromDIP(8), FromDIP(16));
    grid->AddGrowableCol(1, 1);
    AddInfoRow(card, grid, U("运行平台"), U(platform::PlatformName()));
    AddInfoRow(card, grid, U("技术栈"), U("C++20 · wxWidgets 3.2 · SQLite 3"));
    AddInfoRow(card, grid, U("数据存储"), U("便携模式（程序同级 data 目录）"));
    AddInfoRow(card, grid, U("发布形式"), U("绿色便携，单文件运行"));
    auto* linkLabel = new wxStaticText(card, wxID_ANY, U("官方网站"));
    linkLabel->SetForegroundColour(ThemeTextMuted);
    grid->Add(linkLabel, 0, wxALIGN_CENTER_VERTICAL);
    // Left-aligned as the values above it are (the default style centres it in its column).
    auto* link = new LinkCtrl(card, wxID_ANY, HomePageUrl(), HomePageUrl(), wxDefaultPosition, wxDefaultSize,
                              wxHL_ALIGN_LEFT | wxNO_BORDER | wxHL_CONTEXTMENU);
    link->SetNormalColour(ThemeAccentText);
    link->SetVisitedColour(ThemeAccentText);
    link->SetHoverColour(ThemeAccent);
    link->SetBackgroundColour(ThemeSurface);
    link->SetToolTip(U("在浏览器中打开 Zendrik 官方网站"));
    grid->Add(link, 1, wxEXPAND);
    auto* cardSizer = new wxBoxSizer(wxVERTICAL);
    cardSizer->Add(grid, 1, wxEXPAND | wxALL, FromDIP(16));
    card->SetSizer(cardSizer);
    column->Add(card, 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, FromDIP(24));

    auto* close =
        new CardButton(this, wxID_OK, U("关闭"), ButtonVariant::Primary, ButtonSize::Normal, ButtonGlyph::None);
    column->Add(close, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, FromDIP(22));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); }, wxID_OK);

    SetSizerAndFit(column);
    SetMinSize(wxSize(FromDIP(480), GetSize().y));
    // At its minimum width now, not first when shown, so that it is centred at that width.
    wxSize size = GetSize();
    size.IncTo(GetMinSize());
    SetSize(size);
    SetEscapeId(wxID_OK);
    EscapeClicksCardButton(*this);
    CentreOnOwner(this);
    // Return closes the box at once; the link would otherwise start with the focus.
    close->SetFocus();
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::AddInfoRow(wxWindow* card, wxFlexGridSizer* grid, const wxString& label, const wxString& value) {
    auto* labelText = new wxStaticText(card, wxID_ANY, label);
    labelText->SetForegroundColour(ThemeTextMuted);
    grid->Add(labelText, 0, wxALIGN_CENTER_VERTICAL);
    auto* valueText = new wxStaticText(card, wxID_ANY, value);
    valueText->SetForegroundColour(ThemeText);
    grid->Add(valueText, 1, wxEXPAND);
}
