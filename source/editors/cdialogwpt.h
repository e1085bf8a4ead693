#ifndef CDIALOGWPT_H
#define CDIALOGWPT_H

#include <QDialog>
#include <QSqlQuery>
#include <QString>

#include "editorcommon.h"

class CNavGlobalVar;
class QSqlQueryModel;
class Ui_CDialogWpt;

// One WPT row, in table order.
struct WptRecord
{
    int tile;
    QString iden;
    QString ukey;
    QString name;
    QString ctry;
    QString stat;
    int wloc;
    int wtyp;
    int wuse;
    double wlat;
    double wlon;
    double walt;
    double wmag;
    double wbrg;
    double wdis;
    QString wnav;
};

// Modal editor of one waypoint of the WPT database: a new one at a map
// position, or an existing row. OK replaces the row, writes the addition
// export record when asked, leaves the page's marker script in m_script and
// ends Accepted. Nine columns live in the form; the seven the form does not
// show stay in m_record. Whatever the user leaves alone in an opened row is
// written back exactly as it was read.
class CDialogWpt : public QDialog
{
    Q_OBJECT

public:
    CDialogWpt(double lat, double lon, QWidget *parent);
    CDialogWpt(QSqlQuery query, QWidget *parent);
    ~CDialogWpt() override;

    // A press on the latitude or longitude field opens the position dialog;
    // the press then goes on to the field.
    bool eventFilter(QObject *object, QEvent *event) override;

    // Writes "WPT;WPT;+;" and the sixteen values into the export file named
    // after the name; false when the file could not be written.
    bool writeCsvAdd(int wtyp, int wuse);

    // The 16 column values as OK writes them, in table order.
    QStringList rowValues(int wtyp, int wuse) const;

    QString m_script;

private slots:
    void on_cbCtry_currentIndexChanged(int index);
    void setData(QSqlQuery qry);
    void on_pbOK_clicked();
    void on_pbCancel_clicked();
    void on_leName_textEdited(QString arg1);

private:
    void prepare();
    // The codes of the radio buttons: stored type and usage.
    RadioCodes typeCodes() const;
    RadioCodes usageCodes() const;
    int typeCode() const;
    int usageCode() const;
    QStringList shownValues() const;
    QString markerScript(int wuse) const;

    CNavGlobalVar *m_settings = nullptr;
    QSqlQueryModel *m_countryModel = nullptr;
    WptRecord m_record;
    OpenedRow m_opened;
    bool m_loading = false;
    Ui_CDialogWpt *ui;
};

#endif // CDIALOGWPT_H
