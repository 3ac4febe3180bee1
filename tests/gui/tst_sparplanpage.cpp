// The page "Sparpläne" and its dialogs, driven through their widgets.
#include "buch/Session.h"
#include "common/Clock.h"
#include "GuiHelpers.h"
#include "MainWindow.h"
#include "models/SparplanModel.h"
#include "pages/DepotPage.h"
#include "pages/SparplanPage.h"
#include "Prompts.h"
#include "settings/Broker.h"
#include "settings/Farben.h"
#include "settings/Wertpapiere.h"
#include "TestDb.h"
#include "widgets/Appearance.h"
#include "widgets/DecimalEdit.h"
#include "widgets/Grid.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace ww;

namespace {

// The tests write plans straight into a fresh database, open the main window on the plan list,
// trigger menu actions or buttons, and then compare the grid, the recorded prompts and the stored
// rows. Plans go in through plan() before fenster() opens the window and enters the page. Answers
// to questions and the handler for an expected dialog must be in place before the command is
// triggered, since the command runs through them before it returns. The clock stands at 10 June
// 2024, 09:00, so whether a plan is due does not depend on the day of the run.
const QDate kHeute(2024, 6, 10);

struct Umgebung {
    Umgebung() {
        Clock::set(QDateTime(kHeute, QTime(9, 0)));
        // This connection is local to the constructor, so it is gone before fenster() creates the
        // window on the same file.
        Database db(data.dbPath());
        // Comdirect is the broker plan() writes and the one the dialog for a new plan is expected
        // to preselect. The second broker makes that preselection a real choice.
        brokerAnlegen(db, "Comdirect", true);
        brokerAnlegen(db, "Trade Republic", false);
        wertpapierAnlegen(db, "BASF SE", "DE000BASF111", "Aktie", "");
        wertpapierAnlegen(db, "Bitcoin", "XF000BTC0017", "Krypto", "");
    }
    // After the plans are written: the window, on the plan page.
    TForm_main& fenster() {
        w = std::make_unique<TForm_main>();
        // QVERIFY cannot stand here: it returns without a value, and this method has to return a
        // reference. qFatal ends the whole run instead.
        if (!test::gestartet(*w))
            qFatal("start failed");
        // Entering the page also hides the notice about due plans on the depot page. A test that
        // wants to see the notice has to call test::gestartet() again after fenster().
        w->TabSheetSparEnter();
        return *w;
    }
    // db(), grid(), befehl() and zelle() all go through w, which is null until fenster() has run.
    Database& db() { return w->session().db(); }
    Grid* grid() { return w->sparplaene()->grid(); }
    // Selects the plan's row and triggers the action with this object name. An id of 0 skips the
    // selection, for the empty list; SQLite gives out row ids from 1, so 0 cannot hit a plan
    // written by plan(). A failed check in here records the failure but leaves only this method,
    // and the calling test goes on.
    void befehl(const char* name, qint64 id) {
        if (id)
            QVERIFY(grid()->selectId(id));
        QAction* a = w->sparplaene()->findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(a, name);
        a->trigger();
    }
    // Finds the row by id on each call, so the result stays right after a command has refilled or
    // reordered the grid. The text is the displayed one, such as "50,00 €", not the stored value.
    QString zelle(qint64 id, int col) {
        return grid()->gridModel()->text(grid()->gridModel()->rowOfId(id), col);
    }
    // Declared before w so that it is destroyed after it: the window lets go of the database
    // before the folder holding it goes.
    test::DataFolder data;
    std::unique_ptr<TForm_main> w;
};

// Writes one plan through a connection of its own and returns its id. Status 0 is active, 1
// paused, 2 ended. Fixed for all plans are the monthly interval, the amount 50, the total 0 and
// the broker; the ISIN is only "DE" plus the name. An empty date string stands for no date.
qint64 plan(const QString& path, const QString& wp, int status, const QString& neu, const QString& alt = "",
            const QString& erste = "", const QString& typ = "Aktie") {
    Database db(path);
    // The day is text with a leading space, ' 01.', exactly as the day combo boxes of the dialogs
    // list it.
    db.exec(
        "INSERT INTO sparplan (wp, typ, isin, intervall, tag, betrag, datum_neu, datum_alt, betrag_gesamt, "
        "datum_erste, status, broker) VALUES (:WP, :Typ, :ISIN, 'monatlich', ' 01.', 50, :Neu, :Alt, 0, "
        ":Erste, :Status, 'Comdirect');",
        {{":WP", wp},
         {":Typ", typ},
         {":ISIN", "DE" + wp},
         {":Neu", neu},
         {":Alt", alt},
         {":Erste", erste},
         {":Status", status}});
    // SQLite keeps the last row id per connection, so it has to be read from the one that ran the
    // INSERT.
    return db.lastInsertId();
}

// Joins the columns with "|". A paused plan without a next date therefore reads "1||50|0": status
// 1, empty date, amount 50, total 0.
QString planText(Database& db, qint64 id) {
    return test::rowText(db, "SELECT status, datum_neu, betrag, betrag_gesamt FROM sparplan WHERE id = :ID;",
                         {{":ID", id}});
}

// Finds a control by type and object name together. The callers use the result without a null
// check, so a missing control or one of another type ends the run here with its name.
template <typename T> T* feld(QWidget* d, const char* name) {
    T* w = d->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("missing control %s", name);
    return w;
}

// The tests ask this label for isHidden(), not isVisible(): a label on a page that is not in front
// is never visible, while isHidden() tells whether the label itself was hidden.
QLabel* hinweis(TForm_main& w) {
    return w.depot()->findChild<QLabel*>("LabelSparplaene");
}

} // namespace

class TestSparplanPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls init() and cleanup() around each row of a data-driven test too, so every
    // combination of command and status starts afresh.
    void init() { test::startGuiTest(); }
    void cleanup() { test::endGuiTest(); }
    void listeFarbenUndLeereDaten();
    void leereListe();
    void ablehnungJeZustand_data();
    void ablehnungJeZustand();
    void pausierenUndBeendenLeerenDatum();
    void reiterVerbirgtHinweis();
    void aktivierenMachtFaellig();
    void ausfuehrungPruefungenInReihenfolge();
    void neuerPlanMitVorgaben();
    void aendernOhneDatum();
    void veralteteZeile();
};

void TestSparplanPage::listeFarbenUndLeereDaten() {
    Umgebung u;
    const QString p = u.data.dbPath();
    // The plans are inserted in the reverse of the expected order, so a list in order of insertion
    // would fail. Expected are the statuses 0, 0, 1, 2, and among the two active plans 3 June
    // before 1 July. The small "f" in "frueh" would come after "Spaet" in a plain byte comparison
    // of the names.
    const qint64 ende = plan(p, "Ende", 2, "", "2024-01-02", "2023-01-02");
    const qint64 pause = plan(p, "Pause", 1, "");
    const qint64 spaet = plan(p, "Spaet", 0, "2024-07-01", "1980-01-01", "1980-01-01");
    const qint64 frueh = plan(p, "frueh", 0, "2024-06-03", "2024-05-02", "2024-01-02");
    TForm_main& w = u.fenster();
    Grid* g = u.grid();
    QCOMPARE(g->objectName(), QStringLiteral("StringGridSpar"));
    QCOMPARE(g->gridModel()->rowCount(), 4);
    QStringList namen;
    for (int r = 0; r < 4; ++r)
        namen << g->gridModel()->text(r, SP_Wertpapier);
    QCOMPARE(namen, QStringList({"frueh", "Spaet", "Pause", "Ende"}));

    QCOMPARE(u.zelle(frueh, SP_Naechste), QStringLiteral("03.06.2024"));
    QCOMPARE(u.zelle(frueh, SP_Letzte), QStringLiteral("02.05.2024"));
    QCOMPARE(u.zelle(frueh, SP_Betrag), QStringLiteral("50,00 €"));
    QCOMPARE(u.zelle(frueh, SP_Tag), QStringLiteral(" 01."));
    QCOMPARE(u.zelle(spaet, SP_Letzte), QString()); // 1980-01-01 is no date
    QCOMPARE(u.zelle(spaet, SP_Erste), QString());
    QCOMPARE(u.zelle(pause, SP_Naechste), QString());
    QCOMPARE(u.zelle(ende, SP_Erste), QStringLiteral("02.01.2023"));

    // Asks the model for the colour it hands to the view, so nothing has to be painted.
    const auto farbe = [&](qint64 id, int col) {
        return g->gridModel()
            ->index(g->gridModel()->rowOfId(id), col)
            .data(Qt::ForegroundRole)
            .value<QColor>();
    };
    QCOMPARE(farbe(frueh, SP_Wertpapier), QColor(0, 0x80, 0));
    QCOMPARE(farbe(frueh, SP_Broker), QColor(0, 0x80, 0));
    QCOMPARE(farbe(pause, SP_Betrag), QColor(0x80, 0x80, 0x80));
    QCOMPARE(farbe(ende, SP_Wertpapier), QColor(0x80, 0x80, 0x80));
    // The status digit is there for the commands, unseen, with its icon.
    for (qint64 id : {frueh, pause, ende}) {
        // A missing colour would not pass: a default QColor has alpha 255, so the model has to
        // supply a fully transparent one.
        QCOMPARE(farbe(id, SP_Status).alpha(), 0);
        const QModelIndex i = g->gridModel()->index(g->gridModel()->rowOfId(id), SP_Status);
        QVERIFY(!i.data(Qt::DecorationRole).value<QIcon>().isNull());
    }
    QCOMPARE(u.zelle(frueh, SP_Status), QStringLiteral("0"));
    QCOMPARE(u.zelle(pause, SP_Status), QStringLiteral("1"));
    QCOMPARE(u.zelle(ende, SP_Status), QStringLiteral("2"));
    QVERIFY(g->isColumnHidden(SP_ID));
    // The grid follows the active colour scheme as the other grids do.
    const Farbschema vorher = Appearance::instance().scheme();
    Appearance::instance().setScheme(*farbschema("Erdbeer"));
    QCOMPARE(g->scheme().kopf, Farbwert(0xB7B7FF));
    QCOMPARE(g->palette().color(QPalette::Highlight), toQColor(0xECECFF));
    // Appearance is one instance for the whole process; without this, the scheme set here would
    // outlast the test.
    Appearance::instance().setScheme(vorher);
    QCOMPARE(g->height() > 0, true);
    Q_UNUSED(w);
}

