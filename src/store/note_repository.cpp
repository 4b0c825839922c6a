/*
 * Stores notes so that the row in "notes" holds the current state and "note_history" holds a copy
 * of the title and content for each version. Create and Update write both tables in one
 * transaction, so neither is saved without the other. The trash is only a time in deleted_at:
 * moving a note there or back changes no version, and only notes in the trash can be deleted. Tags
 * and pins are not kept in the history.
 */
#include "store/note_repository.h"

#include "store/database.h"
#include "store/sql_helpers.h"

namespace {

// ReadNote reads these columns by position, so a change to their order or number has to be made
// there too. A macro lets the literal join with the WHERE clause after it, which is why it ends in
// a space.
#define NOTE_COLUMNS "SELECT id, title, content, version, created_at, updated_at, deleted_at, tags, pinned FROM notes "

constexpr const char* kNoSuchNote = "记事不存在。";
constexpr const char* kNotInTrash = "回收站中没有这条记事。";
constexpr const char* kLastVersion = "记事的版本号已到上限，无法再保存。";

// Copies the note's current state into its history as the version it now has.
Status AddHistoryRow(Database& database, int64_t id) {
    // The version's saved_at is the note's updated_at, not the time of this insert. A second call
    // for the same version fails on UNIQUE(note_id, version).
    return store_sql::Write(database,
                            "INSERT INTO note_history(note_id, version, title, content, saved_at) "
                            "SELECT id, version, title, content, updated_at FROM notes WHERE id = ?;",
                            {}, id);
}

}  // namespace

Note NoteRepository::ReadNote(const Statement& row) {
    Note note;
    note.id = row.ColumnInt64(0);
    note.title = row.ColumnText(1);
    note.content = row.ColumnText(2);
    note.version = row.ColumnInt(3);
    note.created_at = row.ColumnText(4);
    note.updated_at = row.ColumnText(5);
    note.deleted_at = row.ColumnText(6);
    note.tags = row.ColumnText(7);
    note.pinned = row.ColumnInt(8) != 0;
    return note;
}

// The positions follow the SELECT in ListVersions, not NOTE_COLUMNS.
NoteVersion NoteRepository::ReadVersion(const Statement& row) {
    NoteVersion version;
    version.id = row.ColumnInt64(0);
    version.note_id = row.ColumnInt64(1);
    version.version = row.ColumnInt(2);
    version.title = row.ColumnText(3);
    version.content = row.ColumnText(4);
    version.saved_at = row.ColumnText(5);
    return version;
}

Result<Note> NoteRepository::Get(int64_t id) const {
    return store_sql::QueryOne<Note>(database_, NOTE_COLUMNS "WHERE id = ? LIMIT 1;", kNoSuchNote, ReadNote, id);
}

Result<std::vector<Note>> NoteRepository::ListActive() const {
    return store_sql::Query<Note>(
        database_, NOTE_COLUMNS "WHERE deleted_at IS NULL ORDER BY pinned DESC, updated_at DESC, id DESC;", ReadNote);
}

// Must change together with the ORDER BY in ListActive, or a list kept sorted with this would
// differ from a freshly read one.
bool NoteRepository::ListedBefore(const Note& a, const Note& b) {
    if (a.pinned != b.pinned) return a.pinned;
    // The times compare as the query compares them: byte by byte.
    if (const int time = a.updated_at.compare(b.updated_at); time != 0) return time > 0;
    // Saves within the same second have equal times, so the id decides. A note never comes before
    // itself, as sorting requires.
    return a.id > b.id;
}

Result<std::vector<Note>> NoteRepository::ListTrash() const {
    return store_sql::Query<Note>(database_, NOTE_COLUMNS "WHERE deleted_at IS NOT NULL ORDER BY deleted_at DESC, id DESC;",
                                  ReadNote);
}

Result<std::vector<NoteVersion>> NoteRepository::ListVersions(int64_t noteId) const {
    return store_sql::Query<NoteVersion>(database_,
                                         "SELECT id, note_id, version, title, content, saved_at FROM note_history "
                                         "WHERE note_id = ? ORDER BY version DESC, id DESC;",
                                         ReadVersion, noteId);
}

