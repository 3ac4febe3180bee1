// Split, edit and delete of a position: the two dialogs driven through their
// widgets, and the three grid menu entries of the depot page.
#include "buch/Session.h"
#include "common/Clock.h"
#include "db/DbError.h"
#include "depot/DepotRows.h"
#include "dialogs/Speichern.h"
#include "dialogs/TForm_DepotEdit.h"
#include "dialogs/TForm_DepotSplit.h"
#include "GuiHelpers.h"
#include "MainWindow.h"
#include "pages/DepotPage.h"
#include "pages/OrderbuchPage.h"
#include "Prompts.h"
#include "TestDb.h"
#include "widgets/DecimalEdit.h"
#include "widgets/Grid.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace ww;
using test::feld;
using test::letzteMeldung;
using test::zeigen;

namespace {

// Shared by the split and the edit tests, so both dialogs are held to the same wording when a
// quantity is refused.
const QString kStueckMeldung = QStringLiteral("Bitte geben Sie eine Stückzahl > 0 ein!");

// A book with the brokers "Comdirect" and "Trade Republic", the securities
// "BASF SE" and "Bitcoin", and 10 BASF SE at 17,50 € at Comdirect with fees,
// two tranches and a stop loss.
struct Umgebung {
    // Builds the whole state a dialog needs: the session is opened on the folder's database, the
    // book is filled, then the one position is added and its row id kept for zeile(). The rate of
    // 17,50 is not passed in; it follows from 175 / 10.
    Umgebung() : session(data.dir.path()) {
        session.connect(data.dbPath());
        test::buchAnlegen(session.db());
        id = test::positionAnlegen(db(), {.isin = "DE000BASF111",
                                          .wertpapier = "BASF SE",
                                          .stueck = 10,
                                          .kaufpreis = 175,
                                          .gebuehren = 2,
                                          .sl = 12,
                                          .tranchen = 2,
                                          .datum = "2023-05-02"});
    }
    Database& db() { return session.db(); }
    // Reads the depot anew on each call, so a dialog gets a snapshot of the moment it is built.
    // splitVeralteterDialog depends on this: a later change in the database does not reach the
    // dialog by itself. With an empty depot value(0) would give a default-constructed position,
    // not a failure.
    DepotPosition position() { return depotPositionen(db()).value(0); }
    // Gives the stored row as one string with '|' between the columns, in the order of the SELECT.
    // The numbers appear as the database holds them (5.8333), not as the widgets format them
    // (5,8333), so every expected string depends on this column order.
    QString zeile() {
        return test::rowText(db(),
                             "SELECT isin, wertpapier, typ, stueck, kaufkurs, kaufpreis, broker, datum, "
                             "gebuehren, tranchen, sl FROM depot WHERE id = :ID;",
                             {{":ID", id}});
    }
    // Counts the whole order book. The fixture starts with none, so 0 after an action means that
    // nothing was booked.
    int orders() { return db().value("SELECT count(*) FROM orderbuch;").toInt(); }
    // Must stay declared before session: members are built in this order, and the session's
    // initializer already reads data.dir. On destruction the order is reversed, so the session is
    // gone before its folder is.
    test::DataFolder data;
    Session session;
    qint64 id = 0;
};

// Sets a field of an open dialog and leaves it, as the page tests do.
void setzen(QDialog* d, const char* name, const QString& text) {
    QWidget* field = d->findChild<QWidget*>(name);
    // A failed check returns from this helper only. The test is marked as failed, but its caller
    // goes on.
    QVERIFY2(field, name);
    if (auto* edit = qobject_cast<DecimalEdit*>(field)) {
        edit->setText(text);
        // setText() moves no focus, so the signal for leaving the field is sent by hand; the
        // dialog recomputes its dependent figures on leaving, not on each change of the text.
        Q_EMIT edit->left();
    } else if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setText(text);
    }
}

// Types a combo box's text away and leaves it, as a user does.
void leeren(QComboBox* combo) {
    // Needs an editable combo box: lineEdit() is null for one that is not, such as the broker list
    // of the edit dialog. The keys go to the combo box, which hands them on to its line edit, and
    // the final Tab is what makes the dialog react to the empty name.
    combo->setFocus(Qt::MouseFocusReason);
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo, Qt::Key_Delete);
    QCOMPARE(combo->currentText(), QString());
    QTest::keyClick(combo, Qt::Key_Tab);
}