void TestSparplanPage::leereListe() {
    Umgebung u;
    u.fenster();
    for (const char* name : {"MenuItemSparEdit", "MenuItemSparExec", "MenuItemSparPause",
                             "MenuItemSparResume", "MenuItemSparStop", "MenuItemSparLoeschen"}) {
        // Emptied before each command, so that the count of one below belongs to this command
        // alone.
        Prompts::clearShown();
        u.befehl(name, 0);
        QCOMPARE(Prompts::shown().size(), 1);
        QCOMPARE(Prompts::shown()[0].caption, QStringLiteral("Wertwacht"));
        QCOMPARE(Prompts::shown()[0].text,
                 QStringLiteral("Kein Datensatz zum löschen/bearbeiten vorhanden!"));
    }
    Prompts::clearShown();
    // The button has to refuse just as the menu action does, without opening a dialog on an empty
    // list.
    u.w->sparplaene()->findChild<QPushButton*>("BitBtnSparEdit")->click();
    QCOMPARE(Prompts::shown().size(), 1);
}

// Six commands times three statuses give 18 rows. The text column also steers the test: empty
// means a dialog is expected, a text beginning with "Möchten" a question, and other texts a plain
// refusal.
void TestSparplanPage::ablehnungJeZustand_data() {
    QTest::addColumn<QString>("befehl");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("text"); // empty: the command goes on to its question or dialog
    const QString aendern = "Sparplan ändern", ausf = "Sparplan ausführen", pause = "Sparplan pausieren",
                  akt = "Sparplan aktivieren", ende = "Sparplan beenden";
    QTest::newRow("ändern aktiv") << "MenuItemSparEdit" << 0 << ""
                                  << "";
    QTest::newRow("ändern pausiert") << "MenuItemSparEdit" << 1 << ""
                                     << "";
    QTest::newRow("ändern beendet") << "MenuItemSparEdit" << 2 << aendern
                                    << "Ein beendeter Sparplan kann nicht geändert werden!";
    QTest::newRow("ausführen aktiv") << "MenuItemSparExec" << 0 << ""
                                     << "";
    QTest::newRow("ausführen pausiert")
        << "MenuItemSparExec" << 1 << ausf << "Ein pausierter Sparplan kann nicht ausgeführt werden!";
    QTest::newRow("ausführen beendet")
        << "MenuItemSparExec" << 2 << ausf << "Ein beendeter Sparplan kann nicht ausgeführt werden!";
    QTest::newRow("pausieren aktiv") << "MenuItemSparPause" << 0 << pause
                                     << "Möchten Sie den Sparplan wirklich pausieren?";
    QTest::newRow("pausieren pausiert")
        << "MenuItemSparPause" << 1 << pause << "Sparplan ist bereits pausiert!";
    QTest::newRow("pausieren beendet")
        << "MenuItemSparPause" << 2 << pause << "Ein beendeter Sparplan kann nicht pausiert werden!";
    QTest::newRow("aktivieren aktiv") << "MenuItemSparResume" << 0 << akt << "Sparplan ist bereits aktiv!";
    QTest::newRow("aktivieren pausiert")
        << "MenuItemSparResume" << 1 << akt << "Möchten Sie den Sparplan wieder aktivieren?";
    QTest::newRow("aktivieren beendet")
        << "MenuItemSparResume" << 2 << akt << "Beendete Sparpläne können nicht aktiviert werden!";
    QTest::newRow("beenden aktiv") << "MenuItemSparStop" << 0 << ende
                                   << "Möchten Sie den Sparplan wirklich beenden?";
    QTest::newRow("beenden pausiert")
        << "MenuItemSparStop" << 1 << ende << "Möchten Sie den Sparplan wirklich beenden?";
    QTest::newRow("beenden beendet") << "MenuItemSparStop" << 2 << ende << "Sparplan ist bereits beendet!";
    // Deleting is the one command that asks the same question in all three statuses.
    for (int s : {0, 1, 2})
        QTest::newRow(qPrintable(QStringLiteral("löschen %1").arg(s)))
            << "MenuItemSparLoeschen" << s << "Wertwacht"
            << "Möchten Sie den gewählten Datensatz wirklich löschen?";
}

