/*
 * Shows the notes as a searchable list and passes what the user picks to the host, which decides
 * what is opened. allNotes and searchTexts run in parallel, one text per note at the same index,
 * and the list's rows are indices into allNotes. A change of the notes therefore has to change
 * both vectors, drop the kept matches and give the list its rows again through RefreshList, unless
 * each note keeps its index. Making the search texts and fitting the row texts is split into small
 * steps, which PrepareSearchStep runs one per call. A search that comes earlier finishes the texts
 * it needs itself.
 */
#include "ui/notes/note_list_pane.h"

#include <algorithm>

#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>

#include "core/wx_text.h"
#include "store/note_repository.h"
#include "ui/kit/card_button.h"
#include "ui/kit/card_panel.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/focus_stops.h"
#include "ui/kit/pill_label.h"
#include "ui/kit/search_box.h"
#include "ui/kit/theme.h"
#include "ui/notes/note_list_box.h"
#include "ui/notes/note_widgets.h"

using note_widgets::Enlarged;
using note_widgets::Label;
using note_widgets::SmallButton;

NoteListPane::NoteListPane(wxWindow* parent, Host host)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      host(std::move(host)) {
    SetBackgroundColour(ThemeBackground);
    auto* card = new CardPanel(this, ThemeSurface, ThemeBorder, 6, true);
    auto* cardSizer = new wxBoxSizer(wxVERTICAL);

    auto* header = new wxBoxSizer(wxHORIZONTAL);
    wxStaticText* heading = Label(card, U("我的记事"), ThemeText);
    heading->SetFont(Enlarged(heading->GetFont(), 2, true));
    header->Add(heading, 1, wxALIGN_CENTER_VERTICAL);
    countText = U("0 条");
    countPill = new PillLabel(card, countText, 1);
    header->Add(countPill, 0, wxALIGN_CENTER_VERTICAL);
    newButton = SmallButton(card, "新建", ButtonVariant::Primary, nullptr);
    header->Add(newButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(6));
    CardButton* trashButton = SmallButton(card, "回收站", ButtonVariant::Secondary, nullptr);
    header->Add(trashButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(6));
    cardSizer->Add(header, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));

    searchBox = new SearchBox(card, 36);
    searchCtrl = searchBox->GetSearchCtrl();
    searchCtrl->SetDescriptiveText(U("搜索标题或正文..."));
    searchCtrl->SetFont(Enlarged(searchCtrl->GetFont(), 1, false));
    cardSizer->Add(searchBox, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(12));
    cardSizer->AddSpacer(FromDIP(8));

    listBook = new FocusBook(card);
    listBook->SetBackgroundColour(ThemeSurface);
    listBox = new NoteListBox(listBook);
    // The list has to be page 0 and the empty text page 1: RefreshList and EmptyListText use these
    // numbers.
    listBook->AddPage(listBox, "notes");
    wxPanel* emptyPage = new HolderPanel(listBook);  // a text only: Tab passes it by
    emptyPage->SetBackgroundColour(ThemeSurface);
    auto* emptySizer = new wxBoxSizer(wxVERTICAL);
    emptyListText = Label(emptyPage, U("还没有记事\n点击上方「新建」开始"), ThemeTextMuted, wxALIGN_CENTRE_HORIZONTAL);
    emptySizer->AddStretchSpacer(1);
    emptySizer->Add(emptyListText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, FromDIP(16));
    emptySizer->AddStretchSpacer(1);
    emptyPage->SetSizer(emptySizer);
    listBook->AddPage(emptyPage, "empty");
    cardSizer->Add(listBook, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));

    cardSizer->Add(Label(card, U("Ctrl+F 搜索 · Ctrl+S 保存"), ThemeTextMuted), 0, wxLEFT | wxRIGHT | wxBOTTOM,
                   FromDIP(12));
    card->SetSizer(cardSizer);
    auto* paneSizer = new wxBoxSizer(wxHORIZONTAL);
    paneSizer->Add(card, 1, wxEXPAND | wxRIGHT, FromDIP(4));
    SetSizer(paneSizer);

    // Spelled this->host because plain host would name the constructor's parameter, which is moved
    // from by now.
    newButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { this->host.newNote(); });
    trashButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { this->host.showTrash(); });
    listBox->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnNoteSelected(); });
    searchCtrl->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnSearchText(); });
    searchCtrl->Bind(wxEVT_SEARCH, [this](wxCommandEvent&) { OnSearchEnter(); });
}

NoteListPane::~NoteListPane() = default;

wxWindow* NoteListPane::NewButton() const { return newButton; }

// Gives an empty string while the list page is in front, even though the label still holds its
// last text.
wxString NoteListPane::EmptyListText() const {
    return listBook->GetSelection() == 1 ? emptyListText->GetLabelText() : wxString();
}