Result<Note> NoteRepository::Create(const std::string& title, const std::string& content, const std::string& tags,
                                    bool pinned) {
    return store_sql::InTransaction<Note>(database_, [&]() -> Result<Note> {
        Status inserted = store_sql::Write(database_, "INSERT INTO notes(title, content, tags, pinned) VALUES(?, ?, ?, ?);",
                                           {}, title, content, tags, pinned);
        if (!inserted.Ok()) return Result<Note>::Error(inserted.ErrorText());
        // Read before the history row goes in, because that insert changes the connection's last
        // row id.
        const int64_t id = database_.LastInsertRowId();
        Status history = AddHistoryRow(database_, id);
        if (!history.Ok()) return Result<Note>::Error(history.ErrorText());
        // Reads the note back for what the database filled in: version 1 and both times.
        return Get(id);
    });
}

Result<Note> NoteRepository::Update(int64_t id, const std::string& title, const std::string& content,
                                    const std::string& tags, bool pinned) {
    return store_sql::InTransaction<Note>(database_, [&]() -> Result<Note> {
        Result<Note> stored = Get(id);
        if (!stored.Ok()) return stored;
        Note note = std::move(stored).Value();
        // Without a change nothing is written, so version and updated_at stay. A change of tags or
        // pin alone does count, and adds a version with the same texts.
        if (note.title == title && note.content == content && note.tags == tags && note.pinned == pinned) return note;

        // The update gives back the version and time it set, and the history gets the texts as
        // they were bound: a note of a megabyte is neither read back nor copied inside the store.
        // A note at the last version stays as it is.
        std::string error;
        {
            // The bound on version keeps the number within int32_t: 2147483646 can still become
            // 2147483647, after which no row matches.
            Statement update(database_.Handle(),
                             "UPDATE notes SET title = ?, content = ?, tags = ?, pinned = ?, "
                             "version = version + 1, updated_at = datetime('now', 'localtime') "
                             "WHERE id = ? AND version < ? RETURNING version, updated_at;",
                             error);
            if (!update.Handle()) return Result<Note>::Error(error);
            store_sql::BindAll(update, 1, title, content, tags, pinned, id, kLastNoteVersion);
            // Get has just found the note in this transaction, so no row and no error means that
            // the version bound stopped the update.
            if (update.Step(error) != kStepRow) return Result<Note>::Error(error.empty() ? kLastVersion : error);
            note.version = update.ColumnInt(0);
            note.updated_at = update.ColumnText(1);
            // Runs the statement to its end, so that a late error is still reported; the block
            // then finalizes it before the history is written.
            if (update.Step(error) != kStepDone) return Result<Note>::Error(error);
        }
        // Takes the time that the update returned, so the note and its newest version carry the
        // same one.
        Status history = store_sql::Write(database_,
                                          "INSERT INTO note_history(note_id, version, title, content, saved_at) "
                                          "VALUES(?, ?, ?, ?, ?);",
                                          {}, id, note.version, title, content, note.updated_at);
        if (!history.Ok()) return Result<Note>::Error(history.ErrorText());
        note.title = title;
        note.content = content;
        note.tags = tags;
        note.pinned = pinned;
        return note;
    });
}

// The condition on deleted_at keeps a second call from moving the time of deletion. As updated_at
// is untouched, a restored note returns to its old place in the list.
Status NoteRepository::MoveToTrash(int64_t id) {
    return store_sql::Write(database_,
                            "UPDATE notes SET deleted_at = datetime('now', 'localtime') WHERE id = ? AND deleted_at IS NULL;",
                            {"记事不存在或已在回收站中。"}, id);
}

Status NoteRepository::Restore(int64_t id) {
    return store_sql::Write(database_, "UPDATE notes SET deleted_at = NULL WHERE id = ? AND deleted_at IS NOT NULL;",
                            {kNotInTrash}, id);
}

Status NoteRepository::DeleteForever(int64_t id) {
    // The versions go through ON DELETE CASCADE, which SQLite follows only while foreign keys are
    // enabled on the connection.
    return store_sql::Write(database_, "DELETE FROM notes WHERE id = ? AND deleted_at IS NOT NULL;", {kNotInTrash}, id);
}

Status NoteRepository::EmptyTrash() {
    return store_sql::Write(database_, "DELETE FROM notes WHERE deleted_at IS NOT NULL;", {});
}
