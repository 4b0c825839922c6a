/*
 * Reads and writes single rows of the settings table, each call with a statement of its own; a
 * batch goes through the same single-row upsert inside one transaction frame.
 */
#include "store/settings_repository.h"

#include "store/database.h"
#include "store/sql_helpers.h"

std::string SettingsRepository::Get(const std::string& key, const std::string& fallback) const {
    std::string error;
    Statement query(database_.Handle(), "SELECT value FROM settings WHERE key = ? LIMIT 1;", error);
    if (!query.Handle()) return fallback;
    query.BindText(1, key);
    if (query.Step(error) != kStepRow) return fallback;
    return query.ColumnText(0);
}

Status SettingsRepository::Set(const std::string& key, const std::string& value) {
    return store_sql::Write(database_,
                            "INSERT INTO settings(key, value) VALUES(?, ?) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
                            {}, key, value);
}

Status SettingsRepository::SetAll(const std::vector<std::pair<std::string, std::string>>& values) {
    return store_sql::InTransaction<void>(database_, [&]() -> Status {
        for (const auto& [key, value] : values) {
            // Set runs on the same connection, so its write falls inside the open transaction;
            // handing its error back makes the frame undo the pairs written before it.
            if (Status written = Set(key, value); !written) return written;
        }
        return {};
    });
}
