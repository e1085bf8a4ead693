// Editing and deletion of navaids, waypoints and SID/STAR procedures from the
// map page and the procedure docks.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <functional>

#include "cdialognav.h"
#include "cdialogwpt.h"
#include "cfpwaypoint.h"
#include "cnavglobalvar.h"
#include "csvrecord.h"
#include "exportrecord.h"
#include "fielddefs.h"
#include "geo.h"
#include "markertitle.h"
#include "sqlmgr.h"

namespace {

// Opens the editors for navaids and waypoints and deletes navaids, waypoints and SID/STAR
// procedures, keeping the map page in step with the databases. A deletion looks for the row, asks
// the user, checks that the key can stand in an export record, deletes, updates the page, and only
// then reports or writes the record. Navaids and waypoints share deleteMarkerRow, steered by a
// MarkerDeletion that the caller fills, while procedures go by one name or by one airport. The
// helpers show their own box when they refuse, so their callers simply return. A record that
// cannot be written leaves the deletion standing.
int deletionQuestion(const QString &mainText, const QString &info, const QString &deleteText,
                     const QString &exportText, const QString &cancelText)
{
    QMessageBox box;
    box.setText(mainText);
    box.setInformativeText(info);
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Save | QMessageBox::Cancel);
    // Save, the button for deleting with an export, is the default, so Enter deletes but leaves a
    // record.
    box.setDefaultButton(QMessageBox::Save);
    // Shown as written: a single "&" would make the next letter a mnemonic.
    auto shown = [](QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); };
    // Only the texts change: the buttons stay the standard ones, so callers compare the result
    // with Ok, Save and Cancel. "Effacer\n& Exporter" is set as "Effacer\n&& Exporter" and shows
    // one "&".
    box.button(QMessageBox::Ok)->setText(shown(deleteText));
    box.button(QMessageBox::Save)->setText(shown(exportText));
    box.button(QMessageBox::Cancel)->setText(shown(cancelText));
    return box.exec();
}

// A deletion by an empty key would remove every row whose key is empty.
bool blankKeyRefused(QWidget *parent, const QString &boxTitle, const QString &shownName, const QString &key)
{
    // A key made only of blanks trims to nothing and is refused like an empty one. True means
    // refused with the box already shown.
    if (!key.trimmed().isEmpty())
        return false;
    QMessageBox::information(parent, boxTitle,
                             MainWindow::tr("La clé de %1 est vide : rien n'a été effacé.").arg(shownName),
                             QMessageBox::Ok);
    return true;
}

// Runs a deletion of the catalogue; true when it removed a row. A failed
// statement has shown its SQL error; one that removed nothing says so.
bool rowsRemoved(QWidget *parent, SqlMgr *sql, bool (SqlMgr::*remove)(QString, QSqlQuery &),
                 const QString &connection, const QString &key, const QString &boxTitle,
                 const QString &missingText)
{
    // The query is made here rather than in the catalogue method, so that the number of removed
    // rows can still be read from it after the statement has run.
    QSqlQuery deletion(QSqlDatabase::database(connection));
    if (!(sql->*remove)(key, deletion))
        return false;
    // The test is for more than zero because Qt gives -1 when the count is unknown, which must not
    // pass for a removed row.
    if (deletion.numRowsAffected() > 0)
        return true;
    QMessageBox::information(parent, boxTitle, missingText, QMessageBox::Ok);
    return false;
}

// Whether a SIDSTAR row has value in column (a column code of the field
// dictionary). A failed lookup is reported and counts as none.
bool sidStarRowsExist(SqlMgr *sql, const QString &connection, const QString &column, const QString &value)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    // A placeholder can stand for a value but not for a column name, so the column goes into the
    // text and must come from the field dictionary, never from user input. The value is bound, so
    // quotes in a procedure name do no harm. One row is enough to answer.
    q.prepare(QStringLiteral("SELECT 1 FROM SIDSTAR WHERE %1 = ? LIMIT 1").arg(column));
    q.addBindValue(value);
    if (!q.exec()) {
        // showError is the fallback for a failure that reportReadError does not take on, which it
        // tells by returning false.
        if (!sql->reportReadError(q))
            sql->showError(q);
        return false;
    }
    if (q.next())
        return true;
    // next() gives false both for no row and for a failed fetch, so the query is handed to
    // reportReadError before the answer becomes "none".
    sql->reportReadError(q);
    return false;
}

