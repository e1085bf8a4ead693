/*
 * Checks Qt Linguist .ts files in two stages: readMessages turns the XML into TsMessage records,
 * and problems turns those into readable complaints, an empty list meaning that nothing was found.
 * The test class first runs problems on small handmade files with known faults, then on the
 * shipped English file, and last on a temporary copy that lupdate has just refreshed from the
 * sources. The handmade rows pin down the wording and the number of complaints, so a change to
 * problems usually needs a matching change in the rows.
 */
#include <QtTest>
#include <QBuffer>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

// The English translation must cover every French text of the program: an unfinished
// entry shows French in the English interface, a lost %N shows a raw placeholder or
// drops a value from the message.

namespace {

// Returns the distinct markers of a text without their percent sign, sorted so that two texts can
// be compared whatever their word order. The optional L stays outside the capture, so %L1 and %1
// both give "1". For example "expected %2 fields, got %1" gives "1", "2". How often a marker
// occurs is not kept.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("%L?(\\d+|n)"));
    QStringList found;
    auto it = marker.globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(1);
    found.sort();
    found.removeDuplicates();
    return found;
}

// Restores the percent signs for messages: "1", "2" becomes "%1,%2".
QString describe(const QStringList &markers)
{
    return markers.isEmpty() ? QStringLiteral("none") : QLatin1Char('%') + markers.join(QStringLiteral(",%"));
}

struct TsMessage
{
    QString context;
    QString source;
    QString type;
    QStringList translations; // one text, or one per numerus form
};

// Reads the <translation> element the reader stands on: its own text, or its numerus forms.
QStringList readTranslation(QXmlStreamReader &xml)
{
    // Text may arrive in several pieces, so it is appended. With numerus forms it also collects
    // the whitespace between them, which is dropped because the forms win at the return.
    QString text;
    QStringList forms;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters())
            text += xml.text();
        else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
            forms << xml.readElementText();
        else if (xml.isEndElement() && xml.name() == QLatin1String("translation"))
            break;
    }
    // An empty element still gives a list with one empty string. That keeps it apart from a
    // message without any translation element, whose list stays empty.
    return forms.isEmpty() ? QStringList{text} : forms;
}

// Walks the file once and stores a message when its end tag is reached. The error is written only
// on failure, so the caller must pass in an empty string; messages read before the failure are
// still returned.
QList<TsMessage> readMessages(QIODevice &device, QString *error)
{
    QList<TsMessage> messages;
    QXmlStreamReader xml(&device);
    QString context;
    TsMessage current;
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringRef name = xml.name();
            // The context name precedes its messages and is remembered for all of them until the
            // next one replaces it.
            if (name == QLatin1String("name") && !inMessage) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                // Starts from a blank record; otherwise a message without a translation element
                // would inherit the type and texts of the one before.
                current = TsMessage();
                current.context = context;
                inMessage = true;
            } else if (inMessage && name == QLatin1String("source")) {
                current.source = xml.readElementText();
            } else if (inMessage && name == QLatin1String("translation")) {
                // The attribute has to be read first, because readTranslation moves the reader on
                // to the closing tag.
                current.type = xml.attributes().value(QLatin1String("type")).toString();
                current.translations = readTranslation(xml);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            messages << current;
            inMessage = false;
        }
    }
    if (xml.hasError())
        *error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return messages;
}