// Turns the grid into one string per row, holding the displayed text of the given columns in the
// given order. The index in the result is the grid row, and an empty cell shows up as two
// separators in a row.
QStringList zeilen(const Grid* grid, const QList<int>& spalten) {
    QStringList out;
    for (int r = 0; r < grid->gridModel()->rowCount(); ++r) {
        QStringList cells;
        for (int c : spalten)
            cells << grid->gridModel()->text(r, c);
        out << cells.join('|');
    }
    return out;
}

QAction* menuEintrag(TForm_main& w, const char* name) {
    auto* a = w.depot()->findChild<QMenu*>("PopupMenuDepot")->findChild<QAction*>(name);
    // The check macros of Qt Test use a plain return and so cannot stand in a function that
    // returns a value. qFatal ends the whole run instead of handing a null pointer to callers that
    // use the result at once.
    if (!a)
        qFatal("no menu item %s", name);
    return a;
}

} // namespace

// Each slot without _data is a test, run once per row of its _data partner if it has one, with
// init() and cleanup() around every run. Most tests build a dialog on a fresh Umgebung and compare
// the widgets and then the stored rows; the two seite tests go through the main window and its
// menu instead, and speichernAblauf tests the common save path with a bare QDialog.
class TestPositionsDialoge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        test::startGuiTest();
        // The fixed time has seconds and milliseconds on purpose: the split test expects its
        // orders at 09:05:00.000, which differs from the clock's 09:05:30.425 and so shows that
        // only the minute shown in the picker is stored.
        Clock::set(QDateTime(QDate(2024, 3, 15), QTime(9, 5, 30, 425)));
    }
    void cleanup() { test::endGuiTest(); }
    void speichernAblauf_data();
    void speichernAblauf();
    void splitRechnetUndBucht_data();
    void splitRechnetUndBucht();
    void splitNullAbgelehnt();
    void splitVeralteterDialog();
    void enterSchliesstOhneSpeichern_data();
    void enterSchliesstOhneSpeichern();
    void bearbeitenSucheRechnetUndBucht();
    void bearbeitenPruefungen_data();
    void bearbeitenPruefungen();
    void felderBenannt_data();
    void felderBenannt();
    void seiteSplitBearbeitenLoeschen();
    void seiteOhnePosition();
};

// Both rows run the same split. isinDanach is expected in the position and in the "Einbuchung",
// while the "Ausbuchung" keeps DE000BASF111 in either case.
void TestPositionsDialoge::splitRechnetUndBucht_data() {
    QTest::addColumn<bool>("neueIsin");
    QTest::addColumn<QString>("isinDanach");
    QTest::newRow("same ISIN") << false << "DE000BASF111";
    QTest::newRow("new ISIN") << true << "DE000BASF999";
}

