// Applying CSV update files to the databases.

#include "ciodatabase.h"

#include "cglobalvar.h"
#include "csvrecord.h"
#include "filename.h"
#include "sqlmgr.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <memory>

// One line per applied statement: far too many for a world file, so off
// unless asked for (QT_LOGGING_RULES="brisanel.import.debug=true").
Q_LOGGING_CATEGORY(lcImport, "brisanel.import", QtInfoMsg)

namespace {

// A record quoted in a report: long records (a RWY row holds 74 fields) are cut.
QString excerpt(const QString &line)
{
    // A 300-character line comes out as its first 120 characters plus the three dots, 123 in all;
    // one of exactly 120 is returned whole.
    constexpr int limit = 120;
    return line.size() <= limit ? line : line.left(limit) + QStringLiteral("...");
}

// Callers pass the keyword of a catalogue table, and the six the catalogue uses are covered here.
// A keyword added there needs a branch here too, or its tables get an empty connection name.
QString connectionName(const CGlobalVar *settings, const QString &keyword)
{
    if (keyword == QLatin1String("GEN"))
        return settings->dbGEN;
    if (keyword == QLatin1String("WPT"))
        return settings->dbWPT;
    if (keyword == QLatin1String("M3D"))
        return settings->dbM3D;
    if (keyword == QLatin1String("OBJ"))
        return settings->dbOBJ;
    if (keyword == QLatin1String("TXY"))
        return settings->dbTXY;
    if (keyword == QLatin1String("RTE"))
        return settings->dbROUTE;
    return QString();
}

// A failure that every later statement on the same database would meet as
// well: another program holds its lock past the busy wait, the database
// refuses writing, the disk is full or failing, the file is damaged.
bool sharedByEveryStatement(const QSqlError &error)
{
    enum { ReadOnly = 8, Full = 13, CantOpen = 14 };
    const int code = SqlMgr::sqliteCode(error);
    return SqlMgr::isLockError(error) || SqlMgr::isReadError(error) || code == ReadOnly || code == Full
        || code == CantOpen;
}

// An addition statement prepared once per table for the whole file.
struct PreparedAddition
{
    explicit PreparedAddition(const QSqlDatabase &db) : query(db) {}
    QSqlQuery query;
    bool prepared = false;
    int needed = 0; // fields a record needs (CIODataBase::fieldsNeeded), counted once
};

} // namespace

// Each file is imported on its own and the result of importDB is not used, so a file that stops
// early does not keep the next ones from being tried.
void CIODataBase::importFiles(CGlobalVar *settings)
{
    const QStringList names = QFileDialog::getOpenFileNames(nullptr, tr("Ouvrir un fichier d'import"), QString(),
                                                            tr("Fichier Tolmar Export (*.CSV);;Tous (*.*)"));
    for (const QString &name : names) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        importDB(file, settings);
        file.close();
    }
}