void TestSparplanPage::ablehnungJeZustand() {
    QFETCH(QString, befehl);
    QFETCH(int, status);
    QFETCH(QString, titel);
    QFETCH(QString, text);
    Umgebung u;
    // Only the active plan gets a next date, as pausing and ending empty it.
    const qint64 id = plan(u.data.dbPath(), "Plan", status, status == 0 ? "2024-06-03" : "");
    // A second, active plan with an earlier date, 3 May, should stand above the tested one. A
    // command that took the first row instead of the selected one would then meet the wrong
    // status.
    plan(u.data.dbPath(), "Anderer", 0, "2024-05-03");
    u.fenster();
    // The whole row is kept, so the comparison at the end notices a change in any column, not just
    // in the status.
    const QString vorher = test::rowText(u.db(), "SELECT * FROM sparplan WHERE id = :ID;", {{":ID", id}});
    const bool frage = text.startsWith(QStringLiteral("Möchten"));
    // Queued only where a question is expected, so no answer is left over in the rows that refuse
    // or open a dialog.
    if (frage)
        Prompts::addAnswers({false}); // "Nein" changes nothing
    QString geoeffnet;
    // The handler only notes which dialog opened and saves nothing, so the row has to stay as it
    // was here too.
    test::ModalDialog dialog([&](QDialog* d) { geoeffnet = d->objectName(); });
    u.befehl(befehl.toLatin1().constData(), id);
    if (text.isEmpty()) {
        QVERIFY(Prompts::shown().isEmpty());
        QVERIFY(dialog.seen());
        QCOMPARE(geoeffnet, befehl == "MenuItemSparEdit" ? QStringLiteral("Form_SparEdit")
                                                         : QStringLiteral("Form_SparExec"));
    } else {
        QCOMPARE(Prompts::shown().size(), 1);
        QCOMPARE(Prompts::shown()[0].kind, frage ? QStringLiteral("ask") : QStringLiteral("info"));
        QCOMPARE(Prompts::shown()[0].caption, titel);
        QCOMPARE(Prompts::shown()[0].text, text);
        QVERIFY(!dialog.seen());
    }
    QCOMPARE(test::rowText(u.db(), "SELECT * FROM sparplan WHERE id = :ID;", {{":ID", id}}), vorher);
}

