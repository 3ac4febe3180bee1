/*
 * Drives the settings page of the main window through its brokers, securities and colours, and
 * checks each step in the grids, in the session and in the database. Every test makes its own data
 * folder first and then opens a window on it, so the folder outlives the window. Dialogs are
 * filled in by a handler that is set up before the click that opens them, while messages are read
 * back from the record in Prompts, with scripted answers where the test needs them. Within a test
 * the steps build on each other: row numbers hold only for the order and selection the previous
 * step left.
 */
#include "German.h"
#include "GuiHelpers.h"
#include "MainWindow.h"
#include "pages/BrokerPanel.h"
#include "pages/EinstellungenPage.h"
#include "pages/FarbenPanel.h"
#include "pages/WertpapierePanel.h"
#include "Prompts.h"
#include "settings/Wertpapiere.h"
#include "widgets/Appearance.h"
#include "widgets/ColourSwatch.h"
#include "widgets/Grid.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ww;

namespace {

// Reads the model row by row in its present order, so a comparison checks the sorting as well as
// the contents. An empty grid gives an empty list.
QStringList column(const Grid* grid, int col) {
    QStringList texts;
    for (int r = 0; r < grid->gridModel()->rowCount(); ++r)
        texts << grid->gridModel()->text(r, col);
    return texts;
}

// The handler has to exist before the click that opens the dialog, and seen() then proves that it
// ran. A failing QVERIFY leaves only this helper; the calling test goes on.
void newBroker(BrokerPanel* panel, const QString& name, bool standard) {
    test::ModalDialog dialog([name, standard](QDialog* d) {
        d->findChild<QLineEdit*>("EditBrokerNeu")->setText(name);
        d->findChild<QCheckBox*>("CheckBoxBroker")->setChecked(standard);
        d->findChild<QPushButton*>("BitBtnBrokerNeuSpeichern")->click();
    });
    panel->BitBtnBrokerNeuClick();
    QVERIFY(dialog.seen());
}

// Fills in the dialog and then saves, or cancels when save is false. The ISIN comes from the first
// four letters of the name, "Alpha" giving "DEAlph", so two securities called "Muster" also share
// "DEMust".
void newSecurity(WertpapierePanel* panel, const QString& name, const QString& typ, bool save = true) {
    test::ModalDialog dialog([=](QDialog* d) {
        d->findChild<QLineEdit*>("EditWPname")->setText(name);
        d->findChild<QLineEdit*>("EditWPisin")->setText("DE" + name.left(4));
        d->findChild<QComboBox*>("DBLookupComboBoxWPtyp")->setCurrentText(typ);
        if (save)
            d->findChild<QPushButton*>("BitBtnWPNeuSpeichern")->click();
        else
            d->findChild<QPushButton*>("BitBtnWPNeuAbbrechen")->click();
    });
    panel->BitBtnWPneuClick();
    QVERIFY(dialog.seen());
}

// Flips a tick through the model's setData. The result is not looked at, so a refused change shows
// only when the column is read again.
void toggle(Grid* grid, int row, int col) {
    const QModelIndex index = grid->gridModel()->index(row, col);
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    grid->gridModel()->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

} // namespace

class TestEinstellungen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init before and cleanup after each test function, also when the test failed.
    void init() { test::startGuiTest(); }
    void cleanup() { test::endGuiTest(); }
    void brokerInvariantThroughDialogsAndGrid();
    void brokerDialogValidation();
    void securitiesEditSortAndSearch();
    void searchListWholeAndWide();
    void newSecuritySelectsLastOfEqualNames();
    void deleteSecurities();
    void schemeAndTypeColours();
    void unreadableStoredColourKeepsBlack();
};

