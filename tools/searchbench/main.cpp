// Times the search on databases of a whole world's size and ten times that: generated airports
// (with runways), navaids and waypoints in GEN and WPT databases of two shapes, one without any
// index and one with an index on every column the searches filter (RWY rapt; APT, NAV and WPT
// ukey, iden and name). Each case is printed beside the bare SQL of the same result rows read in
// one pass (one statement per table, the runways of every airport found in one statement) and
// the time to fill the result tree.
// The databases are generated once and kept in <temp>/brisanel-searchbench/.
// Usage: searchbench [--scale N]... [--shape plain|indexed]... [--case N]... [--runs N]
//   defaults: scales 1 and 10, both shapes, every case, best of 3 runs (1 when a run takes > 2 s).
#include "cfpwaypoint.h"
#include "fixturedb.h"
#include "navsearch.h"
#include "sqlmgr.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QVector>
#include <QTreeWidget>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

QTextStream out(stdout);

// n letters from a number; the multiplier spreads neighbours over the alphabet.
QString letters(qint64 i, int n, qint64 multiplier)
{
    qint64 space = 1;
    for (int k = 0; k < n; ++k)
        space *= 26;
    // Results are unique for i below 26^n as long as the multiplier shares no factor with 26. With
    // n = 3 and multiplier 4001, i = 1 gives the base 26 digits 5, 23, 23, which is FXX, and i = 2
    // gives LVU.
    qint64 v = (i * multiplier) % space;
    QString s(n, QLatin1Char('A'));
    for (int k = n - 1; k >= 0; --k) {
        s[k] = QLatin1Char(char('A' + v % 26));
        v /= 26;
    }
    return s;
}

const char *const words[] = {"SAINT", "NORD", "PORT", "VILLE", "MONT", "LAC", "RIVER", "CITY",
                             "FIELD", "VALLEY", "GRAND", "NEW", "SAN", "LAKE", "BAY", "HILL",
                             "ROCK", "SPRINGS", "FORT", "CREEK", "ISLAND", "WEST", "EAST", "SUD"};
const int wordCount = int(sizeof words / sizeof words[0]);

// The words repeat, but the index at the end keeps each name different. With 24 words, 30 picks
// words[6] and words[1] and gives RIVER NORD 30.
QString placeName(int i)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(words[i % wordCount]), QLatin1String(words[(i / wordCount) % wordCount]))
        .arg(i);
}

// One prepared INSERT per table, every column bound by position.
class Inserter
{
public:
    // The INSERT names no columns, so values must stand in table order; m_columns fixes both the
    // number of marks and the position of each value. A failed prepare shows only through isReady,
    // which callers check before inserting.
    Inserter(QSqlDatabase db, const QString &table) : m_q(db)
    {
        m_columns = FixtureDb::columnNames(db, table);
        QStringList marks;
        for (int i = 0; i < m_columns.size(); ++i)
            marks << QStringLiteral("?");
        m_ok = m_q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(',')));
        m_defaults = FixtureDb::distinctRow(table, 1);
    }
    bool insert(const QVariantMap &values)
    {
        // A column the caller leaves out gets its value from m_defaults, so no position stays
        // unbound.
        for (int i = 0; i < m_columns.size(); ++i)
            m_q.bindValue(i, values.value(m_columns.at(i), m_defaults.value(m_columns.at(i))));
        if (!m_q.exec()) {
            out << "insert failed: " << m_q.lastError().text() << "\n";
            return false;
        }
        return true;
    }
    bool isReady() const { return m_ok; }

private:
    QSqlQuery m_q;
    QStringList m_columns;
    QVariantMap m_defaults;
    bool m_ok = false;
};

// The real world's rows, times the scale.
struct World
{
    int scale = 1;
    int airports() const { return 27486 * scale; }
    int runways() const { return 33661 * scale; }
    int navaids() const { return 10819 * scale; }
    int waypoints() const { return 119720 * scale; }
};

// Runways per airport: one for most, none for every tenth, the rest handed out in turn to every
// third airport, two or three ends apart in the table as real rows are written airport by airport.
QVector<int> runwayCounts(const World &w)
{
    QVector<int> counts(w.airports(), 1);
    int total = 0;
    for (int i = 0; i < counts.size(); ++i) {
        if (i % 10 == 9)
            counts[i] = 0;
        total += counts[i];
    }
    for (int i = 1; total < w.runways(); i = (i + 3) % counts.size()) {
        if (counts[i] > 0 && counts[i] < 6) {
            ++counts[i];
            ++total;
        }
    }
    return counts;
}

