/*
 * Builds POD archives in memory, sound or damaged on purpose, and checks what CPodMgr reads from
 * them, then follows the values into aircraft records and the dock's widgets. PodWriter makes the
 * bytes, CPodMgr lists the entries and extracts one text at a time, and AircraftRecord picks its
 * values out of that text. The text of the last successful extraction stays until another
 * succeeds, so the order of calls matters. Simple tests share one temporary folder under different
 * file names; tests that search a simulator folder make their own, because a stray archive there
 * would change the list.
 */
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include "aircraftdock.h"
#include "aircraftrecord.h"
#include "cpodmgr.h"
#include "podwriter.h"

using PodWriter::Entry;

namespace {

// Gives an empty path when the file can't be written in full, and CPodMgr reports an empty path as
// invalid, so the calling test fails at its first check. The file is closed on return, before a
// reader opens it.
QString writeArchive(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Packs the entries with PodWriter and leaves the writing to the overload above. The default
// options give a sound archive.
QString writeArchive(const QTemporaryDir &dir, const QString &name, const QList<Entry> &entries,
                     const PodWriter::Options &options = PodWriter::Options())
{
    return writeArchive(dir, name, PodWriter::archive(entries, options));
}

// The bytes of a literal, zero bytes included.
template <int N> QByteArray raw(const char (&bytes)[N])
{
    // N counts the zero that ends the literal, hence N - 1. Building the array from the pointer
    // alone would stop at the first zero byte inside.
    return QByteArray(bytes, N - 1);
}

// Each tag stands on its own line with its value on the next, which is the layout findLine
// expects. The climb value is the one that ends up in speedVert. Passing "\r\n" as eol makes a
// text with CRLF line ends.
QByteArray svh(const QByteArray &acid, const QByteArray &max, const QByteArray &cruise, const QByteArray &climb,
               const QByteArray &app, const QByteArray &ceil, const QByteArray &eol = "\n")
{
    return "<acid>" + eol + acid + eol + "<048a>" + eol + max + eol + "<043a>" + eol + cruise + eol + "<045a>" + eol
           + climb + eol + "<044a>" + eol + app + eol + "<CEIL>" + eol + ceil + eol;
}

} // namespace

// The slots ending in _data supply rows for the test of the same name. The row tests write the
// same archive name again for each row, so a row replaces the file of the row before.
class TestPodMgr : public QObject
{
    Q_OBJECT
private slots:
    void headerAndDump();
    void entryNames_data();
    void entryNames();
    void noEntriesForZeroOrNegativeCount_data();
    void noEntriesForZeroOrNegativeCount();
    void extraction();
    void entryTextKeepsZeroBytes_data();
    void entryTextKeepsZeroBytes();
    void missingFile();
    void findLine_data();
    void findLine();
    void damagedArchive_data();
    void damagedArchive();

    void aircraftList();
    void largeEntryReadInPart_data();
    void largeEntryReadInPart();
    void svhValues_data();
    void svhValues();
    void dockShowsTheNamedType();
    void demoAircraftSet();

private:
    // Lives as long as the test object, so files written by one test are still there for the next;
    // file names must differ between tests.
    QTemporaryDir m_dir;
};

void TestPodMgr::headerAndDump()
{
    PodWriter::Options options;
    options.magic = "POD3";
    options.comment = "abc";
    options.second = "second";
    options.third = "third";
    const QString path = writeArchive(m_dir, "header.pod", {{"one.NFO", "x"}, {"two.SVH", "yy"}}, options);
    CPodMgr pod(path);
    QVERIFY(pod.isValid());
    QCOMPARE(pod.magic(), QString("POD3"));
    // The comment is a field of fixed width and its padding is not trimmed: "abc" is followed by
    // 77 zero characters.
    QCOMPARE(pod.comment().size(), 80);
    QCOMPARE(pod.comment().left(3), QString("abc"));
    QCOMPARE(pod.comment().mid(3), QString(77, QChar(0)));
    QCOMPARE(pod.entryCount(), 2);
    // Entry data starts at 276. The two entries hold 1 and 2 bytes, so the second begins at 277
    // and the index at 279.
    QCOMPARE(pod.indexOffset(), 276 + 3);
    QCOMPARE(pod.entries().size(), 2);
    QCOMPARE(pod.entries().at(1)->offset, 277);
    QCOMPARE(pod.entries().at(1)->size, 2);

    const QStringList lines = pod.dump().split('\n');
    QCOMPARE(lines.size(), 7);  // six lines, each ended by a line feed
    QCOMPARE(lines.at(0), QString("POD3"));
    // Only the first six letters are compared, so whatever pads the field after them doesn't
    // matter.
    QCOMPARE(lines.at(2).left(6), QString("second"));
    QCOMPARE(lines.at(4), QString("one.NFO"));
    QCOMPARE(lines.at(5), QString("two.SVH"));
    QCOMPARE(lines.at(6), QString());
}

void TestPodMgr::entryNames_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("secondName");
    QTest::newRow("plain") << QByteArray("a/b.NFO") << QByteArray("c.SVH") << "a/b.NFO" << "c.SVH";
    // An empty name is just its terminator; the name after it must still be found in the right
    // place.
    QTest::newRow("empty name") << QByteArray() << QByteArray("c.SVH") << "" << "c.SVH";
    // Names are read byte by byte as ASCII, and each byte above 0x7F becomes one replacement
    // character. The second name would be valid UTF-8 with three letters, yet it gives five
    // characters, four of them replacements.
    QTest::newRow("byte above 0x7F") << QByteArray("caf\xe9.NFO") << QByteArray("\xc3\xa9t\xc3\xa9")
                                     << QString("caf\uFFFD.NFO") << QString("\uFFFD\uFFFDt\uFFFD\uFFFD");
}

