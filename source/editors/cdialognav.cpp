/*
 * Edits one NAV row in a form and turns the form back into a table row, an export record and a map
 * marker. Both constructors fill the country list and the fields while m_ready is false, so slots
 * set off by the filling leave the key alone. Afterwards a change of ident, country or type goes
 * through applyKeyRule, which proposes a free key. OK checks the frequency, collects the values in
 * rowValues, hands them to saveEditedRow and builds the marker script last. Columns without a
 * field travel in m_record, and m_opened keeps an opened row as it was read.
 */
#include "cdialognav.h"
#include "ui_cdialognav.h"

#include <QEvent>
#include <QMessageBox>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QVariant>

#include "cnavglobalvar.h"
#include "editorcommon.h"
#include "geo.h"
#include "scripttext.h"
#include "sqlmgr.h"

namespace {

// The NAV table's columns, in table order.
namespace NavColumn {
// These numbers index the lists made by shownValues and rowValues and match the literal positions
// 0 to 16 in setData. The REPLACE statement names no columns, so another order here would put
// values into the wrong ones. The last name, count, is 17.
enum { tile, ukey, iden, name, nfrq, nmdv, nsvr, ctry, stat, ntyp, ncls, nuse, nlat, nlon, nalt, npow, nrgn, count };
}

} // namespace

// The position is in arc-seconds. The fields show it with two decimals, while the tile key is
// computed from the unrounded values. The key rule comes last because it needs the country that
// prepare puts into the box.
CDialogNav::CDialogNav(double lat, double lon, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_CDialogNav)
{
    ui->setupUi(this);
    m_settings = CNavGlobalVar::instance();
    ui->sbLat->installEventFilter(this);
    ui->sbLon->installEventFilter(this);
    m_ready = false;
    m_lat = lat;
    m_lon = lon;
    ui->sbLat->setText(QString::number(lat, 'f', 2));
    ui->sbLon->setText(QString::number(lon, 'f', 2));
    ui->leTile->setText(QString::number(m_settings->globeTileKey(lat, lon)));
    prepare();
    connect(ui->buttonGroup, &QButtonGroup::idClicked, this, &CDialogNav::updateButton);
    m_ready = true;
    // Nothing may be saved without a key, and the key rule runs only on the
    // user's changes.
    applyKeyRule(ui->leIden->text(), false);
}

// The query must already stand on the row, since setData reads it without calling next. prepare
// has to run first, because setData looks the country up in the list it loads. The stored key
// stays as it is until the user changes ident, country or type.
CDialogNav::CDialogNav(QSqlQuery query, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_CDialogNav)
{
    ui->setupUi(this);
    m_settings = CNavGlobalVar::instance();
    ui->sbLat->installEventFilter(this);
    ui->sbLon->installEventFilter(this);
    m_ready = false;
    prepare();
    setData(query);
    connect(ui->buttonGroup, &QButtonGroup::idClicked, this, &CDialogNav::updateButton);
    // A radio button clicked again counts as the user's choice of its code.
    for (const RadioCode &usage : usageCodes())
        connect(usage.button, &QAbstractButton::clicked, this, [this] { m_opened.touch(NavColumn::nuse); });
    m_ready = true;
}

CDialogNav::~CDialogNav()
{
    delete ui;
}

// Sets the columns that have no field, so that a new navaid is written with these values; setData
// later replaces them for an opened row.
void CDialogNav::prepare()
{
    m_record.tile = 0;
    m_record.nfrq = 0;
    m_record.nmdv = 0;
    m_record.nsvr = 0;
    m_record.stat = QStringLiteral("");
    m_record.ntyp = 0;
    m_record.ncls = 0;
    m_record.nuse = 0;
    m_record.nlat = 0;
    m_record.nlon = 0;
    m_record.nalt = 0;
    m_record.npow = 0;
    m_record.nrgn = 0;

    m_countryModel = new QSqlQueryModel(this);
    m_countryModel->setQuery(QStringLiteral("SELECT cuid FROM CTY"),
                             QSqlDatabase::database(m_settings->dbGEN));
    // The model may load its rows in batches. Without this loop findText in setData could miss a
    // country further down and leave the box without a selection.
    while (m_countryModel->canFetchMore())
        m_countryModel->fetchMore();
    m_settings->sqlMgr->reportReadError(m_countryModel->query());
    ui->cbCtry->setModel(m_countryModel);
}

