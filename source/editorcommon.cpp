/*
 * Shared steps of the record editors: formatting values, picking a position and saving a row.
 * saveEditedRow uses one list of values for both targets, binding it to the SQL statement and
 * joining it with ";" for the export file. Values that cannot be exported are refused first, so
 * the database is not changed for a row whose export would be rejected.
 */
#include "editorcommon.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "cdialoglatlon.h"
#include "cnavglobalvar.h"
#include "exportrecord.h"
#include "sqlmgr.h"

QString editorNumber(double value)
{
    // Six significant digits: 117.95 stays "117.95", but 1234567 becomes "1.23457e+06".
    return QString::number(value, 'g', 6);
}

QString editorText(const QString &s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

void editPosition(QLineEdit *lat, QLineEdit *lon, QLineEdit *tile)
{
    CDialogLatLon position(nullptr);
    position.setLatLon(lat->text().toDouble(), lon->text().toDouble());
    if (position.exec() == QDialog::Accepted) {
        lat->setText(QString::number(position.m_lat, 'f', 2));
        lon->setText(QString::number(position.m_lon, 'f', 2));
        // The key is computed from the dialog's unrounded position, while the two fields show it
        // with two decimals.
        tile->setText(QString::number(CNavGlobalVar::instance()->globeTileKey(position.m_lat, position.m_lon)));
    }
}

bool writeAdditionRecord(const QString &name, const QString &recordPrefix, const QStringList &values)
{
    if (!recordFieldsWritable(values))
        return false;
    return writeExportRecord(name, recordPrefix + values.join(QLatin1Char(';')));
}

bool saveEditedRow(QWidget *parent, const EditedRow &row)
{
    if (row.saveCsv && !recordFieldsWritable(row.values)) {
        QMessageBox::warning(parent, row.exportTitle, row.unwritableText.arg(row.name), QMessageBox::Ok);
        return false;
    }

    if (row.updateDb) {
        QSqlQuery query(QSqlDatabase::database(row.connection));
        query.prepare(row.statement);
        for (const QString &value : row.values)
            query.addBindValue(value);
        // A failed statement is shown to the user but does not stop the export below, and the
        // function still returns true: false means only that the row was refused at the start.
        if (query.exec())
            QMessageBox::information(parent, row.dbTitle, row.dbDoneText.arg(row.name), QMessageBox::Ok);
        else
            CNavGlobalVar::instance()->sqlMgr->showError(query);
    }

    if (row.saveCsv) {
        const QString path = exportRecordPath(row.name);
        if (writeAdditionRecord(row.name, row.recordPrefix, row.values)) {
            QMessageBox::information(parent, row.exportTitle, row.exportedText.arg(row.name, path),
                                     QMessageBox::Ok);
        } else {
            QMessageBox::warning(parent, row.exportTitle, row.exportFailedText.arg(row.name, path),
                                 QMessageBox::Ok);
        }
    }
    return true;
}
