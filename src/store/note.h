// A note as stored in "notes", and one of its saved versions in "note_history". Times are local
// "%Y-%m-%d %H:%M:%S" texts; deleted_at is empty while the note is not in the trash.
#pragma once

#include <cstdint>
#include <string>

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
