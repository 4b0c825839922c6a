// The launcher entries in the "apps" table. Every call goes to the database; there is no cache.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/result.h"
#include "store/app_entry.h"

class Database;

class AppRepository {
public:
    explicit AppRepository(Database& database) : database_(database) {}

    // The database it writes to, for a WriteBatch of many writes.
    Database& Storage() const { return database_; }

    // Every entry: by category order (entries of a missing category last, named "未分类"),
    // then by sort order and name.
    Result<std::vector<AppEntry>> List() const;
    // Appends the entry at the end of its category; returns the new id.
    Result<int64_t> Add(const AppEntry& entry);
    // Rewrites the editable fields; sort order and launch statistics stay.
    Status Update(const AppEntry& entry);
    Status Remove(int64_t id);
    // One more launch, now; returns the last-use time it stored ("YYYY-MM-DD HH:MM:SS", local).
    Result<std::string> RecordLaunch(int64_t id);
    // Whether another entry (not excludeId) has this target, ignoring ASCII case.
    Result<bool> TargetExists(const std::string& target, int64_t excludeId) const;
    // Puts appId before (or after) anchorAppId in targetCategoryId, or at its end when the anchor
    // is 0 or not there, and renumbers the categories concerned from 1.
    Status Move(int64_t appId, int64_t targetCategoryId, int64_t anchorAppId, bool after);

private:
    Database& database_;
};