void TestPodMgr::entryNames()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QString, firstName);
    QFETCH(QString, secondName);
    CPodMgr pod(writeArchive(m_dir, "names.pod", {{first, "1"}, {second, "2"}}));
    QVERIFY(pod.isValid());
    QCOMPARE(pod.entries().size(), 2);
    QCOMPARE(pod.entries().at(0)->name, firstName);
    QCOMPARE(pod.entries().at(1)->name, secondName);
}

void TestPodMgr::noEntriesForZeroOrNegativeCount_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -3;
}

// The header claims the given count although the archive holds one entry. Zero or less means an
// archive without entries, which is still valid; a count that is too large makes the archive
// invalid, as damagedArchive shows.
void TestPodMgr::noEntriesForZeroOrNegativeCount()
{
    QFETCH(int, count);
    PodWriter::Options options;
    options.entryCount = count;
    CPodMgr pod(writeArchive(m_dir, "count.pod", {{"a.NFO", "<make>\nA\n"}}, options));
    QVERIFY(pod.isValid());
    QVERIFY(pod.entries().isEmpty());
    QVERIFY(!pod.extractText("NFO"));
}

// extractText picks an entry by its case-sensitive suffix, and extractTextByName by its full name.
// The four entries have one name in small letters between two in capitals, which shows both the
// case rule and that the last match wins.
void TestPodMgr::extraction()
{
    const QString path = writeArchive(m_dir, "extract.pod",
                                      {{"first.NFO", "first"},
                                       {"lower.nfo", "lower"},
                                       {"bom.TXT", "\xEF\xBB\xBFwith bom \xff"},
                                       {"second.NFO", "second"}});
    CPodMgr pod(path);
    QVERIFY(pod.extractText("NFO"));
    QCOMPARE(pod.text(), QString("second"));  // the later entry wins

    QVERIFY(!pod.extractText("SVH"));
    QCOMPARE(pod.text(), QString("second"));  // a failed extraction keeps the text

    QVERIFY(pod.extractText("nfo"));
    QCOMPARE(pod.text(), QString("lower"));

    QVERIFY(pod.extractText("TXT"));
    // The byte-order mark is dropped, and a byte that is not valid UTF-8 becomes a replacement
    // character.
    QCOMPARE(pod.text(), QString("with bom \uFFFD"));

    pod.extractTextByName("first.NFO");
    QCOMPARE(pod.text(), QString("first"));
    // "NFO" is a suffix and no entry's full name, so nothing is extracted and the text stays.
    pod.extractTextByName("NFO");
    QCOMPARE(pod.text(), QString("first"));

    // A new reader has no earlier text to keep, so a failed extraction leaves it empty.
    CPodMgr fresh(path);
    QVERIFY(!fresh.extractText("SVH"));
    QCOMPARE(fresh.text(), QString());
}

