/*
 * Compares the static column tables from fielddefs.h with literal expectations for their size,
 * codes, type letters, widths, descriptions and positions. A local list pairs each table's name
 * with its pointer and count, so data rows can carry plain names and the test functions look the
 * table up again. Some checks run once per data row, while others walk the whole list and compare
 * sums over it. The tests only read the tables, so they share no changing state and can run in any
 * order.
 */
#include <QtTest>
#include <QSet>
#include "fielddefs.h"

namespace {

// Keeps a table's length beside its pointer, because a pointer alone carries no count. It refers
// to the static tables and owns nothing.
struct ArrayRef
{
    const char *name;
    const FieldDef *fields;
    int count;
};

// In definition order.
const ArrayRef allArrays[] = {
    {"fieldsAPT", fieldsAPT, fieldsAPTCount},
    {"fieldsRWY", fieldsRWY, fieldsRWYCount},
    {"fieldsNAV", fieldsNAV, fieldsNAVCount},
    {"fieldsCOM", fieldsCOM, fieldsCOMCount},
    {"fieldsILS", fieldsILS, fieldsILSCount},
    {"fieldsWPT", fieldsWPT, fieldsWPTCount},
    {"fieldsSIDSTAR", fieldsSIDSTAR, fieldsSIDSTARCount},
    {"fieldsBDRY", fieldsBDRY, fieldsBDRYCount},
    {"fieldsATSROUTE", fieldsATSROUTE, fieldsATSROUTECount},
    {"fieldsCTY", fieldsCTY, fieldsCTYCount},
    {"fieldsSTATE", fieldsSTATE, fieldsSTATECount},
    {"fieldsLight", fieldsLight, fieldsLightCount},
    {"fieldsMOD", fieldsMOD, fieldsMODCount},
    {"fieldsTEXTURE", fieldsTEXTURE, fieldsTEXTURECount},
    {"fieldsPave", fieldsPave, fieldsPaveCount},
};

// A linear search that compares the text of the name, not the pointer. The result points into
// allArrays and so stays valid for the whole run. An unknown name gives null, which both callers
// check before they use it.
const ArrayRef *arrayNamed(const QByteArray &name)
{
    for (const ArrayRef &a : allArrays)
        if (name == a.name)
            return &a;
    return nullptr;
}

// The documented widths that break the rule "only C columns have a width".
bool isWidthException(const QByteArray &array, const QString &code)
{
    if (array == "fieldsAPT")
        return code == QLatin1String("amag");
    if (array == "fieldsSIDSTAR")
        return code == QLatin1String("swid") || code == QLatin1String("tile")
            || code == QLatin1String("swpt") || code == QLatin1String("salt");
    return false;
}

} // namespace

class TestFieldDefs : public QObject
{
    Q_OBJECT
private slots:
    void arrays_data();
    void arrays();
    void totals();
    void tableNamesList();
    void runwayEndsMirror();
    void trailingWhiteSpace();
    void readerPositions_data();
    void readerPositions();
};