void TestSparplanPage::pausierenUndBeendenLeerenDatum() {
    Umgebung u;
    const qint64 id = plan(u.data.dbPath(), "Plan", 0, "2024-06-03");
    TForm_main& w = u.fenster();
    // fenster() has already entered the plans and hidden the notice. Running the start again
    // brings it back, since 3 June lies before today.
    QVERIFY(test::gestartet(w));
    QVERIFY(!hinweis(w)->isHidden());
    w.TabSheetSparEnter(); // entering the plans hides the notice
    QVERIFY(hinweis(w)->isHidden());

    Prompts::addAnswers({true});
    u.befehl("MenuItemSparPause", id);
    QCOMPARE(planText(u.db(), id), QStringLiteral("1||50|0"));
    QCOMPARE(u.zelle(id, SP_Naechste), QString());
    QCOMPARE(u.zelle(id, SP_Status), QStringLiteral("1"));
    QVERIFY(test::gestartet(w));
    QVERIFY(hinweis(w)->isHidden()); // a paused plan is not due

    w.TabSheetSparEnter();
    Prompts::addAnswers({true});
    u.befehl("MenuItemSparStop", id);
    QCOMPARE(planText(u.db(), id), QStringLiteral("2||50|0"));
    QCOMPARE(u.zelle(id, SP_Status), QStringLiteral("2"));
    Prompts::clearShown();
    // No answer is queued: an ended plan must be refused before any question is asked.
    u.befehl("MenuItemSparResume", id);
    QCOMPARE(Prompts::shown().last().text,
             QStringLiteral("Beendete Sparpläne können nicht aktiviert werden!"));

    // Deleting refills the page whatever the answer.
    Prompts::addAnswers({true});
    u.befehl("MenuItemSparLoeschen", id);
    QCOMPARE(u.db().value("SELECT count(*) FROM sparplan;").toInt(), 0);
    QCOMPARE(u.grid()->gridModel()->rowCount(), 0);
}

void TestSparplanPage::reiterVerbirgtHinweis() {
    // The notice goes when the plans page is brought to the front by its tab,
    // not only by its handler.
    Umgebung u;
    plan(u.data.dbPath(), "Plan", 0, "2024-06-03");
    TForm_main& w = u.fenster();
    auto* tabs = w.findChild<QTabWidget*>("PageControlMain");
    // Leaves the plans page first. QTabWidget reports no change when the page asked for is already
    // the current one, so the switch below would otherwise prove nothing.
    tabs->setCurrentWidget(w.findChild<QWidget*>("TabSheetDepot"));
    QVERIFY(test::gestartet(w));
    QVERIFY(!hinweis(w)->isHidden());
    tabs->setCurrentWidget(w.findChild<QWidget*>("TabSheetSpar"));
    QVERIFY(hinweis(w)->isHidden());
}

void TestSparplanPage::aktivierenMachtFaellig() {
    Umgebung u;
    const qint64 id = plan(u.data.dbPath(), "Plan", 1, "");
    TForm_main& w = u.fenster();
    // Answers the question whether to activate; the dialog opens only after this yes.
    Prompts::addAnswers({true});
    // Runs while the dialog is open, inside the call to befehl() below. A failed check in here
    // leaves only this handler, which is why seen() and the stored row are checked again
    // afterwards.
    test::ModalDialog dialog([&](QDialog* d) {
        // Typed keys need a window with the focus, so the handler waits until the dialog is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(d));
        QCOMPARE(d->objectName(), QStringLiteral("Form_SparResume"));
        auto* datum = feld<QDateEdit>(d, "DateTimePicker");
        QCOMPARE(datum->date(), kHeute); // today proposed
        QCOMPARE(feld<QComboBox>(d, "ComboBoxSparResumeTag")->currentText(), QStringLiteral(" 01."));
        auto* betrag = feld<DecimalEdit>(d, "FloatSpinEditExSparResumeBetrag");
        QCOMPARE(betrag->value(), 50.0);
        // A date before today makes the plan due at once, which the notice at the end of the test
        // relies on.
        datum->setDate(QDate(2024, 6, 1));
        feld<QComboBox>(d, "ComboBoxSparResumeIntervall")->setCurrentText("vierteljährlich");
        // An amount of 0 is refused and the dialog stays open, so the same dialog can go on to the
        // valid case.
        test::typeKeys(betrag, "0");
        feld<QPushButton>(d, "BitBtnSparResumeSpeichern")->click();
        QCOMPARE(Prompts::shown().last().caption, QStringLiteral("Sparplan aktivieren"));
        QCOMPARE(Prompts::shown().last().text,
                 QStringLiteral("Bitte geben Sie einen Betrag größer als 0,00 € ein!"));
        QVERIFY(d->isVisible());
        test::typeKeys(betrag, "-75");
        QCOMPARE(betrag->value(), 75.0); // the sign goes when the field is left
        feld<QPushButton>(d, "BitBtnSparResumeSpeichern")->click();
        QVERIFY(!d->isVisible());
    });
    u.befehl("MenuItemSparResume", id);
    QVERIFY(dialog.seen());
    // Status 0, the chosen date and the corrected amount 75 are stored, while the total stays 0
    // because activating books nothing.
    QCOMPARE(planText(u.db(), id), QStringLiteral("0|2024-06-01|75|0"));
    QCOMPARE(u.db().value("SELECT intervall FROM sparplan;").toString(), QStringLiteral("vierteljährlich"));
    QCOMPARE(u.zelle(id, SP_Naechste), QStringLiteral("01.06.2024"));
    QVERIFY(test::gestartet(w));
    QVERIFY(!hinweis(w)->isHidden());
}