bool CIODataBase::importDB(QFile &file, CGlobalVar *settings)
{
    this->settings = settings;
    // A database locked at start gets the settings the import relies on.
    settings->sqlMgr->tuneLockedConnections();
    errors.clear();
    m_errorCount = 0;
    appliedRecords = 0;
    currentLine = 0;
    fileEncoding = TextEncoding::Utf8;
    failureShown = false;
    stops.clear();

    QHash<const CsvTable *, std::shared_ptr<PreparedAddition>> additions;

    while (!file.atEnd()) {
        ++currentLine;
        const QString line = readRecordLine(file);
        QStringList fields = CsvRecord::splitLine(line);
        const CsvRecord::Parsed parsed = CsvRecord::parse(fields);
        const int appliedBefore = appliedRecords;

        switch (parsed.status) {
        case CsvRecord::Parsed::Osm:
            return importOsm(file);

        // An unknown database or table is one bad record, not a reason to
        // leave the rest of the file unapplied.
        case CsvRecord::Parsed::UnknownKeyword: {
            const QString text = tr("La base de données %1 est inconnue.\n%2").arg(fields.value(0), excerpt(line));
            addError(tr("Ligne %1 : %2").arg(currentLine).arg(text));
            break;
        }

        case CsvRecord::Parsed::UnknownTable: {
            const QString text = tr("La table %1 est inconnue dans la base de données %2.\n%3")
                                     .arg(fields.value(1), fields.value(0), excerpt(line));
            addError(tr("Ligne %1 : %2").arg(currentLine).arg(text));
            break;
        }

        case CsvRecord::Parsed::TooShort:
            rejectRecord(tr("%1 champs au lieu de %2, enregistrement ignoré : %3")
                             .arg(fields.size()).arg(parsed.needed).arg(excerpt(line)));
            break;

        case CsvRecord::Parsed::BadBlob:
            rejectRecord(tr("la colonne %1 de la table %2 n'est pas un texte hexadécimal valide, "
                            "enregistrement ignoré")
                             .arg(parsed.table->columns.at(parsed.badField - 3), parsed.table->name));
            break;

        case CsvRecord::Parsed::UnknownKeyColumn:
            rejectRecord(tr("la colonne %1 n'existe pas dans la table %2, enregistrement ignoré : %3")
                             .arg(CsvRecord::trimAsciiBlanks(fields.at(3)), parsed.table->name, excerpt(line)));
            break;

        case CsvRecord::Parsed::OtherOperation:
            break;

        case CsvRecord::Parsed::Addition: {
            const CsvTable *table = parsed.table;
            const QString connection = connectionName(settings, table->keyword);
            if (isStopped(connection))
                break;
            const int last = table->additionFieldCount() - 1;
            std::shared_ptr<PreparedAddition> &add = additions[table];
            if (!add) {
                add = std::make_shared<PreparedAddition>(QSqlDatabase::database(connection, true));
                add->prepared = add->query.prepare(table->replaceStatement());
                // Named placeholders: all of them are known once prepared.
                add->needed = fieldsNeeded(add->query, last);
            }
            if (!add->prepared) {
                // No database of that kind, or no such table in it: every record says so.
                reportFailedStatement(add->query, table->name);
                break;
            }
            if (!table->hasBlobs()) {
                addAll(add->query, fields, last, add->needed);
                break;
            }
            if (!bindFields(add->query, fields, last, add->needed)) {
                rejectShortRecord(fields, add->needed);
                break;
            }
            for (int c = 0; c < table->columnCount(); ++c)
                if (table->isBlob(c))
                    add->query.bindValue(c, parsed.blobs.at(c));
            if (add->query.exec()) {
                ++appliedRecords;
                qCDebug(lcImport) << add->query.lastQuery();
            } else {
                reportFailedStatement(add->query, table->name);
            }
            break;
        }

        case CsvRecord::Parsed::Deletion:
        case CsvRecord::Parsed::TableDeletion: {
            const QString connection = connectionName(settings, parsed.table->keyword);
            if (isStopped(connection))
                break;
            if (!deleteAll(QSqlDatabase::database(connection, true), fields)) {
                reportStop();
                return false;
            }
            break;
        }
        }
        if (appliedRecords > appliedBefore && parsed.table)
            changedTables.insert(parsed.table->name);
    }
    return finishImport(file);
}

void CIODataBase::addAll(QSqlQuery &query, QStringList &fields, int last)
{
    addAll(query, fields, last, fieldsNeeded(query, last));
}

void CIODataBase::addAll(QSqlQuery &query, QStringList &fields, int last, int needed)
{
    if (!bindFields(query, fields, last, needed)) {
        rejectShortRecord(fields, needed);
        return;
    }
    if (!query.exec()) {
        reportFailedStatement(query, fields.at(1));
        return;
    }
    ++appliedRecords;
    qCDebug(lcImport) << query.lastQuery();
}