// A deletion record is imported with its key trimmed of ASCII blanks: an
// empty key then empties the whole table, and one with blanks at its ends
// deletes another row. One holding ";" or a line break would not read back.
bool deletionKeyExportable(const QString &key)
{
    // For example "ABC " differs from its trimmed form "ABC" and is refused, while "ABC" passes if
    // it can be written as a field.
    return !key.isEmpty() && CsvRecord::trimAsciiBlanks(key) == key && recordFieldsWritable(QStringList{key});
}

// With keyword "GEN", table "NAV", a column code C and the key ABC this gives "GEN;NAV;-;C;ABC".
// The key is not escaped, so it must have passed deletionKeyExportable first. The texts are filled
// in by a single arg() call, so a key that itself holds "%1" is left as it is.
QString deletionRecord(const char *keyword, const char *table, const QString &column, const QString &key)
{
    return QStringLiteral("%1;%2;-;%3;%4").arg(QLatin1String(keyword), QLatin1String(table), column, key);
}

} // namespace

// Opening the editors.

void MainWindow::sAddNavToDB(const QString &title, double latD, double lonD)
{
    QSqlQuery query(QSqlDatabase::database(m_settings->dbGEN));
    CDialogNav *editor = nullptr;
    // An empty title means a new navaid at the given position; with a title the position is
    // ignored and the stored row is edited. The page gives degrees and the editor takes
    // arcseconds: a latitude of 48.5 becomes 174600.
    if (title.isEmpty()) {
        editor = new CDialogNav(latD * 3600.0, wrapLongitudeArcsec(lonD * 3600.0), this);
    } else {
        // The key is cut out of the marker's title, which holds more than the key. The editor is
        // made only once the row is found, so the early return has nothing to free.
        if (!selectRowOfKey(*m_settings->sqlMgr, &SqlMgr::selectNAV, NavCol::ukey, splitMarkerTitle(title).key,
                            query)) {
            QMessageBox::information(this, tr("Modification d'un navaid"),
                                     tr("Le navaid %1 n'existe pas dans la base").arg(title), QMessageBox::Ok);
            return;
        }
        editor = new CDialogNav(query, this);
    }
    // The editor leaves the page's update in m_script; it is run only on acceptance, so a
    // cancelled edit changes nothing on the map.
    if (editor->exec() == QDialog::Accepted)
        runJavaScript(editor->m_script);
    editor->close();
    // The window is the editor's parent and would keep it until the program ends, so each opening
    // frees its own.
    delete editor;
}

// Follows the same steps as sAddNavToDB, but reads the waypoint database: an empty title opens a
// new waypoint at the position in degrees, any other title must lead to an existing row.
void MainWindow::sAddWptToDB(const QString &title, double latD, double lonD)
{
    QSqlQuery query(QSqlDatabase::database(m_settings->dbWPT));
    CDialogWpt *editor = nullptr;
    if (title.isEmpty()) {
        editor = new CDialogWpt(latD * 3600.0, wrapLongitudeArcsec(lonD * 3600.0), this);
    } else {
        if (!selectRowOfKey(*m_settings->sqlMgr, &SqlMgr::selectWPT, WptCol::ukey, splitMarkerTitle(title).key,
                            query)) {
            QMessageBox::information(this, tr("Modification d'un waypoint"),
                                     tr("Le waypoint %1 n'existe pas dans la base").arg(title), QMessageBox::Ok);
            return;
        }
        editor = new CDialogWpt(query, this);
    }
    if (editor->exec() == QDialog::Accepted)
        runJavaScript(editor->m_script);
    editor->close();
    delete editor;
}

// Deletions.

// True when the deletion may go on: the user chose to delete, and a key that
// is to be exported can stand in a deletion record.
bool MainWindow::deletionAgreed(int answer, const QString &key, const QString &exportTitle)
{
    // Cancel, or any other answer than the two deleting ones, ends the deletion here without a
    // message.
    if (answer != QMessageBox::Ok && answer != QMessageBox::Save)
        return false;
    // Only the exporting answer needs a key that a record can hold. With Ok the same key passes,
    // since nothing is going to be written.
    if (answer == QMessageBox::Save && !deletionKeyExportable(key)) {
        QMessageBox::information(this, exportTitle,
                                 tr("La clé \"%1\" ne peut pas être exportée (vide, commençant ou finissant par "
                                    "un blanc, ou contenant \";\" ou un retour à la ligne).\nRien n'a été effacé.")
                                     .arg(key),
                                 QMessageBox::Ok);
        return false;
    }
    return true;
}

// Returns the QMessageBox code of the button: Ok to delete, Save to delete and export, Cancel to
// keep. boxTitle becomes the main text of the box, not its window title.
int MainWindow::askDeleteData(const QString &boxTitle, const QString &boxMsg)
{
    return deletionQuestion(boxTitle, boxMsg, tr("Effacer"), tr("Effacer\n& Exporter"), tr("Annuler"));
}

