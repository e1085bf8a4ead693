/*
 * Carries a form's values through to the database and the export file. An OpenedRow needs read and
 * then setShown before merge can tell which columns were left alone and give their stored text
 * back. The resulting values reach saveEditedRow in an EditedRow, where the checks run before
 * anything is written, then the row is replaced, then the export record is added. The other
 * functions convert single fields: button codes, numbers, texts and positions.
 */
#include "editorcommon.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "cdialoglatlon.h"
#include "cnavglobalvar.h"
#include "exportrecord.h"
#include "geo.h"
#include "sqlmgr.h"

int checkedCode(const RadioCodes &codes, int fallback)
{
    for (const RadioCode &entry : codes) {
        if (entry.button->isChecked())
            return entry.code;
    }
    return fallback;
}

void checkButtonOfCode(const RadioCodes &codes, int code)
{
    for (const RadioCode &entry : codes) {
        if (entry.code == code) {
            // setChecked emits toggled but not clicked, so a slot on clicked does not take this
            // for an action of the user.
            entry.button->setChecked(true);
            return;
        }
    }
}

QString editorNumber(double value)
{
    // Six significant digits, not six decimals: 0.1234567 gives "0.123457" and 1234567 gives
    // "1.23457e+06".
    return QString::number(value, 'g', 6);
}

