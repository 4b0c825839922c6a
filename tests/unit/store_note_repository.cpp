// The notes: the versioning rule, rollback of a failed save, the trash and its messages, and
// the list orders.
#include <vector>

#include <gtest/gtest.h>

#include "store/note_repository.h"
#include "store_fixture.h"

namespace {

// Drives the note store through its public calls and checks both what they return and what the
// tables hold afterwards. The test framework builds a new fixture for each test, so ids, versions
// and trash never carry over from one test to the next. The store and the raw SQL helpers work on
// the same database: tests use the raw side to plant states that the store's calls would not give
// on demand, such as fixed times or a version near its limit, and to count rows. The fixture
// shares its name with the class under test, so in here the store has to be written
// ::NoteRepository.
class NoteRepository : public ::testing::Test {
protected:
    // A failed create is recorded as a test failure but does not stop the test; the caller then
    // goes on with a default Note.
    Note Create(const std::string& title, const std::string& content = "body", const std::string& tags = "",
                bool pinned = false) {
        Result<Note> note = notes.Create(title, content, tags, pinned);
        EXPECT_TRUE(note.Ok()) << note.ErrorText();
        return note.Ok() ? note.Value() : Note{};
    }
    // Keeps the order of the listing, so comparing the result checks the order as well as which
    // notes are there.
    std::vector<std::string> Titles(const Result<std::vector<Note>>& listed) {
        std::vector<std::string> titles;
        for (const Note& n : listed.Value()) titles.push_back(n.title);
        return titles;
    }

    // Must stay declared before notes: members are built in declaration order and destroyed in
    // reverse, so the database exists first and goes last.
    TestDatabase t;
    ::NoteRepository notes{t.Db()};
};

TEST_F(NoteRepository, CreateStoresVersionOne) {
    const Note note = Create("Title", "Line 1\nLine 2", "work, ideas", true);
    EXPECT_GT(note.id, 0);
    EXPECT_EQ(note.title, "Title");
    EXPECT_EQ(note.content, "Line 1\nLine 2");
    EXPECT_EQ(note.tags, "work, ideas");
    EXPECT_TRUE(note.pinned);
    EXPECT_EQ(note.version, 1);
    EXPECT_FALSE(note.created_at.empty());
    EXPECT_EQ(note.created_at, note.updated_at);
    EXPECT_EQ(note.deleted_at, "");

    // Creating a note also writes its first history entry, stamped with the note's own save time.
    const std::vector<NoteVersion> versions = notes.ListVersions(note.id).Value();
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].note_id, note.id);
    EXPECT_EQ(versions[0].version, 1);
    EXPECT_EQ(versions[0].title, "Title");
    EXPECT_EQ(versions[0].content, "Line 1\nLine 2");
    EXPECT_EQ(versions[0].saved_at, note.updated_at);
    // An unknown id gives an empty list here, not an error.
    EXPECT_TRUE(notes.ListVersions(404).Value().empty());
}

