// A note as stored in "notes", and one of its saved versions in "note_history". Times are local
// "%Y-%m-%d %H:%M:%S" texts; deleted_at is empty while the note is not in the trash.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

// The last version a note can have: a save never numbers one past it, and the checks of a file
// to restore or import accept every version up to it, so whatever a save stored restores.
constexpr int32_t kLastNoteVersion = std::numeric_limits<int32_t>::max();

struct Note {
    int64_t id = 0;
    std::string title;
    std::string content;
    int32_t version = 1;
    std::string created_at;
    std::string updated_at;
    std::string deleted_at;
    std::string tags;
    bool pinned = false;
};

struct NoteVersion {
    int64_t id = 0;
    int64_t note_id = 0;
    int32_t version = 1;
    std::string title;
    std::string content;
    std::string saved_at;
};