// Gives one line per fault, or a single line when the XML cannot be parsed, since a partial
// message list would say little about the file.
QStringList problems(const QByteArray &ts)
{
    QStringList found;
    QBuffer buffer;
    // The data must be set before the buffer is opened; QBuffer ignores setData on an open buffer.
    buffer.setData(ts);
    buffer.open(QIODevice::ReadOnly);
    QString error;
    const QList<TsMessage> messages = readMessages(buffer, &error);
    if (!error.isEmpty())
        return {QStringLiteral("unreadable file, %1").arg(error)};

    for (const TsMessage &m : qAsConst(messages)) {
        // These entries belong to texts no longer in the sources, so their content does not
        // matter.
        if (m.type == QLatin1String("obsolete") || m.type == QLatin1String("vanished"))
            continue;
        const QString where = QStringLiteral("%1: \"%2\"").arg(m.context, m.source);
        if (m.type == QLatin1String("unfinished")) {
            found << where + QStringLiteral(" is unfinished");
            // An unfinished entry is reported once, even if its text is empty or its markers are
            // wrong as well.
            continue;
        }
        const QStringList expected = placeholders(m.source);
        // Each numerus form is compared with the source on its own, so a form without %n is
        // reported when the source has it.
        for (const QString &text : m.translations) {
            if (text.trimmed().isEmpty()) {
                found << where + QStringLiteral(" has an empty translation");
            } else if (placeholders(text) != expected) {
                // The three values go into one arg call because they contain markers themselves.
                // With chained calls, a "%1" inserted by the first would be replaced by the
                // second.
                found << where + QStringLiteral(" keeps %1 instead of %2 in \"%3\"")
                                     .arg(describe(placeholders(text)), describe(expected), text);
            }
        }
        if (m.translations.isEmpty())
            found << where + QStringLiteral(" has no translation");
    }
    return found;
}

// Wraps message elements in a complete file with a single context, so that a row holds just the
// part it tests.
QByteArray tsFile(const QByteArray &messages)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
           "<TS version=\"2.1\" language=\"en_GB\" sourcelanguage=\"fr_FR\">\n"
           "<context>\n    <name>MainWindow</name>\n"
           + messages + "</context>\n</TS>\n";
}

