// The notes with their numbered versions and the trash. Every save that changes something
// raises the version and copies the saved state into the history, in one transaction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/result.h"
#include "store/note.h"

class Database;
class Statement;

class NoteRepository {
public:
    explicit NoteRepository(Database& database) : database_(database) {}

    // Finds notes in the trash too.
    Result<Note> Get(int64_t id) const;
    // Not in the trash: pinned first, then the latest saved, then the larger id.
    Result<std::vector<Note>> ListActive() const;
    // Whether a comes before b in that order.
    static bool ListedBefore(const Note& a, const Note& b);
    // In the trash, the latest deleted first.
    Result<std::vector<Note>> ListTrash() const;
    // The note's versions, newest first; empty for an unknown note.
    Result<std::vector<NoteVersion>> ListVersions(int64_t noteId) const;
    Result<Note> Create(const std::string& title, const std::string& content, const std::string& tags,
                        bool pinned);
    // Saves a new version unless everything equals the stored note; returns the stored note.
    Result<Note> Update(int64_t id, const std::string& title, const std::string& content,
                        const std::string& tags, bool pinned);
    Status MoveToTrash(int64_t id);
    Status Restore(int64_t id);
    // Deletes a note in the trash for good, with its versions.
    Status DeleteForever(int64_t id);
    Status EmptyTrash();

private:
    static Note ReadNote(const Statement& row);
    static NoteVersion ReadVersion(const Statement& row);

    Database& database_;
};