// Fills the form from the row, then m_record with the columns that the form does not show. Setting
// the country fires its slot, which m_ready holds back here; otherwise the stored key would be
// replaced by a proposed one.
void CDialogNav::setData(QSqlQuery qry)
{
    ui->leTile->setText(qry.value(0).toString());
    ui->leUkey->setText(qry.value(1).toString());
    ui->leIden->setText(qry.value(2).toString());
    ui->leName->setText(qry.value(3).toString());
    ui->sbFreq->setValue(qry.value(4).toDouble());
    ui->cbCtry->setCurrentIndex(
        ui->cbCtry->findText(qry.value(7).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));

    checkButtonOfCode(typeCodes(), qry.value(9).toInt());
    checkButtonOfCode(usageCodes(), qry.value(11).toInt());

    ui->sbLat->setText(QString::number(qry.value(12).toDouble(), 'f', 2));
    ui->sbLon->setText(QString::number(qry.value(13).toDouble(), 'f', 2));

    m_record.nmdv = qry.value(5).toDouble();
    m_record.nsvr = qry.value(6).toDouble();
    m_record.stat = editorText(qry.value(8).toString());
    m_record.ncls = qry.value(10).toInt();
    m_record.nalt = qry.value(14).toInt();
    m_record.npow = qry.value(15).toDouble();
    m_record.nrgn = qry.value(16).toDouble();

    m_opened.read(qry, NavColumn::count);
    // Taken after the last field is set, so that rowValues can tell what the user changed since. A
    // stored latitude of 176400.123 is shown as 176400.12; left alone, it goes back as 176400.123
    // and not as the rounded text.
    m_opened.setShown(shownValues());
}

RadioCodes CDialogNav::typeCodes() const
{
    // Rows of the legacy TACAN code open as TACAN; a TACAN is written with the first.
    return {{ui->rbVOR, 1},     {ui->rbTACAN, tacanCode}, {ui->rbTACAN, tacanLegacyCode},
            {ui->rbNDB, 8},     {ui->rbVORDME, 17},       {ui->rbNDBDME, 24}};
}

RadioCodes CDialogNav::keyTypeDigits() const
{
    // The key's type digit is not the stored type code.
    return {{ui->rbVOR, 1}, {ui->rbTACAN, 2}, {ui->rbNDB, 5}, {ui->rbVORDME, 4}, {ui->rbNDBDME, 7}};
}

RadioCodes CDialogNav::usageCodes() const
{
    return {{ui->rbHigh, 1}, {ui->rbLow, 2}, {ui->rbBoth, 3}, {ui->rbTerm, 4}, {ui->rbRnav, 5}};
}

// The digit differs from the stored code: a VOR DME gives 4 here but 17 in typeCode. With no type
// checked, 0 goes into the key.
int CDialogNav::navKeyType()
{
    return checkedCode(keyTypeDigits(), 0);
}

int CDialogNav::typeCode() const
{
    return checkedCode(typeCodes(), 0);
}

int CDialogNav::usageCode() const
{
    return checkedCode(usageCodes(), 0);
}

// Decides the unit of the frequency, kHz for the two NDB types and MHz for the rest. A form with
// no type checked falls under the MHz rule.
bool CDialogNav::isNdbType() const
{
    return ui->rbNDB->isChecked() || ui->rbNDBDME->isChecked();
}