// The run must set this variable to the directory that holds translations, source, forms and
// TolmarCommon.
QString sourceDir()
{
    return qEnvironmentVariable("BRISANEL_SOURCE_DIR");
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before checkerFindsFaults and runs that once per row. A row with a fault
    // must cause exactly one complaint containing the given fragment.
    void checkerFindsFaults_data()
    {
        QTest::addColumn<QByteArray>("messages");
        QTest::addColumn<QString>("problem"); // empty: none expected

        QTest::newRow("complete")
            << QByteArray("<message><source>Le navaid %1 a été effacé</source>"
                          "<translation>The navaid %1 has been deleted</translation></message>")
            << QString();
        QTest::newRow("placeholders reordered")
            << QByteArray("<message><source>%1 champs au lieu de %2</source>"
                          "<translation>expected %2 fields, got %1</translation></message>")
            << QString();
        QTest::newRow("markup kept")
            << QByteArray("<message><source>&lt;b&gt;Effacer&lt;/b&gt;\n&amp; Exporter</source>"
                          "<translation>&lt;b&gt;Delete&lt;/b&gt;\n&amp; Export</translation></message>")
            << QString();
        QTest::newRow("unfinished")
            << QByteArray("<message><source>Effacer</source>"
                          "<translation type=\"unfinished\"></translation></message>")
            << QStringLiteral("is unfinished");
        QTest::newRow("unfinished with a guess")
            << QByteArray("<message><source>Effacer</source>"
                          "<translation type=\"unfinished\">Delete</translation></message>")
            << QStringLiteral("is unfinished");
        QTest::newRow("empty")
            << QByteArray("<message><source>Effacer</source><translation></translation></message>")
            << QStringLiteral("has an empty translation");
        QTest::newRow("blank")
            << QByteArray("<message><source>Effacer</source><translation>  </translation></message>")
            << QStringLiteral("has an empty translation");
        QTest::newRow("no translation element")
            << QByteArray("<message><source>Effacer</source></message>")
            << QStringLiteral("has no translation");
        // The source gives "1", "2" and the translation only "1", hence the fragment "%1 instead
        // of %1,%2".
        QTest::newRow("placeholder lost")
            << QByteArray("<message><source>Ligne %1 : %2</source>"
                          "<translation>Line %1</translation></message>")
            << QStringLiteral("keeps %1 instead of %1,%2");
        QTest::newRow("placeholder added")
            << QByteArray("<message><source>Importation</source>"
                          "<translation>Import %1</translation></message>")
            << QStringLiteral("keeps %1 instead of none");
        QTest::newRow("placeholder renumbered")
            << QByteArray("<message><source>Le SID %1 a été effacé</source>"
                          "<translation>The SID %2 has been deleted</translation></message>")
            << QStringLiteral("keeps %2 instead of %1");
        // The first form matches the source, so only the second adds a complaint.
        QTest::newRow("numerus form empty")
            << QByteArray("<message numerus=\"yes\"><source>%n élément(s)</source><translation>"
                          "<numerusform>%n item</numerusform><numerusform></numerusform>"
                          "</translation></message>")
            << QStringLiteral("has an empty translation");
        QTest::newRow("numerus complete")
            << QByteArray("<message numerus=\"yes\"><source>%n élément(s)</source><translation>"
                          "<numerusform>%n item</numerusform><numerusform>%n items</numerusform>"
                          "</translation></message>")
            << QString();
        QTest::newRow("broken file")
            << QByteArray("<message><source>Effacer</translation></message>")
            << QStringLiteral("unreadable file");
        QTest::newRow("vanished text ignored")
            << QByteArray("<message><source>Ancien</source>"
                          "<translation type=\"vanished\"></translation></message>")
            << QString();
    }

    void checkerFindsFaults()
    {
        QFETCH(QByteArray, messages);
        QFETCH(QString, problem);
        const QStringList found = problems(tsFile(messages));
        if (problem.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
        } else {
            // Checked before first() is called, as QCOMPARE leaves the function on a mismatch and
            // an empty list has no first element.
            QCOMPARE(found.size(), 1);
            QVERIFY2(found.first().contains(problem), qPrintable(found.first()));
        }
    }

    void shippedTranslationIsComplete()
    {
        QFile file(sourceDir() + QStringLiteral("/translations/brisanel_en.ts"));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray ts = file.readAll();
        // A file with no messages would produce no complaints and pass, so a minimum amount of
        // content is required.
        QVERIFY(ts.count("<message") > 100);
        const QStringList found = problems(ts);
        QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
    }

    // A text added to the code but not to the translation file stays French in the
    // English interface; lupdate over a copy shows it as a new unfinished entry.
    void translationCoversEveryText()
    {
        const QString lupdate = QLibraryInfo::location(QLibraryInfo::BinariesPath)
                                + QStringLiteral("/lupdate");
        if (!QFileInfo(lupdate).isExecutable())
            QSKIP("lupdate is not installed");
        // lupdate rewrites the file it is given, so it works on a copy, and the directory is
        // removed when the test ends.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString copy = dir.filePath(QStringLiteral("brisanel_en.ts"));
        QVERIFY(QFile::copy(sourceDir() + QStringLiteral("/translations/brisanel_en.ts"), copy));

        QProcess process;
        // Same options as scripts/update-translations.
        process.setWorkingDirectory(sourceDir());
        // Puts error output into the same stream, so the readAll below shows it when lupdate
        // fails.
        process.setProcessChannelMode(QProcess::MergedChannels);
        // The folder names are relative to the working directory set above. Entries whose text has
        // left the sources are dropped from the copy.
        process.start(lupdate, {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                                QStringLiteral("-no-obsolete"), QStringLiteral("-source-language"),
                                QStringLiteral("fr_FR"), QStringLiteral("-target-language"),
                                QStringLiteral("en_GB"), QStringLiteral("source"), QStringLiteral("forms"),
                                QStringLiteral("TolmarCommon"), QStringLiteral("-ts"), copy});
        // Also false when the program could not start; the limit is two minutes.
        QVERIFY(process.waitForFinished(120000));
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 process.readAll().constData());

        QFile file(copy);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Faults already in the shipped file appear here too, beside the newly added unfinished
        // entries.
        const QStringList found = problems(file.readAll());
        QVERIFY2(found.isEmpty(),
                 qPrintable(QStringLiteral("run scripts/update-translations and translate:\n")
                            + found.join('\n')));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include must follow the
// class because Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