void TestPositionsDialoge::splitRechnetUndBucht() {
    QFETCH(bool, neueIsin);
    QFETCH(QString, isinDanach);
    Umgebung u;
    TForm_DepotSplit d(u.session, u.position(), nullptr);
    QCOMPARE(d.windowTitle(), QStringLiteral("Wertwacht"));
    QCOMPARE(feld<QDateTimeEdit>(&d, "DateTimePicker")->text(), QStringLiteral("15.03.2024 09:05"));
    QCOMPARE(feld<QLineEdit>(&d, "EditDepotSplitBroker")->text(), QStringLiteral("Comdirect"));
    QCOMPARE(feld<QLineEdit>(&d, "EditDepotSplitTyp")->text(), QStringLiteral("Aktie"));
    QCOMPARE(feld<QLineEdit>(&d, "EditDepotSplitWP")->text(), QStringLiteral("BASF SE"));
    QCOMPARE(feld<QLineEdit>(&d, "EditDepotSplitISIN")->text(), QStringLiteral("DE000BASF111"));
    QCOMPARE(feld(&d, "FloatSpinEditExDepotSplitStueck")->text(), QStringLiteral("10,00000"));
    QCOMPARE(feld(&d, "FloatSpinEditExDepotSplitKaufkurs")->text(), QStringLiteral("17,5000"));
    QCOMPARE(feld(&d, "FloatSpinEditExDepotSplitPreis")->text(), QStringLiteral("175,00"));
    // Only the new quantity and the fee are meant for input; the old figures and the two derived
    // new ones have to refuse typing. The name is passed as the message so that a failure tells
    // which field it was.
    for (const char* name : {"FloatSpinEditExDepotSplitStueck", "FloatSpinEditExDepotSplitKaufkurs",
                             "FloatSpinEditExDepotSplitPreis", "FloatSpinEditExDepotSplitKaufKursNeu",
                             "FloatSpinEditExDepotSplitPreisNeu"})
        QVERIFY2(feld(&d, name)->isReadOnly(), name);
    auto* stueckNeu = feld(&d, "FloatSpinEditExDepotSplitStueckNeu");
    auto* kursNeu = feld(&d, "FloatSpinEditExDepotSplitKaufKursNeu");
    auto* preisNeu = feld(&d, "FloatSpinEditExDepotSplitPreisNeu");
    auto* gebuehr = feld(&d, "FloatSpinEditExDepotSplitGebuehr");
    QCOMPARE(stueckNeu->text(), QStringLiteral("0,00000"));
    QCOMPARE(kursNeu->text(), QStringLiteral("0,0000"));
    QCOMPARE(preisNeu->text(), QStringLiteral("0,00"));
    QCOMPARE(gebuehr->text(), QStringLiteral("0,00"));

    zeigen(&d);
    auto* box = feld<QCheckBox>(&d, "CheckBoxISIN");
    auto* isinNeu = feld<QLineEdit>(&d, "EditDepotSplitISINneu");
    QCOMPARE(box->text(), QStringLiteral("Neue ISIN?"));
    QVERIFY(!box->isChecked());
    QVERIFY(!isinNeu->isVisible());
    QVERIFY(!feld<QLabel>(&d, "LabelISINneu")->isVisible());
    // A negative new quantity is taken as positive; the purchase value stays.
    test::typeKeys(stueckNeu, "-30");
    QCOMPARE(stueckNeu->text(), QStringLiteral("30,00000"));
    // The new rate is the unchanged purchase value spread over the new quantity: 175 / 30 = 5.8333
    // with four decimals.
    QCOMPARE(kursNeu->text(), QStringLiteral("5,8333"));
    QCOMPARE(preisNeu->text(), QStringLiteral("175,00"));
    test::typeKeys(gebuehr, "-1,5");
    QCOMPARE(gebuehr->text(), QStringLiteral("1,50"));
    if (neueIsin) {
        // Clicks near the left edge, where the indicator is. The middle of a check box wider than
        // its caption may lie outside the area that reacts to the mouse.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QVERIFY(isinNeu->isVisible());
        QCOMPARE(feld<QLabel>(&d, "LabelISINneu")->text(), QStringLiteral("ISIN neu:"));
        test::typeKeys(isinNeu, "DE000BASF999");
    }

    auto* speichern = feld<QPushButton>(&d, "BitBtnDepotVerkaufSpeichern");
    QCOMPARE(speichern->text(), QStringLiteral("Speichern"));
    QTest::mouseClick(speichern, Qt::LeftButton);
    // The dialog is shown without exec(), so the click returns once the save handler has run and
    // the result can be read right here.
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(Prompts::shown().isEmpty());
    // Only quantity, rate and, in the second row, the ISIN change. Purchase value, buying date,
    // tranches and stop loss stay, and the position's fees remain 2: the 1,50 entered for the
    // split goes into the "Einbuchung" order alone.
    QCOMPARE(u.zeile(),
             QStringLiteral("%1|BASF SE|Aktie|30|5.8333|175|Comdirect|2023-05-02|2|2|12").arg(isinDanach));
    // The orders carry the minute the picker shows, not the seconds of the
    // moment the dialog opened, in the long form.
    const QString order = "SELECT datum, isin, stueck, kurs, gebuehr, preis FROM orderbuch WHERE art = :Art;";
    // The old holding leaves at its own purchase rate and without a fee, 10 at 17.5 = 175, and the
    // new one below enters with the same 175. The split therefore moves no value in the order
    // book.
    QCOMPARE(test::rowText(u.db(), order, {{":Art", "Ausbuchung"}}),
             QStringLiteral("2024-03-15 09:05:00.000|DE000BASF111|10|17.5|0|175"));
    QCOMPARE(test::rowText(u.db(), order, {{":Art", "Einbuchung"}}),
             QStringLiteral("2024-03-15 09:05:00.000|%1|30|5.8333|1.5|175").arg(isinDanach));
}