void TestEinstellungen::brokerInvariantThroughDialogsAndGrid() {
    test::DataFolder data;
    TForm_main w;
    QVERIFY(test::gestartet(w));
    w.TabSheetEinstellungenEnter();
    BrokerPanel* panel = w.einstellungen()->broker();
    Grid* grid = panel->grid();

    // The first broker is saved with the box unticked and still becomes the standard, since there
    // is no other.
    newBroker(panel, "Zeta Bank", false);
    QCOMPARE(column(grid, 0), QStringList{"1"});
    QCOMPARE(w.session().standardBroker, QStringLiteral("Zeta Bank"));

    // Saving with the box ticked takes the mark from Zeta Bank. The new broker sorts by name into
    // row 0, so the marks read 1, 0.
    newBroker(panel, "Alpha Broker", true);
    QCOMPARE(column(grid, 1), (QStringList{"Alpha Broker", "Zeta Bank"}));
    QCOMPARE(column(grid, 0), (QStringList{"1", "0"}));
    QCOMPARE(w.session().standardBroker, QStringLiteral("Alpha Broker"));
    QCOMPARE(grid->ruleHeight(), 60);

    toggle(grid, 0, 0); // clearing the standard is refused
    QCOMPARE(column(grid, 0), (QStringList{"1", "0"}));
    toggle(grid, 1, 0); // ticking moves the mark
    QCOMPARE(column(grid, 0), (QStringList{"0", "1"}));
    QCOMPARE(w.session().standardBroker, QStringLiteral("Zeta Bank"));

    // Deleting a broker that is not the standard: no message afterwards.
    grid->selectGridRow(0);
    Prompts::startScript({true});
    panel->BitBtnBrokerLoeschenClick();
    // The one prompt is the confirmation. A second would be the request for a new standard, which
    // is due only when the standard itself is deleted, as in the next step.
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(column(grid, 1), QStringList{"Zeta Bank"});

    Prompts::startScript({true});
    // Zeta Bank is both the standard and the last broker: deleting it empties the session's
    // standard as well as the grid.
    grid->selectGridRow(0);
    panel->BitBtnBrokerLoeschenClick();
    QCOMPARE(Prompts::shown().last().text, QStringLiteral("Bitte wählen Sie einen neuen Standard aus!"));
    QCOMPARE(w.session().standardBroker, QString());
    QCOMPARE(grid->gridModel()->rowCount(), 0);

    Prompts::startScript();
    panel->BitBtnBrokerLoeschenClick();
    QCOMPARE(Prompts::shown().last().text,
             QStringLiteral("Kein Datensatz zum löschen/bearbeiten vorhanden!"));
}

void TestEinstellungen::brokerDialogValidation() {
    test::DataFolder data;
    TForm_main w;
    QVERIFY(test::gestartet(w));
    w.TabSheetEinstellungenEnter();
    test::ModalDialog dialog([](QDialog* d) {
        d->findChild<QPushButton*>("BitBtnBrokerNeuSpeichern")->click();
        QVERIFY(d->isVisible()); // the message leaves the dialog open
        // The cancel button is the default one, so it is the button that Enter triggers from the
        // name field.
        QVERIFY(d->findChild<QPushButton*>("BitBtnBrokerNeuAbbrechen")->isDefault());
    });
    w.einstellungen()->broker()->BitBtnBrokerNeuClick();
    QVERIFY(dialog.seen());
    // No script is started here, so a message shown while the window started would be counted too.
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown()[0].caption, QStringLiteral("Neuen Broker anlegen"));
    QCOMPARE(Prompts::shown()[0].text,
             QStringLiteral("Bitte geben Sie einen Namen für den neuen Broker ein!"));
    QCOMPARE(w.session().db().value("SELECT count(*) FROM broker;").toInt(), 0);
}

