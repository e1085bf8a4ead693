/*
 * Edits one WPT row in a form and turns it back into a table row, an export record and a map
 * marker. The key is derived from text alone, the start of the name plus the country code, and the
 * database is not asked for a free one while the user types. Opening a row fills the fields under
 * m_loading, then takes a snapshot that rowValues later uses to keep unchanged columns as stored.
 * OK passes the values to saveEditedRow and makes the marker script only after that succeeded.
 */
#include "cdialogwpt.h"
#include "ui_cdialogwpt.h"

#include <QAbstractButton>
#include <QEvent>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QVariant>

#include "cnavglobalvar.h"
#include "sqlmgr.h"
#include "editorcommon.h"
#include "geo.h"
#include "scripttext.h"

namespace {

// The WPT table's columns, in table order.
namespace WptColumn {
// Here iden comes before ukey, the reverse of the NAV table. The positions must agree with the
// literals in setData, with both value lists and with the 16 placeholders of the REPLACE, which
// names no columns.
enum { tile, iden, ukey, name, ctry, stat, wloc, wtyp, wuse, wlat, wlon, walt, wmag, wbrg, wdis, wnav, count };
}

} // namespace

// The fields are filled before prepare, which loads the countries and so starts the key. The tile
// key comes from the exact position, not from the two decimals shown.
CDialogWpt::CDialogWpt(double lat, double lon, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_CDialogWpt)
{
    ui->setupUi(this);
    m_settings = CNavGlobalVar::instance();
    ui->sbLat->installEventFilter(this);
    ui->sbLon->installEventFilter(this);
    ui->sbLat->setText(QString::number(lat, 'f', 2));
    ui->sbLon->setText(QString::number(lon, 'f', 2));
    ui->leTile->setText(QString::number(m_settings->globeTileKey(lat, lon)));
    prepare();
}

// Expects a query that already stands on the row. The country list must be loaded before setData
// can select the stored country in it.
CDialogWpt::CDialogWpt(QSqlQuery query, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_CDialogWpt)
{
    ui->setupUi(this);
    m_settings = CNavGlobalVar::instance();
    ui->sbLat->installEventFilter(this);
    ui->sbLon->installEventFilter(this);
    prepare();
    setData(query);
    // A radio button clicked again counts as the user's choice of its code.
    for (QAbstractButton *button : ui->gbType->findChildren<QAbstractButton *>())
        connect(button, &QAbstractButton::clicked, this, [this] { m_opened.touch(WptColumn::wtyp); });
    for (QAbstractButton *button : ui->gbUsage->findChildren<QAbstractButton *>())
        connect(button, &QAbstractButton::clicked, this, [this] { m_opened.touch(WptColumn::wuse); });
}

CDialogWpt::~CDialogWpt()
{
    delete ui;
}

// The columns without a field get their values for a new waypoint here. Type and usage of a saved
// row come from the radio buttons and not from this record.
void CDialogWpt::prepare()
{
    m_record.tile = 0;
    m_record.wloc = 78;
    m_record.wtyp = 1;
    m_record.wuse = 1;
    m_record.wlat = 0;
    m_record.wlon = 0;
    m_record.stat = QStringLiteral("");
    m_record.walt = 0;
    m_record.wmag = 0;
    m_record.wbrg = 0;
    m_record.wdis = 0;
    m_record.wnav = QStringLiteral("");

    m_countryModel = new QSqlQueryModel(this);
    m_countryModel->setQuery(QStringLiteral("SELECT cuid FROM CTY"),
                             QSqlDatabase::database(m_settings->dbGEN));
    // Fetches the rest of the list, since a country not yet loaded could not be found by setData.
    while (m_countryModel->canFetchMore())
        m_countryModel->fetchMore();
    m_settings->sqlMgr->reportReadError(m_countryModel->query());
    // Selects the first country, which gives the empty key its code.
    ui->cbCtry->setModel(m_countryModel);
}