void TestPositionsDialoge::splitNullAbgelehnt() {
    Umgebung u;
    const QString vorher = u.zeile();
    TForm_DepotSplit d(u.session, u.position(), nullptr);
    zeigen(&d);
    auto* stueckNeu = feld(&d, "FloatSpinEditExDepotSplitStueckNeu");
    test::typeKeys(stueckNeu, "0,000001"); // shows as 0 with five decimals
    QTest::mouseClick(feld<QPushButton>(&d, "BitBtnDepotVerkaufSpeichern"), Qt::LeftButton);
    QCOMPARE(letzteMeldung().kind, QStringLiteral("info"));
    QCOMPARE(letzteMeldung().caption, QStringLiteral("Aktien (Reverse) Split"));
    QCOMPARE(letzteMeldung().text, kStueckMeldung);
    QVERIFY(d.isVisible());
    QCOMPARE(stueckNeu->text(), QStringLiteral("0,00000"));
    // A quantity that rounds to zero leaves the new rate at zero as well, since there is nothing
    // to divide the purchase value by.
    QCOMPARE(feld(&d, "FloatSpinEditExDepotSplitKaufKursNeu")->text(), QStringLiteral("0,0000"));
    // Waits for the focus instead of checking it once, because it may only arrive when the event
    // loop has run. The user should land in the field that was refused.
    QTRY_COMPARE(QApplication::focusWidget(), stueckNeu);
    QCOMPARE(u.zeile(), vorher);
    QCOMPARE(u.orders(), 0);
}

