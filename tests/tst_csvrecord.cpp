/*
 * Checks how a semicolon-separated record line turns into a database statement, stage by stage.
 * Raw bytes are decoded, with UTF-8 told from Windows-1252, then split into fields, and the fields
 * are parsed into a status that refers to a catalogue table. The catalogue is compared with the
 * field lists of the fixture databases, so the names put into SQL are held against a second
 * source. Most tests are table-driven: one function fills rows and its partner runs once for each
 * of them.
 */
#include <QtTest>

#include "csvrecord.h"
#include "fixturedb.h"

// Qt Test calls the private slots as tests, except that a slot ending in _data fills the rows for
// the slot of the same name without the suffix. Rename the two together, or QFETCH finds no column
// to read.
class TestCsvRecord : public QObject
{
    Q_OBJECT
private slots:
    void catalogue_data();
    void catalogue();
    void catalogueMatchesFixtureTables();
    void statementsQuoteCatalogueNames();
    void lineDecoding_data();
    void lineDecoding();
    void textEncoding_data();
    void textEncoding();
    void textEncodingByLine_data();
    void textEncodingByLine();
    void hex_data();
    void hex();
    void parse_data();
    void parse();
    void asciiBlanks_data();
    void asciiBlanks();
    void keyColumnSpellings_data();
    void keyColumnSpellings();
    void fitsInField();
};

// The first and last names pin both ends of a column list and the count pins its length. Light
// occurs twice, with 12 columns under OBJ and 8 under TXY, so a lookup needs the keyword as well
// as the table.
void TestCsvRecord::catalogue_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("blobs");

    QTest::newRow("APT") << "GEN" << "APT" << 50 << "tile" << "ails" << QStringList();
    QTest::newRow("COM") << "GEN" << "COM" << 12 << "tile" << "clon" << QStringList();
    QTest::newRow("RWY") << "GEN" << "RWY" << 71 << "nseq" << "rll8" << QStringList();
    QTest::newRow("ILS") << "GEN" << "ILS" << 14 << "tile" << "rang" << QStringList();
    QTest::newRow("NAV") << "GEN" << "NAV" << 17 << "tile" << "nrgn" << QStringList();
    QTest::newRow("WPT") << "WPT" << "WPT" << 16 << "tile" << "wnav" << QStringList();
    QTest::newRow("ATSROUTE") << "RTE" << "ATSROUTE" << 26 << "tile" << "lon2" << QStringList();
    QTest::newRow("SIDSTAR") << "RTE" << "SIDSTAR" << 11 << "tile" << "slon" << QStringList();
    QTest::newRow("BDRY") << "RTE" << "BDRY" << 21 << "tile" << "bnvc" << QStringList();
    QTest::newRow("MOD") << "M3D" << "MOD" << 13 << "name" << "xtab"
                         << QStringList{"vtab", "ntab", "ttab", "xtab"};
    QTest::newRow("SCN") << "M3D" << "SCN" << 3 << "key" << "sType" << QStringList();
    QTest::newRow("TEXTURE") << "M3D" << "TEXTURE" << 4 << "xname" << "tex" << QStringList{"tex"};
    QTest::newRow("FNM") << "OBJ" << "FNM" << 4 << "key" << "scnno" << QStringList();
    QTest::newRow("OBJ") << "OBJ" << "OBJ" << 21 << "qgt" << "scn" << QStringList();
    QTest::newRow("OBJ Light") << "OBJ" << "Light" << 12 << "xk" << "dz" << QStringList();
    QTest::newRow("Arcs") << "TXY" << "Arcs" << 9 << "aKey" << "lndPath"
                          << QStringList{"tkoEdge", "tkoPath", "lndEdge", "lndPath"};
    QTest::newRow("TXY Light") << "TXY" << "Light" << 8 << "aKey" << "vTab" << QStringList{"vTab"};
    QTest::newRow("Node") << "TXY" << "Node" << 9 << "aKey" << "rfu" << QStringList{"rfu"};
    QTest::newRow("Pave") << "TXY" << "Pave" << 5 << "aKey" << "vTab" << QStringList{"vTab"};
}