void TestEinstellungen::securitiesEditSortAndSearch() {
    test::DataFolder data;
    TForm_main w;
    QVERIFY(test::gestartet(w));
    w.TabSheetEinstellungenEnter();
    WertpapierePanel* panel = w.einstellungen()->wertpapiere();
    Grid* grid = panel->grid();
    newSecurity(panel, "beta", "ETF");
    newSecurity(panel, "Alpha", "Krypto");
    newSecurity(panel, "Gamma", "Aktie");
    // The order ignores case: by character code "beta" would come after "Gamma".
    QCOMPARE(column(grid, 0), (QStringList{"Alpha", "beta", "Gamma"}));

    // In-place edit stores the row, the grid keeps its order, the search list follows.
    grid->gridModel()->setData(grid->gridModel()->index(0, 0), "Zulu", Qt::EditRole);
    Database& db = w.session().db();
    QCOMPARE(db.value("SELECT count(*) FROM wertpapiere WHERE name = 'Zulu' AND typ = 'Krypto';").toInt(), 1);
    // Zulu stays in row 0 although it would now sort last, so beta is still row 1 for the
    // watchlist ticks that follow.
    QCOMPARE(column(grid, 0), (QStringList{"Zulu", "beta", "Gamma"}));
    auto* search = panel->findChild<QComboBox*>("DBLookupComboBoxWPsuchen");
    QCOMPARE(search->itemText(search->count() - 1), QStringLiteral("Zulu"));

    // The watchlist tick is stored at once.
    toggle(grid, 1, 3);
    QCOMPARE(db.value("SELECT watchlist FROM wertpapiere WHERE name = 'beta';").toInt(), 1);
    toggle(grid, 1, 3);
    QCOMPARE(db.value("SELECT watchlist FROM wertpapiere WHERE name = 'beta';").toInt(), 0);

    // Start-up clicked "Wertpapier" once, so the next click sorts descending.
    Q_EMIT grid->headerClicked(2);
    QCOMPARE(column(grid, 2), (QStringList{"Krypto", "ETF", "Aktie"}));
    Q_EMIT grid->headerClicked(2);
    QCOMPARE(column(grid, 2), (QStringList{"Aktie", "ETF", "Krypto"}));
    QVERIFY(!grid->gridModel()->headerIcon(2).isNull());
    QVERIFY(grid->gridModel()->headerIcon(0).isNull());
    // One direction is shared by all columns and turns with each click: ascending from start-up,
    // descending and ascending on column 2, and now descending on column 0.
    Q_EMIT grid->headerClicked(0);
    QCOMPARE(column(grid, 0), (QStringList{"Zulu", "Gamma", "beta"}));
    QCOMPARE(grid->selectedRow(), 0);

    // Paste changes the screen only.
    grid->selectGridRow(1);
    // Pasting goes into the current cell, so the column has to be set as well as the row; column 4
    // holds the note.
    grid->setCurrentIndex(grid->gridModel()->index(1, 4));
    QApplication::clipboard()->setText("eingefügt");
    panel->MenuItemWPeinfuegenClick();
    QCOMPARE(grid->gridModel()->text(1, 4), QStringLiteral("eingefügt"));
    QCOMPARE(db.value("SELECT count(*) FROM wertpapiere WHERE notiz = 'eingefügt';").toInt(), 0);

    // After the descending sort the rows are Zulu, Gamma, beta, so the hit is row 2. A hit also
    // empties the search box.
    search->setEditText("beta");
    panel->BitBtnWPsuchenClick();
    QCOMPARE(grid->selectedRow(), 2);
    QCOMPARE(search->currentText(), QString());
    // A name that is not found leaves the selection where it was.
    search->setEditText("gibt es nicht");
    panel->BitBtnWPsuchenClick();
    QCOMPARE(grid->selectedRow(), 2);
}

// The grid and the search list come from one reading and the list is sized
// from its longest names: it offers every security, completes and finds the
// last one, and is wide enough for the widest name.
void TestEinstellungen::searchListWholeAndWide() {
    test::DataFolder data;
    TForm_main w;
    QVERIFY(test::gestartet(w));
    Database& db = w.session().db();
    const QString breit = QString(40, QLatin1Char('W'));
    // The securities are written straight to the database before the tab is entered, so the page
    // has to pick them up on entering.
    wertpapierAnlegen(db, breit, "", "Aktie", "");
    // The number is padded to three digits, 7 giving "Papier 007", so the order by text is also
    // the order by number.
    for (int i = 0; i < 400; ++i)
        wertpapierAnlegen(db, QStringLiteral("Papier %1").arg(i, 3, 10, QLatin1Char('0')), "", "ETF", "");
    wertpapierAnlegen(db, "Zypressen Holz AG", "DE000ZYPRES1", "Aktie", "");
    w.TabSheetEinstellungenEnter();
    WertpapierePanel* panel = w.einstellungen()->wertpapiere();
    Grid* grid = panel->grid();
    auto* search = panel->findChild<QComboBox*>("DBLookupComboBoxWPsuchen");
    QStringList angeboten;
    for (int i = 0; i < search->count(); ++i)
        angeboten << search->itemText(i);
    QCOMPARE(angeboten, column(grid, 0));
    // One wide name, 400 numbered ones and the last one make 402.
    QCOMPARE(angeboten.size(), 402);
    // The width a layout gives the box: its hint, at least its minimum.
    QVERIFY(search->sizeHint().expandedTo(search->minimumSize()).width() >=
            search->fontMetrics().boundingRect(breit).width());

    // The lower-case prefix has to find a name with a capital, so completion ignores case.
    search->completer()->setCompletionPrefix("zyp");
    QCOMPARE(search->completer()->currentCompletion(), QStringLiteral("Zypressen Holz AG"));
    search->setEditText(search->completer()->currentCompletion());
    panel->BitBtnWPsuchenClick();
    // "Zypressen" sorts after the row of W's and is the last of 402 rows, counted from 0.
    QCOMPARE(grid->selectedRow(), 401);
}

