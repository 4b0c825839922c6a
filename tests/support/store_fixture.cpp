/*
 * Gives tests a database of their own and direct SQL on it, along with small helpers for files,
 * records and the time zone. FirstColumn and ExecOn do the SQL work on a given connection:
 * TestDatabase hands them the one it keeps open, while RawExec and RawText open one by path for a
 * single call through WithRawConnection. ExecOn, QueryRows and the Add helpers report a failure to
 * GoogleTest and let the test run on, whereas FirstColumn returns the error as text.
 */
#include "store_fixture.h"

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ctime>

#include <gtest/gtest.h>
#include <wx/string.h>

#include "store/app_repository.h"
#include "store/category_repository.h"

namespace {

// Only the first statement in sql runs, and only its first row is read. A NULL there gives "", the
// same as no row.
std::string FirstColumn(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return "<error: " + std::string(sqlite3_errmsg(db)) + ">";
    std::string value;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (text) value.assign(text, static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    } else if (rc != SQLITE_DONE) {
        // The message is copied before the finalize, as later calls on the connection may replace
        // it.
        value = "<error: " + std::string(sqlite3_errmsg(db)) + ">";
    }
    sqlite3_finalize(st);
    return value;
}

void ExecOn(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
        ADD_FAILURE() << "SQL failed: " << (message ? message : sqlite3_errmsg(db)) << "\n" << sql;
    sqlite3_free(message);
}

// fn must return a value, since the result is held across the close. It must also finalize its
// statements, or sqlite3_close refuses to close the connection. A lock held by another connection
// is waited for up to 3 seconds.
template <typename Fn>
auto WithRawConnection(const std::string& path, Fn fn) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_busy_timeout(db, 3000);
    auto result = fn(db);
    sqlite3_close(db);
    return result;
}

}  // namespace

// dir_ is declared before path_ and db_, so the folder exists when the path is built, and db_ is
// destroyed before the folder is removed.
TestDatabase::TestDatabase() : path_(dir_.FileUtf8("launcher.db")) {
    std::string error;
    if (!db_.Open(path_, error)) ADD_FAILURE() << "cannot open the test database: " << error;
}

void TestDatabase::Exec(const std::string& sql) { ExecOn(db_.Handle(), sql); }
std::string TestDatabase::Text(const std::string& sql) { return FirstColumn(db_.Handle(), sql); }
// Text that does not start with a number, such as "" or an error text, gives 0.
int64_t TestDatabase::Int(const std::string& sql) { return std::strtoll(Text(sql).c_str(), nullptr, 10); }

std::vector<std::vector<std::string>> QueryRows(sqlite3* db, const std::string& sql, const std::string& nullText) {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << "\n" << sql;
        return rows;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            // The byte count keeps text with embedded zero bytes whole; it is asked for after the
            // text, so it measures the UTF-8 form.
            row.push_back(text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, c))) : nullText);
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return rows;
}

void RawExec(const std::string& path, const std::string& sql) {
    WithRawConnection(path, [&](sqlite3* db) {
        ExecOn(db, sql);
        return 0;
    });
}

std::string RawText(const std::string& path, const std::string& sql) {
    return WithRawConnection(path, [&](sqlite3* db) { return FirstColumn(db, sql); });
}

// The index is filled from x, so it holds 'a' and 'c'. Rewriting its definition in sqlite_master
// leaves those entries alone, but a connection that reads the schema afterwards expects y, that is
// 'b' and 'd', and finds both rows missing from the index.
void DamageIndex(const std::string& path) {
    RawExec(path,
            "CREATE TABLE filler(x TEXT, y TEXT); CREATE INDEX idx_filler ON filler(x);"
            "INSERT INTO filler VALUES('a', 'b'), ('c', 'd');"
            "PRAGMA writable_schema = ON;"
            "UPDATE sqlite_master SET sql = 'CREATE INDEX idx_filler ON filler(y)' WHERE name = 'idx_filler';");
}

namespace {
// A null zone removes TZ; on Windows an empty value does that. The C library takes up the change
// through the tzset call.
void SetZone(const char* zone) {
#ifdef _WIN32
    _putenv_s("TZ", zone ? zone : "");
    _tzset();
#else
    if (zone)
        setenv("TZ", zone, 1);
    else
        unsetenv("TZ");
    tzset();
#endif
}
}  // namespace

ScopedTimeZone::ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) {
        previous_ = old;
        had_previous_ = true;
    }
    SetZone(zone);
}

ScopedTimeZone::~ScopedTimeZone() { SetZone(had_previous_ ? previous_.c_str() : nullptr); }

int64_t AddTestApp(AppRepository& apps, const std::string& name, const std::string& target,
                   int64_t category, Hotkey hotkey) {
    AppEntry entry;
    entry.name = name;
    entry.target = target;
    entry.category_id = category;
    entry.hotkey = hotkey;
    const Result<int64_t> id = apps.Add(entry);
    EXPECT_TRUE(id.Ok()) << id.ErrorText();
    return id.Ok() ? id.Value() : 0;
}

int64_t AddTestCategory(CategoryRepository& categories, const std::string& name) {
    const Result<int64_t> id = categories.Add(name);
    EXPECT_TRUE(id.Ok()) << id.ErrorText();
    return id.Ok() ? id.Value() : 0;
}

void WriteText(const wxString& path, const std::string& text) {
    std::ofstream(path.utf8_string(), std::ios::binary) << text;
}

std::string ReadText(const wxString& path) {
    std::ifstream in(path.utf8_string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