void TestPodMgr::entryTextKeepsZeroBytes_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("make");
    // Added as a character of its own, because a QString made from a plain literal ends at the
    // first zero byte.
    const QChar nul(0);
    QTest::newRow("inside the value") << raw("<make>\nBEFORE\0AFTER\n")
                                      << QString("<make>\nBEFORE") + nul + "AFTER\n" << QString("BEFORE") + nul + "AFTER";
    // The tag is found even behind a zero byte, since findLine looks for the key anywhere in a
    // line.
    QTest::newRow("first byte") << raw("\0<make>\nBravo\n") << nul + QString("<make>\nBravo\n") << "Bravo";
    QTest::newRow("after the byte-order mark") << raw("\xEF\xBB\xBF\0<make>\nC\n")
                                               << nul + QString("<make>\nC\n") << "C";
    QTest::newRow("last byte") << raw("<make>\nD\n\0") << QString("<make>\nD\n") + nul << "D";
}

// Text must be built from the entry's length and not as a zero-terminated string, or everything
// after the first zero would be lost. The make is checked through the aircraft list as well, which
// reads the archive again from its path.
void TestPodMgr::entryTextKeepsZeroBytes()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, text);
    QFETCH(QString, make);
    QTemporaryDir sim;
    const QString path = sim.filePath("Aircraft/Zero/zero.pod");
    QVERIFY(PodWriter::write(path, {{"Z.NFO", entry}, {"Z.SVH", svh("F-ZERO", "1", "2", "3", "4", "5")}}));
    CPodMgr pod(path);
    QVERIFY(pod.extractText("NFO"));
    QCOMPARE(pod.text(), text);

    // The aircraft list shows the type read past the zero byte.
    const QList<AircraftRecord> records = loadAircraftRecords(sim.path());
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0).make, make);
}

// A missing file and an empty name both give an object that can still be called: it is invalid,
// has no entries, and its lookups give false or an empty string.
void TestPodMgr::missingFile()
{
    CPodMgr missing(m_dir.filePath("nothing-here.pod"));
    QVERIFY(!missing.isValid());
    QVERIFY(!missing.readDirectory());
    QVERIFY(!missing.extractText("NFO"));
    QCOMPARE(missing.findLine("<make>"), QString());

    CPodMgr unnamed(QString(""));
    QVERIFY(!unnamed.isValid());
    QVERIFY(unnamed.entries().isEmpty());
}

// findLine returns the line after the first line that contains the key, blanks included; trimming
// is left to the aircraft record. An empty result can mean a missing key, a key on the last line
// or an empty line after it, and callers can't tell these apart.
void TestPodMgr::findLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("line");
    QTest::newRow("simple") << QByteArray("<make>\nAlpha\n") << "<make>" << "Alpha";
    QTest::newRow("crlf") << QByteArray("<make>\r\n Alpha \r\n") << "<make>" << " Alpha ";
    QTest::newRow("key inside a line") << QByteArray("x <make> y\nAlpha\n") << "<make>" << "Alpha";
    QTest::newRow("key twice") << QByteArray("<make>\nA\n<make>\nB\n") << "<make>" << "A";
    QTest::newRow("key on last line") << QByteArray("a\n<make>") << "<make>" << "";
    QTest::newRow("no line feed") << QByteArray("<make>Alpha") << "<make>" << "";
    QTest::newRow("empty line after") << QByteArray("<make>\n\nAlpha\n") << "<make>" << "";
    QTest::newRow("case-sensitive") << QByteArray("<MAKE>\nAlpha\n") << "<make>" << "";
}

void TestPodMgr::findLine()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, key);
    QFETCH(QString, line);
    CPodMgr pod(writeArchive(m_dir, "find.pod", {{"a.NFO", text}}));
    QVERIFY(pod.extractText("NFO"));
    QCOMPARE(pod.findLine(key), line);
    // Carriage returns are taken out during extraction, so a CRLF text gives the same lines as one
    // with plain line feeds.
    QVERIFY(!pod.text().contains('\r'));
}