// The expected counts add up to 274, the total that totals() checks, so adding a column means
// changing the number in both places.
void TestFieldDefs::arrays_data()
{
    // The rows below spell out QByteArray because a bare literal streamed into a row becomes a
    // QString, and the type has to match the column's.
    QTest::addColumn<QByteArray>("array");
    QTest::addColumn<int>("expectedCount");
    QTest::addColumn<QString>("firstCode");
    QTest::addColumn<QString>("lastCode");

    QTest::newRow("APT") << QByteArray("fieldsAPT") << 50 << "tile" << "ails";
    QTest::newRow("RWY") << QByteArray("fieldsRWY") << 71 << "nseq" << "rll8";
    QTest::newRow("NAV") << QByteArray("fieldsNAV") << 17 << "tile" << "nrgn";
    QTest::newRow("COM") << QByteArray("fieldsCOM") << 12 << "tile" << "clon";
    QTest::newRow("ILS") << QByteArray("fieldsILS") << 14 << "tile" << "rang";
    QTest::newRow("WPT") << QByteArray("fieldsWPT") << 16 << "tile" << "wnav";
    QTest::newRow("SIDSTAR") << QByteArray("fieldsSIDSTAR") << 11 << "tile" << "slon";
    QTest::newRow("BDRY") << QByteArray("fieldsBDRY") << 21 << "tile" << "bnvc";
    QTest::newRow("ATSROUTE") << QByteArray("fieldsATSROUTE") << 26 << "tile" << "lon2";
    QTest::newRow("CTY") << QByteArray("fieldsCTY") << 2 << "cuid" << "cnam";
    QTest::newRow("STATE") << QByteArray("fieldsSTATE") << 4 << "skey" << "name";
    QTest::newRow("Light") << QByteArray("fieldsLight") << 8 << "aKey" << "vTab";
    QTest::newRow("MOD") << QByteArray("fieldsMOD") << 13 << "name" << "xtab";
    QTest::newRow("TEXTURE") << QByteArray("fieldsTEXTURE") << 4 << "xname" << "tex";
    QTest::newRow("Pave") << QByteArray("fieldsPave") << 5 << "aKey" << "vTab";
}

void TestFieldDefs::arrays()
{
    QFETCH(QByteArray, array);
    QFETCH(int, expectedCount);
    QFETCH(QString, firstCode);
    QFETCH(QString, lastCode);

    const ArrayRef *a = arrayNamed(array);
    // A failed check returns from the test function, so the null pointer is not used further down.
    QVERIFY(a);
    // Comparing the count first also guards the last-element access below, since the expected
    // counts are all above zero.
    QCOMPARE(a->count, expectedCount);
    QCOMPARE(a->fields[0].code, firstCode);
    QCOMPARE(a->fields[a->count - 1].code, lastCode);

    // Codes have to be unique within one table only; tile, for instance, opens several of them.
    QSet<QString> codes;
    for (int i = 0; i < a->count; ++i) {
        const FieldDef &f = a->fields[i];
        // Labels a failure with table, position and code, such as "fieldsAPT[0] tile", since one
        // data row covers a whole table.
        const QByteArray where = array + '[' + QByteArray::number(i) + "] " + f.code.toLatin1();
        // The stored index must equal the slot, so a column inserted in the middle means
        // renumbering all those after it.
        QVERIFY2(f.index == i, where.constData());
        QVERIFY2(QByteArray("ICDFB").contains(f.type), where.constData());
        QVERIFY2(!codes.contains(f.code), ("duplicate code " + where).constData());
        codes.insert(f.code);
        QVERIFY2(f.code.size() >= 2 && f.code.size() <= 5, where.constData());
        QVERIFY2(!f.desc.isEmpty() && f.desc.size() <= 35, where.constData());

        // Width 0 stands for no width.
        const bool hasWidth = f.size != 0;
        const bool ruleWidth = f.type == 'C';
        // A listed exception must really break the rule. If such a column is brought back in line,
        // the test fails and the list has to be shortened.
        if (isWidthException(array, f.code))
            QVERIFY2(hasWidth != ruleWidth, ("exception lost: " + where).constData());
        else
            QVERIFY2(hasWidth == ruleWidth, ("width: " + where).constData());
        // swid, a C column without a width, skips this range check.
        if (f.type == 'C' && hasWidth)
            QVERIFY2(f.size >= 1 && f.size <= 256, where.constData());
    }
}

