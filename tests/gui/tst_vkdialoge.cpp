/*
 * Drives the two booking dialogs and the dividend dialog through their named controls and checks
 * what ends up in the table konto. A typical test builds a Fixture with its own database, opens a
 * dialog on it, fills the controls, clicks save and reads the row back by SQL. Messages the
 * dialogs raise are read from Prompts::shown(). Setting a text from code moves no focus, so
 * several tests call the dialog's exit handlers themselves, while leavingFieldsByFocus goes
 * through real focus changes. Tests that compare today's date fix the Clock before they build the
 * dialog.
 */
#include "accounts/Buchungen.h"
#include "buch/Session.h"
#include "common/Clock.h"
#include "dialogs/TForm_DepotDividende.h"
#include "dialogs/TForm_VKedit.h"
#include "dialogs/TForm_VKneu.h"
#include "German.h"
#include "GuiHelpers.h"
#include "Prompts.h"
#include "settings/Broker.h"
#include "settings/Wertpapiere.h"
#include "TestDb.h"
#include "widgets/DecimalEdit.h"

#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ww;

namespace {

// A database with two brokers ("Bank B" the standard) and two securities.
struct Fixture {
    // The session has to be connected before db() can be used. The standard broker is refreshed
    // last because the brokers did not exist yet when the session connected; the new-booking
    // dialog then preselects "Bank B".
    Fixture() {
        session.connect(data.dbPath());
        Database& db = session.db();
        brokerAnlegen(db, "Bank B", true);
        brokerAnlegen(db, "Alpha", false);
        wertpapierAnlegen(db, "Siemens", "DE0007236101", "Aktie", "");
        wertpapierAnlegen(db, "Allianz", "DE0008404005", "Aktie", "");
        session.refreshStandardBroker();
    }
    Database& db() { return session.db(); }
    // The new-booking dialog, or the edit dialog of booking id.
    std::unique_ptr<QDialog> dialog(bool neu, qint64 id) {
        // The new-booking dialog ignores id, so a caller may pass 0.
        if (neu)
            return std::make_unique<TForm_VKneu>(session, nullptr);
        // The id has to name a stored booking, as the loaded result is dereferenced straight away.
        return std::make_unique<TForm_VKedit>(session, *buchungLaden(db(), id), nullptr);
    }
    // Declared before session because members are built in this order and destroyed in reverse:
    // the folder exists when the session takes its path, and it outlives the session.
    test::DataFolder data;
    Session session{data.dir.path()};
};

// Aborts the run when the control is missing or has another type, since QVERIFY cannot leave a
// function that returns a value. The dialog keeps ownership of the returned widget.
template <typename T> T* child(QWidget* dialog, const char* name) {
    T* w = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("missing control %s", name);
    return w;
}

// The named controls of either booking dialog ("VKneu" or "VKedit").
struct Felder {
    // Both dialogs name their controls alike apart from the infix s: "FloatSpinEditEx" + "VKneu" +
    // "Betrag" finds FloatSpinEditExVKneuBetrag, and "VKedit" finds its counterpart. The pointers
    // are borrowed from the dialog and must not be used after it is gone.
    Felder(QWidget* d, const QString& s)
        : datum(d->findChild<QDateEdit*>("DateEdit" + s)),
          art(d->findChild<QComboBox*>("DBLookupComboBox" + s + "Buchungsart")),
          konto(d->findChild<QComboBox*>("DBLookupComboBox" + s + "Konto")),
          betrag(d->findChild<DecimalEdit*>("FloatSpinEditEx" + s + "Betrag")),
          steuern(d->findChild<DecimalEdit*>("FloatSpinEditEx" + s + "Steuern")),
          wp(d->findChild<QComboBox*>("DBLookupComboBox" + s + "Wertpapier")),
          isin(d->findChild<QLineEdit*>("Edit" + s + "ISIN")),
          notiz(d->findChild<QLineEdit*>("Edit" + s + "Notiz")),
          speichern(d->findChild<QPushButton*>("BitBtn" + s + "Speichern")),
          schliessen(d->findChild<QPushButton*>("BitBtn" + s + "Abbrechen")) {
        // findChild returns null for an unknown name or a wrong type. Checking once here lets the
        // tests use the pointers without further checks.
        if (!datum || !art || !konto || !betrag || !steuern || !wp || !isin || !notiz || !speichern ||
            !schliessen)
            qFatal("missing control");
    }
    QDateEdit* datum;
    QComboBox* art;
    QComboBox* konto;
    DecimalEdit* betrag;
    DecimalEdit* steuern;
    QComboBox* wp;
    QLineEdit* isin;
    QLineEdit* notiz;
    QPushButton* speichern;
    QPushButton* schliessen;
};

// Tells whether the amount is shown in the colour of negative values, by comparing the palette's
// text colour with pure red.
bool rot(const DecimalEdit* e) {
    return e->palette().color(QPalette::Text) == QColor(0xFF, 0, 0);
}

int anzahl(Database& db) {
    return db.value("SELECT COUNT(*) FROM konto;").toInt();
}

// Inserts a booking directly, past the dialogs and their sign rule, so the amount has to carry its
// sign already. The note "alt" sets the row apart from those that validation() saves with "neu".
// Returns the id, which buchungLaden takes.
qint64 buchung(Database& db, const QString& art, double betrag, const QString& wp = {},
               const QString& isin = {}, const QString& konto = "Bank B") {
    Buchung b;
    b.datum = "2023-04-01";
    b.buchungsart = art;
    b.kontoname = konto;
    b.betrag = betrag;
    b.wertpapier = wp;
    b.isin = isin;
    b.notiz = "alt";
    return buchungEinfuegen(db, b);
}

} // namespace