void TestPodMgr::damagedArchive_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("svhFound");
    QTest::addColumn<QString>("svhText");

    const QList<Entry> entries = {{"A.NFO", "<make>\nAlpha\n"}, {"B.SVH", "<acid>\nF-TEST\n"}};
    // The two entry texts are 13 and 14 bytes long, so the index starts at 303. The truncating
    // rows count from here: a cut at 333 falls inside the index, and one at 343 leaves no names.
    const qint32 indexOffset = 276 + 13 + 14;
    // Starts from fresh default options for every row, so a row differs from the sound archive
    // only in the fields it changes.
    auto with = [&](auto change) {
        PodWriter::Options options;
        change(options);
        return PodWriter::archive(entries, options);
    };
    using O = PodWriter::Options;

    QTest::newRow("sound") << with([](O &) {}) << true << true << "<acid>\nF-TEST\n";
    // Damage to the header, the index or the names makes the whole archive invalid.
    QTest::newRow("empty file") << with([](O &o) { o.truncateAt = 0; }) << false << false << "";
    QTest::newRow("header cut short") << with([](O &o) { o.truncateAt = 200; }) << false << false << "";
    QTest::newRow("index cut short") << with([=](O &o) { o.truncateAt = indexOffset + 30; }) << false << false << "";
    QTest::newRow("names missing") << with([=](O &o) { o.truncateAt = indexOffset + 40; }) << false << false << "";
    QTest::newRow("name without terminator") << with([](O &o) { o.unterminatedLastName = true; }) << false << false << "";
    QTest::newRow("huge count") << with([](O &o) { o.entryCount = 0x7fffffff; }) << false << false << "";
    QTest::newRow("count beyond the index") << with([](O &o) { o.entryCount = 3; }) << false << false << "";
    QTest::newRow("negative index offset") << with([](O &o) { o.indexOffset = -20; }) << false << false << "";
    QTest::newRow("index offset past the end") << with([](O &o) { o.indexOffset = 1000000; }) << false << false << "";
    // From here on only the second entry, B.SVH, is damaged. The archive stays valid and its first
    // entry must still be readable.
    QTest::newRow("entry offset past the end") << with([](O &o) { o.entryOffset[1] = 1 << 30; }) << true << false << "";
    QTest::newRow("negative entry offset") << with([](O &o) { o.entryOffset[1] = -4; }) << true << false << "";
    QTest::newRow("negative entry size") << with([](O &o) { o.entrySize[1] = -5; }) << true << false << "";
    QTest::newRow("entry runs past the end") << with([](O &o) { o.entrySize[1] = 100000; }) << true << false << "";
    // In 32 bits the sum 0x7ffffff0 + 0x7ffffff0 wraps around to -32, which would pass a simple
    // check against the file size.
    QTest::newRow("offset plus size overflows") << with([](O &o) { o.entryOffset[1] = 0x7ffffff0; o.entrySize[1] = 0x7ffffff0; })
                                                << true << false << "";
    // A size of zero is not damage: the extraction succeeds and replaces the earlier text with an
    // empty one.
    QTest::newRow("empty entry") << with([](O &o) { o.entrySize[1] = 0; }) << true << true << "";
}

void TestPodMgr::damagedArchive()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    QFETCH(bool, svhFound);
    QFETCH(QString, svhText);

    CPodMgr pod(writeArchive(m_dir, "damaged.pod", bytes));
    QCOMPARE(pod.isValid(), accepted);
    if (!accepted) {
        QVERIFY(pod.entries().isEmpty());
        QVERIFY(!pod.extractText("NFO"));
        QVERIFY(!pod.extractText("SVH"));
        QCOMPARE(pod.text(), QString());
        return;
    }
    // A damaged entry is still listed; it is only refused when its text is asked for.
    QCOMPARE(pod.entries().size(), 2);
    // Extracted before the SVH entry so that there is an earlier text, which the last check needs
    // when the SVH entry is refused.
    QVERIFY(pod.extractText("NFO"));
    QCOMPARE(pod.findLine("<make>"), QString("Alpha"));
    QCOMPARE(pod.extractText("SVH"), svhFound);
    // A refused entry leaves the text of the previous extraction.
    QCOMPARE(pod.text(), svhFound ? svhText : QString("<make>\nAlpha\n"));
}