void TestSparplanPage::ausfuehrungPruefungenInReihenfolge() {
    Umgebung u;
    const qint64 id = plan(u.data.dbPath(), "BASF SE", 0, "2024-06-03");
    const qint64 krypto = plan(u.data.dbPath(), "Bitcoin", 0, "2024-06-04", "", "", "Krypto");
    u.fenster();
    test::ModalDialog dialog([&](QDialog* d) {
        QVERIFY(QTest::qWaitForWindowActive(d));
        auto* datum = feld<QDateTimeEdit>(d, "DateTimePicker");
        // The dialog proposes the plan's own due date at midnight, not the current time of 10
        // June, 09:00.
        QCOMPARE(datum->dateTime(), QDateTime(QDate(2024, 6, 3), QTime(0, 0)));
        QCOMPARE(feld<QLineEdit>(d, "EditSparExecBroker")->text(), QStringLiteral("Comdirect"));
        QCOMPARE(feld<QLineEdit>(d, "EditSparExecIntervall")->text(), QStringLiteral("monatlich"));
        auto* stueck = feld<DecimalEdit>(d, "FloatSpinEditExSparExecStueck");
        auto* kurs = feld<DecimalEdit>(d, "FloatSpinEditExSparExecKurs");
        auto* betrag = feld<DecimalEdit>(d, "FloatSpinEditExSparExecBetrag");
        auto* gebuehren = feld<DecimalEdit>(d, "FloatSpinEditExSparExecGebuehren");
        auto* speichern = feld<QPushButton>(d, "BitBtnSparExecSpeichern");
        QCOMPARE(stueck->decimals(), 5);
        QCOMPARE(kurs->decimals(), 5);
        // Both missing: the rate is named first.
        speichern->click();
        QCOMPARE(Prompts::shown().last().caption, QStringLiteral("Sparplan ausführen"));
        QCOMPARE(Prompts::shown().last().text,
                 QStringLiteral("Bitte geben Sie einen Kurs größer als 0,0000 € ein!"));
        test::typeKeys(kurs, "20");
        QCOMPARE(betrag->value(), 0.0); // no quantity yet: the amount stays
        speichern->click();
        QCOMPARE(Prompts::shown().last().text,
                 QStringLiteral("Bitte geben Sie eine Stückzahl größer als 0 ein!"));
        QCOMPARE(Prompts::shown().size(), 2);
        test::typeKeys(stueck, "10");
        // 10 pieces at 20 give 200, worked out once both fields are filled.
        QCOMPARE(betrag->value(), 200.0);
        // Typed with a decimal comma and a minus sign; the field drops the sign, so the fee is
        // 1.5.
        test::typeKeys(gebuehren, "-1,5");
        QCOMPARE(gebuehren->value(), 1.5);
        // Two days after the due date of 3 June, so the checks below can tell the date of
        // execution from the planned one.
        datum->setDateTime(QDateTime(QDate(2024, 6, 5), QTime(9, 30)));
        speichern->click();
        QVERIFY(!d->isVisible());
    });
    u.befehl("MenuItemSparExec", id);
    QVERIFY(dialog.seen());
    // The total grows from 0 to 200. The day of execution, 5 June, becomes the last date and, as
    // there was none yet, the first date too. The next date is 1 July: the coming month, on the
    // plan's day " 01.".
    QCOMPARE(test::rowText(u.db(),
                           "SELECT betrag_gesamt, datum_neu, datum_alt, datum_erste FROM sparplan "
                           "WHERE id = :ID;",
                           {{":ID", id}}),
             "200|2024-07-01|2024-06-05|2024-06-05");
    // The fee has its own column and is not part of the price, which stays at 10 times 20. The
    // depot position below likewise costs 200, not 201.5.
    QCOMPARE(test::rowText(u.db(), "SELECT datum, art, stueck, kurs, gebuehr, preis FROM orderbuch;"),
             "2024-06-05 09:30:00.000|Kauf|10|20|1.5|200");
    QCOMPARE(test::rowText(u.db(), "SELECT wertpapier, stueck, kaufpreis, tranchen FROM depot;"),
             "BASF SE|10|200|1");
    QCOMPARE(u.zelle(id, SP_Gesamt), QStringLiteral("200,00 €"));
    QCOMPARE(u.zelle(id, SP_Naechste), QStringLiteral("01.07.2024"));

    // Crypto takes quantities with 8 decimals, where the share above had 5. This handler saves
    // nothing.
    test::ModalDialog kryptoDialog(
        [&](QDialog* d) { QCOMPARE(feld<DecimalEdit>(d, "FloatSpinEditExSparExecStueck")->decimals(), 8); });
    u.befehl("MenuItemSparExec", krypto);
    QVERIFY(kryptoDialog.seen());
}