void TestCsvRecord::catalogue()
{
    QFETCH(QString, keyword);
    QFETCH(QString, table);
    QFETCH(int, columns);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QStringList, blobs);

    const CsvTable *t = CsvCatalogue::find(keyword, table);
    // QVERIFY leaves the function when it fails, so a null result is not dereferenced below.
    QVERIFY(t);
    QCOMPARE(t->keyword, keyword);
    QCOMPARE(t->columnCount(), columns);
    // An addition has three fields before its values: keyword, table and operation. NAV with its
    // 17 columns therefore needs 20 fields, the number parse_data expects too.
    QCOMPARE(t->additionFieldCount(), columns + 3);
    QCOMPARE(t->columns.first(), first);
    QCOMPARE(t->columns.last(), last);
    // Gathered in column order, so the comparison catches a flag on the wrong column as well as an
    // absent one.
    QStringList blobColumns;
    for (int c = 0; c < t->columnCount(); ++c)
        if (t->isBlob(c))
            blobColumns << t->columns.at(c);
    QCOMPARE(blobColumns, blobs);
    QCOMPARE(t->hasBlobs(), !blobs.isEmpty());

    // Lookups are exact.
    QVERIFY(!CsvCatalogue::find(keyword.toLower(), table));
    // The lookup does not trim, so the table field of a record has to match to the letter.
    QVERIFY(!CsvCatalogue::find(keyword, QLatin1Char(' ') + table));
}

// Compares each column list, order included, with the codes in the fixture's field arrays. Order
// matters because the values of an addition belong to columns by position: field 3 is the first
// column.
void TestCsvRecord::catalogueMatchesFixtureTables()
{
    // The record keyword is RTE where the fixture kind is ROUTE; the other five are spelt alike.
    const QList<QPair<QString, FixtureDb::Kind>> kinds = {
        {"GEN", FixtureDb::GEN}, {"WPT", FixtureDb::WPT}, {"RTE", FixtureDb::ROUTE}, {"M3D", FixtureDb::M3D},
        {"OBJ", FixtureDb::OBJ}, {"TXY", FixtureDb::TXY}};
    int total = 0;
    for (const auto &k : kinds) {
        for (const CsvTable *t : CsvCatalogue::tablesOf(k.first)) {
            int count = 0;
            const FieldDef *fields = FixtureDb::fieldsOf(k.second, t->name, &count);
            QVERIFY2(fields, qPrintable(k.first + " " + t->name));
            QStringList codes;
            for (int i = 0; i < count; ++i)
                codes << fields[i].code;
            QCOMPARE(t->columns, codes);
            ++total;
        }
    }
    // Counting the tables visited keeps the loops from passing on empty lists: 5 for GEN, 1 for
    // WPT, 3 each for RTE, M3D and OBJ, and 4 for TXY make 19. The full list has 19 too, so no
    // table lies outside these six keywords.
    QCOMPARE(total, 19);
    QCOMPARE(CsvCatalogue::tables().size(), 19);
    // OSM is a keyword without catalogue tables; ROUTE is no keyword at all.
    QVERIFY(CsvCatalogue::tablesOf("OSM").isEmpty());
    QVERIFY(CsvCatalogue::tablesOf("ROUTE").isEmpty());
    QCOMPARE(CsvCatalogue::keywords(), (QStringList{"GEN", "WPT", "RTE", "M3D", "OBJ", "TXY", "OSM"}));
}