// Builds a small simulator folder in which each archive stands for one rule of the search or of
// the reading, then checks the paths found and the records made from them separately.
void TestPodMgr::aircraftList()
{
    QTemporaryDir sim;
    const QString aircraft = sim.filePath("Aircraft");
    QVERIFY(PodWriter::write(aircraft + "/Alpha/alpha.pod",
                             {{"ALPHA.NFO", "<make>\r\n  Alpha A1  \r\n"},
                              {"ALPHA.SVH", svh("F-AAAA", "150", "130", "700", "70", "12000", "\r\n")}}));
    QVERIFY(PodWriter::write(aircraft + "/Deep/er/still/BRAVO.POD",
                             {{"B.NFO", "<make>\nBravo\n"}, {"B.SVH", svh("F-BBBB", "160", "140", "800", "75", "15000")}}));
    // No SVH entry: the tags in the NFO text must not be taken for the aircraft's values.
    QVERIFY(PodWriter::write(aircraft + "/Charlie/charlie.pod",
                             {{"C.NFO", "<make>\nCharlie\n" + svh("NOT-SVH", "1", "2", "3", "4", "5")}}));
    PodWriter::Options broken;
    broken.truncateAt = 100;
    QVERIFY(PodWriter::write(aircraft + "/Broken/broken.pod", {{"X.NFO", "<make>\nBroken\n"}}, broken));
    // The file suffix is matched in any case: .pod, .POD and .Pod are all found.
    QVERIFY(PodWriter::write(aircraft + "/Delta/delta.Pod", {{"D.SVH", svh("F-DDDD", "170", "150", "900", "80", "16000")}}));
    // None of the next three may be listed: an archive in a hidden folder, one with another suffix
    // although its content is sound, and a symbolic link to an archive that is already found.
    QVERIFY(PodWriter::write(aircraft + "/.hidden/hidden.pod", {{"H.NFO", "<make>\nHidden\n"}}));
    QVERIFY(PodWriter::write(aircraft + "/Echo/notes.txt", {{"E.NFO", "<make>\nEcho\n"}}));
    QVERIFY(QFile::link(aircraft + "/Alpha/alpha.pod", aircraft + "/Echo/link.pod"));

    const QStringList paths = findPodArchives(aircraft);
    // The paths come sorted, and the broken archive is among them because the search goes by name
    // and doesn't open the files.
    QCOMPARE(paths, QStringList() << aircraft + "/Alpha/alpha.pod" << aircraft + "/Broken/broken.pod"
                                  << aircraft + "/Charlie/charlie.pod" << aircraft + "/Deep/er/still/BRAVO.POD"
                                  << aircraft + "/Delta/delta.Pod");

    const QList<AircraftRecord> records = loadAircraftRecords(sim.path());
    QCOMPARE(records.size(), 4);  // the broken archive is passed over, the others follow it
    QCOMPARE(records.at(0).make, QString("Alpha A1"));
    QCOMPARE(records.at(0).acid, QString("F-AAAA"));
    QCOMPARE(records.at(0).speedMax, 150);
    QCOMPARE(records.at(0).speedCruise, 130);
    QCOMPARE(records.at(0).speedVert, 700);
    QCOMPARE(records.at(0).speedApp, 70);
    QCOMPARE(records.at(0).ceiling, 12000);
    // No SVH tag supplies this value, so it keeps its initial 0.
    QCOMPARE(records.at(0).altCruise, 0);

    QCOMPARE(records.at(1).make, QString("Charlie"));
    QCOMPARE(records.at(1).acid, QString());
    QCOMPARE(records.at(1).speedMax, 0);
    QCOMPARE(records.at(1).speedCruise, 0);
    QCOMPARE(records.at(1).ceiling, 0);

    // Records follow the order of the paths and not of the makes: Bravo lies under Deep, which
    // sorts after Charlie.
    QCOMPARE(records.at(2).make, QString("Bravo"));
    QCOMPARE(records.at(2).ceiling, 15000);

    QCOMPARE(records.at(3).make, QString());  // no NFO entry
    QCOMPARE(records.at(3).acid, QString("F-DDDD"));
    QCOMPARE(records.at(3).speedCruise, 150);

    QVERIFY(loadAircraftRecords(sim.filePath("no-such-simulator")).isEmpty());
}

// An SVH text of size bytes: its values first, padding lines, then "<CEIL>" and
// its value line "12000" at the very end.
QByteArray svhOfSize(int size)
{
    QByteArray text = "<acid>\nF-BIG\n<043a>\n130\n";
    const QByteArray tail = "<CEIL>\n12000\n";
    // Needs a size of at least 37, the 24 bytes of the first values plus the 13 of the tail; for
    // less, the text comes out longer than asked.
    while (text.size() + tail.size() < size) {
        const int room = size - text.size() - tail.size();
        const int line = qMin(room, 1000);
        // A padding line needs two bytes for ";" and the line feed, so a single remaining byte is
        // filled with a bare line feed. Otherwise the text would end up one byte too long.
        text += line == 1 ? QByteArray("\n") : ";" + QByteArray(line - 2, 'x') + "\n";
    }
    return text + tail;
}