void TestFieldDefs::totals()
{
    QHash<char, int> byType;
    int entries = 0;
    int exceptions = 0;
    for (const ArrayRef &a : allArrays) {
        for (int i = 0; i < a.count; ++i) {
            // The hash creates a missing letter with 0 before adding one, so it holds just the
            // letters that occur.
            ++byType[a.fields[i].type];
            ++entries;
            if (isWidthException(a.name, a.fields[i].code))
                ++exceptions;
        }
    }
    QCOMPARE(entries, 274);
    QCOMPARE(byType.value('I'), 107);
    QCOMPARE(byType.value('C'), 105);
    QCOMPARE(byType.value('D'), 45);
    QCOMPARE(byType.value('F'), 10);
    QCOMPARE(byType.value('B'), 7);
    // The five sums above make 274 together, and this size shows that no sixth letter is in use.
    QCOMPARE(byType.size(), 5);
    // One from the airport table and four from the procedure table. A misspelled code in
    // isWidthException() would match nothing and lower this number.
    QCOMPARE(exceptions, 5);

    // The documented widths of the procedure table, in column order.
    const int sidStarWidths[fieldsSIDSTARCount] = {10, 10, 5, 40, 0, 0, 0, 4, 4, 0, 0};
    // The widths array takes its length from the table's count, so a table that grew would compare
    // its new columns with 0.
    for (int i = 0; i < fieldsSIDSTARCount; ++i)
        QCOMPARE(fieldsSIDSTAR[i].size, sidStarWidths[i]);
}

void TestFieldDefs::tableNamesList()
{
    // The order counts here, and the texture table goes by TEX although its array is called
    // fieldsTEXTURE.
    const QStringList expected = {"APT", "COM", "RWY", "ILS", "NAV", "WPT", "Light", "Pave", "MOD", "TEX"};
    QStringList names;
    for (const QString &n : tableNames)
        names << n;
    QCOMPARE(names, expected);
}

// Columns 42..70 repeat 13..41 for the runway's low end.
void TestFieldDefs::runwayEndsMirror()
{
    // Each half has 29 columns: 13 pairs with 42 and 41 with 70, which is the last of the 71.
    for (int n = 13; n <= 41; ++n) {
        const FieldDef &hi = fieldsRWY[n];
        const FieldDef &lo = fieldsRWY[n + 29];
        // The second letter tells the ends apart, so rhid at 13 must have rlid at 42.
        QCOMPARE(hi.code.at(1), QLatin1Char('h'));
        QString expectedLow = hi.code;
        expectedLow[1] = QLatin1Char('l');
        QCOMPARE(lo.code, expectedLow);
        QCOMPARE(lo.type, hi.type);
        QCOMPARE(lo.size, hi.size);
        // Column 13 is excused from the description check only; its code, type and width are still
        // compared.
        if (n != 13)
            QCOMPARE(lo.desc, hi.desc);
    }
}

// Descriptions are stored as written: exactly one carries trailing white space.
void TestFieldDefs::trailingWhiteSpace()
{
    QStringList withTrailing;
    for (const ArrayRef &a : allArrays)
        for (int i = 0; i < a.count; ++i)
            if (a.fields[i].desc != a.fields[i].desc.trimmed())
                withTrailing << QString::fromLatin1(a.name) + QLatin1Char(':') + a.fields[i].code;
    // Comparing the whole list catches both a lost tab and a new stray blank elsewhere.
    QCOMPARE(withTrailing, QStringList{"fieldsMOD:xtab"});
    QCOMPARE(fieldsMOD[12].desc, QStringLiteral("Index table\t"));
}