// Does not touch the list box, whose rows still hold indices into the former notes: RefreshList
// has to follow before a row is looked up.
void NoteListPane::SetNotes(std::vector<Note> notes) {
    allNotes = std::move(notes);
    searchTexts = MakeSearchTexts(allNotes);
    indexedUpTo = 0;
    fittedUpTo = 0;
    search.Forget();
}

// Does one bounded piece of work and returns whether more is left to do now. Search texts come
// first, rows only once all the texts are indexed. It also returns false while the list is not on
// screen, though rows may still be unfitted, so it has to be called again once the list shows.
bool NoteListPane::PrepareSearchStep() {
    // A step reads about a quarter of a megabyte, so that a key pressed meanwhile waits little.
    constexpr size_t kBytesPerStep = 256 * 1024;
    // A saved note's text is made first; a note of a megabyte takes several steps.
    size_t bytes = 0;
    while (indexedUpTo < searchTexts.size() && bytes < kBytesPerStep) {
        NoteSearchText& text = searchTexts[indexedUpTo];
        if (!text.made) {
            bytes += MakeSearchTextStep(text, allNotes[indexedUpTo].content, kBytesPerStep - bytes);
        } else if (!text.indexed) {
            bytes += IndexSearchTextStep(text, kBytesPerStep - bytes);
        } else {
            // The index moves on only when a text is both made and indexed, so a step that runs
            // out of bytes resumes at the same note.
            ++indexedUpTo;
        }
    }
    if (indexedUpTo < searchTexts.size()) return true;
    if (!listBox->IsShownOnScreen()) return false;
    const int width = listBox->GetClientSize().x;
    // Texts are fitted for one width, so after a resize the rows are prepared again from the
    // first.
    if (width != fittedWidth) fittedUpTo = 0;
    fittedWidth = width;
    if (RowsPrepared()) return false;
    // A few rows a step: fitting one measures its texts several times.
    constexpr size_t kRowsPerStep = 4;
    // Ten notes are fitted as 0 to 4, 4 to 8 and 8 to 10. Of a long list only the first 2048 are,
    // half of what a cache holds.
    const size_t end = std::min(fittedUpTo + kRowsPerStep, std::min(allNotes.size(), NoteListBox::kMaxPreparedRows));
    listBox->PrepareRows(allNotes, fittedUpTo, end);
    fittedUpTo = end;
    return !RowsPrepared();
}

bool NoteListPane::RowsPrepared() const {
    return fittedUpTo >= std::min(allNotes.size(), NoteListBox::kMaxPreparedRows);
}

// Also takes a note that is not in the list yet. note must not refer into allNotes, as FindNote's
// result does, because the erase would move or destroy it.
void NoteListPane::PlaceNote(const Note& note) {
    // Only this note changed, so it moves to its place in the repository's order with its search
    // text made again (while the program is idle, unless a search reads it now), and the other
    // notes are neither read nor lower-cased again.
    auto at = std::find_if(allNotes.begin(), allNotes.end(), [&](const Note& n) { return n.id == note.id; });
    if (at != allNotes.end()) {
        // The search text goes first, while at still gives the index: erasing from allNotes
        // invalidates it.
        searchTexts.erase(searchTexts.begin() + (at - allNotes.begin()));
        allNotes.erase(at);
    }
    // The binary search needs allNotes sorted by ListedBefore, which holds only with the old copy
    // of the note taken out.
    at = std::lower_bound(allNotes.begin(), allNotes.end(), note, NoteRepository::ListedBefore);
    searchTexts.insert(searchTexts.begin() + (at - allNotes.begin()), SearchTextFor(note, searchCtrl->GetValue()));
    allNotes.insert(at, note);
    indexedUpTo = 0;  // the note's text is indexed again in the next idle steps
    search.Forget();
}

// Redraws a single row where it can, and otherwise moves the note and fills the list again.
void NoteListPane::ShowSavedNote(const Note& note) {
    const auto at = std::find_if(allNotes.begin(), allNotes.end(), [&](const Note& n) { return n.id == note.id; });
    const int row = IndexOfNote(note.id);
    // The note keeps its place if it still sorts after the note before it and before the note
    // after it; at either end of the list only one neighbour counts.
    const bool keepsPlace = at != allNotes.end() &&
                            (at == allNotes.begin() || NoteRepository::ListedBefore(*(at - 1), note)) &&
                            (at + 1 == allNotes.end() || NoteRepository::ListedBefore(note, *(at + 1)));
    NoteSearchText text = SearchTextFor(note, searchCtrl->GetValue());
    // A row of -1 means that the list does not show the note now, and a text that no longer
    // matches means that its row has to go. Either way the set of rows changes, so redrawing one
    // is not enough.
    if (!keepsPlace || row < 0 || !MatchesSearch(text, searchCtrl->GetValue())) {
        PlaceNote(note);
        RefreshList(note.id);
        return;
    }
    // The rows point at the notes where they are: the saved one is replaced in place and its row
    // drawn again; the kept matches of earlier queries may no longer hold for its new text.
    searchTexts[static_cast<size_t>(at - allNotes.begin())] = std::move(text);
    *at = note;
    indexedUpTo = 0;
    search.Forget();
    listBox->RefreshRow(static_cast<size_t>(row));
    SelectRow(note.id);
}