// Filled by sDelNavFromDB and sDelWptFromDB and used within one call of deleteMarkerRow. select,
// keyColumn and remove must concern the same table, or the row that was checked would not be the
// one deleted. The two char pointers are given string literals, so nothing owns or frees them.
struct MainWindow::MarkerDeletion
{
    QString connection;
    bool (SqlMgr::*select)(QString, bool, QSqlQuery &);
    int keyColumn;
    bool (SqlMgr::*remove)(QString, QSqlQuery &);
    // Run on the page only after the row has gone.
    QString pageScript;
    const char *recordKeyword;
    const char *recordTable;
    // Has to name the column that remove matches the key against, because importing the record
    // must repeat the same deletion.
    QString recordColumn;
    // A function and not a text, because the two kinds build their question differently.
    std::function<int(const QString &title)> ask;
    // Titles and texts, translated by the caller; the %1 and %2 are filled here.
    QString title;        // missing row, plain deletion
    QString exportTitle;  // key not exportable, export result
    QString missingText;
    QString deletedText;        // %1 title
    QString exportedText;       // %1 name, %2 path
    QString exportFailedText;   // %1 name
};

// The title is split once: the key part finds, deletes and exports the row, the shown part names
// it in the export. An empty title is ignored silently.
void MainWindow::deleteMarkerRow(const QString &title, const MarkerDeletion &kind)
{
    if (title.isEmpty())
        return;
    const MarkerTitle marker = splitMarkerTitle(title);

    // Only a row under this very key is the one the deletion removes.
    QSqlQuery lookup(QSqlDatabase::database(kind.connection));
    if (!selectRowOfKey(*m_settings->sqlMgr, kind.select, kind.keyColumn, marker.key, lookup)) {
        QMessageBox::information(this, kind.title, kind.missingText, QMessageBox::Ok);
        return;
    }
    // The lookup can succeed on a row whose key is blank, so finding a row does not make this test
    // needless.
    if (blankKeyRefused(this, kind.title, title, marker.key))
        return;

    const int answer = kind.ask(title);
    if (!deletionAgreed(answer, marker.key, kind.exportTitle))
        return;

    // The marker, the report and the record would otherwise tell of a
    // deletion that did not happen.
    if (!rowsRemoved(this, m_settings->sqlMgr, kind.remove, kind.connection, marker.key, kind.title,
                     kind.missingText))
        return;
    // Kept after the successful deletion, so a failed statement or a cancelled box leaves the
    // marker standing.
    runJavaScript(kind.pageScript);

    // Ok ends here; from this point on the answer can only be Save, as deletionAgreed let nothing
    // else through.
    if (answer == QMessageBox::Ok) {
        QMessageBox::information(this, kind.title, kind.deletedText.arg(title), QMessageBox::Ok);
        return;
    }
    QString path;
    QString error;
    if (writeExportRecord(marker.shown,
                          deletionRecord(kind.recordKeyword, kind.recordTable, kind.recordColumn, marker.key),
                          &path, &error)) {
        QMessageBox::information(this, kind.exportTitle, kind.exportedText.arg(marker.shown, path),
                                 QMessageBox::Ok);
    } else {
        // The row is already deleted and is not put back, so the text says both things: deleted,
        // but not exported, with the reason on a second line.
        QMessageBox::information(this, kind.exportTitle,
                                 kind.exportFailedText.arg(marker.shown) + QLatin1Char('\n') + error,
                                 QMessageBox::Ok);
    }
}

void MainWindow::sDelNavFromDB(const QString &title)
{
    MarkerDeletion kind;
    kind.connection = m_settings->dbGEN;
    kind.select = &SqlMgr::selectNAV;
    kind.keyColumn = NavCol::ukey;
    kind.remove = &SqlMgr::deleteNAV;
    kind.pageScript = QStringLiteral("delNavaid();theLast == null;");
    kind.recordKeyword = "GEN";
    kind.recordTable = "NAV";
    // The code is picked by position, so a change in the order of fieldsNAV must be followed here.
    // The same holds for fieldsWPT in sDelWptFromDB.
    kind.recordColumn = fieldsNAV[1].code;
    kind.ask = [this](const QString &t) {
        return askDeleteData(tr("Suppression d'un navaid"), tr("Voulez vous effacer définitivement %1 ?").arg(t));
    };
    kind.title = tr("Suppression d'un navaid");
    kind.exportTitle = tr("Suppression/export d'un navaid");
    kind.missingText = tr("Le point sélectionné n'existe pas dans la base");
    kind.deletedText = tr("Le navaid %1 a été effacé");
    // %1 and %2 stay open here; deleteMarkerRow fills them with the shown name and the path of the
    // written record.
    kind.exportedText = tr("Le navaid %1 a été effacé et enregistrer pour export \ndans %2");
    kind.exportFailedText = tr("Le navaid %1 a été effacé mais l'export à échoué");
    deleteMarkerRow(title, kind);
}

