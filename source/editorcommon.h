#ifndef EDITORCOMMON_H
#define EDITORCOMMON_H

#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;

// What the navaid and waypoint editors share.

// Qt's 'g' notation with six digits, as the numeric columns are written.
QString editorNumber(double value);

// A null QString binds as SQL NULL; the columns hold text.
QString editorText(const QString &s);

// Opens the position dialog on the two fields' values; on OK they take the
// new position and tile the globe tile key of it.
void editPosition(QLineEdit *lat, QLineEdit *lon, QLineEdit *tile);

// Writes recordPrefix and the values joined by ";" into the export file
// named after name; false when a value cannot stand in a record or the file
// could not be written.
bool writeAdditionRecord(const QString &name, const QString &recordPrefix, const QStringList &values);

// One row as OK saves it. The texts come translated from the editor; the
// %1 in them is the name, the %2 the export path.
struct EditedRow
{
    QString name;
    QStringList values;
    bool updateDb = false;
    bool saveCsv = false;
    QString connection;    // database the row is replaced in
    QString statement;     // REPLACE with one placeholder per value
    QString recordPrefix;  // "<db>;<table>;+;"
    QString dbTitle;
    QString dbDoneText;
    QString exportTitle;
    QString unwritableText;
    QString exportedText;
    QString exportFailedText;
};

// Refuses (warning, false) an export of values a record cannot hold, before
// anything is written. Otherwise replaces the row when asked and reports it
// (or shows the SQL error), writes the export record when asked and reports
// where, and returns true.
bool saveEditedRow(QWidget *parent, const EditedRow &row);

#endif // EDITORCOMMON_H
