// The client that the package names as responsible for a district: only clients of SKZ 1 with a live assignment
// above AL 2 that covers the district and a live supervising department count; the one covering the fewest
// districts wins, ties go to the lowest code.
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(VorlinResponsibleClient, FewestDistrictsWinTiesGoToTheLowestCode)
{
    TestDatabase db;
    // Districts: a state with a county, two towns in it, and a town outside.
    db.exec("INSERT INTO glo_a25 (sid, code, zb, bez, kat) VALUES"
            " (1, '01', '01', 'Land', 1), (2, '0105', '0105', 'Kreis', 3), (3, '01055', '01055', 'Stadt A', 5),"
            " (4, '01066', '01066', 'Stadt B', 5), (5, '09999', '09999', 'Außerhalb', 5);"
            "INSERT INTO vis_a0101 (sid, skz, code, bez, kurzb, fb) VALUES"
            " (601, 6, 'LM', 'Lebensmittelüberwachung', 'LM', 'D'), (603, 6, 'BAU', 'Bauamt', 'Bau', 'B')");
    // BETA and ALFA both cover the county (2 districts; ALFA's deleted state assignment does not count); LAND
    // covers the whole state. The AA* clients would win on their code but each lacks one condition.
    db.exec("INSERT INTO vis_s50 (sid, code, bez, skz, deleted) VALUES"
            " (11, 'BETA', 'b', 1, 0), (12, 'ALFA', 'a', 1, 0), (13, 'LAND', 'l', 1, 0),"
            " (21, 'AAA', 'gelöscht', 1, 1), (22, 'AAB', 'kein Mandant', 0, 0), (23, 'AAC', 'AL 2', 1, 0),"
            " (24, 'AAD', 'Zuordnung gelöscht', 1, 0), (25, 'AAE', 'Fachbereich fremd', 1, 0),"
            " (26, 'AAF', 'Fachbereich gelöscht', 1, 0);"
            "INSERT INTO vis_s5002 (s50_sid, a25_sid, al, deleted) VALUES"
            " (11, 2, 3, 0), (12, 2, 3, 0), (12, 1, 3, 1), (13, 1, 3, 0), (21, 2, 3, 0), (22, 2, 3, 0),"
            " (23, 2, 2, 0), (24, 2, 3, 1), (25, 2, 3, 0), (26, 2, 3, 0);"
            "INSERT INTO vis_s5004 (s50_sid, a0101_sid, al, deleted) VALUES"
            " (11, 601, 3, 0), (12, 601, 3, 0), (13, 601, 3, 0), (21, 601, 3, 0), (22, 601, 3, 0),"
            " (23, 601, 3, 0), (24, 601, 3, 0), (25, 603, 3, 0), (26, 601, 3, -2)");

    const struct {
        const char *zb;
        const char *client;
    } cases[] = {
        { "01055", "ALFA" },
        { "0105", "ALFA" },
        { "01066", "LAND" },
        { "01", "LAND" },
        { "09999", "<none>" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            db.scalar(
                  QStringLiteral("SELECT coalesce(vorlin.responsible_client('%1'), '<none>')").arg(QLatin1String(c.zb)))
                .toStdString(),
            c.client)
            << c.zb;
}

} // namespace