// Positions and codes that other units rely on when they read SELECT * rows
// by number, or name a key column of a deletion record.
void TestFieldDefs::readerPositions_data()
{
    QTest::addColumn<QByteArray>("array");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("code");
    QTest::addColumn<char>("type");

    // Plain character pointers allow the compact table below; the conversion to the Qt column
    // types happens once, in the loop at the end.
    struct Row { const char *array; int pos; const char *code; char type; };
    const Row rows[] = {
        {"fieldsAPT", 1, "ukey", 'C'}, {"fieldsAPT", 3, "iden", 'C'}, {"fieldsAPT", 4, "name", 'C'},
        {"fieldsAPT", 5, "ctry", 'C'}, {"fieldsAPT", 9, "alat", 'D'}, {"fieldsAPT", 10, "alon", 'D'},
        {"fieldsAPT", 11, "aele", 'I'},
        {"fieldsRWY", 1, "rapt", 'C'}, {"fieldsRWY", 2, "rlen", 'I'}, {"fieldsRWY", 13, "rhid", 'C'},
        {"fieldsRWY", 14, "rhla", 'D'}, {"fieldsRWY", 15, "rhlo", 'D'}, {"fieldsRWY", 16, "rhht", 'I'},
        {"fieldsRWY", 17, "rhhd", 'D'}, {"fieldsRWY", 18, "rhmh", 'D'}, {"fieldsRWY", 42, "rlid", 'C'},
        {"fieldsRWY", 43, "rlla", 'D'}, {"fieldsRWY", 44, "rllo", 'D'}, {"fieldsRWY", 45, "rlht", 'I'},
        {"fieldsRWY", 47, "rlmh", 'D'},
        {"fieldsNAV", 1, "ukey", 'C'}, {"fieldsNAV", 2, "iden", 'C'}, {"fieldsNAV", 3, "name", 'C'},
        {"fieldsNAV", 4, "nfrq", 'F'}, {"fieldsNAV", 7, "ctry", 'C'}, {"fieldsNAV", 9, "ntyp", 'I'},
        {"fieldsNAV", 11, "nuse", 'I'}, {"fieldsNAV", 12, "nlat", 'F'}, {"fieldsNAV", 13, "nlon", 'F'},
        {"fieldsNAV", 14, "nalt", 'I'},
        {"fieldsWPT", 1, "iden", 'C'}, {"fieldsWPT", 2, "ukey", 'C'}, {"fieldsWPT", 3, "name", 'C'},
        {"fieldsWPT", 4, "ctry", 'C'}, {"fieldsWPT", 6, "wloc", 'C'}, {"fieldsWPT", 8, "wuse", 'I'},
        {"fieldsWPT", 9, "wlat", 'D'}, {"fieldsWPT", 10, "wlon", 'D'},
        {"fieldsSIDSTAR", 2, "sapt", 'C'}, {"fieldsSIDSTAR", 3, "strm", 'C'},
        {"fieldsSIDSTAR", 4, "sqnm", 'I'}, {"fieldsSIDSTAR", 5, "styp", 'I'},
        {"fieldsSIDSTAR", 6, "swid", 'C'}, {"fieldsSIDSTAR", 7, "swpt", 'I'},
        {"fieldsSIDSTAR", 9, "slat", 'F'}, {"fieldsSIDSTAR", 10, "slon", 'F'},
        {"fieldsATSROUTE", 2, "aaid", 'C'}, {"fieldsATSROUTE", 11, "nvi1", 'C'},
        {"fieldsATSROUTE", 15, "nvi2", 'C'},
        {"fieldsCTY", 0, "cuid", 'C'},
        {"fieldsLight", 0, "aKey", 'C'}, {"fieldsPave", 0, "aKey", 'C'},
        {"fieldsMOD", 0, "name", 'C'}, {"fieldsTEXTURE", 0, "xname", 'C'},
    };
    // Builds tags such as "fieldsAPT[1]", so a failing row names the table and position without a
    // hand-written label.
    for (const Row &r : rows)
        QTest::addRow("%s[%d]", r.array, r.pos) << QByteArray(r.array) << r.pos << QString::fromLatin1(r.code) << r.type;
}

void TestFieldDefs::readerPositions()
{
    QFETCH(QByteArray, array);
    QFETCH(int, pos);
    QFETCH(QString, code);
    QFETCH(char, type);

    const ArrayRef *a = arrayNamed(array);
    QVERIFY(a);
    // Must come before the accesses below, as a table that became shorter would otherwise be read
    // past its end.
    QVERIFY(pos < a->count);
    QCOMPARE(a->fields[pos].code, code);
    QCOMPARE(a->fields[pos].type, type);
}

// The tables need no windows, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestFieldDefs)
#include "tst_fielddefs.moc"