QString editorText(const QString &s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

void editPosition(QLineEdit *lat, QLineEdit *lon, QLineEdit *tile)
{
    bool latIsNumber = false;
    bool lonIsNumber = false;
    const double latArcsec = lat->text().toDouble(&latIsNumber);
    const double lonArcsec = lon->text().toDouble(&lonIsNumber);
    CDialogLatLon position(nullptr);
    position.setLatLon(latArcsec, lonArcsec);
    if (position.exec() != QDialog::Accepted)
        return;
    // A stored position may be more precise than the 2 decimals of an entry.
    const bool latMoved = !latIsNumber || position.m_lat != latArcsec;
    const bool lonMoved = !lonIsNumber || position.m_lon != lonArcsec;
    if (!latMoved && !lonMoved)
        return;
    if (latMoved)
        lat->setText(QString::number(position.m_lat, 'f', 2));
    if (lonMoved)
        lon->setText(QString::number(position.m_lon, 'f', 2));
    // The key comes from the dialog's own numbers, not from the rounded texts, and needs both
    // coordinates even when only one moved.
    tile->setText(QString::number(CNavGlobalVar::instance()->globeTileKey(position.m_lat, position.m_lon)));
}

bool editorPositionValid(const QString &latArcsec, const QString &lonArcsec)
{
    bool latIsNumber = false;
    bool lonIsNumber = false;
    const double lat = latArcsec.toDouble(&latIsNumber);
    const double lon = lonArcsec.toDouble(&lonIsNumber);
    return latIsNumber && lonIsNumber && isPlacePositionArcsec(lat, lon);
}

bool writeAdditionRecord(const QString &name, const QString &recordPrefix, const QStringList &values,
                         QString *error)
{
    if (!recordFieldsWritable(values)) {
        if (error)
            *error = QStringLiteral("a value holds \";\" or a line break");
        return false;
    }
    // The prefix brings its own closing separator: "WPT;WPT;+;" with the values 5 and AB gives
    // "WPT;WPT;+;5;AB".
    return writeExportRecord(name, recordPrefix + values.join(QLatin1Char(';')), nullptr, error);
}

void OpenedRow::read(const QSqlQuery &q, int columns)
{
    m_stored.clear();
    // A NULL cell stays a null text, which binds as NULL again.
    for (int i = 0; i < columns; ++i)
        m_stored << (q.value(i).isNull() ? QString() : editorText(q.value(i).toString()));
}

QStringList OpenedRow::merge(const QStringList &edited, const QStringList &shownNow) const
{
    if (!isOpen())
        return edited;
    QStringList values = edited;
    for (int i = 0; i < values.size(); ++i) {
        // A latitude stored as 176543.2178 and shown as 176543.22 goes back as 176543.2178 while
        // the field still reads 176543.22; once it reads 176543.30, the edited value stands. A
        // column missing from either shown list also keeps its edited value.
        if (!m_touched.contains(i) && i < m_shown.size() && i < shownNow.size() && shownNow.at(i) == m_shown.at(i))
            values[i] = m_stored.value(i);
    }
    return values;
}

QString OpenedRow::listed(const QComboBox *list, int column) const
{
    if (list->currentIndex() < 0 && isOpen())
        return stored(column);
    return list->currentText();
}

namespace {

// The constant false lets a caller warn and leave in one return statement.
bool refuse(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
    return false;
}

bool notSaved(QWidget *parent, const EditedRow &row, QSqlQuery &failed)
{
    SqlMgr *sql = CNavGlobalVar::instance()->sqlMgr;
    // showError is kept for failures that reportReadError does not report itself, so the SQL error
    // is not shown twice.
    if (!sql->reportReadError(failed))
        sql->showError(failed);
    return refuse(parent, row.dbTitle, row.dbFailedText.arg(row.name));
}

} // namespace

bool saveEditedRow(QWidget *parent, const EditedRow &row)
{
    // A stored ";" would make every later export of the table refuse the row.
    for (const auto &field : row.textFields) {
        if (!recordFieldsWritable(QStringList{row.values.value(field.first)}))
            return refuse(parent, row.dbTitle, row.fieldRefusedText.arg(field.second));
    }
    const QString key = row.values.value(row.keyColumn);
    // Trimming serves only this test, which also catches a key made of blanks; the key itself is
    // used as typed.
    if (key.trimmed().isEmpty())
        return refuse(parent, row.dbTitle, row.emptyKeyText);
    // A marker title and a deletion record carry such a key whole, but a
    // trimmed reading of it would name another row.
    for (const auto &field : row.keyFields) {
        const QString value = row.values.value(field.first);
        if (value != value.trimmed())
            return refuse(parent, row.dbTitle, row.blankEndsText.arg(field.second));
    }
    if (!editorPositionValid(row.values.value(row.latColumn), row.values.value(row.lonColumn)))
        return refuse(parent, row.dbTitle, row.positionText);
    // Tested before the database is touched, so that a row is not replaced and its export then
    // refused. It covers the columns outside textFields too.
    if (row.saveCsv && !recordFieldsWritable(row.values))
        return refuse(parent, row.exportTitle, row.unwritableText.arg(row.name));

    const QSqlDatabase db = QSqlDatabase::database(row.connection);
    // An opened row saved under its own key is expected to replace itself, so the question is
    // skipped.
    if (row.updateDb && !row.existsStatement.isEmpty() && !(row.opened && key == row.openedKey)) {
        // REPLACE would silently remove the row that holds the key now.
        QSqlQuery exists(db);
        exists.prepare(row.existsStatement);
        exists.addBindValue(key);
        if (!exists.exec())
            return notSaved(parent, row, exists);
        if (exists.next()) {
            if (QMessageBox::question(parent, row.dbTitle, row.existsText.arg(key), QMessageBox::Yes | QMessageBox::No)
                != QMessageBox::Yes)
                return false;
        } else if (CNavGlobalVar::instance()->sqlMgr->reportReadError(exists)) {
            // Whether the key is taken is not known: a REPLACE might remove its row.
            return refuse(parent, row.dbTitle, row.dbFailedText.arg(row.name));
        }
    }

    if (row.updateDb) {
        QSqlQuery query(db);
        query.prepare(row.statement);
        // Placeholders are filled by position, so the values must stand in the order of the
        // statement's columns.
        for (const QString &value : row.values)
            query.addBindValue(value);
        if (!query.exec())
            return notSaved(parent, row, query);
        QMessageBox::information(parent, row.dbTitle, row.dbDoneText.arg(row.name), QMessageBox::Ok);
    }

    if (row.saveCsv) {
        const QString path = exportRecordPath(row.name);
        QString error;
        if (writeAdditionRecord(row.name, row.recordPrefix, row.values, &error)) {
            // The two-argument arg fills both places in one pass, so a "%2" inside the name is not
            // replaced by the path.
            QMessageBox::information(parent, row.exportTitle, row.exportedText.arg(row.name, path),
                                     QMessageBox::Ok);
        } else {
            QMessageBox::warning(parent, row.exportTitle,
                                 row.exportFailedText.arg(row.name, path) + QLatin1Char('\n') + error,
                                 QMessageBox::Ok);
        }
    }
    // A failed export only warns: by then the row may already be replaced, so the save still
    // counts as done.
    return true;
}
