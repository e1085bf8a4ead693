// Every file the program replaces, under the faults of a real disk: the write
// is reported as failed and what stood there before is left whole.
#include <QtTest>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "ciodatabase.h"
#include "cnavglobalvar.h"
#include "csvfixture.h"
#include "exportfolder.h"
#include "exportrecord.h"
#include "filesizelimit.h"
#include "lockedfolder.h"
#include "modaldialog.h"
#include "planfiles.h"
#include "savefile.h"
#include "startsituation.h"

namespace {

enum class Fault {
    None,
    FullDisk,
    FillsMidWrite,
    Folder,
    Device,
    LockedFolder,       // the folder takes no new file, the file stays writable
    LockedFolderFills,  // the same, and the disk fills while the file is written in place
    NoTempFolder,       // TMPDIR names no usable folder
    LockedFolderNoTemp, // both
};

// An unreadable file yields a marker text and not an empty array, so a failed comparison tells a
// file that cannot be opened from one that was emptied.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool isCharDevice(const QString &path)
{
    struct stat st;
    // The fields of st are filled only when stat returns 0, so the result is tested before the
    // mode is read.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

// The entries of the target's folder that begin with its name: the target
// alone, never a temporary file left behind.
QStringList targetEntries(const QString &target)
{
    const QFileInfo info(target);
    // The pattern export.csv* also catches a leftover such as export.csv.a1B2c3. The System flag
    // is needed because QDir otherwise leaves device nodes out, and the device rows would then
    // find no entry at all.
    return QDir(info.path()).entryList(QStringList{info.fileName() + QLatin1Char('*')},
                                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The reason the system gives for a write past the file-size limit.
QString fileTooLarge()
{
    return QString::fromLocal8Bit(std::strerror(EFBIG));
}

// Lines are added until the text reaches 16000 bytes. The longest is 36 bytes, so the result stays
// below 16036 and thus under the 16384 of a 16 KiB buffer: such a text can sit wholly in the
// buffer, and a failure shows only when it is flushed.
QByteArray bigIni()
{
    QByteArray ini = "[SQL]\r\nGENDB=SQL\r\nstartupSituation=Saved Simulations/OLD.SIT\r\n";
    for (int i = 0; ini.size() < 16000; ++i)
        ini += "key" + QByteArray::number(i) + "=some value of the simulator\r\n";
    return ini;
}

} // namespace

// QtTest carries the column values in QVariant, so the enum must be known as a metatype before
// addColumn and QFETCH use it.
Q_DECLARE_METATYPE(Fault)

class TestWriteFaults : public QObject
{
    Q_OBJECT

    QString m_startDir;

private slots:
    // The settings row moves the process into a temporary folder that is deleted when the test
    // function returns, so the directory is noted before each row and restored after it.
    void init() { m_startDir = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(m_startDir); }

    void oldDataStaysWhole_data();
    void oldDataStaysWhole();
    void exportRecordMakesDataFolder();
    void inPlaceWriteBack_data();
    void inPlaceWriteBack();
};

void TestWriteFaults::oldDataStaysWhole_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<Fault>("fault");
    const QStringList writers{"simulator ini", "export record", "flight plan", "settings file",
                              "NAV export",    "WPT export",    "M3D export",  "OBJ export"};
    const QList<QPair<const char *, Fault>> faults{
        {"written", Fault::None},
        {"full disk", Fault::FullDisk},
        {"disk fills mid-write", Fault::FillsMidWrite},
        {"folder in its place", Fault::Folder},
        {"device in its place", Fault::Device},
        {"folder takes no new file", Fault::LockedFolder},
        {"folder takes no new file, disk fills mid-write", Fault::LockedFolderFills},
        {"no temporary folder", Fault::NoTempFolder},
        {"folder takes no new file, no temporary folder", Fault::LockedFolderNoTemp}};
    for (const QString &w : writers)
        for (const auto &f : faults)
            QTest::newRow(qPrintable(w + QStringLiteral(", ") + QLatin1String(f.first))) << w << f.second;
}

void TestWriteFaults::oldDataStaysWhole()
{
    QFETCH(QString, writer);
    QFETCH(Fault, fault);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());

    std::unique_ptr<CsvImportFixture> db;
    std::unique_ptr<ExportFolder> data;
    QString target = tmp.filePath(QStringLiteral("export.csv"));
    QByteArray oldBytes = "an older file of that name, which must survive a failed write\n";
    std::function<bool()> write;
    bool claimsResult = true; // false: the writer reports only through a box
    QString reason;           // what a writer that gives one says of its failure
    QStringList doneBoxes;
    QStringList failedBoxes;

    auto exporter = [&](const std::function<bool(CIODataBase &)> &run) {
        db.reset(new CsvImportFixture);
        write = [run] {
            CIODataBase io;
            return run(io);
        };
    };
    if (writer == "simulator ini") {
        target = tmp.filePath(QStringLiteral("Arvandel.ini"));
        oldBytes = bigIni(); // under the device's 16 KiB buffer, the case that emptied inis
        write = [&] {
            return setStartupSituation(target, QStringLiteral("PARIS ORLY.SIT"), &reason) == IniRewrite::Written;
        };
    } else if (writer == "export record") {
        data.reset(new ExportFolder);
        QVERIFY(data->make());
        target = data->file(QStringLiteral("QTFAULT"));
        write = [&] {
            return writeExportRecord(QStringLiteral("QTFAULT"), QString(10000, QLatin1Char('r')), nullptr, &reason);
        };
    } else if (writer == "flight plan") {
        target = tmp.filePath(QStringLiteral("A_B.fpl"));
        write = [&] {
            QStringList pieces;
            for (int i = 0; i < 200; ++i)
                pieces << QStringLiteral("\t\t<name> -- line %1\n").arg(i);
            return writeTextPieces(target, pieces, &reason);
        };
    } else if (writer == "settings file") {
        target = tmp.filePath(QStringLiteral("brisanel.ini"));
        // Keys of other programs, of every kind QSettings reads, are kept.
        oldBytes = "[view]\nzoom=4\n\n[other]\nkeep=yes\nlist=a, b, c\nbytes=@ByteArray(\\0\\x1)\n";
        QVERIFY(QDir::setCurrent(tmp.path()));
        write = [] {
            CNavGlobalVar *settings = CNavGlobalVar::instance();
            settings->m_zoom = 1.0 / 3;
            settings->m_mapCenter = QPointF(2.123456789012345, -48.98765);
            CNavGlobalVar::release();
            return true;
        };
        claimsResult = false;
        failedBoxes = QStringList{"Enregistrement des paramètres"};
    } else if (writer == "NAV export" || writer == "WPT export") {
        const bool nav = writer == "NAV export";
        const FixtureDb::Kind kind = nav ? FixtureDb::GEN : FixtureDb::WPT;
        exporter([&, nav, kind](CIODataBase &io) {
            return nav ? io.exportAllNAV(db->name(kind), target) : io.exportAllWPT(db->name(kind), target);
        });
        const QString table = nav ? QStringLiteral("NAV") : QStringLiteral("WPT");
        for (int seed = 1; seed <= 50; ++seed)
            QVERIFY(FixtureDb::insertRow(db->db(kind), table, FixtureDb::distinctRow(kind, table, seed)));
        doneBoxes = QStringList{"Exportation"};
    } else if (writer == "M3D export") {
        exporter([&](CIODataBase &io) { return io.exportM3D(db->name(FixtureDb::M3D), "house", target); });
        QVariantMap model = FixtureDb::distinctRow(FixtureDb::M3D, "MOD", 1);
        model["name"] = "house";
        QVERIFY(FixtureDb::insertRow(db->db(FixtureDb::M3D), "MOD", model));
        doneBoxes = QStringList{""};
    } else if (writer == "OBJ export") {
        exporter([&](CIODataBase &io) {
            return io.exportOBJ(db->name(FixtureDb::OBJ), QDir(tmp.path()), "p", target);
        });
        for (int seed = 1; seed <= 3; ++seed) {
            QVariantMap scene = FixtureDb::distinctRow(FixtureDb::OBJ, "FNM", seed);
            scene["scene"] = "p";
            scene["scnno"] = 4;
            QVERIFY(FixtureDb::insertRow(db->db(FixtureDb::OBJ), "FNM", scene));
            QVariantMap object = FixtureDb::distinctRow(FixtureDb::OBJ, "OBJ", seed);
            object["scn"] = "4";
            QVERIFY(FixtureDb::insertRow(db->db(FixtureDb::OBJ), "OBJ", object));
        }
        doneBoxes = QStringList{""};
    }
    QVERIFY(write);
    const bool isExporter = writer.endsWith(QLatin1String("export"));
    const bool settingsFile = writer == "settings file";
    // A file whose folder takes no new file is written in place; only the
    // settings need a scratch folder, beside the file or in the temporary one.
    const bool written = fault == Fault::None || fault == Fault::LockedFolder || fault == Fault::NoTempFolder
                         || (fault == Fault::LockedFolderNoTemp && !settingsFile);
    // The writes that fail under the file-size limit say what the system said.
    const bool limited = fault == Fault::FullDisk || fault == Fault::FillsMidWrite || fault == Fault::LockedFolderFills;
    if (isExporter) {
        // The overwrite question comes only for a file; a folder or a device is refused.
        const bool regular = fault != Fault::Folder && fault != Fault::Device;
        doneBoxes.prepend(QStringLiteral("Attention"));
        failedBoxes = regular ? QStringList{"Attention", "Erreur CSV"} : QStringList{"Erreur CSV"};
    }

    // What stands in the target's place before the write.
    switch (fault) {
    case Fault::Folder:
        QVERIFY(QDir().mkpath(target));
        QVERIFY(writeBytes(target + QStringLiteral("/inside.txt"), "kept"));
        break;
    case Fault::Device:
        if (::mknod(QFile::encodeName(target).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
        break;
    default:
        QVERIFY(writeBytes(target, oldBytes));
    }

    std::unique_ptr<UnusableTempFolder> noTemp;
    if (fault == Fault::NoTempFolder || fault == Fault::LockedFolderNoTemp) {
        noTemp.reset(new UnusableTempFolder(tmp.filePath(QStringLiteral("TMPDIR is a file"))));
        QVERIFY(noTemp->isUnusable());
    }
    // Unlocked before the temporary folder goes.
    LockedFolder locked;
    if (fault == Fault::LockedFolder || fault == Fault::LockedFolderFills || fault == Fault::LockedFolderNoTemp)
        QVERIFY2(locked.lock(QFileInfo(target).path()), qPrintable(locked.error()));

    ModalDialogHelper dialogs;
    for (const QString &title : written ? doneBoxes : failedBoxes) {
        // The model and project exports end with a box without a title.
        const QString name = title.isEmpty() ? QStringLiteral("a été enregistré dans") : title;
        dialogs.answerWith([](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QAbstractButton *yes = box ? box->button(QMessageBox::Yes) : nullptr;
            QAbstractButton *ok = box ? box->button(QMessageBox::Ok) : nullptr;
            if (yes)
                yes->click();
            else if (ok)
                ok->click();
            else
                w->close();
        }, name);
    }

    bool claimed = false;
    {
        FileSizeLimit limit;
        if (fault == Fault::FullDisk)
            QVERIFY(limit.apply(0));
        if (fault == Fault::FillsMidWrite || fault == Fault::LockedFolderFills)
            QVERIFY(limit.apply(100)); // every writer here writes more
        claimed = write();
    }
    noTemp.reset();
    locked.unlock();
    QStringList titles;
    QString lastText;
    for (const auto &s : dialogs.seen()) {
        titles << s.title;
        lastText = s.text;
    }
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));

    if (written) {
        QCOMPARE(titles, doneBoxes);
        if (claimsResult)
            QVERIFY(claimed);
        const QByteArray now = readAll(target);
        QVERIFY(now != oldBytes && !now.isEmpty());
        if (writer == "settings file") {
            QVERIFY2(now.contains("zoom=0.3333333333333333") && now.contains("keep=yes")
                         && now.contains("list=a, b, c") && now.contains("bytes=@ByteArray(\\0\\x1)"),
                     now.constData());
        }
    } else {
        QCOMPARE(titles, failedBoxes);
        if (claimsResult)
            QVERIFY(!claimed);
        // The reason reaches the user: in the box, or from the writer to its caller's box.
        const QString told = isExporter ? lastText : reason;
        if (limited && !settingsFile)
            QVERIFY2(told.contains(fileTooLarge()), qPrintable(told));
        // The settings box adds the reason after its own text.
        if (settingsFile)
            QVERIFY2(lastText.contains(QLatin1String("perdus.\n")), qPrintable(lastText));
        if (fault == Fault::LockedFolderFills && !settingsFile)
            QVERIFY2(told.contains(QLatin1String("written in place"))
                         && told.contains(QLatin1String("the old contents were written back")),
                     qPrintable(told));
        if (fault == Fault::Folder) {
            QVERIFY(QFileInfo(target).isDir());
            QCOMPARE(readAll(target + QStringLiteral("/inside.txt")), QByteArray("kept"));
        } else if (fault == Fault::Device) {
            QVERIFY(isCharDevice(target));
        } else {
            QCOMPARE(readAll(target), oldBytes);
        }
    }
    QCOMPARE(targetEntries(target), QStringList{QFileInfo(target).fileName()});

    if (fault == Fault::Device)
        QFile::remove(target);
}

// A fresh installation has no Data folder: the first record makes it. A file
// in its place cannot be replaced by a folder, and the record then fails.
void TestWriteFaults::exportRecordMakesDataFolder()
{
    ExportFolder data;
    // The record goes into the real folder beside the executable, so the test steps aside when one
    // is already there and does not touch the user's files.
    if (data.existedBefore())
        QSKIP("a Data folder of the user's stands beside the executable");
    QString path;
    QVERIFY(writeExportRecord(QStringLiteral("QTFRESH"), QStringLiteral("WPT;WPT;-;ukey;QTFRESHFR"), &path));
    QCOMPARE(path, ExportFolder::path() + QStringLiteral("/QTFRESH.CSV"));
    QCOMPARE(readAll(path), QByteArray("WPT;WPT;-;ukey;QTFRESHFR"));

    // The folder has to go before a file can take its name. That file must come through the failed
    // record unchanged, and it is removed at the end so that a later run can make the folder
    // again.
    QVERIFY(data.removeIfOurs());
    QVERIFY(writeBytes(ExportFolder::path(), "not a folder"));
    QVERIFY(!writeExportRecord(QStringLiteral("QTFRESH"), QStringLiteral("WPT;WPT;-;ukey;QTFRESHFR")));
    QCOMPARE(readAll(ExportFolder::path()), QByteArray("not a folder"));
    QVERIFY(QFile::remove(ExportFolder::path()));
}

// A file written in place, over its old bytes, under a file-size limit: a write
// that fails leaves the old bytes, and a writing back that fails too is told.
void TestWriteFaults::inPlaceWriteBack_data()
{
    QTest::addColumn<int>("oldSize");
    QTest::addColumn<int>("newSize");
    QTest::addColumn<int>("limit");          // bytes, -1 for none
    QTest::addColumn<bool>("writeBackFails"); // no byte may be written any more once the write failed
    QTest::addColumn<QString>("outcome");     // "new", "old" or "damaged"

    QTest::newRow("shorter") << 100 << 40 << -1 << false << "new";
    QTest::newRow("same size") << 100 << 100 << -1 << false << "new";
    QTest::newRow("longer") << 100 << 300 << -1 << false << "new";
    QTest::newRow("longer, limit at its size") << 100 << 300 << 300 << false << "new";
    QTest::newRow("longer, limit a byte short") << 100 << 300 << 299 << false << "old";
    QTest::newRow("fails inside the old bytes") << 300 << 300 << 100 << false << "old";
    QTest::newRow("fails at the first byte") << 100 << 300 << 0 << false << "old";
    QTest::newRow("empty file") << 0 << 300 << 100 << false << "old";
    QTest::newRow("writing back fails too") << 300 << 300 << 100 << true << "damaged";
}

void TestWriteFaults::inPlaceWriteBack()
{
    QFETCH(int, oldSize);
    QFETCH(int, newSize);
    QFETCH(int, limit);
    QFETCH(bool, writeBackFails);
    QFETCH(QString, outcome);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString path = tmp.filePath(QStringLiteral("file"));
    const QByteArray oldBytes(oldSize, 'o');
    const QByteArray newBytes(newSize, 'n');
    QVERIFY(writeBytes(path, oldBytes));

    QString error;
    bool ok = false;
    {
        FileSizeLimit full;
        if (limit >= 0)
            QVERIFY(full.apply(limit));
        FileSizeLimit fuller;
        ok = overwriteInPlace(path, newBytes, &error, [&] {
            if (writeBackFails)
                QVERIFY(fuller.apply(0));
        });
    }
    QCOMPARE(ok, outcome == "new");
    if (outcome == "new") {
        QCOMPARE(readAll(path), newBytes);
        return;
    }
    QVERIFY2(error.contains(fileTooLarge()), qPrintable(error));
    if (outcome == "old") {
        QCOMPARE(readAll(path), oldBytes);
        QVERIFY2(error.contains(QLatin1String("the old contents were written back")), qPrintable(error));
    } else {
        QVERIFY2(error.contains(QLatin1String("writing the old contents back failed too"))
                     && error.contains(QLatin1String("the file is damaged")),
                 qPrintable(error));
        QCOMPARE(readAll(path), newBytes.left(limit) + oldBytes.mid(limit));
    }
    // Nothing made beside it.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"file"});
}

// The exporters and the settings writer open message boxes, so the test needs the QApplication
// that QTEST_MAIN creates in a widgets program.
QTEST_MAIN(TestWriteFaults)
#include "tst_writefaults.moc"