// Typing arrives here, and the country and type slots call it with the present ident. The setText
// in applyKeyRule does not bring it back, because textEdited is emitted for the user's edits and
// not for setText.
void CDialogNav::on_leIden_textEdited(QString arg1)
{
    if (!m_ready)
        return;
    applyKeyRule(arg1, true);
}

// Builds the key as country, type digit, ident and the lowest free number from 1. With country LF,
// a VOR and the ident "abc", the prefix is LF1ABC; if LF1ABC1, LF1ABC2 and LF1ABC4 exist, the
// proposal is LF1ABC3. The ident is put in capitals before anything can stop the rule, so it stays
// so even when the key is left unchanged.
void CDialogNav::applyKeyRule(const QString &typed, bool ask)
{
    const QString ident = typed.toUpper();
    ui->leIden->setText(ident);
    const QString prefix = m_opened.listed(ui->cbCtry, NavColumn::ctry) + QString::number(navKeyType()) + ident;

    // The numbers already used after this prefix (exact, case-sensitive:
    // LIKE would fold case and read "_" and "%" in the ident as wildcards).
    QSqlQuery query(QSqlDatabase::database(m_settings->dbGEN));
    query.prepare(QStringLiteral("SELECT ukey FROM NAV WHERE substr(ukey, 1, length(?)) = ?"));
    query.addBindValue(editorText(prefix));
    query.addBindValue(editorText(prefix));
    // Without the list of used numbers no free one can be named, so the key field keeps its former
    // content.
    if (!query.exec()) {
        if (!m_settings->sqlMgr->reportReadError(query))
            m_settings->sqlMgr->showError(query);
        return;
    }
    QSet<qlonglong> used;
    while (query.next()) {
        const QString tail = query.value(0).toString().mid(prefix.size());
        bool isNumber = false;
        const qlonglong number = tail.toLongLong(&isNumber);
        // Longer idents share the prefix: for LF1AB the key LF1ABC1 leaves the tail "C1", which is
        // no number and is skipped. toLongLong also takes a leading sign or blank, hence the test
        // for a digit. An empty tail fails the conversion first, so at(0) is not reached for it.
        if (isNumber && number > 0 && tail.at(0).isDigit())
            used.insert(number);
    }
    // A key proposed past a read error may be taken: the save asks before replacing it.
    m_settings->sqlMgr->reportReadError(query);

    // Answering No keeps the old key beside the new ident. The constructor passes ask as false, so
    // opening the dialog for a new navaid puts no question.
    if (ask && !used.isEmpty()) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, tr("Nouveau NAVAID"), tr("Le navaid %1 existe déja.\nVoulez vous continuer ?").arg(ident),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    // An empty set gives 1 at once, and gaps left by deleted keys are filled before higher numbers
    // are used.
    qlonglong number = 1;
    while (used.contains(number))
        ++number;
    ui->leUkey->setText(prefix + QString::number(number));
}

void CDialogNav::on_cbCtry_currentIndexChanged(int)
{
    on_leIden_textEdited(ui->leIden->text());
}

// The touch comes before the key rule, so the choice of type counts even if the user then answers
// No to the question about the key. It also makes a second click on TACAN count in a row with the
// legacy code, which is then written with tacanCode.
void CDialogNav::updateButton(int)
{
    m_opened.touch(NavColumn::ntyp);
    on_leIden_textEdited(ui->leIden->text());
}

// Watches the two position fields. Returning true keeps the press from the field itself, and other
// events pass through with false. The position has no part in the key, so the key rule is not run.
bool CDialogNav::eventFilter(QObject *object, QEvent *event)
{
    if ((object != ui->sbLat && object != ui->sbLon) || event->type() != QEvent::MouseButtonPress)
        return false;
    editPosition(ui->sbLat, ui->sbLon, ui->leTile);
    return true;
}

