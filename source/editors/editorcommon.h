#ifndef EDITORCOMMON_H
#define EDITORCOMMON_H

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QSqlQuery;
class QWidget;

// What the navaid and waypoint editors share.

// A radio button of an editor and the code it stands for in its column.
struct RadioCode
{
    QAbstractButton *button;
    int code;
};
using RadioCodes = QVector<RadioCode>;

// The code of the first checked button of codes; fallback when none is checked.
int checkedCode(const RadioCodes &codes, int fallback);
// Checks the first button of code; leaves the buttons alone when none stands for it.
void checkButtonOfCode(const RadioCodes &codes, int code);

// Qt's 'g' notation with six digits, as the numeric columns are written.
QString editorNumber(double value);

// A null QString binds as SQL NULL; the columns hold text.
QString editorText(const QString &s);

// Opens the position dialog on the two fields' values. On OK a coordinate
// the user moved takes the new value with 2 decimals, one left alone keeps
// its text, and tile the globe tile key of the new position.
void editPosition(QLineEdit *lat, QLineEdit *lon, QLineEdit *tile);

// A position that may be written: both texts finite numbers of arc-seconds,
// the latitude within ±90°, the longitude within ±180° east positive or
// within 0 to 360° as the program stores west longitudes.
bool editorPositionValid(const QString &latArcsec, const QString &lonArcsec);

// Writes recordPrefix and the values joined by ";" into the export file
// named after name; false when a value cannot stand in a record or the file
// could not be written (*error then says why).
bool writeAdditionRecord(const QString &name, const QString &recordPrefix, const QStringList &values,
                         QString *error = nullptr);

// The row an editor opened. The form shows some columns rounded (positions
// with 2 decimals, the frequency with 3) and the editor keeps others as
// numbers: every column the user leaves as it was shown goes back exactly
// as it was read.
class OpenedRow
{
public:
    // Every column of the row q stands on, as text (numbers in their shortest
    // form that reads back to the same value); a NULL cell as a null text.
    void read(const QSqlQuery &q, int columns);
    // What the form shows for each column once it has been filled.
    void setShown(const QStringList &shown) { m_shown = shown; }
    // The user acted on the column although it may show as it did (a radio
    // button clicked again).
    void touch(int column) { m_touched.insert(column); }

    bool isOpen() const { return !m_stored.isEmpty(); }
    QString stored(int column) const { return m_stored.value(column); }
    // edited: the values as the form gives them; shownNow: what it shows now.
    // For a new row, edited itself.
    QStringList merge(const QStringList &edited, const QStringList &shownNow) const;
    // The current text of list; while an opened row's stored value is not
    // in it (no entry current), that value, which is kept, not dropped.
    QString listed(const QComboBox *list, int column) const;

private:
    QStringList m_stored;
    QStringList m_shown;
    QSet<int> m_touched;
};

// One row as OK saves it. The texts come translated from the editor; the
// %1 in them is the name unless said otherwise, the %2 the export path.
struct EditedRow
{
    QString name;
    QStringList values;
    bool updateDb = false;
    bool saveCsv = false;
    QString connection;    // database the row is replaced in
    QString statement;     // REPLACE with one placeholder per value
    QString recordPrefix;  // "<db>;<table>;+;"
    int keyColumn = 0;
    int latColumn = 0;
    int lonColumn = 0;
    // Columns the user types, each with the label that names it.
    QList<QPair<int, QString>> textFields;
    // The key and identifier columns among them, compared as stored wherever
    // they are looked up.
    QList<QPair<int, QString>> keyFields;
    // When set (a SELECT of the rows under the bound key): a key other than
    // the opened row's that names a row already is asked about with
    // existsText (%1 the key) before that row is replaced.
    QString existsStatement;
    bool opened = false;
    QString openedKey;

    QString dbTitle;
    QString dbDoneText;
    QString dbFailedText;
    QString fieldRefusedText; // %1 the field's label
    QString blankEndsText;    // %1 the field's label
    QString emptyKeyText;
    QString positionText;
    QString existsText;
    QString exportTitle;
    QString unwritableText;
    QString exportedText;
    QString exportFailedText;
};

// Checks the row first and refuses (a warning, false) values that must not
// be written: ";" or a line break in a typed field, an empty key, a key or
// identifier with a blank at either end, a position off the globe, or, for
// an export, ";" or a line break in any value. A new key that names
// another row is asked about. Then replaces the row when asked: a failed
// write shows the SQL error, says the change was not saved and returns
// false, with nothing else written. Last, reports the write, writes the
// export record when asked and reports where, and returns true.
bool saveEditedRow(QWidget *parent, const EditedRow &row);

#endif // EDITORCOMMON_H
