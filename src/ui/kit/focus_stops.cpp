#include "ui/kit/focus_stops.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/event.h>
#include <wx/settings.h>

#include "ui/kit/owner_drawn.h"

bool KeyboardFocusWhile(bool focusable) {
#ifdef __WXGTK__
    (void)focusable;
    return true;
#else
    return focusable;
#endif
}

FocusBook::FocusBook(wxWindow* parent)
    : wxSimplebook(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE) {
    // Made focusable before it was this book: with no page that takes the focus, Tab would stop
    // on the book itself, which shows nothing.
    SetCanFocus(false);
    Bind(wxEVT_NAVIGATION_KEY, &FocusBook::OnNavigationKey, this);
}

FocusBook::~FocusBook() = default;

void FocusBook::DoShowPage(wxWindow* page, bool show) {
    wxSimplebook::DoShowPage(page, show);
#ifdef __WXGTK__
    // GTK lays the book's Tab order out once, from what its pages answered then, and leaves a
    // page hidden at that time out of it for good: laid out again with this page shown.
    if (show) {
        m_dirtyTabOrder = true;
        wxTheApp->WakeUpIdle();
    }
#endif
}

bool FocusBook::AcceptsFocusRecursively() const {
    const wxWindow* page = GetCurrentPage();
    return page && page->CanAcceptFocus();
}

bool FocusBook::AcceptsFocusFromKeyboard() const {
    const wxWindow* page = GetCurrentPage();
    return KeyboardFocusWhile(page && page->CanAcceptFocusFromKeyboard());
}

// Where the toolkit moves the focus itself (Windows): a Tab from the parent's side goes on into
// the page shown, one from inside the page goes on to the parent, as from the book.
void FocusBook::OnNavigationKey(wxNavigationKeyEvent& event) {
    wxWindow* page = GetCurrentPage();
    wxWindow* parent = GetParent();
    if (event.IsWindowChange() || !parent) {
        event.Skip();
        return;
    }
    if (event.GetEventObject() == parent) {
        if (!page || !page->CanAcceptFocusFromKeyboard()) {
            event.Skip();
            return;
        }
        event.SetEventObject(this);  // the page starts at its first or last stop
        if (!page->GetEventHandler()->ProcessEvent(event)) page->SetFocusFromKbd();
        // Handled, also where the page passed the event on: left unhandled, Windows would move
        // the focus once more by itself.
        event.Skip(false);
        return;
    }
    event.SetCurrentFocus(this);
    event.Skip(!parent->GetEventHandler()->ProcessEvent(event));
}

#ifdef __WXGTK__
namespace {

// Paints the rows as the list does, then the focus mark around the focused row while the list has
// the focus: GTK's theme draws the focused row the same with the focus and without.
class ReportRowFocusPainter : public wxEvtHandler {
public:
    ReportRowFocusPainter(wxListCtrl& list, wxWindow& rows) : list(list), rows(rows) {
        Bind(wxEVT_PAINT, &ReportRowFocusPainter::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent& event) {
        GetNextHandler()->ProcessEventLocally(event);
        const long row = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        wxRect rect;
        if (!list.HasFocus() || row < 0 || !list.GetItemRect(row, rect)) return;
        rect.Offset(-rows.GetPosition());  // from the list's corner, above its header
        rect.width = std::min(rect.width, rows.GetClientSize().x);
        wxPaintDC dc(&rows);
        const bool selected = list.GetItemState(row, wxLIST_STATE_SELECTED) != 0;
        DrawFocusRing(dc, &rows, rect.Inflate(rows.FromDIP(2), 0),
                      selected ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT) : wxColour());
    }

    wxListCtrl& list;
    wxWindow& rows;
};

}  // namespace
#endif

ReportList::ReportList(wxWindow* parent, long style, const wxSize& size)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, size, style) {
    const auto focusChanged = [this](wxFocusEvent& event) {
        if (event.GetEventType() == wxEVT_SET_FOCUS && GetItemCount() > 0 &&
            GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED) < 0) {
            SetItemState(0, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
        }
#ifdef __WXGTK__
        // The list repaints its selected rows when the focus comes and goes, the mark is on the
        // focused one.
        const long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        if (row >= 0) RefreshItem(row);
#endif
        event.Skip();
    };
    Bind(wxEVT_SET_FOCUS, focusChanged);
    Bind(wxEVT_KILL_FOCUS, focusChanged);
#ifdef __WXGTK__
    if (wxWindow* rows = RowsWindow()) rows->PushEventHandler(new ReportRowFocusPainter(*this, *rows));
#endif
    for (const auto type : {wxEVT_LIST_INSERT_ITEM, wxEVT_LIST_DELETE_ITEM, wxEVT_LIST_DELETE_ALL_ITEMS})
        Bind(type, &ReportList::OnRowsChanged, this);
    RowsChanged();
}

ReportList::~ReportList() {
#ifdef __WXGTK__
    if (wxWindow* rows = RowsWindow()) rows->PopEventHandler(true);
#endif
    // The list's own destructor deletes the rows, when this part of it has already gone.
    for (const auto type : {wxEVT_LIST_INSERT_ITEM, wxEVT_LIST_DELETE_ITEM, wxEVT_LIST_DELETE_ALL_ITEMS})
        Unbind(type, &ReportList::OnRowsChanged, this);
}

void ReportList::OnRowsChanged(wxListEvent& event) {
    RowsChanged();
    CallAfter(&ReportList::RowsSettled);  // a row that goes is still counted during its event
    event.Skip();
}

void ReportList::RowsChanged() {
#ifdef __WXGTK__
    if (wxWindow* rows = RowsWindow()) rows->SetCanFocus(GetItemCount() > 0);
#endif
}

void ReportList::RowsSettled() {
    RowsChanged();
    // The last row gone, the list is no stop: the focus goes on to the next one. Only once the
    // change is done: a list filled again deletes all its rows first.
    if (GetItemCount() == 0 && HasFocus()) Navigate(wxNavigationKeyEvent::IsForward);
}

#ifdef __WXGTK__
// The rows are drawn by a window inside the list, the one that takes the focus.
wxWindow* ReportList::RowsWindow() const {
    for (wxWindow* child : GetChildren()) {
        if (static_cast<void*>(child) == static_cast<void*>(m_mainWin)) return child;
    }
    return nullptr;
}
#endif