// Names stand in double quotes and come from the catalogue, while values appear as named
// placeholders to be bound. Text from a record thus does not become part of the SQL.
void TestCsvRecord::statementsQuoteCatalogueNames()
{
    const CsvTable *scn = CsvCatalogue::find("M3D", "SCN");
    QVERIFY(scn);
    QCOMPARE(scn->replaceStatement(),
             QStringLiteral("REPLACE INTO \"SCN\" (\"key\",\"Type\",\"sType\") VALUES (:key,:Type,:sType)"));
    // The argument is a column index, not a field number of the record: 2 is sType, the third
    // column of SCN.
    QCOMPARE(scn->deleteStatement(2), QStringLiteral("DELETE FROM \"SCN\" WHERE \"sType\" = :value"));
    QCOMPARE(scn->clearStatement(), QStringLiteral("DELETE FROM \"SCN\""));
    QCOMPARE(CsvCatalogue::osmDeleteStatement(), QStringLiteral("DELETE FROM \"OSM_OBJ\" WHERE \"Ident\" = :value"));
}

void TestCsvRecord::lineDecoding_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("LF") << QByteArray("GEN;NAV;-;ukey;K1\n") << QStringList{"GEN", "NAV", "-", "ukey", "K1"};
    QTest::newRow("CRLF") << QByteArray("GEN;NAV;-;ukey;K1\r\n") << QStringList{"GEN", "NAV", "-", "ukey", "K1"};
    QTest::newRow("no line end") << QByteArray("WPT;WPT") << QStringList{"WPT", "WPT"};
    // Empty fields count, the one after the last semicolon included, so this line has four. An
    // empty value in the middle leaves the later values in their own columns.
    QTest::newRow("empty fields kept") << QByteArray("a;;b;\n") << QStringList{"a", "", "b", ""};
    QTest::newRow("ends trimmed, inside kept") << QByteArray(" \tGEN; NAV ;x \r\n")
                                               << QStringList{"GEN", " NAV ", "x"};
    // A blank line still gives one field, so there is a keyword at index 0 to look at.
    QTest::newRow("blank") << QByteArray("  \r\n") << QStringList{""};
    // The literal is split because a hex escape takes in every hex digit that follows: the a of
    // "ans" would join \xa9. Other rows are split for the same reason.
    QTest::newRow("UTF-8") << QByteArray("GEN;NAV;+;Orl\xc3\xa9" "ans") << QStringList{"GEN", "NAV", "+", "Orléans"};
}

void TestCsvRecord::lineDecoding()
{
    QFETCH(QByteArray, raw);
    QFETCH(QStringList, fields);
    QCOMPARE(CsvRecord::splitLine(CsvRecord::decodeLine(raw)), fields);
}

// Detection goes by validity: well-formed UTF-8 counts as UTF-8, and other input is read as
// Windows-1252. Plain ASCII and empty input are valid UTF-8.
void TestCsvRecord::textEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("text"); // decoded as detected

    QTest::newRow("ASCII") << QByteArray("GEN;NAV") << true << "GEN;NAV";
    QTest::newRow("empty") << QByteArray() << true << "";
    QTest::newRow("UTF-8") << QByteArray("N\xc3\xaemes") << true << QString::fromUtf8("N\u00eemes");
    QTest::newRow("UTF-8, four bytes") << QByteArray("\xf0\x9f\x98\x80") << true << QString::fromUtf8("\U0001F600");
    QTest::newRow("Windows-1252") << QByteArray("N\xeemes;CAF\xc9;\x80;\x9c") << false
                                  << QString::fromUtf8("N\u00eemes;CAF\u00c9;\u20ac;\u0153");
    // A slash written in two bytes where one is enough, which UTF-8 forbids. Each byte then stands
    // for a character of its own.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false << QString::fromUtf8("\u00c0\u00af");
    // The three bytes would encode U+D800, a surrogate, which UTF-8 excludes. Read singly, the
    // last one, 0x80, is the euro sign.
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false << QString::fromUtf8("\u00ed\u00a0\u20ac");
    QTest::newRow("cut short") << QByteArray("ab\xc3") << false << QString::fromUtf8("ab\u00c3");
    // A NUL byte is kept with what follows it, whichever the encoding.
    QTest::newRow("UTF-8 with NUL") << QByteArray("a\0\xc3\xa9" "b", 5) << true << QString::fromUtf8("a\0\u00e9b", 5);
    QTest::newRow("Windows-1252 with NUL") << QByteArray("a\0\xe9" "b", 4) << false << QString::fromUtf8("a\0\u00e9b", 5);
}