bool CIODataBase::deleteAll(QSqlDatabase db, QStringList &fields)
{
    const CsvRecord::Parsed parsed = CsvRecord::parse(fields);
    if (parsed.status != CsvRecord::Parsed::Deletion && parsed.status != CsvRecord::Parsed::TableDeletion) {
        // The names are not the catalogue's: nothing of the record reaches SQL.
        rejectRecord(tr("enregistrement de suppression invalide, ignoré : %1").arg(excerpt(fields.join(';'))));
        return true;
    }
    const CsvTable *table = parsed.table;
    QSqlQuery query(db);
    stoppingConnection = db.connectionName();

    if (parsed.status == CsvRecord::Parsed::Deletion) {
        if (query.prepare(table->deleteStatement(parsed.keyColumn))) {
            query.addBindValue(parsed.keyValue);
            if (query.exec()) {
                ++appliedRecords;
                qCDebug(lcImport) << query.lastQuery() << parsed.keyValue;
                return true;
            }
        }
        reportFailedStatement(query, table->name);
        return true;
    }

    const QMessageBox::StandardButton answer = QMessageBox::warning(
        nullptr, tr("Attention"),
        tr("Vous allez effacer la totalité des données de la table %1.\nVoulez vous continuer ?").arg(table->name),
        QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok) {
        QMessageBox::information(nullptr, tr("Import"), tr("L'import a été annulé."), QMessageBox::Ok);
        return false;
    }
    if (query.exec(table->clearStatement())) {
        ++appliedRecords;
        qCDebug(lcImport) << query.lastQuery();
    } else {
        reportFailedStatement(query, table->name);
    }
    return true;
}

// The file's next line, currentLine. A line that is not UTF-8 is read as
// Windows-1252 and the report says so.
QString CIODataBase::readRecordLine(QFile &file)
{
    bool windows1252 = false;
    const QString line = CsvRecord::decodeLine(file.readLine(), &windows1252);
    if (windows1252 && fileEncoding != TextEncoding::Windows1252) {
        fileEncoding = TextEncoding::Windows1252;
        qInfo() << "CIODataBase::importDB" << file.fileName() << "line" << currentLine
                << "is not UTF-8: read as Windows-1252, as every other such line";
    }
    return line;
}

bool CIODataBase::importOsm(QFile &file)
{
    ++currentLine;
    const QString name = file.atEnd() ? QString() : readRecordLine(file);
    const QString folder = settings->dirOSMDB.path();
    qDebug() << "CIODataBase::importDB OSM" << name << QFileInfo(file).absolutePath();

    // The name comes from the file: it may only pick an existing database in
    // the OSM folder (opening any other path would create a database there).
    if (!isSingleFileName(name) || !QFileInfo(settings->dirOSMDB.filePath(name)).isFile()) {
        const QString text =
            tr("La base de données OSM %1 n'est pas un fichier du répertoire %2.\nL'import a été arrêté.")
                .arg(name, QDir::toNativeSeparators(folder));
        QMessageBox::warning(nullptr, tr("Erreur SQL"), text, QMessageBox::Ok);
        qWarning() << "CIODataBase::importDB" << text;
        reportStop();
        return false;
    }

    settings->dbOSM = name;
    settings->sqlMgr->addDB(name, folder);
    QSqlQuery query(QSqlDatabase::database(name, true));
    const bool prepared = query.prepare(CsvCatalogue::osmDeleteStatement());

    while (!file.atEnd()) {
        ++currentLine;
        const QString ident = readRecordLine(file);
        bool ok = false;
        if (prepared) {
            query.addBindValue(ident);
            ok = query.exec();
        }
        if (ok) {
            ++appliedRecords;
            qCDebug(lcImport) << query.lastQuery() << ident;
        } else {
            if (m_errorCount < keptErrorLimit)
                qWarning() << "CIODataBase::importDB Error" << query.lastQuery() << query.lastError().text();
            addError(tr("Ligne %1 : échec de la suppression de %2 : %3")
                         .arg(currentLine)
                         .arg(excerpt(ident), query.lastError().text()));
            if (sharedByEveryStatement(query.lastError())) {
                // Every later line of the file is one of these deletions.
                Stop &stop = stops[name];
                stop.line = currentLine;
                for (; !file.atEnd(); file.readLine())
                    ++stop.skipped;
                reportStop();
                return false;
            }
        }
    }
    return finishImport(file);
}