void TestPositionsDialoge::splitVeralteterDialog() {
    Umgebung u;
    TForm_DepotSplit d(u.session, u.position(), nullptr);
    zeigen(&d);
    test::typeKeys(feld(&d, "FloatSpinEditExDepotSplitStueckNeu"), "30");
    // Another window buys 10 more at 20 € while the dialog is open.
    u.db().exec("UPDATE depot SET stueck = 20, kaufkurs = 18.75, kaufpreis = 375;");
    // The stored row no longer matches the snapshot the dialog was built with. Saving must refuse
    // here, since otherwise the 10 units bought meanwhile, 175 + 200 = 375 for 20 units, would be
    // overwritten.
    QTest::mouseClick(feld<QPushButton>(&d, "BitBtnDepotVerkaufSpeichern"), Qt::LeftButton);
    QVERIFY(d.isVisible());
    QVERIFY(letzteMeldung().text.startsWith("Die Position wurde inzwischen geändert"));
    QCOMPARE(u.orders(), 0);
    // The dialog now shows the position as it is and the figures following from it.
    QCOMPARE(feld(&d, "FloatSpinEditExDepotSplitStueck")->text(), QStringLiteral("20,00000"));
    QCOMPARE(feld(&d, "FloatSpinEditExDepotSplitKaufkurs")->text(), QStringLiteral("18,7500"));
    QCOMPARE(feld(&d, "FloatSpinEditExDepotSplitPreis")->text(), QStringLiteral("375,00"));
    // The 30 typed before the refusal is kept and applied to the fresh purchase value: 375 / 30 =
    // 12.5.
    QCOMPARE(feld(&d, "FloatSpinEditExDepotSplitKaufKursNeu")->text(), QStringLiteral("12,5000"));
    // The same click now succeeds without new input, because the refusal has replaced the old
    // snapshot with the current position.
    QTest::mouseClick(feld<QPushButton>(&d, "BitBtnDepotVerkaufSpeichern"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(u.zeile(), QStringLiteral("DE000BASF111|BASF SE|Aktie|30|12.5|375|Comdirect|2023-05-02|2|2|12"));
}

void TestPositionsDialoge::enterSchliesstOhneSpeichern_data() {
    QTest::addColumn<QString>("teil");
    QTest::newRow("split") << "Split";
    QTest::newRow("edit") << "Edit";
}

void TestPositionsDialoge::enterSchliesstOhneSpeichern() {
    QFETCH(QString, teil);
    Umgebung u;
    const QString vorher = u.zeile();
    // Declared after u so that the dialog is destroyed first; it was built with a reference to u's
    // session.
    std::unique_ptr<QDialog> d;
    QString feldName;
    QString schliessenName;
    if (teil == "Split") {
        d = std::make_unique<TForm_DepotSplit>(u.session, u.position(), nullptr);
        feldName = "FloatSpinEditExDepotSplitStueckNeu";
        schliessenName = "BitBtnDepotVerkaufAbbrechen";
    } else {
        d = std::make_unique<TForm_DepotEdit>(u.session, u.position(), nullptr);
        feldName = "FloatSpinEditExDepotEditStueck";
        schliessenName = "BitBtnDepotEditAbbrechen";
    }
    auto* schliessen = feld<QPushButton>(d.get(), schliessenName);
    QCOMPARE(schliessen->text(), QStringLiteral("Schließen"));
    // Return in an input field presses the dialog's default button. With the close button in that
    // role, a stray Return cannot book anything.
    QVERIFY(schliessen->isDefault());
    zeigen(d.get());
    auto* f = feld(d.get(), feldName);
    f->setFocus();
    f->selectAll();
    // The typed 5 is a valid quantity that has not been saved, so an unchanged row afterwards
    // proves that Return discarded it.
    QTest::keyClicks(f, "5");
    QTest::keyClick(f, Qt::Key_Return);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QCOMPARE(u.zeile(), vorher);
    QCOMPARE(u.orders(), 0);
}

void TestPositionsDialoge::bearbeitenSucheRechnetUndBucht() {
    Umgebung u;
    TForm_DepotEdit d(u.session, u.position(), nullptr);
    QCOMPARE(d.windowTitle(), QStringLiteral("Wertwacht"));
    auto* broker = feld<QComboBox>(&d, "DBLookupComboBoxDepotEditBroker");
    auto* wp = feld<QComboBox>(&d, "DBLookupComboBoxDepotEditWertpapier");
    auto* isin = feld<QLineEdit>(&d, "EditDepotEditISIN");
    auto* typ = feld<QLineEdit>(&d, "EditDepotEditTyp");
    auto* stueck = feld(&d, "FloatSpinEditExDepotEditStueck");
    auto* kurs = feld(&d, "FloatSpinEditExDepotEditKurs");
    auto* preis = feld(&d, "FloatSpinEditExDepotEditPreis");
    QCOMPARE(broker->currentText(), QStringLiteral("Comdirect"));
    QVERIFY(!broker->isEditable()); // pick from the list only
    // The two brokers of the fixture, not just the one the position uses; the test switches to the
    // other one further down.
    QCOMPARE(broker->count(), 2);
    QCOMPARE(wp->currentText(), QStringLiteral("BASF SE"));
    QCOMPARE(isin->text(), QStringLiteral("DE000BASF111"));
    QCOMPARE(typ->text(), QStringLiteral("Aktie"));
    QVERIFY(isin->isReadOnly() && typ->isReadOnly() && preis->isReadOnly());
    QCOMPARE(stueck->text(), QStringLiteral("10,00000"));
    QCOMPARE(kurs->text(), QStringLiteral("17,5000"));
    QCOMPARE(preis->text(), QStringLiteral("175,00"));
    QCOMPARE(feld<QLabel>(&d, "LabelWarnung")->text(),
             QStringLiteral("Änderungen an einer Position\nändern nicht den Kauf/Verkauf\nim Orderbuch!"));

    zeigen(&d);
    // Another security: its ISIN and type from the master data, 8 decimals for "Krypto".
    test::typeKeys(wp, "Bitcoin");
    QCOMPARE(isin->text(), QStringLiteral("XF000BTC0017"));
    QCOMPARE(typ->text(), QStringLiteral("Krypto"));
    QCOMPARE(stueck->decimals(), 8);
    QCOMPARE(wp->currentText(), QStringLiteral("Bitcoin"));
    // An empty name clears ISIN and type.
    leeren(wp);
    QCOMPARE(isin->text(), QString());
    QCOMPARE(typ->text(), QString());
    // The number of decimals follows the type: with the type cleared, the field falls back from
    // eight to five.
    QCOMPARE(stueck->decimals(), 5);
    test::typeKeys(wp, "Bitcoin");
    // Untouched Stück and Kurs keep the price; leaving them recomputes it.
    QCOMPARE(preis->text(), QStringLiteral("175,00"));
    test::typeKeys(stueck, "0,123456789");
    // The ninth decimal is rounded away, 0,123456789 becoming 0,12345679, and the price is worked
    // out from that: 0.12345679 * 17.5 = 2.1605, shown as 2,16.
    QCOMPARE(stueck->text(), QStringLiteral("0,12345679"));
    QCOMPARE(preis->text(), QStringLiteral("2,16"));
    test::typeKeys(kurs, "-30000");
    QCOMPARE(kurs->text(), QStringLiteral("30000,0000"));
    // A negative rate is taken as positive, then 0.12345679 * 30000 = 3703.7037, rounded to
    // 3703,70. The stored row below has the rounded 3703.7.
    QCOMPARE(preis->text(), QStringLiteral("3703,70"));
    broker->setCurrentText("Trade Republic");

    QTest::mouseClick(feld<QPushButton>(&d, "BitBtnDepotEditSpeichern"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(Prompts::shown().isEmpty());
    QCOMPARE(u.zeile(),
             QStringLiteral(
                 "XF000BTC0017|Bitcoin|Krypto|0.12345679|30000|3703.7|Trade Republic|2023-05-02|2|2|12"));
    // Editing corrects the position only, which is what the warning label in the dialog says.
    QCOMPARE(u.orders(), 0);
}

// Each row breaks one rule, and stueckDanach is what the quantity field shows after the refusal. A
// negative quantity becomes 0 here, whereas the split dialog turns -30 into 30.
void TestPositionsDialoge::bearbeitenPruefungen_data() {
    QTest::addColumn<QString>("wertpapier");
    QTest::addColumn<QString>("stueck");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("stueckDanach");
    QTest::newRow("no security") << ""
                                 << "10"
                                 << "Bitte wählen Sie ein Wertpapier aus!"
                                 << "10,00000";
    QTest::newRow("quantity 0") << "BASF SE"
                                << "0" << kStueckMeldung << "0,00000";
    QTest::newRow("negative quantity") << "BASF SE"
                                       << "-3" << kStueckMeldung << "0,00000";
}

void TestPositionsDialoge::bearbeitenPruefungen() {
    QFETCH(QString, wertpapier);
    QFETCH(QString, stueck);
    Umgebung u;
    const QString vorher = u.zeile();
    TForm_DepotEdit d(u.session, u.position(), nullptr);
    zeigen(&d);
    auto* wp = feld<QComboBox>(&d, "DBLookupComboBoxDepotEditWertpapier");
    // An empty name needs the deleting keys, as the combo box starts out with "BASF SE" and typing
    // nothing would not remove it.
    if (wertpapier.isEmpty())
        leeren(wp);
    else
        test::typeKeys(wp, wertpapier);
    test::typeKeys(feld(&d, "FloatSpinEditExDepotEditStueck"), stueck);
    QTest::mouseClick(feld<QPushButton>(&d, "BitBtnDepotEditSpeichern"), Qt::LeftButton);
    // Exactly one message: the checks stop at the first refusal and do not pile up.
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(letzteMeldung().kind, QStringLiteral("info"));
    QCOMPARE(letzteMeldung().caption, QStringLiteral("Position bearbeiten"));
    QTEST(letzteMeldung().text, "meldung");
    QVERIFY(d.isVisible());
    QTEST(feld(&d, "FloatSpinEditExDepotEditStueck")->text(), "stueckDanach");
    QCOMPARE(u.zeile(), vorher);
}

void TestPositionsDialoge::felderBenannt_data() {
    QTest::addColumn<QString>("teil");
    QTest::newRow("split") << "Split";
    QTest::newRow("edit") << "Edit";
}

// A screen reader announces each field by its caption, also the fields with a unit.
void TestPositionsDialoge::felderBenannt() {
    QFETCH(QString, teil);
    Umgebung u;
    std::unique_ptr<QDialog> d;
    if (teil == "Split")
        d = std::make_unique<TForm_DepotSplit>(u.session, u.position(), nullptr);
    else
        d = std::make_unique<TForm_DepotEdit>(u.session, u.position(), nullptr);
    zeigen(d.get());
    // The field for the new ISIN is hidden until this box is checked, so it is brought up before
    // the names are examined.
    if (teil == "Split")
        feld<QCheckBox>(d.get(), "CheckBoxISIN")->setChecked(true);
    int felder = 0;
    const QStringList ohneNamen = test::eingabefelderOhneNamen(d.get(), &felder);
    QVERIFY2(ohneNamen.isEmpty(), qPrintable(ohneNamen.join(", ")));
    // Guards the check above: if the search found no fields, the list of unnamed ones would be
    // empty too and the test would pass without having looked at anything.
    QCOMPARE(felder, teil == "Split" ? 14 : 7);
    const QString stueck =
        teil == "Split" ? "FloatSpinEditExDepotSplitStueckNeu" : "FloatSpinEditExDepotEditKurs";
    // A spot check of the name itself, since the search above only reports missing ones. The
    // caption is taken over with its colon.
    QCOMPARE(QAccessible::queryAccessibleInterface(feld(d.get(), stueck))->text(QAccessible::Name),
             teil == "Split" ? QStringLiteral("Stück neu:") : QStringLiteral("Kurs:"));
}

void TestPositionsDialoge::seiteSplitBearbeitenLoeschen() {
    test::DataFolder data;
    {
        // Lives in its own block so that this connection is closed before the main window opens
        // the same file.
        Database db(data.dbPath());
        test::buchAnlegen(db);
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            test::positionAnlegen(db, {.isin = QStringLiteral("DE%1").arg(name),
                                       .wertpapier = name,
                                       .stueck = 10,
                                       .kaufpreis = 175,
                                       .aktuellerkurs = 20});
        // One earlier purchase of Beta, so that later counts can tell kept orders from new ones: 1
        // now, 3 after the split, and still 3 after editing and deleting.
        db.exec("INSERT INTO orderbuch (datum, art, isin, wertpapier, stueck) VALUES ('2023-01-10 10:00', "
                "'Kauf', "
                "'DEBeta', 'Beta', 10);");
    }
    TForm_main w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(test::gestartet(w)); // showing the window enters the depot page
    Database& db = w.session().db();
    Grid* grid = w.depot()->grid();
    // The columns compared below, in this order: security, ISIN, quantity, rate, purchase value,
    // current value, gain and broker.
    const QList<int> spalten{0, 2, 4, 5, 6, 10, 12, 15};
    for (const char* name : {"MenuItemDepotSplit", "MenuItemDepotBearbeiten", "MenuItemDepotLoeschen"})
        QVERIFY2(menuEintrag(w, name)->isEnabled(), name);

    // Split of Beta 1:3 with a new ISIN; the page reloads and re-values.
    grid->selectGridRow(1);
    // Has to exist before the menu entry is triggered: trigger() returns only when the modal
    // dialog is closed, so the handler must fill in and save the dialog from within.
    test::ModalDialog split([](QDialog* d) {
        setzen(d, "FloatSpinEditExDepotSplitStueckNeu", "30");
        d->findChild<QCheckBox*>("CheckBoxISIN")->setChecked(true);
        setzen(d, "EditDepotSplitISINneu", "DEBetaNeu");
        d->findChild<QPushButton*>("BitBtnDepotVerkaufSpeichern")->click();
    });
    menuEintrag(w, "MenuItemDepotSplit")->trigger();
    QVERIFY(split.seen());
    // Revalued at the current rate of 20: 30 * 20 = 600, less the purchase value of 175 gives a
    // gain of 425. Without the reload the row would still show 10 units and the old ISIN.
    QCOMPARE(zeilen(grid, spalten).value(1),
             QStringLiteral("Beta|DEBetaNeu|30|5,8333 €|175,00 €|600,00 €|425,00 €|Comdirect"));
    QCOMPARE(db.value("SELECT count(*) FROM orderbuch WHERE art IN ('Einbuchung', 'Ausbuchung');").toInt(),
             2);

    // Edit of Gamma: 12 units at 15 € at the other broker; no order.
    grid->selectGridRow(2);
    test::ModalDialog edit([](QDialog* d) {
        setzen(d, "FloatSpinEditExDepotEditStueck", "12");
        setzen(d, "FloatSpinEditExDepotEditKurs", "15");
        d->findChild<QComboBox*>("DBLookupComboBoxDepotEditBroker")->setCurrentText("Trade Republic");
        d->findChild<QPushButton*>("BitBtnDepotEditSpeichern")->click();
    });
    menuEintrag(w, "MenuItemDepotBearbeiten")->trigger();
    QVERIFY(edit.seen());
    // 12 * 15 = 180 paid and 12 * 20 = 240 current value, which leaves a gain of 60.
    QCOMPARE(zeilen(grid, spalten).value(2),
             QStringLiteral("Gamma|DEGamma|12|15,0000 €|180,00 €|240,00 €|60,00 €|Trade Republic"));
    QCOMPARE(db.value("SELECT count(*) FROM orderbuch;").toInt(), 3);

    // Delete of Beta: "Nein" changes nothing, "Ja" removes the row and the
    // same row number stays selected; the orders stay.
    const QStringList vorher = zeilen(grid, spalten);
    grid->selectGridRow(1);
    // The answer is queued before the trigger, because the question is asked and answered within
    // that call.
    Prompts::addAnswers({false});
    menuEintrag(w, "MenuItemDepotLoeschen")->trigger();
    QCOMPARE(letzteMeldung().kind, QStringLiteral("ask"));
    QCOMPARE(letzteMeldung().caption, QStringLiteral("Wertwacht"));
    QCOMPARE(letzteMeldung().text, QStringLiteral("Möchten Sie den gewählten Datensatz wirklich löschen?"));
    QCOMPARE(zeilen(grid, spalten), vorher);
    Prompts::addAnswers({true});
    menuEintrag(w, "MenuItemDepotLoeschen")->trigger();
    QCOMPARE(zeilen(grid, {0}), QStringList({"Alpha", "Gamma"}));
    // Row 1 was Beta and is now Gamma, which moved up. The selection goes by row number, not by
    // position.
    QCOMPARE(grid->selectedRow(), 1);
    QCOMPARE(db.value("SELECT count(*) FROM orderbuch;").toInt(), 3);
    // Deleting is not selling: the row disappears without a sale being booked.
    QCOMPARE(db.value("SELECT count(*) FROM orderbuch WHERE art = 'Verkauf';").toInt(), 0);

    // The order book shows the two split orders; the "Einbuchung" without gain or loss.
    w.TabSheetOBEnter();
    const Grid* ob = w.orderbuch()->findChild<Grid*>("StringGridOB");
    const QStringList orders = zeilen(ob, {0, 1, 2, 5, 6, 7, 9, 10, 11});
    QCOMPARE(orders.size(), 3);
    // The empty places are columns 7, 10 and 11. An "Einbuchung" realises nothing, so its gain
    // stays blank, while the "Ausbuchung" below shows an explicit zero because it leaves at its
    // purchase rate.
    QVERIFY2(orders.contains("15.03.2024 09:05|Einbuchung|DEBetaNeu|30|5,8333 €||175,00 €||"),
             qPrintable(orders.join('\n')));
    QVERIFY2(orders.contains("15.03.2024 09:05|Ausbuchung|DEBeta|10|17,5000 €||175,00 €|0,00 €|0,00 %"),
             qPrintable(orders.join('\n')));
}

void TestPositionsDialoge::seiteOhnePosition() {
    test::DataFolder data;
    TForm_main w;
    QVERIFY(test::gestartet(w));
    for (const char* name : {"MenuItemDepotBearbeiten", "MenuItemDepotLoeschen"}) {
        // Forgets the message of the previous entry, so that the count of one below belongs to
        // this entry alone.
        Prompts::clearShown();
        menuEintrag(w, name)->trigger();
        QCOMPARE(Prompts::shown().size(), 1);
        QCOMPARE(letzteMeldung().text, QStringLiteral("Kein Datensatz zum löschen/bearbeiten vorhanden!"));
    }
    // No position, nothing to split: no dialog opens.
    test::ModalDialog keiner([](QDialog*) {}, 300);
    menuEintrag(w, "MenuItemDepotSplit")->trigger();
    QVERIFY(!keiner.seen());
}

// The shared end of the save handlers: no refusal closes the dialog, a
// refusal reaches the dialog's answer with the whole result, a database
// failure is shown by the error handler and neither closes nor answers.
void TestPositionsDialoge::speichernAblauf_data() {
    QTest::addColumn<int>("fehler"); // -1: the call fails with a database error
    QTest::addColumn<bool>("geschlossen");
    QTest::addColumn<QString>("antwort");
    QTest::newRow("gespeichert") << int(Eingabefehler::Keiner) << true << QString();
    // The 7 is the wert of the returned Ergebnis. Seeing it in the answer proves that the handler
    // gets the whole result and not just the error code.
    QTest::newRow("abgelehnt") << int(Eingabefehler::PositionFehlt) << false << "7";
    QTest::newRow("Datenbankfehler") << -1 << false << QString();
}

void TestPositionsDialoge::speichernAblauf() {
    QFETCH(int, fehler);
    QFETCH(bool, geschlossen);
    QFETCH(QString, antwort);
    // Stands for a save call that returns more than the error: speichernUndSchliessen takes the
    // refusal from its member fehler. The second half of the test covers a call that returns the
    // Eingabefehler directly.
    struct Ergebnis {
        Eingabefehler fehler = Eingabefehler::Keiner;
        int wert = 0;
    };
    QDialog d;
    d.show();
    QString beantwortet;
    speichernUndSchliessen(
        &d,
        [&] {
            if (fehler < 0)
                throw DbError(QStringLiteral("kaputt"));
            return Ergebnis{Eingabefehler(fehler), 7};
        },
        [&](const Ergebnis& e) {
            // Inside the lambda a failed comparison leaves only the lambda. beantwortet then stays
            // empty, and the comparison after the call fails as well.
            QCOMPARE(e.fehler, Eingabefehler(fehler));
            beantwortet = QString::number(e.wert);
        });
    QCOMPARE(d.result() == QDialog::Accepted, geschlossen);
    QCOMPARE(d.isVisible(), !geschlossen);
    QCOMPARE(beantwortet, antwort);
    // Only the database failure puts up a message from the common path. For a refusal the wording
    // is left to the handler, which shows nothing here.
    QCOMPARE(!Prompts::shown().isEmpty(), fehler < 0);

    // A call whose result is the refusal itself.
    QDialog e;
    Eingabefehler erhalten = Eingabefehler::Keiner;
    speichernUndSchliessen(
        &e, [] { return Eingabefehler::KursAusserhalb; }, [&](Eingabefehler f) { erhalten = f; });
    // The handler must have run, because erhalten started out as Keiner.
    QCOMPARE(erhalten, Eingabefehler::KursAusserhalb);
    QCOMPARE(e.result(), int(QDialog::Rejected));
}

// Generates main() with a QApplication. The .moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(TestPositionsDialoge)
#include "tst_positionsdialoge.moc"
