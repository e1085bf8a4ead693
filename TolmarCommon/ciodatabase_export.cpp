// Writing tables, 3D models and scene projects as CSV update files.

#include "ciodatabase.h"

#include "csvrecord.h"
#include "filename.h"
#include "savefile.h"
#include "sqlmgr.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <QVariant>
#include <QtDebug>

namespace {

// A value with ";" or a line break would split or end the record it stands in.
// Blob columns (by the table's column list) are written as hex digits.
bool recordFitsInLine(const QSqlRecord &record, const CsvTable *table)
{
    for (int i = 0; i < record.count(); ++i) {
        const QVariant v = record.value(i);
        if (v.type() == QVariant::ByteArray || (table && table->isBlob(i)))
            continue;
        if (!CsvRecord::fitsInField(v.toString()))
            return false;
    }
    return true;
}

// One export file: the overwrite question, the stream, and the checks that a
// write really reached the disk. The file is written beside its target and
// replaces it only when complete, so that a failed export leaves an older
// export whole: a cut one would still begin with its deletion records.
class ExportFile
{
public:
    // label names the exporter in diagnostics ("exportNAV"); openFailure is
    // the box text when the file cannot be opened (%1 the file name).
    ExportFile(const QString &fileName, const QString &label, const QString &openFailure)
        : m_file(fileName), m_label(label), m_openFailure(openFailure)
    {
    }