TEST_F(NoteRepository, UpdateMakesAVersionOnlyWhenSomethingChanged) {
    struct Case {
        const char* what;
        std::string title, content, tags;
        bool pinned;
        int version;
    };
    // Each row is saved over the same starting note, "T" / "body" / "x" / not pinned, which is at
    // version 1. A single differing field is enough for version 2, even one trailing space. The
    // explicit lengths in the last row keep the NUL bytes in the strings; without them the text
    // would end at the first NUL.
    const std::vector<Case> cases = {
        {"nothing changed", "T", "body", "x", false, 1},
        {"trailing space", "T", "body ", "x", false, 2},
        {"tags only", "T", "body", "y", false, 2},
        {"pinned only", "T", "body", "x", true, 2},
        {"title", "T2", "body", "x", false, 2},
        {"bytes not UTF-8 and a NUL", "T\xFF", std::string("a\0\xFE", 3), std::string("x\0", 2), false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A database for each case, so that the history count below belongs to this save alone.
        TestDatabase fresh;
        ::NoteRepository store(fresh.Db());
        const Note created = store.Create("T", "body", "x", false).Value();
        // Backdated because creating and saving can fall within the same second; with an old time
        // in place, a save that refreshes updated_at can be told from one that leaves it alone.
        fresh.Exec("UPDATE notes SET updated_at = '2020-01-01 00:00:00';");

        Result<Note> updated = store.Update(created.id, c.title, c.content, c.tags, c.pinned);
        ASSERT_TRUE(updated.Ok()) << updated.ErrorText();
        EXPECT_EQ(updated.Value().version, c.version);
        EXPECT_EQ(updated.Value().content, c.content);
        EXPECT_EQ(updated.Value().pinned, c.pinned);
        // What the save gives back is what the store now holds, byte for byte.
        const Note stored = store.Get(created.id).Value();
        EXPECT_EQ(updated.Value().id, stored.id);
        EXPECT_EQ(updated.Value().title, stored.title);
        EXPECT_EQ(updated.Value().content, stored.content);
        EXPECT_EQ(updated.Value().tags, stored.tags);
        EXPECT_EQ(updated.Value().pinned, stored.pinned);
        EXPECT_EQ(updated.Value().version, stored.version);
        EXPECT_EQ(updated.Value().created_at, stored.created_at);
        EXPECT_EQ(updated.Value().updated_at, stored.updated_at);
        EXPECT_EQ(updated.Value().deleted_at, stored.deleted_at);
        EXPECT_EQ(stored.title, c.title);
        EXPECT_EQ(stored.content, c.content);
        EXPECT_EQ(stored.tags, c.tags);
        const std::vector<NoteVersion> versions = store.ListVersions(created.id).Value();
        // Versions start at 1 and each changing save adds one history row, so the row count equals
        // the version. Stops the test on a mismatch, since versions[0] is read below.
        ASSERT_EQ(versions.size(), static_cast<size_t>(c.version));
        if (c.version == 1) {
            EXPECT_EQ(updated.Value().updated_at, "2020-01-01 00:00:00");
        } else {
            EXPECT_NE(updated.Value().updated_at, "2020-01-01 00:00:00");
            // The history is listed newest first, so the entry just saved is at index 0.
            EXPECT_EQ(versions[0].version, 2);
            EXPECT_EQ(versions[0].title, c.title);
            EXPECT_EQ(versions[0].content, c.content);
            EXPECT_EQ(versions[0].saved_at, updated.Value().updated_at);
        }
    }
}

TEST_F(NoteRepository, FailedUpdateChangesNothing) {
    // Saving to an unknown id is refused and does not create the note, as the row count below
    // confirms.
    EXPECT_EQ(notes.Update(404, "t", "c", "", false).ErrorText(), "记事不存在。");
    EXPECT_EQ(notes.Get(404).ErrorText(), "记事不存在。");
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM notes;"), 0);

    // A history row in the way of the next version makes the save fail as a whole.
    const Note note = Create("T");
    // The note is at version 1, so its next save needs number 2, which this row already holds. The
    // new content makes the save a real change; an unchanged one would not ask for a new version.
    t.Exec("INSERT INTO note_history(note_id, version, title, content) VALUES(" + std::to_string(note.id) +
           ", 2, 'stray', '');");
    EXPECT_FALSE(notes.Update(note.id, "T", "new body", "", false).Ok());
    const Note stored = notes.Get(note.id).Value();
    EXPECT_EQ(stored.version, 1);
    EXPECT_EQ(stored.content, "body");
}

TEST_F(NoteRepository, ASaveNeverNumbersAVersionPast32Bits) {
    const Note note = Create("T");
    const std::string id = std::to_string(note.id);
    // One below the largest signed 32-bit value: the next save reaches 2147483647 and succeeds,
    // and the one after it has no number left.
    t.Exec("UPDATE notes SET version = 2147483646 WHERE id = " + id + ";");
    Result<Note> last = notes.Update(note.id, "T", "last", "", false);
    ASSERT_TRUE(last.Ok()) << last.ErrorText();
    EXPECT_EQ(last.Value().version, 2147483647);

    // Changes the content and the pin together, so the checks below show that the refusal kept
    // back both.
    EXPECT_EQ(notes.Update(note.id, "T", "past the last", "", true).ErrorText(), "记事的版本号已到上限，无法再保存。");
    const Note stored = notes.Get(note.id).Value();
    EXPECT_EQ(stored.version, 2147483647);
    EXPECT_EQ(stored.content, "last");
    EXPECT_FALSE(stored.pinned);
    // The two rows are version 1 from the creation and 2147483647 from the last accepted save; the
    // raw update above added none.
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM note_history WHERE note_id = " + id + ";"), 2);
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM notes WHERE version NOT BETWEEN 1 AND 2147483647;"), 0);
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM note_history WHERE version NOT BETWEEN 1 AND 2147483647;"), 0);
}

TEST_F(NoteRepository, TrashTransitions) {
    const Note note = Create("T");
    // Restoring and deleting forever work only on a note in the trash. A live one gets the same
    // refusal from both and stays readable.
    EXPECT_EQ(notes.Restore(note.id).ErrorText(), "回收站中没有这条记事。");
    EXPECT_EQ(notes.DeleteForever(note.id).ErrorText(), "回收站中没有这条记事。");
    EXPECT_TRUE(notes.Get(note.id).Ok());

    ASSERT_TRUE(notes.MoveToTrash(note.id).Ok());
    EXPECT_EQ(notes.MoveToTrash(note.id).ErrorText(), "记事不存在或已在回收站中。");
    EXPECT_EQ(notes.MoveToTrash(404).ErrorText(), "记事不存在或已在回收站中。");
    // A trashed note can still be fetched by id. Trashing sets deleted_at but is not an edit:
    // version and updated_at stay as they were.
    const Note trashed = notes.Get(note.id).Value();
    EXPECT_FALSE(trashed.deleted_at.empty());
    EXPECT_EQ(trashed.version, 1);
    EXPECT_EQ(trashed.updated_at, note.updated_at);
    EXPECT_TRUE(notes.ListActive().Value().empty());
    EXPECT_EQ(notes.ListTrash().Value().size(), 1u);

    ASSERT_TRUE(notes.Restore(note.id).Ok());
    EXPECT_EQ(notes.Get(note.id).Value().deleted_at, "");
    // Back into the trash first, because the restore above made the note live again and a live
    // note cannot be deleted forever.
    ASSERT_TRUE(notes.MoveToTrash(note.id).Ok());
    ASSERT_TRUE(notes.DeleteForever(note.id).Ok());
    EXPECT_EQ(notes.Get(note.id).ErrorText(), "记事不存在。");
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM note_history;"), 0);
}

TEST_F(NoteRepository, ListOrders) {
    const Note oldPinned = Create("old pinned", "", "", true);
    const Note recent = Create("recent");
    const Note sameSecondLow = Create("same second, lower id");
    const Note sameSecondHigh = Create("same second, higher id");
    // Times set by hand make the order predictable. Pinned comes first although it is a week
    // older, then the newest updated_at, and for the two at 09:00 the higher id.
    t.Exec("UPDATE notes SET updated_at = '2024-01-01 10:00:00' WHERE id = " + std::to_string(oldPinned.id) + ";"
           "UPDATE notes SET updated_at = '2024-01-08 10:00:00' WHERE id = " + std::to_string(recent.id) + ";"
           "UPDATE notes SET updated_at = '2024-01-08 09:00:00' WHERE id IN (" + std::to_string(sameSecondLow.id) +
           ", " + std::to_string(sameSecondHigh.id) + ");");
    const Result<std::vector<Note>> active = notes.ListActive();
    EXPECT_EQ(Titles(active), (std::vector<std::string>{"old pinned", "recent", "same second, higher id",
                                                        "same second, lower id"}));
    // The comparison that places a saved note without listing again gives the same order.
    const std::vector<Note>& listed = active.Value();
    // Tries all 16 pairs of the four notes, including each note with itself, where the answer must
    // be false, as a strict ordering requires.
    for (size_t a = 0; a < listed.size(); ++a) {
        for (size_t b = 0; b < listed.size(); ++b)
            EXPECT_EQ(::NoteRepository::ListedBefore(listed[a], listed[b]), a < b) << a << " before " << b;
    }

    // The trash goes by deleted_at, newest first, and ignores the pin: of the two notes deleted on
    // 1 February, the higher id precedes the pinned one. The fourth note stays live and must not
    // appear.
    t.Exec("UPDATE notes SET deleted_at = '2024-02-01 00:00:00' WHERE id = " + std::to_string(oldPinned.id) + ";"
           "UPDATE notes SET deleted_at = '2024-03-01 00:00:00' WHERE id = " + std::to_string(recent.id) + ";"
           "UPDATE notes SET deleted_at = '2024-02-01 00:00:00' WHERE id = " + std::to_string(sameSecondHigh.id) +
           ";");
    EXPECT_EQ(Titles(notes.ListTrash()),
              (std::vector<std::string>{"recent", "same second, higher id", "old pinned"}));
}

TEST_F(NoteRepository, EmptyTrashDeletesTrashedNotesWithTheirHistory) {
    // Emptying a trash with nothing in it counts as success.
    EXPECT_TRUE(notes.EmptyTrash().Ok());
    const Note keep = Create("keep");
    const Note gone = Create("gone");
    // Gives the note a second version, so that more than one history row has to go with it.
    notes.Update(gone.id, "gone", "v2", "", false);
    ASSERT_TRUE(notes.MoveToTrash(gone.id).Ok());
    ASSERT_TRUE(notes.EmptyTrash().Ok());
    EXPECT_EQ(Titles(notes.ListActive()), (std::vector<std::string>{"keep"}));
    EXPECT_TRUE(notes.ListTrash().Value().empty());
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM note_history WHERE note_id = " + std::to_string(gone.id) + ";"), 0);
    // The live note keeps its history: only rows belonging to trashed notes are removed.
    EXPECT_EQ(notes.ListVersions(keep.id).Value().size(), 1u);
}

}  // namespace