void TestSparplanPage::neuerPlanMitVorgaben() {
    Umgebung u;
    TForm_main& w = u.fenster();
    test::ModalDialog dialog([&](QDialog* d) {
        QVERIFY(QTest::qWaitForWindowActive(d));
        QCOMPARE(d->objectName(), QStringLiteral("Form_SparNeu"));
        QCOMPARE(feld<QDateEdit>(d, "DateTimePicker")->date(), kHeute);
        auto* tag = feld<QComboBox>(d, "ComboBoxSparNeuTag");
        // The days run from " 01." to " 25.", so index 24 is the last entry, and each day offered
        // exists in every month.
        QCOMPARE(tag->count(), 25);
        QCOMPARE(tag->currentText(), QStringLiteral(" 01."));
        QCOMPARE(tag->itemText(24), QStringLiteral(" 25."));
        QCOMPARE(feld<QComboBox>(d, "ComboBoxSparNeuIntervall")->currentText(), QStringLiteral("monatlich"));
        QCOMPARE(feld<QComboBox>(d, "DBLookupComboBoxSparNeuBroker")->currentText(),
                 QStringLiteral("Comdirect"));
        auto* speichern = feld<QPushButton>(d, "BitBtnSparNeuSpeichern");
        // Saved with nothing chosen: the missing security is refused and the dialog stays open for
        // the next steps.
        speichern->click();
        QCOMPARE(Prompts::shown().last().caption, QStringLiteral("Sparplan anlegen"));
        QCOMPARE(Prompts::shown().last().text, QStringLiteral("Bitte wählen Sie ein Wertpapier aus!"));
        // Typing the name of a known security is enough to fill in its ISIN and type, which are
        // then stored with the plan.
        test::typeKeys(feld<QComboBox>(d, "DBLookupComboBoxSparNeuWertpapier"), "BASF SE");
        QCOMPARE(feld<QLineEdit>(d, "EditSparNeuISIN")->text(), QStringLiteral("DE000BASF111"));
        QCOMPARE(feld<QLineEdit>(d, "EditSparNeuTyp")->text(), QStringLiteral("Aktie"));
        speichern->click();
        QVERIFY(!d->isVisible());
    });
    w.sparplaene()->findChild<QPushButton*>("BitBtnSparNeu")->click();
    QVERIFY(dialog.seen());
    // The first date is the one proposed, 10 June, not the next 1st of a month, although the
    // plan's day is " 01.". A date equal to today already counts as due, as the notice shows
    // below.
    QCOMPARE(test::rowText(u.db(), "SELECT wp, isin, typ, datum_neu, tag, intervall, status, betrag_gesamt, "
                                   "broker FROM sparplan;"),
             "BASF SE|DE000BASF111|Aktie|2024-06-10| 01.|monatlich|0|0|Comdirect");
    QCOMPARE(u.grid()->gridModel()->rowCount(), 1);
    QVERIFY(test::gestartet(w));
    QVERIFY(!hinweis(w)->isHidden()); // due at once
}