void CIODataBase::rejectRecord(const QString &reason)
{
    addError(tr("Ligne %1 : %2").arg(currentLine).arg(reason));
}

void CIODataBase::rejectShortRecord(const QStringList &fields, int needed)
{
    rejectRecord(tr("%1 champs au lieu de %2, enregistrement ignoré : %3")
                     .arg(fields.size())
                     .arg(needed)
                     .arg(excerpt(fields.join(QLatin1Char(';')))));
}

void CIODataBase::addError(const QString &line)
{
    // Only the first ones are kept and written to the debug stream: the
    // report lists those and counts the rest.
    if (m_errorCount++ >= keptErrorLimit)
        return;
    qWarning() << "CIODataBase::importDB" << line;
    errors << line;
}

// True, counting the record as left out, when an earlier failure stopped the
// records of that connection; otherwise it is the one the record's failure
// would stop.
bool CIODataBase::isStopped(const QString &connection)
{
    stoppingConnection = connection;
    const auto stop = stops.find(stoppingConnection);
    if (stop == stops.end())
        return false;
    ++stop->skipped;
    return true;
}

void CIODataBase::reportFailedStatement(QSqlQuery &query, const QString &table)
{
    // One box per file: thousands of failing records would otherwise keep the
    // user clicking for minutes. The end report counts them all.
    if (!failureShown) {
        failureShown = true;
        settings->sqlMgr->showError(query);
    }
    addError(tr("Ligne %1 : échec de l'instruction SQL sur la table %2 : %3")
                 .arg(currentLine)
                 .arg(table, query.lastError().text()));
    if (sharedByEveryStatement(query.lastError()) && !stops.contains(stoppingConnection))
        stops[stoppingConnection].line = currentLine;
}

QString CIODataBase::errorReport() const
{
    QStringList lines;
    lines << tr("%1 enregistrement(s) appliqué(s), %2 en échec :").arg(appliedRecords).arg(m_errorCount);
    if (fileEncoding == TextEncoding::Windows1252)
        lines << encodingNote();
    QList<QPair<int, QString>> stopped;
    for (auto s = stops.cbegin(); s != stops.cend(); ++s)
        stopped << qMakePair(s->line, s.key());
    std::sort(stopped.begin(), stopped.end());
    for (const auto &s : qAsConst(stopped))
        lines << tr("Import arrêté à la ligne %1 pour la base de données %2 : "
                    "ses %3 enregistrement(s) suivant(s) n'ont pas été appliqué(s).")
                     .arg(s.first)
                     .arg(s.second)
                     .arg(stops.value(s.second).skipped);
    lines << errors;
    if (m_errorCount > errors.size())
        lines << tr("... et %1 autre(s)").arg(m_errorCount - errors.size());
    return lines.join(QLatin1Char('\n'));
}

QString CIODataBase::encodingNote() const
{
    return tr("Des lignes du fichier ne sont pas en UTF-8 : elles ont été lues en Windows-1252.");
}

void CIODataBase::reportStop()
{
    // The import stopped; failures before the stop still deserve their report.
    if (m_errorCount == 0)
        return;
    const QString text = tr("Il y a eu des erreurs à l'importation\n%1").arg(errorReport());
    QMessageBox::warning(nullptr, tr("Erreur SQL"), text, QMessageBox::Ok);
    qWarning() << "CIODataBase::importDB" << text;
}

bool CIODataBase::finishImport(QFile &file)
{
    if (m_errorCount > 0) {
        const QString text = tr("Il y a eu des erreurs à l'importation\n%1").arg(errorReport());
        QMessageBox::warning(nullptr, tr("Erreur SQL"), text, QMessageBox::Ok);
        qWarning() << "CIODataBase::importDB" << text;
        return false;
    }
    QString text = tr("Importation terminée\n %1").arg(file.fileName());
    if (fileEncoding == TextEncoding::Windows1252)
        text += QLatin1Char('\n') + encodingNote();
    QMessageBox::information(nullptr, tr("Importation"), text, QMessageBox::Ok);
    return true;
}