bool fill(QSqlDatabase gen, QSqlDatabase wpt, const World &w)
{
    for (QSqlDatabase db : {gen, wpt}) {
        QSqlQuery pragma(db);
        pragma.exec("PRAGMA journal_mode = OFF");
        pragma.exec("PRAGMA synchronous = OFF");
    }
    gen.transaction();
    Inserter apt(gen, "APT"), rwy(gen, "RWY"), nav(gen, "NAV");
    if (!apt.isReady() || !rwy.isReady() || !nav.isReady())
        return false;
    static const char *const ends[][2] = {{"09", "27"}, {"04", "22"}, {"18", "36"},
                                          {"01", "19"}, {"13", "31"}, {"06", "24"}};
    const QVector<int> counts = runwayCounts(w);
    for (int i = 0; i < w.airports(); ++i) {
        const QString code = letters(i, 4, 7919);
        if (!apt.insert({{"ukey", code}, {"iden", code}, {"name", placeName(i)}, {"ctry", "XX"},
                         {"alat", double(i % 300000)}, {"alon", double(i % 1296000)}}))
            return false;
        for (int r = 0; r < counts.at(i); ++r)
            if (!rwy.insert({{"rapt", code}, {"rhid", ends[r][0]}, {"rlid", ends[r][1]}}))
                return false;
    }
    for (int i = 0; i < w.navaids(); ++i) {
        const QString iden = letters(i, 3, 4001);
        if (!nav.insert({{"ukey", iden + QString::number(i % (97 * w.scale))}, {"iden", iden},
                         {"name", placeName(i + 7)}, {"ntyp", (i % 2) ? 1 : 8}, {"ctry", "XX"}}))
            return false;
    }
    gen.commit();

    wpt.transaction();
    Inserter way(wpt, "WPT");
    if (!way.isReady())
        return false;
    for (int i = 0; i < w.waypoints(); ++i) {
        const QString iden = letters(i, 5, 104729);
        if (!way.insert({{"ukey", QStringLiteral("W%1").arg(i, 7, 10, QLatin1Char('0'))}, {"iden", iden},
                         {"name", i % 5 ? iden : placeName(i + 13)}, {"ctry", "XX"}, {"wloc", "78"}}))
            return false;
    }
    wpt.commit();
    return true;
}

const char *const indexStatements[] = {
    "CREATE INDEX RWY_rapt ON RWY (rapt)",     "CREATE INDEX APT_ukey ON APT (ukey)",
    "CREATE INDEX APT_iden ON APT (iden)",     "CREATE INDEX APT_name ON APT (name)",
    "CREATE INDEX NAV_ukey ON NAV (ukey)",     "CREATE INDEX NAV_iden ON NAV (iden)",
    "CREATE INDEX NAV_name ON NAV (name)",     "WPT:CREATE INDEX WPT_ukey ON WPT (ukey)",
    "WPT:CREATE INDEX WPT_iden ON WPT (iden)", "WPT:CREATE INDEX WPT_name ON WPT (name)",
};

QString addConnection(const QString &name, const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
    db.setDatabaseName(path);
    if (!db.open())
        out << "cannot open " << path << ": " << db.lastError().text() << "\n";
    return name;
}