// The indices of the notes that match the search field's text, for use as rows of the list.
const std::vector<size_t>& NoteListPane::Matches() {
    const wxString query = searchCtrl->GetValue();
    // A search reads the texts: one that the idle steps are still making is finished first.
    if (!IsEmptySearch(query)) {
        for (size_t i = 0; i < searchTexts.size(); ++i) {
            // SIZE_MAX lifts the byte limit, so one call finishes the text, however long the note
            // is.
            if (!searchTexts[i].made) MakeSearchTextStep(searchTexts[i], allNotes[i].content, SIZE_MAX);
        }
    }
    return search.Match(searchTexts, query);
}

// Returns the row, not the index in allNotes: under a search, row 0 may show allNotes[5]. It is -1
// for id 0 and for a note that the search leaves out.
int NoteListPane::IndexOfNote(int64_t id) const {
    if (id == 0) return -1;
    for (size_t i = 0; i < listBox->GetItemCount(); ++i) {
        if (listBox->RowNote(i).id == id) return static_cast<int>(i);
    }
    return -1;
}

// Looks through all notes, also those that the search hides. The pointer goes into allNotes, so it
// must not be kept across SetNotes, PlaceNote or ShowSavedNote.
const Note* NoteListPane::FindNote(int64_t id) const {
    for (const Note& note : allNotes) {
        if (note.id == id) return &note;
    }
    return nullptr;
}

// Selects without opening: OnNoteSelected returns at once while the flag is set. A note without a
// row gives -1, which leaves nothing selected.
void NoteListPane::SelectRow(int64_t id) {
    suppressEvents = true;
    listBox->SetSelection(IndexOfNote(id));
    suppressEvents = false;
}

// The rows stay filtered by the old query, since OnSearchText is held off as well; the caller has
// to call RefreshList.
void NoteListPane::ClearSearch() {
    if (searchCtrl->GetValue().empty()) return;
    suppressEvents = true;
    searchCtrl->ChangeValue(wxString());
    suppressEvents = false;
}

// Brings rows, count, page and selection in line with allNotes and the search field.
void NoteListPane::RefreshList(int64_t selectId) {
    listBox->SetRows(allNotes, Matches());
    const int shown = static_cast<int>(listBox->GetItemCount());
    wxString query = searchCtrl->GetValue();
    // Trim changes the string it is called on, here a copy, so the field keeps its spaces. A query
    // of spaces alone counts as no search and shows the plain total, not a pair such as 3 / 40.
    const bool searching = !query.Trim(true).Trim(false).empty();
    countText = searching ? wxString::Format(U("%d / %d 条"), shown, static_cast<int>(allNotes.size()))
                          : wxString::Format(U("%d 条"), static_cast<int>(allNotes.size()));
    countPill->SetText(countText);
    if (shown == 0) {
        emptyListText->SetLabelText(allNotes.empty() ? U("还没有记事\n点击上方「新建」开始")
                                                     : U("没有匹配的记事\n尝试其他关键词"));
        listBook->ChangeSelection(1);
        // The two messages differ in size, so the page is laid out again to keep the text centred.
        listBook->GetPage(1)->Layout();
        return;
    }
    listBook->ChangeSelection(0);
    SelectRow(selectId);
}

void NoteListPane::OnNoteSelected() {
    if (suppressEvents) return;
    const int row = listBox->GetSelection();
    if (row < 0 || row >= static_cast<int>(listBox->GetItemCount())) return;
    // The list has already moved its selection to the clicked row. If the host refuses to open
    // that note, the selection goes back to the note it still shows.
    if (!host.open(listBox->RowNote(row).id)) SelectRow(host.shownId());
}

void NoteListPane::OnSearchText() {
    if (suppressEvents) return;
    RefreshList(host.shownId());
}

void NoteListPane::OnSearchEnter() {
    if (suppressEvents) return;
    const std::vector<size_t>& matches = Matches();
    if (matches.empty()) return;
    // Opens the first match, and moves the focus to the editor only if the host did open it.
    if (host.open(allNotes[matches.front()].id)) host.focusEditor();
}