    // False when the user keeps an existing file, or it cannot be opened.
    bool open()
    {
        const QFileInfo target(m_file.fileName());
        // A folder or a device in the file's place is not an export to replace.
        if (target.exists() && !target.isFile())
            return openFailed(QStringLiteral("not a regular file"));
        if (target.exists()) {
            const QMessageBox::StandardButton answer = QMessageBox::question(
                nullptr, CIODataBase::tr("Attention"),
                CIODataBase::tr("Le fichier %1 existe déja.\nVoulez vous l'écraser ?").arg(m_file.fileName()),
                QMessageBox::Yes | QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return false;
        }
        QString error;
        if (!openSaveFile(m_file, &error))
            return openFailed(error);
        m_stream.setDevice(&m_file);
        m_stream.setCodec("UTF-8"); // the import reads UTF-8
        return true;
    }

    void writeRecord(const QString &record) { m_stream << record << '\n'; }

    // A row that cannot stand in a record. The export is then given up whole:
    // its deletion records would remove the row where the file is imported.
    void refuse(const QString &table, const QString &key)
    {
        m_refused << CIODataBase::tr("table %1, clé %2").arg(table, key);
        qWarning() << QStringLiteral("CIODataBase::%1").arg(m_label) << "row refused" << table << key;
    }

    // A query that stopped on a read error (a damaged page) instead of its
    // last row: the file would lack the rows after it, while its deletion
    // records remove them where it is imported. True when q did.
    bool readFailed(const QSqlQuery &q, const QString &table)
    {
        if (!q.lastError().isValid())
            return false;
        if (m_readError.isEmpty())
            m_readError = CIODataBase::tr("table %1 : %2").arg(table, q.lastError().text());
        return true;
    }

    // Puts the file in place of its target; false, after a warning box, when a
    // row was refused, a table could not be read whole or anything written was
    // lost (the target is then kept).
    bool close()
    {
        if (!m_readError.isEmpty()) {
            discardSaveFile(m_file);
            const QString text = CIODataBase::tr("La base de données n'a pas pu être lue en entier (%2) : "
                                                 "rien n'a été exporté dans %1, l'ancien fichier est conservé.")
                                     .arg(m_file.fileName(), m_readError);
            QMessageBox::warning(nullptr, CIODataBase::tr("Erreur SQL"), text, QMessageBox::Ok);
            qWarning() << QStringLiteral("CIODataBase::%1").arg(m_label) << text;
            return false;
        }
        if (!m_refused.isEmpty()) {
            discardSaveFile(m_file);
            const QString text = CIODataBase::tr("Ces enregistrements contiennent \";\" ou un retour à la ligne : "
                                                 "rien n'a été exporté dans %1.\n%2")
                                     .arg(m_file.fileName(), refusedList());
            QMessageBox::warning(nullptr, CIODataBase::tr("Erreur CSV"), text, QMessageBox::Ok);
            qWarning() << QStringLiteral("CIODataBase::%1").arg(m_label) << text;
            return false;
        }
        QString error;
        if (commitSaveFile(m_file, m_stream, &error))
            return true;
        const QString text = CIODataBase::tr("%1: Erreur d'écriture dans le fichier %2\n%3")
                                 .arg(m_label, m_file.fileName(), error);
        QMessageBox::warning(nullptr, CIODataBase::tr("Erreur CSV"), text, QMessageBox::Ok);
        qWarning() << QStringLiteral("CIODataBase::%1").arg(m_label) << text;
        return false;
    }

private:
    QString refusedList() const
    {
        constexpr int listed = 20;
        QStringList lines = m_refused.mid(0, listed);
        if (m_refused.size() > listed)
            lines << CIODataBase::tr("... et %1 autre(s)").arg(m_refused.size() - listed);
        return lines.join(QLatin1Char('\n'));
    }

    bool openFailed(const QString &reason)
    {
        const QString text = m_openFailure.arg(m_file.fileName()) + QLatin1Char('\n') + reason;
        QMessageBox::warning(nullptr, CIODataBase::tr("Erreur CSV"), text, QMessageBox::Ok);
        qWarning() << QStringLiteral("CIODataBase::%1").arg(m_label) << text;
        return false;
    }

    SaveFile m_file;
    QTextStream m_stream;
    QString m_label;
    QString m_openFailure;
    QStringList m_refused;
    QString m_readError;
};

// The first row of a selection was not read because the file could not be:
// told, since the caller would otherwise take it for a table without rows.
bool firstReadFailed(const QSqlQuery &q, const QString &table, const QString &label)
{
    if (!SqlMgr::isReadError(q.lastError()))
        return false;
    const QString text = CIODataBase::tr("La table %1 n'a pas pu être lue (%2) : rien n'a été exporté.")
                             .arg(table, q.lastError().text());
    QMessageBox::warning(nullptr, CIODataBase::tr("Erreur SQL"), text, QMessageBox::Ok);
    qWarning() << QStringLiteral("CIODataBase::%1").arg(label) << text;
    return true;
}

// A name written as a deletion key must stand in one field of one record.
bool keyFitsInRecord(const QString &table, const QString &key, const QString &label)
{
    if (CsvRecord::fitsInField(key))
        return true;
    const QString text = CIODataBase::tr("La clé %2 de la table %1 contient \";\" ou un retour à la ligne : "
                                         "elle ne peut pas être exportée.")
                             .arg(table, key);
    QMessageBox::warning(nullptr, CIODataBase::tr("Erreur CSV"), text, QMessageBox::Ok);
    qWarning() << QStringLiteral("CIODataBase::%1").arg(label) << text;
    return false;
}


} // namespace

bool CIODataBase::exportAllNAV(QString connection, QString fileName)
{
    return exportWholeTable(connection, fileName, QStringLiteral("NAV"), QStringLiteral("GEN"),
                            QStringLiteral("exportNAV"), tr("exportNAV: Impossible d'ouvrir le fichier %1"),
                            tr("%2 NAVAID ont été exportés dans %1"));
}

bool CIODataBase::exportAllWPT(QString connection, QString fileName)
{
    return exportWholeTable(connection, fileName, QStringLiteral("WPT"), QStringLiteral("WPT"),
                            QStringLiteral("exportWPT"), tr("exportWPT: Impossible d'ouvrir le fichier %1"),
                            tr("%2 WAYPOINT ont été exportés dans %1"));
}

bool CIODataBase::exportWholeTable(const QString &connection, const QString &fileName, const QString &table,
                                   const QString &keyword, const QString &label, const QString &openFailure,
                                   const QString &doneText)
{
    QSqlQuery query(QSqlDatabase::database(connection, true));
    if (!query.exec(QStringLiteral("SELECT * FROM %1;").arg(table)) || !query.next()) {
        firstReadFailed(query, table, label);
        return false;
    }

    const CsvTable *columns = CsvCatalogue::find(keyword, table);
    ExportFile out(fileName, label, openFailure);
    if (!out.open())
        return false;
    out.writeRecord(QStringLiteral("%1;%2;-;ukey;;").arg(keyword, table));
    const QString prefix = QStringLiteral("%1;%2;+;").arg(keyword, table);
    int written = 0;
    do {
        if (!recordFitsInLine(query.record(), columns)) {
            out.refuse(table, query.record().value(QStringLiteral("ukey")).toString());
            continue;
        }
        out.writeRecord(prefix + queryRowToCsv(query));
        ++written;
    } while (query.next());
    out.readFailed(query, table);
    if (!out.close())
        return false;

    QMessageBox::information(nullptr, tr("Exportation"), doneText.arg(fileName).arg(written), QMessageBox::Ok);
    return true;
}

bool CIODataBase::exportM3D(QString connection, QString object, QString fileName)
{
    const QSqlDatabase db = QSqlDatabase::database(connection, true);
    QSqlQuery model(db);
    model.prepare(QStringLiteral("SELECT * FROM MOD WHERE name = ?"));
    model.addBindValue(object);
    if (!model.exec() || !model.next()) {
        if (firstReadFailed(model, QStringLiteral("MOD"), QStringLiteral("exportM3D")))
            return false;
        QMessageBox::warning(nullptr, tr("Erreur SQL"),
                             tr("Impossible de trouver l'objet %1 dans la base de donnée %2").arg(object, connection),
                             QMessageBox::Ok);
        qWarning() << QStringLiteral("MainWindow::on_btn3DObjectExport_clicked Object %1 %2 not found")
                          .arg(object, connection);
        return false;
    }
    if (!keyFitsInRecord(QStringLiteral("MOD"), object, QStringLiteral("exportM3D")))
        return false;

    ExportFile out(fileName, QStringLiteral("exportM3D"), tr("exportM3D: Impossible d'ouvrir le fichier %1"));
    const CsvTable *modColumns = CsvCatalogue::find(QStringLiteral("M3D"), QStringLiteral("MOD"));
    const CsvTable *textureColumns = CsvCatalogue::find(QStringLiteral("M3D"), QStringLiteral("TEXTURE"));
    if (!out.open())
        return false;

    // Writes one model (query standing on its first row) and its texture.
    auto writeModel = [&](QSqlQuery &rows, const QString &name) {
        const QString texture = rows.record().value(QStringLiteral("ntex")).toString();
        out.writeRecord(QStringLiteral("M3D;MOD;-;name;%1;").arg(name));
        do {
            if (recordFitsInLine(rows.record(), modColumns))
                out.writeRecord(QStringLiteral("M3D;MOD;+;") + modRowToCsv(rows));
            else
                out.refuse(QStringLiteral("MOD"), name);
        } while (rows.next());
        if (out.readFailed(rows, QStringLiteral("MOD")))
            return;

        QSqlQuery tex(db);
        tex.prepare(QStringLiteral("SELECT * FROM TEXTURE WHERE xname = ?"));
        tex.addBindValue(texture);
        if (!tex.exec() || !tex.next()) {
            if (SqlMgr::isReadError(tex.lastError()))
                out.readFailed(tex, QStringLiteral("TEXTURE"));
            return;
        }
        if (!CsvRecord::fitsInField(texture)) {
            out.refuse(QStringLiteral("TEXTURE"), texture);
            return;
        }
        out.writeRecord(QStringLiteral("M3D;TEXTURE;-;xname;%1;").arg(texture));
        do {
            if (recordFitsInLine(tex.record(), textureColumns))
                out.writeRecord(QStringLiteral("M3D;TEXTURE;+;") + textureRowToCsv(tex));
            else
                out.refuse(QStringLiteral("TEXTURE"), texture);
        } while (tex.next());
        out.readFailed(tex, QStringLiteral("TEXTURE"));
    };

    writeModel(model, object);

    QString companionName = object;
    companionName.replace(QLatin1Char('.'), QStringLiteral("N."));
    QSqlQuery companion(db);
    companion.prepare(QStringLiteral("SELECT * FROM MOD WHERE name = ?"));
    companion.addBindValue(companionName);
    if (companion.exec() && companion.next())
        writeModel(companion, companionName);
    else if (SqlMgr::isReadError(companion.lastError()))
        out.readFailed(companion, QStringLiteral("MOD"));

    if (!out.close())
        return false;
    QMessageBox::information(nullptr, QString(), tr("L'objet 3D %1 a été enregistré dans %2").arg(object, fileName),
                             QMessageBox::Ok);
    return true;
}

bool CIODataBase::exportOBJ(QString connection, QDir dir, QString project, QString fileName)
{
    const QSqlDatabase db = QSqlDatabase::database(connection, true);
    QSqlQuery scenes(db);
    scenes.prepare(QStringLiteral("SELECT * FROM FNM WHERE scene = ?"));
    scenes.addBindValue(project);
    if (!scenes.exec() || !scenes.next()) {
        if (firstReadFailed(scenes, QStringLiteral("FNM"), QStringLiteral("exportOBJ")))
            return false;
        QMessageBox::warning(nullptr, tr("Erreur SQL"),
                             tr("Impossible de trouver le projet %1 dans la base de donnée %2").arg(project, connection),
                             QMessageBox::Ok);
        qWarning() << QStringLiteral("CIODataBase::exportOBJ Project %1 %2 not found").arg(project, connection);
        return false;
    }
    if (!keyFitsInRecord(QStringLiteral("FNM"), project, QStringLiteral("exportOBJ")))
        return false;

    // The project's folder beside the others; a name that is not one folder
    // name (taken from the database) makes none.
    if (!QDir(QStringLiteral("%1/%2/").arg(dir.path(), project)).exists()) {
        if (isSingleFileName(project))
            dir.mkdir(project);
        else
            qWarning() << "CIODataBase::exportOBJ no folder made for project" << project;
    }

    ExportFile out(fileName, QStringLiteral("exportOBJ"), tr("exportOBJ: Impossible d'ouvrir le fichier %1"));
    if (!out.open())
        return false;

    out.writeRecord(QStringLiteral("OBJ;FNM;-;scene;%1;").arg(project));
    do {
        if (recordFitsInLine(scenes.record(), nullptr))
            out.writeRecord(QStringLiteral("OBJ;FNM;+;") + queryRowToCsv(scenes));
        else
            out.refuse(QStringLiteral("FNM"), scenes.record().value(QStringLiteral("key")).toString());
    } while (scenes.next());
    out.readFailed(scenes, QStringLiteral("FNM"));

    scenes.first();
    do {
        const int scene = scenes.record().value(QStringLiteral("scnno")).toInt();
        QSqlQuery objects(db);
        objects.prepare(QStringLiteral("SELECT * FROM OBJ WHERE scn = ?"));
        objects.addBindValue(scene);
        if (!objects.exec() || !objects.next()) {
            if (SqlMgr::isReadError(objects.lastError()))
                out.readFailed(objects, QStringLiteral("OBJ"));
            continue;
        }
        out.writeRecord(QStringLiteral("OBJ;OBJ;-;scn;%1;").arg(scene));
        do {
            if (recordFitsInLine(objects.record(), nullptr))
                out.writeRecord(QStringLiteral("OBJ;OBJ;+;") + queryRowToCsv(objects));
            else
                out.refuse(QStringLiteral("OBJ"), objects.record().value(QStringLiteral("name")).toString());
        } while (objects.next());
        out.readFailed(objects, QStringLiteral("OBJ"));
    } while (scenes.next());

    if (!out.close())
        return false;
    QMessageBox::information(nullptr, QString(), tr("Le projet 3D %1 a été enregistré dans %2").arg(project, fileName),
                             QMessageBox::Ok);
    return true;
}
