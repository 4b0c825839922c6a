// Ranking, search and filtering of the main window's app cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/wx_text.h"
#include "store_fixture.h"
#include "ui/main/app_ranking.h"

namespace {

// Orders, searches and cuts down app lists built in memory, without a store. App() fills the
// fields that ranking reads, and tests set targets and categories where a search needs them.
// Ranking and searching hand back pointers into the caller's vector, so that vector must outlive
// the results and must not grow while they are used; Names() turns them into strings to compare. A
// direct search and a filter over an existing ranking must give the same list.
AppEntry App(const std::string& name, int uses = 0, const std::string& lastUsed = "",
             bool pinned = false) {
    AppEntry e;
    e.name = name;
    e.use_count = uses;
    e.last_used_at = lastUsed;
    e.pinned = pinned;
    return e;
}


}  // namespace

TEST(MainRanking, CompareDecidesAtTheFirstDifferingKey) {
    struct Case {
        const char* what;
        AppEntry a, b;
        bool aFirst, bFirst;
    };
    // The keys are pinned, launch count, last launch, then name, and each row keeps the earlier
    // keys equal. In the rows about pins and launches the winner is named "z" and the loser "a",
    // so falling through to the name step would give the wrong answer.
    const Case cases[] = {
        {"pinned never launched beats 100 launches", App("z", 0, "", true),
         App("a", 100, "2024-01-01 00:00:00"), true, false},
        {"more launches first", App("z", 3), App("a", 2), true, false},
        {"launched before never launched", App("z", 1, "2020-01-01 00:00:00"), App("a", 1), true,
         false},
        {"later launch first", App("z", 1, "2024-05-02 08:00:00"),
         App("a", 1, "2024-05-02 07:59:59"), true, false},
        {"ASCII case ignored in names", App("apple"), App("Banana"), true, false},
        {"names equal but for ASCII case tie", App("Apple"), App("aPPLE"), false, false},
        {"non-ASCII letters are not folded", App("\xC3\x84"), App("\xC3\xA4"), true, false},
        {"prefix sorts first", App("ab"), App("abc"), true, false},
        // U+1F600 is a surrogate pair (D83D DE00), which sorts below U+E000 as UTF-16 units.
        {"characters beyond U+FFFF sort as surrogates", App("\xF0\x9F\x98\x80"),
         App("\xEE\x80\x80"), true, false},
    };
    for (const Case& c : cases) {
        // Both directions are checked because a sort needs a strict order: a tie must be false
        // both ways, never true both ways.
        EXPECT_EQ(CompareAppsByRank(c.a, c.b), c.aFirst) << c.what;
        EXPECT_EQ(CompareAppsByRank(c.b, c.a), c.bFirst) << c.what;
    }
}

TEST(MainRanking, QueryIsLoweredInAsciiOnlyThenTrimmed) {
    EXPECT_EQ(NormalizeSearchQuery(U("  NoTe Pad \t")), U("note pad"));
    EXPECT_EQ(NormalizeSearchQuery(U("   ")), U(""));
    // Ä keeps its case while X is lowered, in line with the search, where Ä does not find ä.
    EXPECT_EQ(NormalizeSearchQuery(U("\xC3\x84X")), U("\xC3\x84x"));
    EXPECT_EQ(NormalizeSearchQuery(U("记事本")), U("记事本"));
}

