// The preference store: fallbacks, empty values, upserts and a closed database.
#include <gtest/gtest.h>

#include "store/settings_repository.h"
#include "store_fixture.h"

TEST(SettingsRepository, ReadsFallbackUntilWrittenAndUpserts) {
    TestDatabase t;
    SettingsRepository settings(t.Db());
    EXPECT_EQ(settings.Get("app_tile_size", "64"), "64");

    // The second write to the same key must replace the first: Get gives "120", and the row count
    // of 1 shows that no second row was added.
    ASSERT_TRUE(settings.Set("app_tile_size", "96").Ok());
    ASSERT_TRUE(settings.Set("app_tile_size", "120").Ok());
    EXPECT_EQ(settings.Get("app_tile_size", "64"), "120");
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM settings;"), 1);

    // An empty value is a value, not a missing one.
    ASSERT_TRUE(settings.Set("last_workspace", "").Ok());
    // The fallback differs from "", so a Get that took the empty value for a missing one would
    // return "apps" and fail here.
    EXPECT_EQ(settings.Get("last_workspace", "apps"), "");
}

TEST(SettingsRepository, ClosedDatabaseGivesFallbackAndAnError) {
    TestDatabase t;
    SettingsRepository settings(t.Db());
    // Stored before the close, so the fallback below comes from the closed database and not from
    // an unset key.
    ASSERT_TRUE(settings.Set("k", "v").Ok());
    t.Db().Close();
    EXPECT_EQ(settings.Get("k", "fallback"), "fallback");
    EXPECT_EQ(settings.Set("k", "w").ErrorText(), "数据库未打开");
}

TEST(SettingsRepository, SetAllWritesEveryPairOrNone) {
    TestDatabase t;
    SettingsRepository settings(t.Db());
    // "b" exists beforehand, so SetAll has to insert "a" and overwrite "b" in one call.
    ASSERT_TRUE(settings.Set("b", "old").Ok());
    ASSERT_TRUE(settings.SetAll({{"a", "1"}, {"b", "2"}}).Ok());
    EXPECT_EQ(settings.Get("a", ""), "1");
    EXPECT_EQ(settings.Get("b", ""), "2");

    // ABORT undoes only the failing statement and keeps an enclosing transaction open, so "a" and
    // "c", listed before "d", go back only if SetAll rolls back.
    t.Exec("CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'd' "
           "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
    EXPECT_EQ(settings.SetAll({{"a", "3"}, {"c", "3"}, {"d", "3"}}).ErrorText(), "disk is full");
    EXPECT_EQ(settings.Get("a", ""), "1");
    EXPECT_EQ(settings.Get("c", "<none>"), "<none>");
    // Nothing was left open: the next write stands on its own.
    ASSERT_TRUE(settings.Set("c", "4").Ok());
    EXPECT_EQ(settings.Get("c", ""), "4");
}