// Differs from the navaid deletion only in the values it sets; the steps themselves are in
// deleteMarkerRow.
void MainWindow::sDelWptFromDB(const QString &title)
{
    MarkerDeletion kind;
    kind.connection = m_settings->dbWPT;
    kind.select = &SqlMgr::selectWPT;
    kind.keyColumn = WptCol::ukey;
    kind.remove = &SqlMgr::deleteWPT;
    kind.pageScript = QStringLiteral("delWaypoint();theLast == null;");
    kind.recordKeyword = "WPT";
    kind.recordTable = "WPT";
    kind.recordColumn = fieldsWPT[2].code;
    // This box keeps its main text and buttons untranslated.
    kind.ask = [](const QString &t) {
        return deletionQuestion(QStringLiteral("Suppression d'un waypoint"),
                                tr("Voulez vous effacer définitivement %1 ?").arg(t), QStringLiteral("Effacer"),
                                QStringLiteral("Effacer\n& Exporter"), QStringLiteral("Annuler"));
    };
    kind.title = tr("Suppression d'un waypoint");
    kind.exportTitle = tr("Suppression d'un waypoint");
    kind.missingText = tr("Le waypoint sélectionné n'existe pas dans la base");
    kind.deletedText = tr("Le waypoint %1 a été effacé");
    kind.exportedText = tr("Le waypoint %1 a été effacé et enregistrer pour export \ndans %2");
    kind.exportFailedText = tr("Le waypoint %1 a été effacé mais l'export à échoué");
    deleteMarkerRow(title, kind);
}

bool MainWindow::delSIDSTAR(QTreeWidgetItem *sidstar, bool sid)
{
    if (!sidstar)
        return false;
    const QString name = sidstar->text(0);
    const QString boxTitle = tr("Effacer un SID/STAR");
    const QString exportTitle = tr("Suppression/export d'un SIDSTAR");
    const QString missingText = tr("Le SID/STAR %1 n'existe pas dans la base").arg(name);
    // Field 3 of the SIDSTAR dictionary is the procedure's name, field 2 the airport key used by
    // delAllSIDSTAR.
    if (!sidStarRowsExist(m_settings->sqlMgr, m_settings->dbROUTE, fieldsSIDSTAR[3].code, name)) {
        QMessageBox::information(this, boxTitle, missingText, QMessageBox::Ok);
        return false;
    }
    const int answer = askDeleteData(boxTitle, tr("Voulez vous effacer le SID/STAR %1 ?").arg(name));
    // A procedure named blank (stored before such names were refused) goes
    // by its exact name, but no record can name it: its import would empty
    // the whole table.
    const bool recordless = name.trimmed().isEmpty() && !deletionKeyExportable(name);
    // Tested separately because a recordless name skips deletionAgreed below, which would
    // otherwise have caught Cancel.
    if (answer != QMessageBox::Ok && answer != QMessageBox::Save)
        return false;
    // A name such as " A" is not blank, so Save is refused here and nothing is deleted. An empty
    // name is recordless: Save goes on, and the box further down says that no record was written.
    if (!recordless && !deletionAgreed(answer, name, exportTitle))
        return false;

    // Every procedure of that name goes, at every airport: the deletion
    // record can name only one column, and must repeat exactly this.
    if (!rowsRemoved(this, m_settings->sqlMgr, &SqlMgr::deleteSIDSTARByStrm, m_settings->dbROUTE, name, boxTitle,
                     missingText))
        return false;
    clearSidStarOnMap();

    if (answer == QMessageBox::Ok) {
        // sid chooses the wording of this message and nothing else; the deletion goes by name
        // alone.
        if (sid)
            QMessageBox::information(this, tr("Effacement SID"), tr("Le SID %1 a été effacé").arg(name),
                                     QMessageBox::Ok);
        else
            QMessageBox::information(this, tr("Effacement STAR"), tr("La STAR %1 a été effacé").arg(name),
                                     QMessageBox::Ok);
        return true;
    }
    if (recordless) {
        QMessageBox::information(this, exportTitle,
                                 tr("Le SIDSTAR \"%1\" a été effacé. Son nom est vide ou blanc : aucun "
                                    "enregistrement pour export n'a été écrit.")
                                     .arg(name),
                                 QMessageBox::Ok);
        return true;
    }
    QString path;
    QString error;
    if (writeExportRecord(name, deletionRecord("RTE", "SIDSTAR", fieldsSIDSTAR[3].code, name), &path, &error)) {
        QMessageBox::information(this, exportTitle,
                                 tr("Le SIDSTAR %1 a été effacé et enregistrer pour export \ndans %2").arg(name, path),
                                 QMessageBox::Ok);
    } else {
        QMessageBox::information(this, exportTitle,
                                 tr("Le SIDSTAR %1 a été effacé mais l'export à échoué").arg(name)
                                     + QLatin1Char('\n') + error,
                                 QMessageBox::Ok);
    }
    // True even when the export failed: the rows are gone, and the caller must drop the tree item
    // in either case.
    return true;
}