TEST(MainRanking, SearchMatchesNameTargetOrCategoryAndRanks) {
    std::vector<AppEntry> apps = {
        App("Browser"),
        App("Mail", 5, "2024-01-01 10:00:00"),
        App("Tool"),
        App("\xC3\xA4pfel"),
        App("记事本"),
        App("banana", 0, "", true),
    };
    // No name here contains "web": Browser is found through a folder in its target, Tool through
    // its category and banana through its target's file name.
    apps[0].target = "C:\\Programs\\Web\\BROWSER.exe";
    apps[1].target = "C:\\Mail\\mail.exe";
    apps[2].category_name = "Web Tools";
    apps[5].target = "D:\\Fruit\\web.exe";

    struct Case {
        const char* query;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"web", {"banana", "Browser", "Tool"}},  // pinned first, then names
        {"mail", {"Mail"}},
        {"tools", {"Tool"}},
        {"\xC3\xA4", {"\xC3\xA4pfel"}},
        {"\xC3\x84", {}},  // a capital umlaut does not find the small one
        {"nothing", {}},
    };
    // Ranked once and filtered for each query, so filtering has to keep the order it is given. The
    // pointers refer to apps, which must not change size from here on.
    const std::vector<const AppEntry*> ranked = RankAppEntries(apps);
    for (const Case& c : cases) {
        const wxString query = NormalizeSearchQuery(U(c.query));
        EXPECT_EQ(Names(SearchAppEntries(apps, query)), c.expected) << c.query;
        EXPECT_EQ(Names(FilterRankedEntries(ranked, query)), c.expected) << c.query << " (filtered from the ranking)";
    }
    EXPECT_EQ(SearchAppEntries(apps, U("mail")), std::vector<const AppEntry*>{&apps[1]});  // no copies
    const wxString cjk = U("记事本");
    // Left(2) counts characters, not UTF-8 bytes, so two of the three characters must find the
    // name.
    EXPECT_EQ(Names(SearchAppEntries(apps, cjk.Left(2))),
              std::vector<std::string>{cjk.utf8_string()});
}

TEST(MainRanking, SearchKeepsStoreOrderForTies) {
    // The three spellings tie in every key, so only a stable sort returns them in this order.
    const std::vector<AppEntry> apps = {App("Same"), App("same"), App("other"), App("SAME")};
    EXPECT_EQ(Names(SearchAppEntries(apps, U("same"))),
              (std::vector<std::string>{"Same", "same", "SAME"}));
    EXPECT_EQ(Names(FilterRankedEntries(RankAppEntries(apps), U("same"))),
              (std::vector<std::string>{"Same", "same", "SAME"}));
}

TEST(MainRanking, FrequentAppsAreTheBestLaunchedOnes) {
    // Apps with no launches do not qualify, so the result can be empty although apps exist.
    EXPECT_TRUE(FrequentAppEntries({App("a"), App("b")}, 8).empty());

    std::vector<AppEntry> apps;
    // app0 gets 1 launch and app9 gets 10. A limit of 8 keeps the counts 10 down to 3, which
    // leaves out app1 and app0.
    for (int i = 0; i < 10; ++i) apps.push_back(App("app" + std::to_string(i), i + 1));
    apps.push_back(App("never"));
    EXPECT_EQ(Names(FrequentAppEntries(apps, 8)),
              (std::vector<std::string>{"app9", "app8", "app7", "app6", "app5", "app4", "app3",
                                        "app2"}));

    // No name step: equal entries keep their store order whatever their names.
    const std::vector<AppEntry> ties = {App("zeta", 2, "2024-01-01 00:00:00"),
                                        App("alpha", 2, "2024-01-01 00:00:00"),
                                        App("pinned", 1, "", true)};
    // One launch is enough for the pinned app to precede those with two.
    EXPECT_EQ(Names(FrequentAppEntries(ties, 8)),
              (std::vector<std::string>{"pinned", "zeta", "alpha"}));
}

TEST(MainRanking, CategoryEntriesPutPinnedFirstAndKeepOrder) {
    std::vector<AppEntry> apps = {App("a"), App("b", 0, "", true), App("c"), App("d", 0, "", true),
                                  App("other")};
    for (auto& e : apps) e.category_id = 2;
    apps[4].category_id = 3;
    // Only the pin moves entries: b and d go ahead of a and c, and each group keeps its store
    // order.
    EXPECT_EQ(Names(CategoryAppEntries(apps, 2)),
              (std::vector<std::string>{"b", "d", "a", "c"}));
    EXPECT_TRUE(CategoryAppEntries(apps, 9).empty());
}