void TestEinstellungen::newSecuritySelectsLastOfEqualNames() {
    test::DataFolder data;
    TForm_main w;
    QVERIFY(test::gestartet(w));
    w.TabSheetEinstellungenEnter();
    WertpapierePanel* panel = w.einstellungen()->wertpapiere();
    newSecurity(panel, "Muster", "Aktie");
    newSecurity(panel, "Anders", "ETF");
    newSecurity(panel, "Muster", "Fond");
    // The rows are Anders, Muster (Aktie), Muster (Fond). The name alone cannot tell the last two
    // apart, so the type is checked too.
    QCOMPARE(panel->grid()->selectedRow(), 2);
    QCOMPARE(panel->grid()->gridModel()->text(2, 2), QStringLiteral("Fond"));

    // Closing without saving still selects an existing security of that name.
    panel->grid()->selectGridRow(0);
    newSecurity(panel, "Anders", "", false);
    QCOMPARE(panel->grid()->selectedRow(), 0);
    QCOMPARE(w.session().db().value("SELECT count(*) FROM wertpapiere;").toInt(), 3);

    auto* searchBox = panel->findChild<QComboBox*>("DBLookupComboBoxWPsuchen");
    // The search follows the same rule and picks the last of equal names, not the first.
    searchBox->setEditText("Muster");
    panel->BitBtnWPsuchenClick();
    QCOMPARE(panel->grid()->selectedRow(), 2);

    // Validation messages keep the dialog open and store nothing.
    test::ModalDialog dialog([](QDialog* d) {
        auto* save = d->findChild<QPushButton*>("BitBtnWPNeuSpeichern");
        // The name is checked before the type: the first save fails on the empty name, the second,
        // with a name filled in, on the missing type.
        save->click();
        d->findChild<QLineEdit*>("EditWPname")->setText("Ohne Typ");
        save->click();
        QVERIFY(d->isVisible());
    });
    panel->BitBtnWPneuClick();
    QVERIFY(dialog.seen());
    const QList<Prompts::Shown> shown = Prompts::shown();
    // The record covers the whole test, so this also shows that the earlier saves, the cancelled
    // dialog and the search raised no message.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].caption, QStringLiteral("Wertpapier anlegen"));
    QCOMPARE(shown[0].text, QStringLiteral("Bitte geben Sie eine Bezeichnung für das Wertpapier ein!"));
    QCOMPARE(shown[1].text, QStringLiteral("Bitte geben Sie einen Wertpapiertyp ein!"));
    QCOMPARE(w.session().db().value("SELECT count(*) FROM wertpapiere;").toInt(), 3);
}

void TestEinstellungen::deleteSecurities() {
    test::DataFolder data;
    TForm_main w;
    QVERIFY(test::gestartet(w));
    w.TabSheetEinstellungenEnter();
    WertpapierePanel* panel = w.einstellungen()->wertpapiere();
    newSecurity(panel, "Einzig", "Aktie");
    // No row is chosen here: the deletion acts on the selection that creating the security left
    // behind. Answering no must keep the row.
    Prompts::startScript({false});
    panel->BitBtnWPloeschenClick();
    QCOMPARE(Prompts::shown().last().text,
             QStringLiteral("Möchten Sie den gewählten Datensatz wirklich löschen?"));
    QCOMPARE(panel->grid()->gridModel()->rowCount(), 1);
    Prompts::startScript({true});
    panel->BitBtnWPloeschenClick();
    QCOMPARE(panel->grid()->gridModel()->rowCount(), 0);
    // A grid without rows keeps a height of 20 and does not shrink to 0.
    QCOMPARE(panel->grid()->ruleHeight(), 20);
    Prompts::startScript();
    panel->BitBtnWPloeschenClick();
    QCOMPARE(Prompts::shown().last().text,
             QStringLiteral("Kein Datensatz zum löschen/bearbeiten vorhanden!"));
}

