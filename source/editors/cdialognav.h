#ifndef CDIALOGNAV_H
#define CDIALOGNAV_H

#include <QDialog>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include "editorcommon.h"

class CNavGlobalVar;
class QSqlQueryModel;
class Ui_CDialogNav;

// One NAV row, in table order.
struct NavRecord
{
    int tile;
    QString ukey;
    QString iden;
    QString name;
    double nfrq;
    double nmdv;
    double nsvr;
    QString ctry;
    QString stat;
    int ntyp;
    int ncls;
    int nuse;
    double nlat;
    double nlon;
    int nalt;
    double npow;
    double nrgn;
};

// Modal editor of one navaid of the GEN database: a new one at a map
// position, or an existing row. The key follows from country, type digit
// and ident with a number that names no existing key; a new navaid has its
// key from the start. OK checks the frequency against the type, replaces the
// row, writes the addition export record when asked, leaves the marker
// script in m_script and ends Accepted. Whatever the user leaves alone in an
// opened row is written back exactly as it was read.
class CDialogNav : public QDialog
{
    Q_OBJECT

public:
    CDialogNav(double lat, double lon, QWidget *parent);
    CDialogNav(QSqlQuery query, QWidget *parent);
    ~CDialogNav() override;

    // A press on the latitude or longitude field opens the position dialog
    // and is consumed.
    bool eventFilter(QObject *object, QEvent *event) override;

    // Digit of the checked type in the key: VOR 1, TACAN 2, VOR DME 4,
    // NDB 5, NDB DME 7, none 0.
    int navKeyType();

    // Writes "GEN;NAV;+;" and the 17 values into the export file named
    // after the name; false when the file could not be written.
    bool writeCsvAdd(int ntyp, int nuse);

    // The 17 column values as OK writes them, in table order.
    QStringList rowValues(int ntyp, int nuse) const;

    // ntyp written for a TACAN; rows of tacanLegacyCode open as TACAN too.
    static constexpr int tacanCode = 4;
    static constexpr int tacanLegacyCode = 5;

    QString m_script;

private slots:
    void on_cbCtry_currentIndexChanged(int index);
    void setData(QSqlQuery qry);
    void updateButton(int id);
    void on_pbOK_clicked();
    void on_pbCancel_clicked();
    void on_leIden_textEdited(QString arg1);

private:
    void prepare();
    // The codes of the radio buttons: stored type, the key's type digit, stored usage.
    RadioCodes typeCodes() const;
    RadioCodes keyTypeDigits() const;
    RadioCodes usageCodes() const;
    int typeCode() const;
    int usageCode() const;
    bool isNdbType() const;
    QStringList shownValues() const;
    // The key rule on typed as the ident; without ask, a taken prefix takes
    // its next free number without the question.
    void applyKeyRule(const QString &typed, bool ask);
    QString markerScript(int ntyp, int nuse) const;

    CNavGlobalVar *m_settings = nullptr;
    QSqlQueryModel *m_countryModel = nullptr;
    NavRecord m_record;
    OpenedRow m_opened;
    double m_lat = 0;
    double m_lon = 0;
    bool m_ready = false;
    Ui_CDialogNav *ui;
};

#endif // CDIALOGNAV_H