class TestVKDialoge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init and cleanup around each data row too, not just around each test function.
    // The tests compare Prompts::shown() with absolute counts, so they rely on starting with an
    // empty list.
    void init() { test::startGuiTest(); }
    void cleanup() { test::endGuiTest(); }
    void presetsAndInsert();
    void noStandardBrokerStoresWithoutAccount();
    void enterClosesWithoutSaving();
    void signRuleOnLeavingAmount_data();
    void signRuleOnLeavingAmount();
    void kindChangeFlipsTypedAmount();
    void leavingFieldsByFocus();
    void validation_data();
    void validation();
    void securityLookup_data();
    void securityLookup();
    void securityListWholeAndWide();
    void editPrefillsAndUpdates();
    void editKeepsAccountThatIsNoBroker();
    void dividendDialogStoresItsRow();
    void impossibleDateRefused();
    void editOfDeletedBookingRefused();
};

// Checks the untouched dialog first and then a complete save, so a wrong preset is not hidden by
// the values entered later.
void TestVKDialoge::presetsAndInsert() {
    Fixture f;
    // Fixed before the dialog is built, so the preset date does not depend on the day the test
    // runs.
    Clock::set(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    TForm_VKneu d(f.session, nullptr);
    Felder w(&d, "VKneu");
    QCOMPARE(d.windowTitle(), QStringLiteral("Wertwacht"));
    QCOMPARE(w.datum->date(), QDate(2024, 3, 15));
    QCOMPARE(w.art->currentText(), QString());
    QCOMPARE(w.konto->currentText(), QStringLiteral("Bank B"));
    QCOMPARE(w.betrag->text(), QStringLiteral("0,00"));
    QCOMPARE(w.steuern->text(), QStringLiteral("0,00"));
    QCOMPARE(w.wp->currentText(), QString());
    QCOMPARE(w.isin->text(), QString());
    QVERIFY(w.isin->isReadOnly());
    // With the close button as default, Enter dismisses the dialog instead of saving;
    // enterClosesWithoutSaving tries that out.
    QVERIFY(w.schliessen->isDefault());
    // The lists: kinds sorted, brokers and securities by name.
    QStringList arten;
    for (int i = 0; i < w.art->count(); ++i)
        arten << w.art->itemText(i);
    QCOMPARE(arten, (QStringList{"Auszahlung", "Dividende", "Einzahlung", "Gebühren", "Gutschrift",
                                 "Steuerausgleich", "Zinsen"}));
    // The fixture inserts "Bank B" before "Alpha" and "Siemens" before "Allianz", so finding the
    // latter ones in front shows that the lists are sorted and not in order of insertion.
    QCOMPARE(w.konto->itemText(0), QStringLiteral("Alpha"));
    QCOMPARE(w.wp->itemText(0), QStringLiteral("Allianz"));

    w.datum->setDate(QDate(2024, 2, 29));
    w.art->setCurrentText("Dividende");
    w.konto->setCurrentText("Alpha");
    w.betrag->setText("1234,5");
    // Stands for leaving the field, which setText does not cause.
    d.FloatSpinEditExVKneuBetragExit();
    w.steuern->setText("12,34");
    w.wp->setEditText("Siemens");
    // The ISIN field is read-only, so this lookup is what puts DE0007236101 into the row compared
    // below.
    d.DBLookupComboBoxVKneuWertpapierExit();
    w.notiz->setText("Q1");
    w.speichern->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(Prompts::shown().isEmpty());
    // count(*) OVER () adds the table's row count to the row, so the trailing 1 also proves that a
    // single booking was stored.
    QCOMPARE(test::rowText(f.db(),
                           "SELECT datum, buchungsart, kontoname, betrag, steuern, isin, wertpapier, notiz, "
                           "count(*) OVER () FROM konto;"),
             QStringLiteral("2024-02-29|Dividende|Alpha|1234.5|12.34|DE0007236101|Siemens|Q1|1"));
}

// Sets up its own session because Fixture always has a standard broker. The flag is cleared by
// SQL, and the refresh afterwards makes the session take note that no broker is standard any more.
void TestVKDialoge::noStandardBrokerStoresWithoutAccount() {
    test::DataFolder data;
    Session s(data.dir.path());
    s.connect(data.dbPath());
    brokerAnlegen(s.db(), "Bank", true);
    s.db().exec("UPDATE broker SET standard = 0;");
    s.refreshStandardBroker();
    TForm_VKneu d(s, nullptr);
    Felder w(&d, "VKneu");
    QCOMPARE(w.konto->currentText(), QString());
    w.art->setCurrentText("Einzahlung");
    w.betrag->setText("100");
    w.speichern->click();
    // toString() gives an empty text for NULL as well as for '', so this accepts either form of a
    // missing account.
    QCOMPARE(s.db().value("SELECT kontoname FROM konto;").toString(), QString());
    QCOMPARE(s.db().value("SELECT betrag FROM konto;").toDouble(), 100.0);
}

// Runs the same input through both dialogs. Each pass adds a booking first, which the edit dialog
// opens and the new-booking dialog leaves alone.
void TestVKDialoge::enterClosesWithoutSaving() {
    Fixture f;
    for (const char* dialog : {"VKneu", "VKedit"}) {
        const qint64 id = buchung(f.db(), "Einzahlung", 10);
        const int vorher = anzahl(f.db());
        // Has to exist before exec(), which blocks until the dialog closes; the callback works on
        // the dialog in the meantime. seen() later confirms that it ran.
        test::ModalDialog dlg1([dialog](QDialog* d) {
            Felder w(d, dialog);
            w.art->setCurrentText("Gutschrift");
            w.betrag->setText("99");
            QTest::keyClick(w.betrag, Qt::Key_Return);
            QVERIFY(!d->isVisible()); // Enter closed it
        });
        std::unique_ptr<QDialog> d = f.dialog(QByteArray(dialog) == "VKneu", id);
        QCOMPARE(d->exec(), int(QDialog::Rejected));
        QVERIFY(dlg1.seen());
        QCOMPARE(anzahl(f.db()), vorher);
        // An edit saved by mistake would leave the row count unchanged, so this looks for the
        // changed kind instead. total() yields 0.0 where sum() would yield NULL for no rows.
        QCOMPARE(f.db().value("SELECT total(betrag) FROM konto WHERE buchungsart = 'Gutschrift';").toDouble(),
                 0.0);
    }
}

// The rows pin down the sign rule: 500 as Auszahlung turns negative, -500 as Einzahlung turns
// positive, Gebühren end negative from either sign, and Zinsen keep the sign typed.
void TestVKDialoge::signRuleOnLeavingAmount_data() {
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("angezeigt");
    QTest::addColumn<double>("gespeichert");
    QTest::newRow("Auszahlung 500") << "Auszahlung"
                                    << "500"
                                    << "-500,00" << -500.0;
    QTest::newRow("Einzahlung -500") << "Einzahlung"
                                     << "-500"
                                     << "500,00" << 500.0;
    QTest::newRow("Gebühren -20") << "Gebühren"
                                  << "-20"
                                  << "-20,00" << -20.0;
    QTest::newRow("Gebühren 20") << "Gebühren"
                                 << "20"
                                 << "-20,00" << -20.0;
    QTest::newRow("Zinsen -3,50") << "Zinsen"
                                  << "-3,5"
                                  << "-3,50" << -3.5;
    QTest::newRow("Zinsen 3,50") << "Zinsen"
                                 << "3,5"
                                 << "3,50" << 3.5;
    QTest::newRow("Steuerausgleich -7") << "Steuerausgleich"
                                        << "-7"
                                        << "7,00" << 7.0;
    // Sign and rounding together: 10,005 becomes -10,01 on screen, and the stored value is that
    // rounded one, not -10.005.
    QTest::newRow("rounded as shown") << "Auszahlung"
                                      << "10,005"
                                      << "-10,01" << -10.01;
}

void TestVKDialoge::signRuleOnLeavingAmount() {
    QFETCH(QString, art);
    QFETCH(QString, eingabe);
    QFETCH(QString, angezeigt);
    QFETCH(double, gespeichert);
    Fixture f;
    TForm_VKneu d(f.session, nullptr);
    Felder w(&d, "VKneu");
    // The kind has to be chosen before the exit handler runs, because it decides the sign.
    w.art->setCurrentText(art);
    w.betrag->setText(eingabe);
    d.FloatSpinEditExVKneuBetragExit();
    QCOMPARE(w.betrag->text(), angezeigt);
    // Zero and positive amounts must not be red, so the colour is compared with the sign in both
    // directions.
    QCOMPARE(rot(w.betrag), gespeichert < 0);
    w.speichern->click();
    // QCOMPARE allows doubles only a tiny relative difference, so -10.01 matches despite its
    // binary form while an unrounded -10.005 would fail.
    QCOMPARE(f.db().value("SELECT betrag FROM konto;").toDouble(), gespeichert);
}

// Follows one amount through several kinds: 100 stays 100 without a kind, turns to -100 for
// Auszahlung, back to 100 for Dividende, and stays 100 for Zinsen.
void TestVKDialoge::kindChangeFlipsTypedAmount() {
    Fixture f;
    TForm_VKneu d(f.session, nullptr);
    Felder w(&d, "VKneu");
    // The typed digits have to replace the preset 0,00 rather than be inserted into it.
    w.betrag->selectAll();
    QTest::keyClicks(w.betrag, "100");
    d.FloatSpinEditExVKneuBetragExit(); // no kind yet: stays positive
    QCOMPARE(w.betrag->value(), 100.0);
    // No exit handler is called here: the change of kind applies the sign rule by itself.
    w.art->setCurrentText("Auszahlung");
    QCOMPARE(w.betrag->value(), -100.0);
    QVERIFY(rot(w.betrag));
    w.art->setCurrentText("Dividende");
    QCOMPARE(w.betrag->value(), 100.0);
    QVERIFY(!rot(w.betrag));
    w.art->setCurrentText("Zinsen"); // interest keeps the sign it has
    QCOMPARE(w.betrag->value(), 100.0);

    // The edit dialog applies the rule on a change of kind as well, but not to the prefilled value.
    const qint64 id = buchung(f.db(), "Zinsen", -3.5);
    TForm_VKedit e(f.session, *buchungLaden(f.db(), id), nullptr);
    Felder v(&e, "VKedit");
    QCOMPARE(v.betrag->value(), -3.5);
    QVERIFY(rot(v.betrag));
    // The stored -3.5 turns into 3.5 although nobody typed in the amount field, and the red goes
    // with the sign.
    v.art->setCurrentText("Gutschrift");
    QCOMPARE(v.betrag->value(), 3.5);
    QVERIFY(!rot(v.betrag));
}

// Covers the link between a real focus change and the exit handlers that other tests call
// directly. The texts are collected inside the callback and compared after exec() has returned.
void TestVKDialoge::leavingFieldsByFocus() {
    Fixture f;
    QStringList gezeigt; // Betrag, Steuern and ISIN after each field is left
    test::ModalDialog dlg2([&gezeigt](QDialog* d) {
        Felder w(d, "VKneu");
        d->activateWindow();
        // Focus events reach only an active window. A failure is noted in the list, so the
        // comparison at the end fails and shows the reason.
        if (!QTest::qWaitForWindowActive(d))
            gezeigt << "window not active";
        // Chosen first, so that the 250 typed next becomes -250,00 when the field is left.
        w.art->setCurrentText("Auszahlung");
        w.betrag->setFocus();
        w.betrag->selectAll();
        QTest::keyClicks(w.betrag, "250");
        w.steuern->setFocus(); // leaving Betrag applies the sign rule
        gezeigt << w.betrag->text();
        w.steuern->selectAll();
        QTest::keyClicks(w.steuern, "-7,5");
        w.wp->setFocus(); // leaving Steuern drops the sign
        gezeigt << w.steuern->text();
        QTest::keyClicks(w.wp, "Allianz");
        w.notiz->setFocus(); // leaving the security looks up its ISIN
        gezeigt << w.isin->text();
        w.speichern->click();
    });
    TForm_VKneu d(f.session, nullptr);
    d.exec();
    QVERIFY(dlg2.seen());
    QCOMPARE(gezeigt, (QStringList{"-250,00", "7,50", "DE0008404005"}));
    QCOMPARE(test::rowText(f.db(), "SELECT betrag, steuern, isin, count(*) OVER () FROM konto;"),
             QStringLiteral("-250|7.5|DE0008404005|1"));
}

// A security is demanded for Dividende but not for Gutschrift, and the caption of the message
// depends on the dialog.
void TestVKDialoge::validation_data() {
    QTest::addColumn<bool>("neu");
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("wp");
    QTest::addColumn<QString>("titel"); // empty: saved
    QTest::addColumn<QString>("text");
    const QString keineArt = "Bitte wählen Sie eine Buchungsart aus!";
    const QString keinWp = "Bitte wählen Sie ein Wertpapier aus, damit die Dividendenberechnungen korrekt "
                           "durchgeführt werden können!";
    QTest::newRow("new without kind") << true << ""
                                      << "Siemens"
                                      << "Neue Buchung erstellen" << keineArt;
    QTest::newRow("new dividend without security") << true << "Dividende"
                                                   << ""
                                                   << "Neue Buchung erstellen" << keinWp;
    // Blanks count as no security, so a test for an empty text alone would not be enough.
    QTest::newRow("new dividend with blanks only") << true << "Dividende"
                                                   << "   "
                                                   << "Neue Buchung erstellen" << keinWp;
    QTest::newRow("edit dividend without security") << false << "Dividende"
                                                    << ""
                                                    << "Buchung bearbeiten" << keinWp;
    QTest::newRow("new credit without security") << true << "Gutschrift"
                                                 << ""
                                                 << ""
                                                 << "";
    QTest::newRow("edit credit without security") << false << "Gutschrift"
                                                  << ""
                                                  << ""
                                                  << "";
    // A name has to be given, but it need not be among the stored securities.
    QTest::newRow("new dividend, unknown security") << true << "Dividende"
                                                    << "Fremd AG"
                                                    << ""
                                                    << "";
}

void TestVKDialoge::validation() {
    QFETCH(bool, neu);
    QFETCH(QString, art);
    QFETCH(QString, wp);
    QFETCH(QString, titel);
    QFETCH(QString, text);
    Fixture f;
    // The edit dialog opens this booking. For the new-booking dialog it is merely a row that has
    // to stay, which is why the count at the end starts from 1.
    const qint64 id = buchung(f.db(), "Dividende", 5, "Siemens", "DE0007236101");
    std::unique_ptr<QDialog> d = f.dialog(neu, id);
    Felder w(d.get(), neu ? "VKneu" : "VKedit");
    w.art->setCurrentText(art);
    w.wp->setEditText(wp);
    w.betrag->setText("42");
    w.notiz->setText("neu");
    w.speichern->click();
    if (titel.isEmpty()) {
        QVERIFY(Prompts::shown().isEmpty());
        QCOMPARE(d->result(), int(QDialog::Accepted));
        // The note "neu" marks the saved row in both dialogs, whether it was inserted or updated.
        QCOMPARE(f.db().value("SELECT COUNT(*) FROM konto WHERE notiz = 'neu';").toInt(), 1);
    } else {
        QCOMPARE(Prompts::shown().size(), 1);
        QCOMPARE(Prompts::shown()[0].kind, QStringLiteral("info"));
        QCOMPARE(Prompts::shown()[0].caption, titel);
        QCOMPARE(Prompts::shown()[0].text, text);
        // A dialog that has not been finished also reports Rejected, so this shows only that it
        // was not accepted.
        QCOMPARE(d->result(), int(QDialog::Rejected)); // still open, nothing stored
        QCOMPARE(f.db().value("SELECT COUNT(*) FROM konto WHERE notiz = 'neu';").toInt(), 0);
        QCOMPARE(w.betrag->text(), QStringLiteral("42")); // the input stays
    }
    // Only a saved new booking adds a row, giving 2. An edit rewrites the existing row and a
    // refused save stores nothing, so 1 remains.
    QCOMPARE(anzahl(f.db()), neu && titel.isEmpty() ? 2 : 1);
}

void TestVKDialoge::securityLookup_data() {
    QTest::addColumn<bool>("neu");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("isin");
    // Both start with "Siemens" and its ISIN.
    QTest::newRow("new: known name") << true << "Allianz"
                                     << "DE0008404005";
    QTest::newRow("edit: known name") << false << "Allianz"
                                      << "DE0008404005";
    QTest::newRow("new: unknown name keeps ISIN") << true << "Fremd AG"
                                                  << "DE0007236101";
    QTest::newRow("edit: unknown name keeps ISIN") << false << "Fremd AG"
                                                   << "DE0007236101";
    // The lookup is case-sensitive: "allianz" does not match "Allianz", so the ISIN of Siemens
    // stays.
    QTest::newRow("new: case differs") << true << "allianz"
                                       << "DE0007236101";
    // The dialogs differ for an emptied security: the new-booking dialog keeps the ISIN shown
    // before, the edit dialog clears it.
    QTest::newRow("new: emptied keeps ISIN") << true << ""
                                             << "DE0007236101";
    QTest::newRow("edit: emptied empties ISIN") << false << ""
                                                << "";
}

void TestVKDialoge::securityLookup() {
    QFETCH(bool, neu);
    QFETCH(QString, name);
    QFETCH(QString, isin);
    Fixture f;
    const qint64 id = buchung(f.db(), "Dividende", 5, "Siemens", "DE0007236101");
    std::unique_ptr<QDialog> d = f.dialog(neu, id);
    Felder w(d.get(), neu ? "VKneu" : "VKedit");
    // The two dialogs name their exit handler differently, so the cast picks the right one. The
    // second cast needs no check, as Fixture::dialog creates only these two types.
    const auto verlassen = [&] {
        if (auto* n = qobject_cast<TForm_VKneu*>(d.get()))
            n->DBLookupComboBoxVKneuWertpapierExit();
        else
            qobject_cast<TForm_VKedit*>(d.get())->DBLookupComboBoxVKeditWertpapierExit();
    };
    // Dividende would refuse to save the rows with an emptied name; Gutschrift accepts them.
    w.art->setCurrentText("Gutschrift");
    // Filling in a known ISIN first makes "keeps the ISIN" distinguishable from "never set one".
    w.wp->setEditText("Siemens");
    verlassen();
    QCOMPARE(w.isin->text(), QStringLiteral("DE0007236101"));
    w.wp->setEditText(name);
    verlassen();
    // The typed name stays as it is, even where it differs from a stored one only by case.
    QCOMPARE(w.wp->currentText(), name);
    QCOMPARE(w.isin->text(), isin);
    w.speichern->click();
    // A new booking is found by the highest id, since the one inserted above is older; an edit
    // keeps its id.
    const qint64 gespeichert = neu ? f.db().value("SELECT MAX(id) FROM konto;").toLongLong() : id;
    QCOMPARE(
        test::rowText(f.db(), "SELECT wertpapier, isin FROM konto WHERE id = :ID;", {{":ID", gespeichert}}),
        name + "|" + isin);
}

// The list is filled at once and sized from its longest names: it still
// offers every security in the order of the list, completes the last one, and
// is wide enough for the widest name (of wide letters, not the longest text).
void TestVKDialoge::securityListWholeAndWide() {
    Fixture f;
    const QString breit = QString(40, QLatin1Char('W'));
    wertpapierAnlegen(f.db(), breit, "DE000WWWWWW1", "Aktie", "");
    // Five characters longer than the 40 W but narrower in a proportional font, so a width
    // measured from the longest text alone would be too small for the W.
    wertpapierAnlegen(f.db(), QString(45, QLatin1Char('i')), "", "Aktie", "");
    for (int i = 0; i < 60; ++i)
        wertpapierAnlegen(f.db(), QStringLiteral("Papier %1").arg(i, 2, 10, QLatin1Char('0')), "", "ETF", "");
    wertpapierAnlegen(f.db(), "Zypressen Holz AG", "DE000ZYPRES1", "Aktie", "");
    std::unique_ptr<QDialog> d = f.dialog(true, 0);
    Felder w(d.get(), "VKneu");
    QStringList erwartet;
    for (const Wertpapier& wp : wertpapierListe(f.db()))
        erwartet << wp.name;
    QStringList angeboten;
    for (int i = 0; i < w.wp->count(); ++i)
        angeboten << w.wp->itemText(i);
    QCOMPARE(angeboten, erwartet);
    // A combo box makes the first item added to it current by itself, so the empty text shows that
    // the dialog leaves no security preselected.
    QCOMPARE(w.wp->currentText(), QString());

    // The width a layout gives the box: its hint, at least its minimum.
    const int breite = w.wp->sizeHint().expandedTo(w.wp->minimumSize()).width();
    QVERIFY(breite >= w.wp->fontMetrics().boundingRect(breit).width());

    // The lower-case prefix has to find "Zypressen Holz AG", so completion ignores case, unlike
    // the ISIN lookup.
    w.wp->completer()->setCompletionPrefix("zyp");
    QCOMPARE(w.wp->completer()->currentCompletion(), QStringLiteral("Zypressen Holz AG"));
    w.wp->setEditText(w.wp->completer()->currentCompletion());
    qobject_cast<TForm_VKneu*>(d.get())->DBLookupComboBoxVKneuWertpapierExit();
    QCOMPARE(w.isin->text(), QStringLiteral("DE000ZYPRES1"));
}

void TestVKDialoge::editPrefillsAndUpdates() {
    Fixture f;
    Buchung b;
    b.datum = "2022-11-30";
    b.buchungsart = "Auszahlung";
    b.kontoname = "Alpha";
    // Half a cent can be held exactly in binary, so the rounding is unambiguous: -250.125 is shown
    // as -250,13, away from zero.
    b.betrag = -250.125;
    b.steuern = 1.5;
    b.isin = "DE0008404005";
    b.wertpapier = "Allianz";
    b.notiz = "Miete";
    b.id = buchungEinfuegen(f.db(), b);
    // A second booking that must come through the save untouched, which shows that the update is
    // limited to the edited id.
    const qint64 andere = buchung(f.db(), "Einzahlung", 77);

    TForm_VKedit d(f.session, *buchungLaden(f.db(), b.id), nullptr);
    Felder w(&d, "VKedit");
    QCOMPARE(d.findChild<QLabel*>("LabelID")->text(), QString::number(b.id));
    QCOMPARE(w.datum->date(), QDate(2022, 11, 30));
    QCOMPARE(w.art->currentText(), QStringLiteral("Auszahlung"));
    QCOMPARE(w.konto->currentText(), QStringLiteral("Alpha"));
    QCOMPARE(w.betrag->text(), QStringLiteral("-250,13"));
    QVERIFY(rot(w.betrag));
    QCOMPARE(w.steuern->text(), QStringLiteral("1,50"));
    QCOMPARE(w.wp->currentText(), QStringLiteral("Allianz"));
    QCOMPARE(w.isin->text(), QStringLiteral("DE0008404005"));
    QCOMPARE(w.notiz->text(), QStringLiteral("Miete"));

    w.datum->setDate(QDate(2021, 1, 2));
    w.konto->setCurrentText("Bank B");
    w.notiz->setText("Miete Januar");
    w.speichern->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // Nobody changed the amount, yet saving stores the rounded -250.13 that was shown instead of
    // the original -250.125.
    QCOMPARE(test::rowText(f.db(), "SELECT datum, kontoname, betrag, notiz FROM konto WHERE id = :ID;",
                           {{":ID", b.id}}),
             QStringLiteral("2021-01-02|Bank B|-250.13|Miete Januar"));
    QCOMPARE(anzahl(f.db()), 2);
    QCOMPARE(f.db().value("SELECT betrag FROM konto WHERE id = :ID;", {{":ID", andere}}).toDouble(), 77.0);
}

void TestVKDialoge::editKeepsAccountThatIsNoBroker() {
    Fixture f;
    // Bookings name their account by text; a broker may have gone since.
    const qint64 id = buchung(f.db(), "Einzahlung", 10, {}, {}, "Alte Bank");
    TForm_VKedit d(f.session, *buchungLaden(f.db(), id), nullptr);
    Felder w(&d, "VKedit");
    // "Alte Bank" is not in the broker table, so the text has to come from the booking itself.
    // Otherwise saving a mere change of the note would alter the account too.
    QCOMPARE(w.konto->currentText(), QStringLiteral("Alte Bank"));
    w.notiz->setText("geprüft");
    w.speichern->click();
    QCOMPARE(f.db().value("SELECT kontoname FROM konto;").toString(), QStringLiteral("Alte Bank"));
}

void TestVKDialoge::dividendDialogStoresItsRow() {
    Fixture f;
    Clock::set(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    // The filled-in dialog goes first and the untouched one second, so ordering by id finds the
    // filled row first and the empty one at offset 1.
    for (const bool leer : {false, true}) {
        TForm_DepotDividende d(f.db(), "Siemens", "DE0007236101", "Bank B", nullptr);
        QCOMPARE(d.windowTitle(), QStringLiteral("Wertwacht"));
        QCOMPARE(child<QDateEdit>(&d, "DateEditDepotDiv")->date(), QDate(2024, 3, 15));
        QCOMPARE(child<QLineEdit>(&d, "EditDepotDivArt")->text(), QStringLiteral("Dividende"));
        QCOMPARE(child<QLineEdit>(&d, "EditDepotDivKonto")->text(), QStringLiteral("Bank B"));
        QCOMPARE(child<QLineEdit>(&d, "EditDepotDivWP")->text(), QStringLiteral("Siemens"));
        QCOMPARE(child<QLineEdit>(&d, "EditDepotDivISIN")->text(), QStringLiteral("DE0007236101"));
        QCOMPARE(child<DecimalEdit>(&d, "FloatSpinEditExDepotDivBetrag")->text(), QStringLiteral("0,00"));
        QVERIFY(child<QLineEdit>(&d, "EditDepotDivKonto")->isReadOnly());
        QVERIFY(child<QPushButton>(&d, "BitBtnDepotDivAbbrechen")->isDefault());
        if (!leer) {
            child<QDateEdit>(&d, "DateEditDepotDiv")->setDate(QDate(2024, 1, 5));
            // No exit handler is called for this dialog, yet 12,345 is stored as 12.35, so the
            // rounding does not depend on leaving the field.
            child<DecimalEdit>(&d, "FloatSpinEditExDepotDivBetrag")->setText("12,345");
            child<DecimalEdit>(&d, "FloatSpinEditExDepotDivSteuern")->setText("3,21");
            child<QLineEdit>(&d, "EditDepotDivNotiz")->setText("Q4");
        }
        child<QPushButton>(&d, "BitBtnDepotDivSpeichern")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    QCOMPARE(test::rowText(f.db(),
                           "SELECT datum, buchungsart, kontoname, betrag, steuern, isin, wertpapier, notiz, "
                           "count(*) OVER () FROM konto ORDER BY id;"),
             QStringLiteral("2024-01-05|Dividende|Bank B|12.35|3.21|DE0007236101|Siemens|Q4|2"));
    // 0,00 € with 0,00 € taxes and no note is stored like any other booking; no time in the date.
    QCOMPARE(test::rowText(f.db(),
                           "SELECT datum, betrag, steuern, notiz FROM konto ORDER BY id LIMIT 1 OFFSET 1;"),
             QStringLiteral("2024-03-15|0|0|"));
    QVERIFY(Prompts::shown().isEmpty());
}

void TestVKDialoge::impossibleDateRefused() {
    Fixture f;
    Clock::set(QDateTime(QDate(2024, 1, 31), QTime(12, 0)));
    TForm_VKneu d(f.session, nullptr);
    // The dialog took 31 January when it was built, so the fixed clock is no longer needed.
    Clock::set({});
    Felder w(&d, "VKneu");
    w.art->setCurrentText("Einzahlung");
    w.betrag->setValue(100);
    d.show();
    // Typing into the date needs keyboard focus, which only an active window can give.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    w.datum->setFocus();
    auto* text = w.datum->findChild<QLineEdit*>();
    // Selects the month in "31.01.2024", characters 3 and 4, so typing 02 yields 31 February.
    text->setSelection(3, 2);
    QTest::keyClicks(text, "02");
    QCOMPARE(w.datum->text(), QStringLiteral("31.02.2024"));
    // click() does not move the focus, so the impossible text is still in the field when the save
    // handler runs.
    w.speichern->click();
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown().last().kind, QStringLiteral("info"));
    QCOMPARE(Prompts::shown().last().caption, QStringLiteral("Neue Buchung erstellen"));
    QCOMPARE(
        Prompts::shown().last().text,
        QStringLiteral("Das eingegebene Datum existiert nicht! Bitte geben Sie ein gültiges Datum ein."));
    QCOMPARE(f.db().value("SELECT count(*) FROM konto;").toInt(), 0);
    // After the refusal the field is back at its last valid date, so the second click saves
    // without new input.
    QCOMPARE(w.datum->text(), QStringLiteral("31.01.2024"));
    w.speichern->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(f.db().value("SELECT datum FROM konto;").toString(), QStringLiteral("2024-01-31"));
}

void TestVKDialoge::editOfDeletedBookingRefused() {
    Fixture f;
    const qint64 id = buchung(f.db(), "Einzahlung", 77);
    // The dialog works on a booking loaded before the deletion, so it can notice the missing row
    // only when it saves.
    TForm_VKedit d(f.session, *buchungLaden(f.db(), id), nullptr);
    // Deleted from another window while the dialog is open.
    Database(f.data.dbPath()).exec("DELETE FROM konto;");
    Felder w(&d, "VKedit");
    w.speichern->click();
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown().last().kind, QStringLiteral("info"));
    QCOMPARE(Prompts::shown().last().caption, QStringLiteral("Buchung bearbeiten"));
    QVERIFY(Prompts::shown().last().text.startsWith("Die Buchung ist nicht mehr vorhanden!"));
    QVERIFY(d.result() != QDialog::Accepted);
    // Another attempt could not succeed either, so the button is switched off.
    QVERIFY(!w.speichern->isEnabled());
    // The refused edit must not bring the deleted booking back as a new row.
    QCOMPARE(f.db().value("SELECT count(*) FROM konto;").toInt(), 0);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The tests expect German texts such as 0,00 and 31.02.2024, so this comes before the first
    // dialog is built.
    installGerman(app);
    TestVKDialoge t;
    // The exit code is the number of failed tests, so 0 means success.
    return QTest::qExec(&t, argc, argv);
}
#include "tst_vkdialoge.moc"
