#ifndef CDIALOGLATLON_H
#define CDIALOGLATLON_H

#include <QDialog>

class Ui_CDialogLatLon;

// Modal entry of one position, shown in arc-seconds, decimal degrees and
// hemisphere/degrees/minutes/seconds. The caller fills it with setLatLon,
// runs it and, on Accepted, reads m_lat and m_lon (arc-seconds).
//
// setLatLon keeps the longitude as given; every edit made in the dialog
// stores it in 0..1296000 (west x as 1296000 - x, so a west 0 is 1296000).
class CDialogLatLon : public QDialog
{
    Q_OBJECT

public:
    explicit CDialogLatLon(QWidget *parent = nullptr);
    ~CDialogLatLon() override;

    void setLatLon(double lat, double lon);
    void setLatitude(double arcsec);
    void setLongitude(double arcsec);

    double m_lat;
    double m_lon;

private slots:
    // Each acts only while its own widget has the focus, so filling the
    // widgets from setLatLon recomputes nothing.
    void on_sbLatDeg_valueChanged(int latD);
    void on_sbLatMin_valueChanged(int min);
    void on_sbLatSec_valueChanged(double sec);
    void on_sbLonDeg_valueChanged(int lonD);
    void on_sbLonMin_valueChanged(int min);
    void on_sbLonSec_valueChanged(double sec);
    void on_cbEW_currentIndexChanged(int index);
    void on_cbNS_currentIndexChanged(int index);

private:
    Ui_CDialogLatLon *ui;
};

#endif // CDIALOGLATLON_H
