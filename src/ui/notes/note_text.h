// The texts of the notes page that need no window: the row title and meta line of the note list,
// the search filter, the proposed export name and the exported file's text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

#include "store/note.h"

// The title of a list row: the title on one line, "无标题" when empty, "★ " first when pinned.
wxString NoteRowTitle(const Note& note);
// The content on one line, trimmed at both ends; when it has more than maxChars characters,
// only those and the white space after them up to the next other character (a row shows a
// short part of it, and a note can hold megabytes).
wxString NotePreview(const std::string& content, size_t maxChars = SIZE_MAX);
// "更新 " and the update time, then the tags and the preview when there are any.
wxString NoteRowMeta(const Note& note, size_t maxPreviewChars = SIZE_MAX);

// The UTF-8 text as an edit field can show it: every byte that starts no UTF-8 sequence, and every
// NUL (where the native controls end a text), as U+FFFD. exact, when given, tells whether the text
// came through unchanged.
wxString ShownText(const std::string& text, bool* exact = nullptr);
// Whether ShownText leaves the text as it is.
bool ShowsExactly(const std::string& text);

// The lower-cased texts a search looks in, made once when the notes are loaded so that a
// keystroke doesn't convert and lower-case every note again. Once indexed (while the program is
// idle), they also know which characters they hold: a query with a character that a note lacks
// skips it unread, and a one-character query (the first of every search) reads none of them.
// A text can also be made and indexed in steps while the program is idle, so that a saved note
// of a megabyte is not lowered and read within one step.
struct NoteSearchText {
    std::string title;
    std::string content;
    std::string tags;
    bool made = true;     // false while content holds only the lowered start of the note's content
    size_t madeUpTo = 0;  // the bytes of the note's content lowered so far, while not made
    bool indexed = false;
    size_t indexedUpTo = 0;            // the bytes of content indexed so far, while not indexed
    uint64_t ascii[2] = {0, 0};        // one bit per ASCII character held
    std::vector<char32_t> otherChars;  // the others, sorted, each once
};
NoteSearchText MakeSearchText(const Note& note);
// The note's search text with only its title and tags made: its content is lowered in steps.
NoteSearchText StartSearchText(const Note& note);
// Lowers about maxBytes more of content, the content of text's note (at least one character);
// returns the bytes read. text is made once all are.
size_t MakeSearchTextStep(NoteSearchText& text, const std::string& content, size_t maxBytes);
// Fills in which characters about maxBytes more of the made text hold (the title and tags with
// the first step); returns the bytes read. text is indexed once all are.
size_t IndexSearchTextStep(NoteSearchText& text, size_t maxBytes);
// Fills in which characters text holds.
void IndexSearchText(NoteSearchText& text);
std::vector<NoteSearchText> MakeSearchTexts(const std::vector<Note>& notes);
// Whether the search text looks for nothing (it is empty or white space): every note matches.
bool IsEmptySearch(const wxString& searchText);
// The note's search text, made at once when searchText looks for something (the search reads
// it now), else only started.
NoteSearchText SearchTextFor(const Note& note, const wxString& searchText);
// Whether MatchingNotes keeps the note of text for the search text; text must be made unless
// searchText looks for nothing.
bool MatchesSearch(const NoteSearchText& text, const wxString& searchText);

// The indices of the notes whose title, content or tags contain the search text (lower-cased,
// then trimmed), in their order; all of them for an empty query. texts[i] belongs to note i.
std::vector<size_t> MatchingNotes(const std::vector<NoteSearchText>& texts, const wxString& searchText);

// The search of the note list: it keeps the last queries' matches, so that a query containing the
// last one (a character typed at either end) looks only among its matches instead of through every
// note, and a query met shortly before (a character taken back) looks nowhere.
class NoteSearch {
public:
    // MatchingNotes(texts, searchText); texts must be those of the last call unless Forget came
    // between.
    const std::vector<size_t>& Match(const std::vector<NoteSearchText>& texts, const wxString& searchText);
    // The notes or their texts changed: the next query looks at every note.
    void Forget();

private:
    struct Found {
        std::string query;
        std::vector<size_t> matches;
    };
    bool known_ = false;
    Found last_;
    std::vector<Found> earlier_;  // the queries before the last, the latest at the end
};

// The file name proposed for exporting a note: the title without its extension, with path
// separators and the characters Windows refuses in file names as "_"; "note" when that leaves
// nothing; then ".md".
wxString DefaultExportName(const std::string& title);
// What an export to path writes: Markdown ("# " and the title) for an "md" extension in any case,
// else plain text; the title, a blank line, the content and a final line feed (UTF-8).
std::string ExportText(const wxString& path, const std::string& title, const std::string& content);