void TestEinstellungen::schemeAndTypeColours() {
    test::DataFolder data;
    {
        // This window lives in its own block, so it is gone before the second one opens on the
        // same data folder.
        TForm_main w;
        QVERIFY(test::gestartet(w));
        w.TabSheetEinstellungenEnter();
        FarbenPanel* farben = w.einstellungen()->farben();
        for (const char* typ : {"Aktie", "Wikifolio"})
            QCOMPARE(farben->swatch(typ)->colour(), QColor(Qt::black)); // a new database: all black

        auto* combo = farben->findChild<QComboBox*>("ComboBoxFarbschema");
        combo->setCurrentText("Erdbeer");
        // The handler is called directly once the text is set. It has to recolour both grids and
        // store the name of the scheme.
        farben->ComboBoxFarbschemaChange();
        for (const char* name : {"StringGridWP", "StringGridBroker"})
            QCOMPARE(w.findChild<Grid*>(name)->scheme().kopf, 0xB7B7FFu);
        QCOMPARE(w.session().db().value("SELECT farbschema FROM version;").toString(),
                 QStringLiteral("Erdbeer"));

        // The answers are used in order: red for Aktie, orange for ETF.
        Prompts::startScript({QColor(255, 0, 0), QColor(255, 128, 0)});
        farben->ShapeAktieMouseDown();
        farben->ShapeETFMouseDown();
        QCOMPARE(Prompts::shown()[0].caption, QStringLiteral("Farbe auswählen "));
        QCOMPARE(Prompts::shown()[0].text, QStringLiteral("#000000")); // opens black at first
        QCOMPARE(Prompts::shown()[1].text, QStringLiteral("#ff0000")); // then with the last choice
        // Red is stored by its name. The orange below is stored as a hex number with blue first
        // and red last: 0, 128, 255 become 00, 80, FF.
        QCOMPARE(w.session().db().value("SELECT typ_farbe FROM wp_typ WHERE typ = 'Aktie';").toString(),
                 QStringLiteral("clRed"));
        QCOMPARE(w.session().db().value("SELECT typ_farbe FROM wp_typ WHERE typ = 'ETF';").toString(),
                 QStringLiteral("$000080FF"));
        newSecurity(w.einstellungen()->wertpapiere(), "Rot AG", "Aktie");
        Grid* grid = w.einstellungen()->wertpapiere()->grid();
        // The type's colour applies to some columns only: column 1 is drawn in red, column 4 stays
        // black.
        QCOMPARE(grid->gridModel()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        QCOMPARE(grid->gridModel()->index(0, 4).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    }
    // Both read back at the next start.
    TForm_main again;
    QVERIFY(test::gestartet(again));
    // The settings tab is not entered this time, so colours and scheme must already be in place
    // after start-up.
    FarbenPanel* farben = again.einstellungen()->farben();
    QCOMPARE(farben->swatch("Aktie")->colour(), QColor(255, 0, 0));
    QCOMPARE(farben->swatch("ETF")->colour(), QColor(255, 128, 0));
    QCOMPARE(farben->findChild<QComboBox*>("ComboBoxFarbschema")->currentText(), QStringLiteral("Erdbeer"));
    QCOMPARE(again.findChild<Grid*>("StringGridWP")->scheme().kopf, 0xB7B7FFu);
}

void TestEinstellungen::unreadableStoredColourKeepsBlack() {
    test::DataFolder data;
    {
        // The colours are changed before any window exists, and the block closes this connection
        // before the window opens the database. The updates need the rows for Fond and Krypto to
        // be there already.
        Database db(data.dbPath());
        db.exec("UPDATE wp_typ SET typ_farbe = 'Himmelblau' WHERE typ = 'Fond';");
        db.exec("UPDATE wp_typ SET typ_farbe = 'clBlue' WHERE typ = 'Krypto';");
        db.exec("INSERT INTO wp_typ (typ, typ_farbe) VALUES ('Anleihe', 'clRed');");
    }
    TForm_main w;
    // A colour that cannot be read must not stop the start; it costs one message, which names the
    // stored text.
    QVERIFY(!w.startFailed());
    QVERIFY(test::gestartet(w));
    QCOMPARE(Prompts::shown().size(), 1);
    QVERIFY(Prompts::shown()[0].text.contains("Himmelblau"));
    QCOMPARE(w.einstellungen()->farben()->swatch("Fond")->colour(), QColor(Qt::black));
    // The bad value affects its own type only; Krypto still gets its stored blue.
    QCOMPARE(w.einstellungen()->farben()->swatch("Krypto")->colour(), QColor(0, 0, 255));
    // Anleihe has a readable colour in the table, yet no valid colour is offered for it, and the
    // single message above shows that it is passed over silently.
    QVERIFY(!Appearance::instance().typeColour("Anleihe").isValid());
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The German set-up needs the application object and has to be done before the tests create
    // windows, hence a written-out main. The result of qExec is the exit code, 0 when all tests
    // passed.
    installGerman(app);
    TestEinstellungen t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_einstellungen.moc"