// The folder holding GEN.db and WPT.db of a scale and shape, generated on first use: the plain
// shape is written, then copied and given its indexes. A folder is renamed into place only once
// complete, so an interrupted run leaves nothing that looks finished.
QString databases(const World &w, bool indexed)
{
    const QString root = QDir::temp().filePath("brisanel-searchbench");
    const QString base = QStringLiteral("%1/v2-x%2").arg(root).arg(w.scale);
    const QString plain = base + "-plain", withIndex = base + "-indexed";
    const QString wanted = indexed ? withIndex : plain;
    if (QFileInfo::exists(wanted + "/WPT.db"))
        return wanted;
    QDir().mkpath(root);
    if (!QFileInfo::exists(plain + "/WPT.db")) {
        const QString part = plain + ".part";
        QDir(part).removeRecursively();
        QDir().mkpath(part);
        if (!FixtureDb::create(part + "/GEN.db", FixtureDb::GEN, false)
            || !FixtureDb::create(part + "/WPT.db", FixtureDb::WPT, false))
            return QString();
        QElapsedTimer t;
        t.start();
        bool ok;
        {
            const QString g = addConnection("fill-gen", part + "/GEN.db");
            const QString p = addConnection("fill-wpt", part + "/WPT.db");
            ok = fill(QSqlDatabase::database(g), QSqlDatabase::database(p), w);
        }
        QSqlDatabase::removeDatabase("fill-gen");
        QSqlDatabase::removeDatabase("fill-wpt");
        if (!ok || !QDir().rename(part, plain))
            return QString();
        out << QStringLiteral("x%1: databases written in %2 s\n").arg(w.scale).arg(t.elapsed() / 1000.0, 0, 'f', 1);
    }
    if (indexed) {
        const QString part = withIndex + ".part";
        QDir(part).removeRecursively();
        QDir().mkpath(part);
        if (!QFile::copy(plain + "/GEN.db", part + "/GEN.db") || !QFile::copy(plain + "/WPT.db", part + "/WPT.db"))
            return QString();
        bool ok = true;
        {
            const QString g = addConnection("index-gen", part + "/GEN.db");
            const QString p = addConnection("index-wpt", part + "/WPT.db");
            QSqlQuery qg(QSqlDatabase::database(g)), qw(QSqlDatabase::database(p));
            for (const char *statement : indexStatements) {
                const QString text = QString::fromLatin1(statement);
                const bool onWpt = text.startsWith("WPT:");
                QSqlQuery &q = onWpt ? qw : qg;
                if (!q.exec(onWpt ? text.mid(4) : text)) {
                    out << "index failed: " << q.lastError().text() << "\n";
                    ok = false;
                }
            }
        }
        QSqlDatabase::removeDatabase("index-gen");
        QSqlDatabase::removeDatabase("index-wpt");
        if (!ok || !QDir().rename(part, withIndex))
            return QString();
    }
    return wanted;
}

// The bare SQL of the search's result rows, each read once: per table the key columns in turn
// until one yields a row, and for the airports found the runways of all of them in one
// statement. Rows count as the search's results do: a runway row gives two ends.
int bareSql(QSqlDatabase gen, QSqlDatabase wpt, const QString &text, bool exact)
{
    struct Table { bool onGen; const char *table; };
    const Table tables[] = {{true, "APT"}, {true, "NAV"}, {false, "WPT"}};
    const char *const columns[] = {"ukey", "iden", "name"};
    int rows = 0;
    for (const Table &t : tables) {
        QSqlQuery q(t.onGen ? gen : wpt);
        q.setForwardOnly(true);
        for (const char *column : columns) {
            const bool contains = qstrcmp(column, "name") == 0;
            const QString where = QStringLiteral("%1 %2 ?").arg(QLatin1String(column), QLatin1String(exact ? "=" : "LIKE"));
            const QString value = exact ? text : contains ? QString('%' + text + '%') : QString(text + '%');
            q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(QLatin1String(t.table), where));
            q.addBindValue(value);
            q.exec();
            int found = 0;
            while (q.next())
                ++found;
            if (!found)
                continue;
            rows += found;
            if (qstrcmp(t.table, "APT") == 0) {
                QSqlQuery rwy(gen);
                rwy.setForwardOnly(true);
                rwy.prepare("SELECT * FROM RWY WHERE rapt IN (SELECT ukey FROM APT WHERE " + where + ")");
                rwy.addBindValue(value);
                rwy.exec();
                while (rwy.next())
                    rows += 2;
            }
            break;
        }
    }
    return rows;
}

int runsWanted = 3;