// Each row goes three ways: detectTextEncoding with decodeText, then decodeLine, then
// decodeLineText. They must agree on both the text and the encoding.
void TestCsvRecord::textEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    QFETCH(QString, text);
    const TextEncoding encoding = detectTextEncoding(bytes);
    QCOMPARE(encoding == TextEncoding::Utf8, utf8);
    QCOMPARE(decodeText(bytes, encoding), text);
    bool windows1252 = false;
    // The added blank and line end have to be trimmed off again without changing what is detected.
    QCOMPARE(CsvRecord::decodeLine(" " + bytes + "\r\n", &windows1252), text);
    QCOMPARE(windows1252, !utf8);
    // Set back, so that the value left by decodeLine cannot pass for an answer of decodeLineText.
    windows1252 = false;
    QCOMPARE(decodeLineText(bytes, &windows1252), text);
    QCOMPARE(windows1252, !utf8);
}

// Each line is decided on its own; line ends are kept as they are, and a line
// that is UTF-8 never clears what an earlier one set.
void TestCsvRecord::textEncodingByLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("windows1252");
    const QString e = QString::fromUtf8("\u00e9");
    QTest::newRow("empty") << QByteArray() << QString() << false;
    QTest::newRow("UTF-8 lines") << QByteArray("\xc3\xa9\n\xc3\xa9") << e + "\n" + e << false;
    QTest::newRow("UTF-8 then Windows-1252, LF") << QByteArray("N\xc3\xaemes\n\xff\n")
                                                 << QString::fromUtf8("N\u00eemes\n\u00ff\n") << true;
    // The first line sets the flag and the second, being UTF-8, must leave it set.
    QTest::newRow("Windows-1252 then UTF-8") << QByteArray("\xe9\n\xc3\xa9") << e + "\n" + e << true;
    // A lone CR ends a line as well. If it did not, \xe9, CR and \xc3\xa9 would be one
    // Windows-1252 line, and its last two bytes would come out as two characters instead of one é.
    QTest::newRow("CR LF and lone CR") << QByteArray("\xc3\xa9\r\n\xe9\r\xc3\xa9\r\n\r\n")
                                       << e + "\r\n" + e + "\r" + e + "\r\n\r\n" << true;
    // A sequence cut by a line end is no UTF-8 on either side.
    QTest::newRow("sequence cut by a line end") << QByteArray("\xc3\n\xa9") << QString::fromUtf8("\u00c3\n\u00a9")
                                                << true;
    // Lengths are given because the literals hold NUL bytes. Seven bytes go in; the expected text
    // takes eight as UTF-8, since \xe9 becomes two.
    QTest::newRow("NUL kept") << QByteArray("a\0\xc3\xa9\n\xe9\0", 7) << QString::fromUtf8("a\0\u00e9\n\u00e9\0", 8)
                              << true;
}

void TestCsvRecord::textEncodingByLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, windows1252);
    bool noted = false;
    QCOMPARE(decodeTextByLine(bytes, &noted), text);
    QCOMPARE(noted, windows1252);
    QCOMPARE(decodeTextByLine(bytes), text);
}

void TestCsvRecord::hex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("mixed case") << "0A0b" << true << QByteArray("\x0a\x0b");
    QTest::newRow("lower") << "0aff" << true << QByteArray("\x0a\xff");
    QTest::newRow("empty") << "" << true << QByteArray();
    QTest::newRow("odd") << "0a0" << false << QByteArray();
    QTest::newRow("not hex") << "0g" << false << QByteArray();
    QTest::newRow("space inside") << "0a 0b" << false << QByteArray();
    // A number parser would take the sign, so this row holds the decoder to hex digits.
    QTest::newRow("sign") << "-1" << false << QByteArray();
}