// Of an entry larger than the bound only its first whole lines are read, and
// the entry is named: on both sides of the bound, and with the bound inside a
// value line.
void TestPodMgr::largeEntryReadInPart_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("ceiling"); // the value at the end of the text
    QTest::addColumn<bool>("cut");
    // Taken from CPodMgr so that the rows stay on both sides of the bound if it changes.
    const int bound = CPodMgr::maxEntryBytes;
    QTest::newRow("a byte short of the bound") << bound - 1 << 12000 << false;
    QTest::newRow("at the bound") << bound << 12000 << false;
    // The value line "12000\n" ends a byte past the bound: read, it would be 1200.
    QTest::newRow("a byte past the bound") << bound + 1 << 0 << true;
    // Here neither "<CEIL>" nor its value lies in the part that is read. One byte past the bound,
    // the tag is read but its unfinished value line is dropped; both cases give a ceiling of 0.
    QTest::newRow("far past the bound") << bound * 8 << 0 << true;
}

void TestPodMgr::largeEntryReadInPart()
{
    QFETCH(int, size);
    QFETCH(int, ceiling);
    QFETCH(bool, cut);
    const QByteArray text = svhOfSize(size);
    // Guards the rows: one byte more or less here would move the text to the other side of the
    // bound.
    QCOMPARE(text.size(), size);
    QTemporaryDir sim;
    const QString path = sim.filePath("Aircraft/Big/big.pod");
    QVERIFY(PodWriter::write(path, {{"BIG.NFO", "<make>\nBig\n"}, {"BIG.SVH", text}}));

    QList<CutPodEntry> cutEntries;
    const QList<AircraftRecord> records = loadAircraftRecords(sim.path(), &cutEntries);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0).make, QString("Big"));
    // These values stand at the start of the text, so they are read whether the entry is cut or
    // not.
    QCOMPARE(records.at(0).acid, QString("F-BIG"));
    QCOMPARE(records.at(0).speedCruise, 130);
    QCOMPARE(records.at(0).ceiling, ceiling);
    QCOMPARE(cutEntries.size(), cut ? 1 : 0);
    if (cut) {
        QCOMPARE(cutEntries.at(0).archive, path);
        QCOMPARE(cutEntries.at(0).entry, QString("BIG.SVH"));
        // The size reported is that of the whole entry and not of the part that was read.
        QCOMPARE(cutEntries.at(0).size, qint64(size));
    }

    CPodMgr pod(path);
    QVERIFY(pod.extractText("SVH"));
    QVERIFY(pod.text().size() <= CPodMgr::maxEntryBytes);
    // A cut falls back to the last line feed within the bound, so a value is never read from half
    // a line.
    QVERIFY(pod.text().endsWith('\n'));
    QCOMPARE(pod.cutEntries(), cut ? QStringList{"BIG.SVH"} : QStringList());
}

void TestPodMgr::svhValues_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("number");
    QTest::newRow("plain") << QByteArray("130") << 130;
    QTest::newRow("spaces around") << QByteArray("  130\t") << 130;
    QTest::newRow("negative") << QByteArray("-250") << -250;
    QTest::newRow("plus sign") << QByteArray("+90") << 90;
    // Values are read as whole numbers only: "125.5" is not shortened to 125 but gives 0, like
    // text, an empty line or a number too large for an int.
    QTest::newRow("decimals") << QByteArray("125.5") << 0;
    QTest::newRow("out of range") << QByteArray("99999999999") << 0;
    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("text") << QByteArray("fast") << 0;
}

void TestPodMgr::svhValues()
{
    QFETCH(QByteArray, value);
    QFETCH(int, number);
    // The row's value goes into the cruise field. Its neighbours get different numbers, so a
    // mix-up of tags would show.
    CPodMgr pod(writeArchive(m_dir, "svh.pod", {{"A.SVH", svh(" F-ABCD ", "1", value, "3", "4", "5")}}));
    // readSVH works on the text the reader currently holds, so the extraction has to come first.
    QVERIFY(pod.extractText("SVH"));
    AircraftRecord record;
    // Set beforehand to show that readSVH leaves alone the fields for which the SVH text has no
    // tag.
    record.make = "kept";
    record.altCruise = 9000;
    record.readSVH(&pod);
    QCOMPARE(record.speedCruise, number);
    QCOMPARE(record.acid, QString("F-ABCD"));
    QCOMPARE(record.speedMax, 1);
    QCOMPARE(record.speedVert, 3);
    QCOMPARE(record.speedApp, 4);
    QCOMPARE(record.ceiling, 5);
    QCOMPARE(record.make, QString("kept"));
    QCOMPARE(record.altCruise, 9000);
}