void TestSparplanPage::aendernOhneDatum() {
    Umgebung u;
    const qint64 id = plan(u.data.dbPath(), "Plan", 1, "");
    u.fenster();
    test::ModalDialog dialog([&](QDialog* d) {
        QVERIFY(QTest::qWaitForWindowActive(d));
        // A date picker cannot be empty, so the dialog shows a missing date as 1 January 1980.
        for (const char* name : {"DateTimePicker1", "DateTimePicker2", "DateTimePicker3"})
            QCOMPARE(feld<QDateEdit>(d, name)->date(), QDate(1980, 1, 1));
        auto* gesamt = feld<DecimalEdit>(d, "FloatSpinEditExSparEditBetrag_gesamt");
        test::typeKeys(gesamt, "123,45");
        feld<QPushButton>(d, "BitBtnSparEditSpeichern")->click();
        QVERIFY(!d->isVisible());
    });
    u.befehl("MenuItemSparEdit", id);
    QVERIFY(dialog.seen());
    // Saving writes the three placeholder dates into the row where empty strings stood before. The
    // grid must therefore go on treating 1980-01-01 as no date, or a plan that was never run would
    // show one.
    QCOMPARE(test::rowText(u.db(),
                           "SELECT status, datum_neu, datum_alt, datum_erste, betrag_gesamt FROM sparplan;"),
             "1|1980-01-01|1980-01-01|1980-01-01|123.45");
    QCOMPARE(u.zelle(id, SP_Letzte), QString());
    QCOMPARE(u.zelle(id, SP_Erste), QString());
    QCOMPARE(u.zelle(id, SP_Gesamt), QStringLiteral("123,45 €"));
}

void TestSparplanPage::veralteteZeile() {
    Umgebung u;
    const qint64 id = plan(u.data.dbPath(), "Plan", 0, "2024-06-03");
    u.fenster();
    // Ended through another window after the grid was filled.
    u.db().exec("UPDATE sparplan SET status = 2, datum_neu = '';");
    // The grid still shows the plan as active, so a yes is ready for the question. The refusal has
    // to come from the stored status 2, not from the one displayed.
    Prompts::addAnswers({true});
    u.befehl("MenuItemSparPause", id);
    QCOMPARE(Prompts::shown().last().caption, QStringLiteral("Sparplan pausieren"));
    QCOMPARE(Prompts::shown().last().text,
             QStringLiteral("Ein beendeter Sparplan kann nicht pausiert werden!"));
    QCOMPARE(planText(u.db(), id), QStringLiteral("2||50|0"));
    QCOMPARE(u.zelle(id, SP_Status), QStringLiteral("2")); // the page shows the stored state again

    // Makes the plan active again and refills the grid, so that its row can still be selected once
    // the plan is deleted underneath it.
    u.db().exec("UPDATE sparplan SET status = 0;");
    u.w->TabSheetSparEnter();
    u.db().exec("DELETE FROM sparplan;"); // deleted behind the grid
    // The handler does nothing; it is there only so that seen() can prove that no dialog opened.
    test::ModalDialog dialog([](QDialog*) {});
    u.befehl("MenuItemSparEdit", id);
    QVERIFY(!dialog.seen());
    QCOMPARE(
        Prompts::shown().last().text,
        QStringLiteral("Der Sparplan ist nicht mehr vorhanden!\r\nEr wurde inzwischen gelöscht; es wurde "
                       "nichts gespeichert."));
    // The refusal also refills the page, so the row of the deleted plan is gone.
    QCOMPARE(u.grid()->gridModel()->rowCount(), 0);
}

// Supplies main() with the application object that the widgets need. The class is declared in a
// .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(TestSparplanPage)
#include "tst_sparplanpage.moc"