void TestCsvRecord::hex()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);
    // Starts with other bytes to show that the output is replaced in both outcomes: a refused text
    // must leave it empty, without the junk or the bytes decoded before the bad digit.
    QByteArray out("junk");
    QCOMPARE(CsvRecord::decodeHex(text, &out), ok);
    QCOMPARE(out, bytes);
    if (ok)
        QVERIFY(!out.isNull()); // an empty blob is stored as zero bytes, not NULL
}

// Fields are counted from 0 in the record and columns from 0 in the table, so column c of an
// addition is field c + 3. A Deletion's detail is a column index, while BadBlob and
// UnknownKeyColumn give a field index and TooShort gives the number of fields needed.
void TestCsvRecord::parse_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("detail"); // needed / keyColumn / badField

    using P = CsvRecord::Parsed;
    // 17 one-character values, one for each NAV column, make 3 + 17 = 20 fields.
    const QString nav17 = "GEN;NAV;+;" + QStringList(QVector<QString>(17, "v").toList()).join(';');
    QTest::newRow("NAV addition, 20 fields") << nav17 << int(P::Addition) << "NAV" << -1;
    // The last semicolon adds an empty 21st field, which is tolerated.
    QTest::newRow("NAV addition with trailing ;") << nav17 + ";" << int(P::Addition) << "NAV" << -1;
    // Cutting two characters takes off ";v" and leaves 19 fields.
    QTest::newRow("NAV addition, one value short") << nav17.left(nav17.size() - 2) << int(P::TooShort) << "NAV" << 20;
    QTest::newRow("SCN addition") << "M3D;SCN;+;k;1;2" << int(P::Addition) << "SCN" << -1;
    QTest::newRow("Pave addition") << "TXY;Pave;+;A1;3;0;4;0a0b" << int(P::Addition) << "Pave" << -1;
    // vTab is column 4 of Pave, hence field 7; three hex digits are no whole number of bytes.
    QTest::newRow("Pave bad blob") << "TXY;Pave;+;A1;3;0;4;0a0" << int(P::BadBlob) << "Pave" << 7;
    // The first blob, 00 in field 5, is good, so field 7 is the one reported.
    QTest::newRow("Arcs bad second blob") << "TXY;Arcs;+;A;1;00;2;zz;3;;4;" << int(P::BadBlob) << "Arcs" << 7;
    QTest::newRow("deletion") << "GEN;NAV;-;ukey; K1 " << int(P::Deletion) << "NAV" << 1;
    QTest::newRow("deletion, column with spaces") << "WPT;WPT;-; iden ;X" << int(P::Deletion) << "WPT" << 1;
    QTest::newRow("deletion, unknown column") << "GEN;NAV;-;ukey=1 OR 1;K" << int(P::UnknownKeyColumn) << "NAV" << 3;
    QTest::newRow("deletion, column in capitals") << "GEN;NAV;-;UKEY;K" << int(P::Deletion) << "NAV" << 1;
    QTest::newRow("whole table") << "GEN;NAV;-;ukey;;" << int(P::TableDeletion) << "NAV" << -1;
    // A blank key empties the whole table whether or not the column exists. If the column were
    // checked first, this record would be refused as UnknownKeyColumn.
    QTest::newRow("whole table, any column") << "GEN;NAV;-;nothing; " << int(P::TableDeletion) << "NAV" << -1;
    QTest::newRow("whole table, ASCII blanks") << "GEN;NAV;-;ukey; \t\v\f\r;" << int(P::TableDeletion) << "NAV" << -1;
    QTest::newRow("no-break space is a key") << QString("GEN;NAV;-;ukey;%1").arg(QChar(0x00a0)) << int(P::Deletion)
                                             << "NAV" << 1;
    // A whole-table deletion has a fifth field, though a blank one. Without it the record is
    // refused, so a line cut short does not empty a table.
    QTest::newRow("deletion, four fields") << "GEN;NAV;-;ukey" << int(P::TooShort) << "NAV" << 5;
    QTest::newRow("other operation") << "GEN;NAV;*;x" << int(P::OtherOperation) << "NAV" << -1;
    QTest::newRow("no operation") << "GEN;NAV" << int(P::TooShort) << "" << 3;
    QTest::newRow("keyword only") << "GEN" << int(P::TooShort) << "" << 3;
    // An unknown table is reported before the absent operation, whereas GEN;NAV above is TooShort.
    QTest::newRow("unknown table, two fields") << "GEN;XXX" << int(P::UnknownTable) << "" << -1;
    QTest::newRow("unknown table") << "GEN;WPT;+;a" << int(P::UnknownTable) << "" << -1;
    QTest::newRow("table with space") << "GEN; NAV;-;ukey;K" << int(P::UnknownTable) << "" << -1;
    QTest::newRow("injected table") << "GEN;NAV\" WHERE 1; --;-;ukey;K" << int(P::UnknownTable) << "" << -1;
    QTest::newRow("lower-case keyword") << "gen;NAV;-;ukey;K" << int(P::UnknownKeyword) << "" << -1;
    QTest::newRow("ROUTE keyword") << "ROUTE;SIDSTAR;-;strm;X" << int(P::UnknownKeyword) << "" << -1;
    QTest::newRow("RTE SIDSTAR deletion") << "RTE;SIDSTAR;-;strm;X" << int(P::Deletion) << "SIDSTAR" << 3;
    QTest::newRow("blank line") << "" << int(P::UnknownKeyword) << "" << -1;
    QTest::newRow("OSM") << "OSM;whatever" << int(P::Osm) << "" << -1;
    QTest::newRow("Light is OBJ's under OBJ") << "OBJ;Light;-;mod;M" << int(P::Deletion) << "Light" << 2;
    QTest::newRow("Light is TXY's under TXY") << "TXY;Light;-;vTab;M" << int(P::Deletion) << "Light" << 7;
}