// The best of up to runsWanted runs, a single one when it takes over 2 s; setup runs before
// each one, untimed.
double bestOf(const std::function<void()> &fn, const std::function<void()> &setup = [] {})
{
    double best = 1e300;
    for (int i = 0; i < runsWanted; ++i) {
        setup();
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, t.nsecsElapsed() / 1e6);
        if (best > 2000)
            break;
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> scales, caseNumbers;
    QList<bool> shapes;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const QString v = i + 1 < args.size() ? args.at(i + 1) : QString();
        bool ok = false;
        if (a == "--scale" && v.toInt(&ok) > 0 && ok)
            scales << v.toInt();
        else if (a == "--shape" && (v == "plain" || v == "indexed"))
            shapes << (v == "indexed");
        else if (a == "--case" && v.toInt(&ok) > 0 && ok)
            caseNumbers << v.toInt();
        else if (a == "--runs" && v.toInt(&ok) > 0 && ok)
            runsWanted = v.toInt();
        else {
            std::fprintf(stderr, "usage: searchbench [--scale N]... [--shape plain|indexed]... [--case N]... [--runs N]\n");
            return 2;
        }
        ++i;
    }
    if (scales.isEmpty())
        scales = {1, 10};
    if (shapes.isEmpty())
        shapes = {false, true};

    SqlMgr sql;
    std::vector<std::unique_ptr<CFpWaypoint>> points;
    auto newPoint = [&points] {
        points.push_back(std::make_unique<CFpWaypoint>());
        return points.back().get();
    };

    for (int scale : scales) {
        World world;
        world.scale = scale;
        struct Case { const char *label; QString text; bool exact; };
        const QString airport = letters(world.airports() / 2, 4, 7919);
        const QString navaid = letters(world.navaids() / 2, 3, 4001);
        const QString waypoint = letters(world.waypoints() / 2, 5, 104729);
        const Case cases[] = {
            {"exact key (airport)", airport, true},
            {"exact identifier (navaid)", navaid, true},
            {"exact name (airport)", placeName(world.airports() / 3), true},
            {"exact identifier (waypoint)", waypoint, true},
            {"near key (airport, 1 letter)", airport.left(1), false},
            {"near key (airport, 2 letters)", airport.left(2), false},
            {"near identifier (waypoint, 3 letters)", waypoint.left(3), false},
            {"near name (word)", "SPRINGS", false},
            {"near, no match", "QZQZQZ", false},
            {"near, empty text (every row)", "", false},
        };
        for (bool indexed : shapes) {
            const QString dir = databases(world, indexed);
            if (dir.isEmpty()) {
                out << "cannot make the databases of scale " << scale << "\n";
                return 1;
            }
            const QString tag = QStringLiteral("x%1-%2").arg(scale).arg(indexed ? "indexed" : "plain");
            NavSearchSources sources;
            sources.sql = &sql;
            sources.genConnection = addConnection("GEN-" + tag, dir + "/GEN.db");
            sources.wptConnection = addConnection("WPT-" + tag, dir + "/WPT.db");
            QSqlDatabase gen = QSqlDatabase::database(sources.genConnection);
            QSqlDatabase wpt = QSqlDatabase::database(sources.wptConnection);

            out << QStringLiteral("\n%1 airports, %2 runways, %3 navaids, %4 waypoints (x%5), %6\n")
                       .arg(world.airports()).arg(world.runways()).arg(world.navaids()).arg(world.waypoints())
                       .arg(scale).arg(indexed ? "indexed rapt, ukey, iden, name" : "no index");
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                       .arg("case", -42).arg("text", -26).arg("results", 8).arg("search ms", 10)
                       .arg("bare ms", 10).arg("ratio", 6).arg("tree ms", 8);
            out.flush();
            for (int n = 1; n <= int(sizeof cases / sizeof cases[0]); ++n) {
                if (!caseNumbers.isEmpty() && !caseNumbers.contains(n))
                    continue;
                const Case &c = cases[n - 1];
                int results = 0, bareRows = 0;
                QList<NavSearchResult> last;
                const double searchMs = bestOf(
                    [&] {
                        last = searchNavData(sources, c.text, c.exact, 120, 5000, newPoint);
                        results = last.size();
                    },
                    [&] {
                        last.clear();
                        points.clear();
                    });
                const double bareMs = bestOf([&] { bareRows = bareSql(gen, wpt, c.text, c.exact); });
                // The window empties the tree of the search before: that is timed too.
                QTreeWidget tree;
                tree.setColumnCount(5);
                const double treeMs = bestOf([&] { fillSearchTree(&tree, last); });
                out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7%8\n")
                           .arg(QStringLiteral("%1. %2").arg(n).arg(QLatin1String(c.label)), -42)
                           .arg('"' + c.text + '"', -26).arg(results, 8)
                           .arg(searchMs, 10, 'f', 1).arg(bareMs, 10, 'f', 1).arg(searchMs / bareMs, 6, 'f', 2)
                           .arg(treeMs, 8, 'f', 1)
                           .arg(bareRows == results ? QString() : QStringLiteral("  (bare rows %1)").arg(bareRows));
                out.flush();
            }
            points.clear();
        }
    }
    return 0;
}