// The position is shown as the stored text, without rounding, unlike that of a new waypoint. A
// country missing from the list gives the index -1 and an empty selection.
void CDialogWpt::setData(QSqlQuery qry)
{
    // A stored key is shown as stored: the country rule is for the user's
    // changes, and would cut a key that does not end with its country code.
    m_loading = true;
    ui->leTile->setText(qry.value(0).toString());
    ui->leIden->setText(qry.value(1).toString());
    ui->leUkey->setText(qry.value(2).toString());
    ui->leName->setText(qry.value(3).toString());
    ui->cbCtry->setCurrentIndex(ui->cbCtry->findText(qry.value(4).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_loading = false;

    checkButtonOfCode(typeCodes(), qry.value(7).toInt());
    checkButtonOfCode(usageCodes(), qry.value(8).toInt());
    ui->sbLat->setText(qry.value(9).toString());
    ui->sbLon->setText(qry.value(10).toString());

    m_record.stat = editorText(qry.value(5).toString());
    m_record.wloc = qry.value(6).toInt();
    m_record.walt = qry.value(11).toDouble();
    m_record.wmag = qry.value(12).toDouble();
    m_record.wbrg = qry.value(13).toDouble();
    m_record.wdis = qry.value(14).toDouble();
    m_record.wnav = editorText(qry.value(15).toString());

    m_opened.read(qry, WptColumn::count);
    // Must follow the last change to a field; anything set later would look like an edit by the
    // user.
    m_opened.setShown(shownValues());
}

// Derives ident and key from the name while the user types in it: "abcdef" with the country LF
// gives the name ABCDEF, the ident ABCD and the key ABCDELF. The ident takes four characters and
// the key five. An ident or key typed by hand is replaced at the next change of the name.
void CDialogWpt::on_leName_textEdited(QString arg1)
{
    if (!ui->leName->hasFocus())
        return;
    const QString name = arg1.toUpper();
    ui->leName->setText(name);
    ui->leIden->setText(name.left(4));
    ui->leUkey->setText(name.left(5) + m_opened.listed(ui->cbCtry, WptColumn::ctry));
}

// Swaps the last two characters of the key for the new country code: ABCDELF becomes ABCDEEG when
// EG is chosen. It relies on codes of two characters. A key shorter than that is emptied by chop,
// so an empty key simply becomes the code.
void CDialogWpt::on_cbCtry_currentIndexChanged(int)
{
    if (m_loading)
        return;
    QString key = ui->leUkey->text();
    key.chop(2);
    ui->leUkey->setText(key + m_opened.listed(ui->cbCtry, WptColumn::ctry));
}

// Returns false after the position dialog too, so the press still reaches the field once that
// dialog has closed.
bool CDialogWpt::eventFilter(QObject *object, QEvent *event)
{
    if ((object != ui->sbLat && object != ui->sbLon) || event->type() != QEvent::MouseButtonPress)
        return false;
    editPosition(ui->sbLat, ui->sbLon, ui->leTile);
    return false;
}

RadioCodes CDialogWpt::typeCodes() const
{
    return {{ui->rbUnNamed, 1}, {ui->rbNDB, 4},  {ui->rbNamed, 6},
            {ui->rbOffRoute, 9}, {ui->rbVFR, 10}, {ui->rbRNAV, 12}};
}

RadioCodes CDialogWpt::usageCodes() const
{
    // The labels of Terminal and RNAV do not carry their codes.
    return {{ui->rbHigh, 1}, {ui->rbLow, 2},  {ui->rbBoth, 3},
            {ui->rbTerm, 4}, {ui->rbRnav, 5}, {ui->rbVFR_2, 6}};
}

// With no button checked the type counts as 1. A stored code outside the list gives the same
// result at loading and at saving, so the column looks unchanged and keeps its stored value.
// Choosing a button whose code equals that result would go unnoticed without the touch made in the
// constructor.
int CDialogWpt::typeCode() const
{
    return checkedCode(typeCodes(), 1);
}

int CDialogWpt::usageCode() const
{
    return checkedCode(usageCodes(), 1);
}

// One entry per column in table order, to be compared with the same list from loading time. Type
// and usage stand as codes, and the null entries mark columns that the form does not show.
QStringList CDialogWpt::shownValues() const
{
    const QString hidden;
    return QStringList{ui->leTile->text(), ui->leIden->text(), ui->leUkey->text(), ui->leName->text(),
                       ui->cbCtry->currentText(), hidden, hidden, QString::number(typeCode()),
                       QString::number(usageCode()), ui->sbLat->text(), ui->sbLon->text(), hidden, hidden,
                       hidden, hidden, hidden};
}

// Both codes are passed in, so the caller decides them once for the row and for the script. merge
// then sets the stored values back where the form still shows what it showed after loading.
QStringList CDialogWpt::rowValues(int wtyp, int wuse) const
{
    const QStringList edited{editorText(ui->leTile->text()),
                             editorText(ui->leIden->text()),
                             editorText(ui->leUkey->text()),
                             editorText(ui->leName->text()),
                             editorText(m_opened.listed(ui->cbCtry, WptColumn::ctry)),
                             editorText(m_record.stat),
                             QString::number(m_record.wloc),
                             QString::number(wtyp),
                             QString::number(wuse),
                             editorText(ui->sbLat->text()),
                             editorText(ui->sbLon->text()),
                             editorNumber(m_record.walt),
                             editorNumber(m_record.wmag),
                             editorNumber(m_record.wbrg),
                             editorNumber(m_record.wdis),
                             editorText(m_record.wnav)};
    return m_opened.merge(edited, shownValues());
}

// Nothing is checked here: key, position and text fields are described to saveEditedRow by column
// number, together with the messages for each refusal.
void CDialogWpt::on_pbOK_clicked()
{
    const int wtyp = typeCode();
    const int wuse = usageCode();

    EditedRow row;
    row.values = rowValues(wtyp, wuse);
    row.name = row.values.at(WptColumn::name);
    row.updateDb = ui->cbUpdateDB->isChecked();
    row.saveCsv = ui->cbSaveCSV->isChecked();
    row.connection = m_settings->dbWPT;
    row.statement = QStringLiteral("REPLACE INTO WPT VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    row.recordPrefix = QStringLiteral("WPT;WPT;+;");
    row.keyColumn = WptColumn::ukey;
    row.latColumn = WptColumn::wlat;
    row.lonColumn = WptColumn::wlon;
    // The captions of the form are passed along, so a message can name a field by the words the
    // user sees.
    row.textFields = {{WptColumn::iden, ui->label_5->text()},
                      {WptColumn::ukey, ui->label->text()},
                      {WptColumn::name, ui->label_18->text()},
                      {WptColumn::ctry, ui->label_19->text()}};
    // The key the row was read with goes along with the one being saved, which lets a key changed
    // by the user be told from the row's own before another waypoint is replaced.
    row.existsStatement = QStringLiteral("SELECT ukey FROM WPT WHERE ukey = ?");
    row.opened = m_opened.isOpen();
    row.openedKey = m_opened.stored(WptColumn::ukey);
    row.keyFields = {{WptColumn::ukey, ui->label->text()}, {WptColumn::iden, ui->label_5->text()}};
    row.dbTitle = tr("Nouveau WAYPOINT");
    row.dbDoneText = tr("%1 a été modifié/ajouté à la base WPT.db");
    row.dbFailedText = tr("%1 n'a pas été modifié/ajouté à la base WPT.db");
    row.fieldRefusedText = tr("Le champ %1 ne peut pas contenir de \";\" ni de retour à la ligne.");
    row.blankEndsText = tr("Le champ %1 ne peut pas commencer ni finir par un blanc.");
    row.emptyKeyText = tr("La clé unique est vide.");
    row.positionText = tr("La position n'est pas valable : la latitude doit être comprise entre -90° et 90°, "
                          "la longitude entre -180° et 180°.");
    row.existsText = tr("Le waypoint %1 existe déja.\nVoulez vous continuer ?");
    row.exportTitle = tr("Nouveau WAYPOINT: export");
    row.unwritableText = tr("Le fichier d'export pour %1 ne peut pas être enregistré:\n"
                            "une valeur contient un \";\" ou un retour à la ligne.");
    row.exportedText = tr("Le fichier d'export pour %1\na été enregistré dans %2");
    row.exportFailedText = tr("Le fichier d'export pour %1\nn'a pas pu être enregistré dans %2");
    // After a refusal the form stays open for correction and no script is left for the caller.
    if (!saveEditedRow(this, row))
        return;

    m_script = markerScript(wuse);
    // Ends the modal run as Accepted without emitting accepted().
    setResult(QDialog::Accepted);
    hide();
}

// Ends the modal run as Rejected, through the close handling of QDialog.
void CDialogWpt::on_pbCancel_clicked()
{
    close();
}

// Writes the record that OK would export, with the same stored values kept, but leaves the
// database alone.
bool CDialogWpt::writeCsvAdd(int wtyp, int wuse)
{
    const QStringList values = rowValues(wtyp, wuse);
    return writeAdditionRecord(values.at(WptColumn::name), QStringLiteral("WPT;WPT;+;"), values);
}

// Builds the page command for the marker from the fields as they stand, so it has to run while
// they still hold the saved waypoint. Usage goes in twice: as a word in the text and as its code
// in the call.
QString CDialogWpt::markerScript(int wuse) const
{
    const double lat = ui->sbLat->text().toDouble();
    const double lon = ui->sbLon->text().toDouble();
    // Used for the readable text; the marker position is given the unfolded longitude through
    // jsLongitude.
    const double foldedLon = foldLongitudeArcsec(lon);

    QString usageWord;
    // The VFR button of the type group is asked before the usage buttons, so a VFR waypoint with
    // High checked reads "VFR" in the text while wuse still says 1.
    if (ui->rbVFR->isChecked())
        usageWord = QStringLiteral("VFR");
    else if (ui->rbHigh->isChecked())
        usageWord = QStringLiteral("High");
    else if (ui->rbLow->isChecked())
        usageWord = QStringLiteral("Low");
    else if (ui->rbBoth->isChecked())
        usageWord = QStringLiteral("High/Low");
    else if (ui->rbTerm->isChecked())
        usageWord = QStringLiteral("Terminal");
    else if (ui->rbRnav->isChecked())
        usageWord = QStringLiteral("RNAV");

    // Name and ident are escaped because a "<" in them would otherwise start a tag. All five
    // arguments go in with one call, so a percent sign in a name cannot shift the others.
    const QString info = QStringLiteral("<font color=blue><b>Waypoint %1</b><font color=black><br/>%2 (%3)<br/>%4 - %5")
                             .arg(htmlText(ui->leIden->text()), htmlText(ui->leName->text()), usageWord,
                                  m_settings->formatLatitude(lat, false),
                                  m_settings->formatLongitude(foldedLon, false));
    // The title joins name and key with a hyphen, which tells waypoints of the same name apart. It
    // is not HTML, so it passes through jsString alone.
    return QStringLiteral("addWPTMarker2(new google.maps.LatLng(%1,%2),%3,%4,%5)")
        .arg(jsDegrees(lat), jsLongitude(lon),
             jsString(ui->leName->text() + QLatin1Char('-') + ui->leUkey->text()),
             QString::number(wuse), jsString(info));
}