void TestCsvRecord::parse()
{
    QFETCH(QString, line);
    QFETCH(int, status);
    QFETCH(QString, table);
    QFETCH(int, detail);

    const CsvRecord::Parsed p = CsvRecord::parse(CsvRecord::splitLine(line));
    QCOMPARE(int(p.status), status);
    // A result without a table has a null pointer, compared here as an empty name.
    QCOMPARE(p.table ? p.table->name : QString(), table);
    // Compares the one member that belongs to the status. The -1 in rows of other statuses is a
    // filler that is not read.
    switch (p.status) {
    case CsvRecord::Parsed::TooShort: QCOMPARE(p.needed, detail); break;
    case CsvRecord::Parsed::Deletion: QCOMPARE(p.keyColumn, detail); break;
    case CsvRecord::Parsed::BadBlob:
    case CsvRecord::Parsed::UnknownKeyColumn: QCOMPARE(p.badField, detail); break;
    default: break;
    }
}

// What a deletion record's key keeps: all but the ASCII blanks at its ends.
void TestCsvRecord::asciiBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    const QString nbsp(QChar(0x00a0));
    QTest::newRow("nothing to trim") << "K1" << "K1";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("spaces only") << "   " << "";
    QTest::newRow("every ASCII blank") << " \t\n\v\f\rK1 \t\n\v\f\r" << "K1";
    QTest::newRow("blank inside stays") << " K 1 " << "K 1";
    // The neighbours of the blank range are characters.
    QTest::newRow("backspace and shift out stay") << "\bK1\x0e" << "\bK1\x0e";
    // Trimming by Unicode whitespace would leave this key empty and turn the deletion of one key
    // into that of the whole table.
    QTest::newRow("no-break space alone") << nbsp << nbsp;
    QTest::newRow("no-break spaces around") << nbsp + "K1" + nbsp << nbsp + "K1" + nbsp;
    QTest::newRow("ideographic space stays") << QString(QChar(0x3000)) + "K1" << QString(QChar(0x3000)) + "K1";
}

