/*
 * Lets the user edit a position as hemisphere, degrees, minutes and seconds, and keeps the result
 * in arc-seconds. setLatLon fills the widgets; after that, each change by the user rebuilds the
 * whole coordinate from the spin boxes or the total field and passes it to setLatitude or
 * setLongitude. These two take the magnitude from their argument and the side from the combo box,
 * then update m_lat or m_lon and the two text fields.
 */
#include "cdialoglatlon.h"
#include "ui_cdialoglatlon.h"

#include <cmath>

#include "geo.h"
#include "scripttext.h"

namespace {

QString arcsecText(double arcsec)
{
    return QString::number(arcsec, 'f', 2);
}

QString degreeText(double degrees)
{
    return QString::number(degrees, 'f', 5) + QChar(0x00B0);
}


} // namespace

CDialogLatLon::CDialogLatLon(QWidget *parent)
    : QDialog(parent)
    , m_lat(0)
    , m_lon(0)
    , ui(new Ui_CDialogLatLon)
{
    ui->setupUi(this);
}

CDialogLatLon::~CDialogLatLon()
{
    delete ui;
}

void CDialogLatLon::setLatLon(double lat, double lon)
{
    m_lat = lat;
    m_lon = lon;

    ui->edLat->setText(arcsecText(lat));
    ui->edLat_2->setText(degreeText(lat / 3600.0));
    double t = lat / 3600.0;
    if (t > 0) {
        ui->cbNS->setCurrentIndex(0);
    } else {
        // 0 shows as south: the user picks "N" before editing an equator position.
        ui->cbNS->setCurrentIndex(1);
        t = -t;
    }
    // A latitude of 176523.5 is 49.0343 degrees: 49 degrees, then 2.0583 minutes, so 2 minutes and
    // 3.5 seconds. The sign was moved to the combo box above, so the parts are not negative.
    ui->sbLatDeg->setValue(truncToInt(t));
    double m = (t - std::floor(t)) * 60.0;
    ui->sbLatMin->setValue(truncToInt(std::floor(m)));
    ui->sbLatSec->setValue((m - std::trunc(m)) * 60.0);

    ui->edLon->setText(arcsecText(lon));
    double d = foldedLongitudeDeg(lon);
    ui->edLon_2->setText(degreeText(d));
    if (d > 0) {
        ui->cbEW->setCurrentIndex(0);
    } else {
        ui->cbEW->setCurrentIndex(1);
        d = -d;
    }
    ui->sbLonDeg->setValue(truncToInt(d));
    m = (d - std::floor(d)) * 60.0;
    ui->sbLonMin->setValue(truncToInt(std::floor(m)));
    ui->sbLonSec->setValue((m - std::floor(m)) * 60.0);
}

void CDialogLatLon::setLatitude(double arcsec)
{
    // The sign of the argument is dropped, so an already negative total can be passed in again
    // when the hemisphere changes.
    double v = std::fabs(arcsec);
    if (ui->cbNS->currentIndex() == 1)
        v = -v;
    m_lat = v;
    ui->edLat->setText(arcsecText(v));
    ui->edLat_2->setText(degreeText(v / 3600.0));
}

void CDialogLatLon::setLongitude(double arcsec)
{
    // Folding first turns a stored west value back into its distance from the zero meridian. West
    // 2 degrees is 7200 and is stored as 1296000 - 7200 = 1288800; switching that to east gives
    // 7200 again.
    double v = std::fabs(foldLongitudeArcsec(arcsec));
    if (ui->cbEW->currentIndex() == 1)
        v = kArcsecPerTurn - v;
    m_lon = v;
    ui->edLon->setText(arcsecText(v));
    ui->edLon_2->setText(degreeText(foldedLongitudeDeg(v)));
}

void CDialogLatLon::on_sbLatDeg_valueChanged(int latD)
{
    // setLatLon fills the boxes one after another, and without this test each step would recompute
    // m_lat from a mix of old and new parts.
    if (!ui->sbLatDeg->hasFocus())
        return;
    setLatitude(std::abs(latD) * 3600.0 + ui->sbLatMin->value() * 60.0 + ui->sbLatSec->value());
}

void CDialogLatLon::on_sbLatMin_valueChanged(int min)
{
    if (!ui->sbLatMin->hasFocus())
        return;
    setLatitude(std::abs(ui->sbLatDeg->value()) * 3600.0 + min * 60.0 + ui->sbLatSec->value());
}

void CDialogLatLon::on_sbLatSec_valueChanged(double sec)
{
    if (!ui->sbLatSec->hasFocus())
        return;
    setLatitude(std::abs(ui->sbLatDeg->value()) * 3600.0 + ui->sbLatMin->value() * 60.0 + sec);
}

void CDialogLatLon::on_sbLonDeg_valueChanged(int lonD)
{
    if (!ui->sbLonDeg->hasFocus())
        return;
    setLongitude(std::abs(lonD) * 3600.0 + ui->sbLonMin->value() * 60.0 + ui->sbLonSec->value());
}

void CDialogLatLon::on_sbLonMin_valueChanged(int min)
{
    if (!ui->sbLonMin->hasFocus())
        return;
    setLongitude(std::abs(ui->sbLonDeg->value()) * 3600.0 + min * 60.0 + ui->sbLonSec->value());
}

void CDialogLatLon::on_sbLonSec_valueChanged(double sec)
{
    if (!ui->sbLonSec->hasFocus())
        return;
    setLongitude(std::abs(ui->sbLonDeg->value()) * 3600.0 + ui->sbLonMin->value() * 60.0 + sec);
}

void CDialogLatLon::on_cbEW_currentIndexChanged(int)
{
    if (!ui->cbEW->hasFocus())
        return;
    setLongitude(ui->edLon->text().toDouble());
}

void CDialogLatLon::on_cbNS_currentIndexChanged(int)
{
    if (!ui->cbNS->hasFocus())
        return;
    // Starts from the displayed total, which is rounded to two decimals, and lets setLatitude
    // apply the new sign.
    setLatitude(ui->edLat->text().toDouble());
}
