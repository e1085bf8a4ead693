/*
 * Sets up a throwaway set of databases and runs the program's CSV import against them. The
 * constructor creates one file per kind, opens the connections through settings.sqlMgr and puts
 * their names in settings, which is then handed to the import; db() and rows() read the outcome
 * through the same connection names. The OSM connection is added later, by the import or by db(),
 * and the destructor removes it with the others. CsvLines builds addition records from the
 * program's own table catalogue.
 */
#include "csvfixture.h"

#include "ciodatabase.h"
#include "csvrecord.h"
#include "modaldialog.h"
#include "sqlmgr.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtDebug>

namespace {
// Counts up for the whole process, so a later fixture does not reuse a connection name. It is a
// plain int: make fixtures from one thread.
int fixtureCounter = 0;
}

CsvImportFixture::CsvImportFixture(const QList<FixtureDb::Kind> &skip, bool uniqueKeys)
{
    // Without a temporary folder m_valid stays false and settings gets no names.
    if (!m_dir.isValid())
        return;
    const int n = ++fixtureCounter;
    m_valid = true;
    for (FixtureDb::Kind kind : FixtureDb::allKinds()) {
        if (skip.contains(kind))
            continue;
        const QString name = QStringLiteral("%1_%2.db").arg(FixtureDb::kindWord(kind)).arg(n);
        if (!FixtureDb::create(m_dir.filePath(name), kind, uniqueKeys)) {
            // One failed kind makes the whole fixture invalid, but the loop goes on; the failed
            // kind keeps an empty name, like a skipped one.
            m_valid = false;
            continue;
        }
        m_names[kind] = name;
        if (kind != FixtureDb::OSM)
            settings.sqlMgr->addDB(name, m_dir.path());
    }
    settings.dbGEN = name(FixtureDb::GEN);
    settings.dbWPT = name(FixtureDb::WPT);
    settings.dbROUTE = name(FixtureDb::ROUTE);
    settings.dbM3D = name(FixtureDb::M3D);
    settings.dbOBJ = name(FixtureDb::OBJ);
    settings.dbTXY = name(FixtureDb::TXY);
    settings.dirOSMDB = QDir(m_dir.path());
}

CsvImportFixture::~CsvImportFixture()
{
    // The manager's own handle goes first, because removeDatabase() warns while a handle to the
    // connection is in use. The folder, a member, is deleted only after this body has run.
    settings.sqlMgr->db = QSqlDatabase();
    QStringList names = m_names.values();
    // The OSM name may now be listed twice; the contains() test below makes the second turn do
    // nothing.
    names << settings.dbOSM;
    for (const QString &name : names)
        if (!name.isEmpty() && QSqlDatabase::contains(name))
            QSqlDatabase::removeDatabase(name);
}

QSqlDatabase CsvImportFixture::db(FixtureDb::Kind kind) const
{
    if (kind == FixtureDb::OSM && !QSqlDatabase::contains(name(kind)))
        settings.sqlMgr->addDB(name(kind), m_dir.path());
    return QSqlDatabase::database(name(kind), true);
}

bool CsvImportFixture::writeFile(const QString &fileName, const QByteArray &contents) const
{
    QFile f(path(fileName));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contents) == contents.size();
}

QStringList CsvImportFixture::rows(FixtureDb::Kind kind, const QString &sql) const
{
    QStringList result;
    QSqlQuery q(db(kind));
    if (!q.exec(sql)) {
        qWarning() << "CsvImportFixture::rows" << sql << q.lastError().text();
        // A marker row, so that a failed query can't pass for an empty result.
        return {QStringLiteral("<query failed>")};
    }
    while (q.next()) {
        QStringList values;
        // NULL and empty text both become an empty string here, so the joined rows can't tell them
        // apart.
        for (int i = 0; i < q.record().count(); ++i)
            values << q.value(i).toString();
        result << values.join(QLatin1Char('|'));
    }
    return result;
}

namespace CsvLines {

QString addition(const QString &keyword, const QString &table, const QMap<QString, QString> &values, int seed)
{
    const CsvTable *t = CsvCatalogue::find(keyword, table);
    if (!t)
        return QString();
    // Fields follow the catalogue's column order and are joined without quoting: a value holding
    // ";" would become two fields.
    QStringList fields{keyword, table, QStringLiteral("+")};
    for (int c = 0; c < t->columnCount(); ++c) {
        const QString &column = t->columns.at(c);
        QString v = values.contains(column) ? values.value(column) : QStringLiteral("%1#%2").arg(column).arg(seed);
        // For a blob column "ab" and seed 1 the text "ab#1" becomes "61622331". A value from the
        // caller goes in unchanged, so a blob must already be in the form the record needs.
        if (t->isBlob(c) && !values.contains(column))
            v = QString::fromLatin1(v.toUtf8().toHex());
        fields << v;
    }
    return fields.join(QLatin1Char(';'));
}

QString nav(const QString &ukey)
{
    return addition(QStringLiteral("GEN"), QStringLiteral("NAV"),
                    {{QStringLiteral("ukey"), ukey}, {QStringLiteral("name"), QLatin1Char('N') + ukey}});
}

} // namespace CsvLines

bool importUpdateFile(const QString &path, CGlobalVar *settings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    ModalDialogHelper dialogs;
    // Registered before importDB(), which shows its box while it runs.
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Importation terminée"));
    CIODataBase io;
    const bool ok = io.importDB(file, settings);
    // The count is tested before seen().at(0), which needs at least one entry.
    return ok && dialogs.problems().isEmpty() && dialogs.seenCount() == 1
        && dialogs.seen().at(0).title == QStringLiteral("Importation");
}
