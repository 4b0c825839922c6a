// The preferences: text values under text keys in the "settings" table. The store knows no keys;
// the main window picks them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/result.h"

class Database;

class SettingsRepository {
public:
    explicit SettingsRepository(Database& database) : database_(database) {}

    // The stored value, or fallback when the key has none or reading fails for any reason.
    std::string Get(const std::string& key, const std::string& fallback) const;
    Status Set(const std::string& key, const std::string& value);
    // Writes every pair in one transaction: all of them, or none when one fails (its text is
    // returned).
    Status SetAll(const std::vector<std::pair<std::string, std::string>>& values);

private:
    Database& database_;
};