// A picture of the form in table order, taken once after loading and again at saving. It needs one
// entry per column; those without a field hold the same null string both times and so do not look
// changed. Seventeen digits let even a tiny change of frequency show.
QStringList CDialogNav::shownValues() const
{
    const QString hidden;
    return QStringList{ui->leTile->text(), ui->leUkey->text(), ui->leIden->text(), ui->leName->text(),
                       QString::number(ui->sbFreq->value(), 'g', 17), hidden, hidden, ui->cbCtry->currentText(),
                       hidden, QString::number(typeCode()), hidden, QString::number(usageCode()),
                       ui->sbLat->text(), ui->sbLon->text(), hidden, hidden, hidden};
}

// The values of the form and of m_record as they would be written, before merge puts back the
// stored value of what was left alone. The list must keep the order of NavColumn and its 17
// entries, one per placeholder of the REPLACE.
QStringList CDialogNav::rowValues(int ntyp, int nuse) const
{
    const QStringList edited{editorText(ui->leTile->text()),
                             editorText(ui->leUkey->text()),
                             editorText(ui->leIden->text()),
                             editorText(ui->leName->text()),
                             editorNumber(ui->sbFreq->value()),
                             editorNumber(m_record.nmdv),
                             editorNumber(m_record.nsvr),
                             editorText(m_opened.listed(ui->cbCtry, NavColumn::ctry)),
                             editorText(m_record.stat),
                             QString::number(ntyp),
                             QString::number(m_record.ncls),
                             QString::number(nuse),
                             editorText(ui->sbLat->text()),
                             editorText(ui->sbLon->text()),
                             QString::number(m_record.nalt),
                             editorNumber(m_record.npow),
                             editorNumber(m_record.nrgn)};
    return m_opened.merge(edited, shownValues());
}