void TestPodMgr::dockShowsTheNamedType()
{
    QComboBox type;
    QLineEdit number, speedMax, speedCruise, speedApp, ceiling;
    // Filled by position, so the order has to match the members of AircraftDockWidgets. The struct
    // holds pointers, and the widgets above must outlive it.
    const AircraftDockWidgets dock{&type, &number, &speedMax, &speedCruise, &speedApp, &ceiling};
    const QList<QLineEdit *> edits{&number, &speedMax, &speedCruise, &speedApp, &ceiling};

    for (QLineEdit *edit : edits)
        edit->setText("before");
    fillAircraftDock(dock, {});
    QCOMPARE(type.count(), 0);
    // An empty combo box has the index -1, which is refused, and the edits keep what they showed.
    QVERIFY(!showAircraftAt(dock, {}, type.currentIndex()));
    for (QLineEdit *edit : edits)
        QCOMPARE(edit->text(), QString("before"));

    AircraftRecord first;
    first.make = "Twin";
    first.acid = "F-ONE";
    first.speedMax = 150;
    first.speedCruise = 130;
    first.speedApp = -70;
    first.ceiling = 12000;
    // Both records have the same make, so the combo box shows "Twin" twice and only the index can
    // tell them apart; a lookup by text would always find the first.
    AircraftRecord second = first;
    second.acid = "F-TWO";
    second.speedMax = 250;
    second.ceiling = 24000;
    const QList<AircraftRecord> records{first, second};

    fillAircraftDock(dock, records);
    QCOMPARE(type.count(), 2);
    QCOMPARE(type.itemText(0), QString("Twin"));
    QCOMPARE(type.itemText(1), QString("Twin"));
    QCOMPARE(type.currentIndex(), 0);
    // The edits show the type the combo box names, not the last archive read.
    QCOMPARE(number.text(), QString("F-ONE"));
    QCOMPARE(speedMax.text(), QString("150"));
    QCOMPARE(speedCruise.text(), QString("130"));
    QCOMPARE(speedApp.text(), QString("-70"));
    QCOMPARE(ceiling.text(), QString("12000"));

    QVERIFY(showAircraftAt(dock, records, 1));
    QCOMPARE(number.text(), QString("F-TWO"));
    QCOMPARE(speedMax.text(), QString("250"));
    QCOMPARE(ceiling.text(), QString("24000"));

    // With two records the valid indexes are 0 and 1. Either side of that range is refused and the
    // edits still show the second aircraft.
    QVERIFY(!showAircraftAt(dock, records, 2));
    QVERIFY(!showAircraftAt(dock, records, -1));
    QCOMPARE(number.text(), QString("F-TWO"));
}

void TestPodMgr::demoAircraftSet()
{
    QTemporaryDir sim;
    QStringList written;
    QVERIFY(PodWriter::writeDemoAircraft(sim.filePath("Aircraft"), &written));
    QVERIFY(written.size() >= 2);
    const QList<AircraftRecord> records = loadAircraftRecords(sim.path());
    // Each archive written must give exactly one record, so none of the demo files may be broken
    // or fall outside the search.
    QCOMPARE(records.size(), written.size());
    QSet<QString> makes;
    for (const AircraftRecord &record : records) {
        QVERIFY(!record.make.isEmpty());
        QVERIFY(!record.acid.isEmpty());
        // The demo speeds must be ordered: maximum above cruise, cruise above approach, and
        // approach above zero.
        QVERIFY(record.speedMax > record.speedCruise);
        QVERIFY(record.speedCruise > record.speedApp);
        QVERIFY(record.speedApp > 0);
        QVERIFY(record.speedVert > 0);
        QVERIFY(record.ceiling > 0);
        makes.insert(record.make);
    }
    // The set drops duplicates, so equal sizes mean that no two demo aircraft share a make.
    QCOMPARE(makes.size(), records.size());
}

// The dock test creates widgets, so this needs the full application object and not the guiless
// main.
QTEST_MAIN(TestPodMgr)
#include "tst_podmgr.moc"