void TestCsvRecord::asciiBlanks()
{
    QFETCH(QString, text);
    QTEST(CsvRecord::trimAsciiBlanks(text), "trimmed");
    // The closing semicolon keeps the text apart from the record's end, and ukey is a real column,
    // so the status depends on the trimmed key alone.
    const CsvRecord::Parsed p = CsvRecord::parse(CsvRecord::splitLine("GEN;NAV;-;ukey;" + text + ";"));
    QFETCH(QString, trimmed);
    QCOMPARE(int(p.status), int(trimmed.isEmpty() ? CsvRecord::Parsed::TableDeletion : CsvRecord::Parsed::Deletion));
    QCOMPARE(p.keyValue, trimmed);
}

// Key column as written in a deletion record -> the statement that runs
// ("" when the record is refused): the catalogue's spelling, whatever the record's.
void TestCsvRecord::keyColumnSpellings_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("statement");
    const QString navKey = R"(DELETE FROM "NAV" WHERE "ukey" = :value)";
    const QString paveKey = R"(DELETE FROM "Pave" WHERE "aKey" = :value)";
    QTest::newRow("as in the table") << "GEN;NAV;-;ukey;C2" << navKey;
    QTest::newRow("capitals") << "GEN;NAV;-;UKEY;C2" << navKey;
    // Blanks around the column name are dropped, unlike those around a table name.
    QTest::newRow("mixed, blanks around") << "GEN;NAV;-; uKeY ;C2" << navKey;
    QTest::newRow("lower case of a mixed name") << "TXY;Pave;-;akey;P1" << paveKey;
    QTest::newRow("capitals of a mixed name") << "TXY;Pave;-;AKEY;P1" << paveKey;
    QTest::newRow("other column") << "RTE;SIDSTAR;-;STRM;X" << R"(DELETE FROM "SIDSTAR" WHERE "strm" = :value)";
    // SQL folds ASCII letters only: signs that fold to a letter elsewhere are other names.
    QTest::newRow("Kelvin sign") << QString("TXY;Pave;-;a%1ey;P1").arg(QChar(0x212A)) << "";
    QTest::newRow("long s") << QString("RTE;SIDSTAR;-;%1trm;X").arg(QChar(0x17F)) << "";
    QTest::newRow("accented letter") << "GEN;NAV;-;uk\u00e9y;C2" << "";
    QTest::newRow("prefix only") << "GEN;NAV;-;uke;C2" << "";
    QTest::newRow("longer") << "GEN;NAV;-;ukeys;C2" << "";
}

void TestCsvRecord::keyColumnSpellings()
{
    QFETCH(QString, line);
    QFETCH(QString, statement);
    const CsvRecord::Parsed p = CsvRecord::parse(CsvRecord::splitLine(line));
    // An empty expectation means refusal, and a refused record has no key column to build a
    // statement from.
    if (statement.isEmpty()) {
        QCOMPARE(int(p.status), int(CsvRecord::Parsed::UnknownKeyColumn));
        return;
    }
    QCOMPARE(int(p.status), int(CsvRecord::Parsed::Deletion));
    // Built from the column index that parse found, which is why UKEY in the record still gives
    // "ukey" in the SQL.
    QCOMPARE(p.table->deleteStatement(p.keyColumn), statement);
}

// A text fits when it can stand between two semicolons on one line: a semicolon would split the
// field, and CR or LF would end the record. Commas and double quotes are ordinary characters.
void TestCsvRecord::fitsInField()
{
    QVERIFY(CsvRecord::fitsInField("Orly, Paris \"sud\""));
    QVERIFY(CsvRecord::fitsInField(""));
    QVERIFY(!CsvRecord::fitsInField("a;b"));
    QVERIFY(!CsvRecord::fitsInField("a\nb"));
    QVERIFY(!CsvRecord::fitsInField("a\r"));
}

// Runs without a GUI application, as no test here shows a window. The include below is needed
// because a Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCsvRecord)
#include "tst_csvrecord.moc"