// The frequency is checked first, so a refusal leaves database and export file untouched and the
// dialog open. Lower bounds are included and upper ones are not: an NDB at 180 passes and one at
// 1750 is refused.
void CDialogNav::on_pbOK_clicked()
{
    const int ntyp = typeCode();
    const int nuse = usageCode();
    const double f = ui->sbFreq->value();

    if (isNdbType()) {
        if (!(f >= 180 && f < 1750)) {
            QMessageBox::warning(this, tr("Création NDB"),
                                 tr("La fréquence doit être comprise entre 180 et 1750 Khz."), QMessageBox::Ok);
            return;
        }
    } else if (!(f >= 108 && f < 118)) {
        QMessageBox::warning(this, tr("Création VOR"),
                             tr("La fréquence doit être comprise entre 108.000 et 117.95 Mhz."), QMessageBox::Ok);
        return;
    }

    EditedRow row;
    row.values = rowValues(ntyp, nuse);
    // Taken from the merged list, so messages and export file carry the name that the row gets.
    row.name = row.values.at(NavColumn::name);
    row.updateDb = ui->cbUpdateDB->isChecked();
    row.saveCsv = ui->cbSaveCSV->isChecked();
    row.connection = m_settings->dbGEN;
    row.statement = QStringLiteral("REPLACE INTO NAV VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    row.recordPrefix = QStringLiteral("GEN;NAV;+;");
    row.keyColumn = NavColumn::ukey;
    row.latColumn = NavColumn::nlat;
    row.lonColumn = NavColumn::nlon;
    row.textFields = {{NavColumn::ukey, ui->label->text()},
                      {NavColumn::iden, ui->label_31->text()},
                      {NavColumn::name, ui->label_30->text()},
                      {NavColumn::ctry, ui->label_27->text()}};
    row.keyFields = {{NavColumn::ukey, ui->label->text()}, {NavColumn::iden, ui->label_31->text()}};
    row.dbTitle = tr("Nouveau NAVAID");
    row.dbDoneText = tr("%1 a été modifié/ajouté à la base GEN.db");
    row.dbFailedText = tr("%1 n'a pas été modifié/ajouté à la base GEN.db");
    row.fieldRefusedText = tr("Le champ %1 ne peut pas contenir de \";\" ni de retour à la ligne.");
    row.blankEndsText = tr("Le champ %1 ne peut pas commencer ni finir par un blanc.");
    row.emptyKeyText = tr("La clé unique est vide.");
    row.positionText = tr("La position n'est pas valable : la latitude doit être comprise entre -90° et 90°, "
                          "la longitude entre -180° et 180°.");
    row.exportTitle = tr("Nouveau NAVAID: export");
    row.unwritableText = tr("Le fichier d'export pour %1 ne peut pas être enregistré:\n"
                            "une valeur contient un \";\" ou un retour à la ligne.");
    row.exportedText = tr("Le fichier d'export pour %1\na été enregistré dans %2");
    row.exportFailedText = tr("Le fichier d'export pour %1\nn'a pas pu être enregistré dans %2");
    // On a refusal the dialog stays open with the entries as they are, and m_script is not set.
    if (!saveEditedRow(this, row))
        return;

    m_script = markerScript(ntyp, nuse);
    // Ends the modal run as Accepted without emitting accepted().
    setResult(QDialog::Accepted);
    hide();
}

// Closing a visible QDialog rejects it, so the caller gets Rejected.
void CDialogNav::on_pbCancel_clicked()
{
    close();
}

// Uses the same merged values as OK, but the frequency check of on_pbOK_clicked is not made here.
bool CDialogNav::writeCsvAdd(int ntyp, int nuse)
{
    const QStringList values = rowValues(ntyp, nuse);
    return writeAdditionRecord(values.at(NavColumn::name), QStringLiteral("GEN;NAV;+;"), values);
}

// The script call that draws the navaid. A TACAN is drawn as a VOR, and with no type checked the
// result is an empty string. The types come from the buttons, so a row with the legacy TACAN code
// arrives here as tacanCode.
QString CDialogNav::markerScript(int ntyp, int nuse) const
{
    const bool vor = ntyp == 1 || ntyp == 17 || ntyp == tacanCode;
    const bool ndb = ntyp == 8 || ntyp == 24;
    if (!vor && !ndb)
        return QString();

    const double lat = ui->sbLat->text().toDouble();
    const double lon = ui->sbLon->text().toDouble();
    // The position dialog may store 2° west as 1288800, that is 1296000 - 7200. The text in the
    // bubble is made from the folded value; jsLongitude gets the value as it stands.
    const double foldedLon = foldLongitudeArcsec(lon);
    const double f = ui->sbFreq->value();
    const QString position = m_settings->formatLatitude(lat, false) + QStringLiteral(" - ")
        + m_settings->formatLongitude(foldedLon, false);
    // Ident and name are free text, so they are escaped before they stand between tags. Passing
    // the arguments to arg together replaces them in one pass, and a "%3" inside a name is not
    // taken for a placeholder.
    const QString info = vor
        ? QStringLiteral("<font color=blue><b>VOR %1</b><font color=black><br/>%2<br/>%3 Mhz<br/>%4")
              .arg(htmlText(ui->leIden->text()), htmlText(ui->leName->text()), QString::number(f, 'f', 3), position)
        : QStringLiteral("<font color=blue><b>NDB %1</b><font color=black><br/>%2<br/>%3 Khz<br/>%4")
              .arg(htmlText(ui->leIden->text()), htmlText(ui->leName->text()), editorNumber(f), position);
    // The fifth argument depends on the marker: the type code for a VOR, the usage code for an
    // NDB. The text is already HTML here, and jsString then makes one script string of the whole.
    return QStringLiteral("%1(new google.maps.LatLng(%2,%3),%4,%5,%6)")
        .arg(vor ? QStringLiteral("addVORMarker2") : QStringLiteral("addNDBMarker2"), jsDegrees(lat),
             jsLongitude(lon), jsString(ui->leName->text() + QLatin1Char('-') + ui->leUkey->text()),
             QString::number(vor ? ntyp : nuse), jsString(info));
}