void MainWindow::delAllSIDSTAR(const QString &aptKey)
{
    // The page passes the airport marker's title, the airport's ident; the
    // procedures are stored under the airport's key.
    const QString &shownName = aptKey;
    QSqlQuery airport(QSqlDatabase::database(m_settings->dbGEN));
    m_settings->sqlMgr->selectAPT(aptKey, true, airport);
    // Without an airport row the text passed in serves as the key, so procedures whose airport is
    // not in the database can still be reached by it.
    const QString key = airport.isValid() ? airport.value(AptCol::ukey).toString() : aptKey;

    const QString boxTitle = tr("Effacer les SID/STAR");
    const QString missingText = tr("Aucun SID/STAR de %1 n'existe dans la base").arg(shownName);
    if (blankKeyRefused(this, boxTitle, shownName, key))
        return;
    if (!sidStarRowsExist(m_settings->sqlMgr, m_settings->dbROUTE, fieldsSIDSTAR[2].code, key)) {
        QMessageBox::information(this, boxTitle, missingText, QMessageBox::Ok);
        return;
    }
    const int answer = askDeleteData(boxTitle, tr("Voulez vous effacer tous les SID/STAR de %1 ?").arg(shownName));
    if (!deletionAgreed(answer, key, tr("Suppression/export d'un SIDSTAR")))
        return;

    if (!rowsRemoved(this, m_settings->sqlMgr, &SqlMgr::deleteSIDSTARBySapt, m_settings->dbROUTE, key, boxTitle,
                     missingText))
        return;
    clearSidStarOnMap();

    if (answer == QMessageBox::Ok) {
        QMessageBox::information(this, tr("Effacement SID/STAR"),
                                 tr("Les SID/STAR de %1 ont été effacé").arg(shownName), QMessageBox::Ok);
        return;
    }
    QString path;
    QString error;
    // The record carries the airport's key, as the deletion did, while the boxes show the ident
    // that the user knows from the map.
    if (writeExportRecord(key, deletionRecord("RTE", "SIDSTAR", fieldsSIDSTAR[2].code, key), &path, &error)) {
        QMessageBox::information(this, tr("Suppression/export d'un SIDSTAR"),
                                 tr("Les SIDSTAR de %1 ont été effacé et enregistrer pour export \ndans %2")
                                     .arg(shownName, path),
                                 QMessageBox::Ok);
    } else {
        QMessageBox::information(this, tr("Suppression/export d'un SIDSTAR"),
                                 tr("Le SIDSTAR %1 a été effacé mais l'export à échoué").arg(shownName)
                                     + QLatin1Char('\n') + error,
                                 QMessageBox::Ok);
    }
}

namespace {

// Climbs from the selected item to its top-level ancestor, so selecting any line inside a
// procedure means the procedure. Gives null when nothing, or more than one item, is selected.
QTreeWidgetItem *selectedProcedure(QTreeWidget *tree)
{
    const QList<QTreeWidgetItem *> selected = tree->selectedItems();
    if (selected.size() != 1)
        return nullptr;
    QTreeWidgetItem *item = selected.first();
    while (item->parent())
        item = item->parent();
    return item;
}

} // namespace

void MainWindow::on_pbDelSID_clicked()
{
    QTreeWidgetItem *procedure = selectedProcedure(ui->treeWSid);
    // delSIDSTAR reads the name from the item, so the item is freed only afterwards. Deleting it
    // also takes it and its children out of the tree.
    if (procedure && delSIDSTAR(procedure, true))
        delete procedure;
}

void MainWindow::on_pbDelSTAR_clicked()
{
    QTreeWidgetItem *procedure = selectedProcedure(ui->treeWStar);
    if (procedure && delSIDSTAR(procedure, false))
        delete procedure;
}
