// The buy dialogs ("Kauf", "Zukauf", "Kauf (opt.)") and the sale dialog,
// driven through their widgets on a real database.
#include "buch/Session.h"
#include "common/Clock.h"
#include "depot/DepotRows.h"
#include "dialogs/DialogFelder.h"
#include "dialogs/TForm_DepotKauf.h"
#include "dialogs/TForm_DepotKaufOpt.h"
#include "dialogs/TForm_DepotVerkauf.h"
#include "dialogs/TForm_DepotZukauf.h"
#include "German.h"
#include "GuiHelpers.h"
#include "Prompts.h"
#include "TestDb.h"
#include "widgets/DecimalEdit.h"
#include "widgets/Vorzeichenfarbe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <QAccessible>

using namespace ww;
using test::feld;
using test::letzteMeldung;
using test::zeigen;

namespace {

// The tests compare these with the exact text colour of the gain fields. Zero counts as green too:
// a sale dialog that has just opened, with nothing entered, is expected to show both fields in
// green.
const QColor kGruen(0, 0x80, 0);
const QColor kRot(0xFF, 0, 0);
// All four dialogs refuse a missing or negative quantity with this one text. kaufPruefungen also
// uses it to decide which state the quantity field must be in after the refusal.
const QString kStueckMeldung = QStringLiteral("Bitte geben Sie eine Stückzahl > 0 ein!");

// A database with two brokers (the first the standard) and two securities,
// and a session connected to it as the main window's would be.
struct Umgebung {
    // The session gets its folder here, before it is connected to any database file.
    Umgebung() : session(data.dir.path()) {
        // The order matters: the tables can only be filled over an open connection, and the
        // standard broker can only be read once the brokers have been created. The dialogs
        // preselect that broker.
        session.connect(data.dbPath());
        test::buchAnlegen(session.db());
        session.refreshStandardBroker();
    }
    Database& db() { return session.db(); }
    // Counts booked orders. Together with positionen() it shows that a refused or cancelled dialog
    // has written nothing.
    int orders() { return db().value("SELECT COUNT(*) FROM orderbuch;").toInt(); }
    int positionen() { return db().value("SELECT COUNT(*) FROM depot;").toInt(); }
    // BASF SE in the depot: 10 bought on 02.05.2023 for kaufpreis at the standard broker.
    qint64 basfAnlegen(double kaufpreis = 175, double gebuehren = 0) {
        // Returns the id of the new row, which a dialog's position must carry for its booking to
        // reach this row. kaufpreis is the total for all ten pieces, so the default 175 means a
        // rate of 17.5. No order is written, so orders() still starts at 0.
        return test::positionAnlegen(db(), {.isin = "DE000BASF111",
                                            .wertpapier = "BASF SE",
                                            .stueck = 10,
                                            .kaufpreis = kaufpreis,
                                            .gebuehren = gebuehren,
                                            .datum = "2023-05-02"});
    }
    // Must stay declared before session: members are constructed in this order and the session's
    // initialiser reads the folder's path. On destruction the session goes first, while the folder
    // still exists.
    test::DataFolder data;
    Session session;
};

// Builds the position a dialog is opened on, in memory only. Nothing is written to the database,
// so a test that books must also create the matching row and pass its id.
DepotPosition position(qint64 id, const QString& wp, const QString& isin, const QString& typ, double stueck,
                       double kaufkurs, const QString& broker) {
    DepotPosition p;
    p.id = id;
    p.wertpapier = wp;
    p.isin = isin;
    p.typ = typ;
    p.stueck = stueck;
    p.kaufkurs = kaufkurs;
    // The total follows from quantity and rate, for example 10 * 17.5 = 175, so a caller cannot
    // pass values that contradict each other.
    p.kaufpreis = stueck * kaufkurs;
    p.broker = broker;
    return p;
}

DepotPosition basf(qint64 id, double stueck, double kaufkurs, const QString& broker = "Comdirect") {
    return position(id, "BASF SE", "DE000BASF111", "Aktie", stueck, kaufkurs, broker);
}

// The buy and sale dialogs by their part of the control names; Zukauf and
// Verkauf are opened on BASF SE, the sale on the position with this id.
std::unique_ptr<QDialog> dialog(Umgebung& u, const QString& teil, qint64 id = 1) {
    // Each dialog is created without a parent, so the returned pointer is its sole owner.
    if (teil == "DepotKauf")
        return std::make_unique<TForm_DepotKauf>(u.session, nullptr);
    if (teil == "DepotKaufOpt")
        return std::make_unique<TForm_DepotKaufOpt>(u.session, nullptr);
    // 10 pieces at 17.5 match the row that basfAnlegen() creates by default. With the default id
    // and no such row, the dialog serves only for tests that stop before a booking.
    if (teil == "DepotVerkauf")
        return std::make_unique<TForm_DepotVerkauf>(u.session, basf(id, 10, 17.5), nullptr);
    // Every other name ends up here, so a mistyped one yields the Zukauf dialog rather than an
    // error. The id argument is ignored and the position always carries id 1.
    return std::make_unique<TForm_DepotZukauf>(u.session, basf(1, 10, 15), nullptr);
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies a table. Each test builds its own Umgebung and so starts from a fresh database.
// Most follow one path: open a dialog, find its fields by object name, type or click, then compare
// the field texts, the recorded prompts and the rows in orderbuch and depot.
class TestKaufVerkaufDialoge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test and before every row of a data table, so a clock
    // changed by one row does not reach the next.
    void init() {
        test::startGuiTest();
        // A fixed time makes the preset date and the booked timestamp predictable. The 30 seconds
        // show that both stop at the minute: 09:05 is expected in the field and in the order.
        Clock::set(QDateTime(QDate(2024, 3, 15), QTime(9, 5, 30)));
    }
    // Qt Test runs this after a failed test as well, so an aborted test still gets its clean-up.
    void cleanup() { test::endGuiTest(); }
    void kaufVorgabenSucheUndBuchung();
    void kaufPruefungen_data();
    void kaufPruefungen();
    void enterSchliesstOhneSpeichern_data();
    void enterSchliesstOhneSpeichern();
    void zukaufErweitertPosition();
    void kryptoStellen();
    void kaufOptNeuePositionOhneKursabfrage();
    void verkaufRechnetFaerbtUndBucht();
    void verkaufStueckPruefung();
    void verkaufVerlustRotUndKaufkursNull();
    void verkaufAlleUndKrypto();
    void verkaufPruefungUndEnter();
    void verkaufVeralteterDialog();
    void stueckNachAblehnungMarkiert_data();
    void stueckNachAblehnungMarkiert();
    void zahlenfelderGrenzen_data();
    void zahlenfelderGrenzen();
    void unmoeglichesDatumAbgelehnt_data();
    void unmoeglichesDatumAbgelehnt();
    void felderBenanntUndTabFolgeNachLayout_data();
    void felderBenanntUndTabFolgeNachLayout();
};

// Goes through one purchase from the preset values to the stored rows. The presets are read before
// the window is shown, so they come from the constructor and not from any input.
void TestKaufVerkaufDialoge::kaufVorgabenSucheUndBuchung() {
    Umgebung u;
    TForm_DepotKauf d(u.session, nullptr);
    QCOMPARE(d.windowTitle(), QStringLiteral("Wertwacht"));
    auto* datum = feld<QDateTimeEdit>(&d, "DateTimePicker");
    QCOMPARE(datum->text(), QStringLiteral("15.03.2024 09:05"));
    auto* broker = feld<QComboBox>(&d, "DBLookupComboBoxDepotKaufBroker");
    QCOMPARE(broker->currentText(), QStringLiteral("Comdirect")); // the standard broker
    QCOMPARE(broker->count(), 2);
    auto* wp = feld<QComboBox>(&d, "DBLookupComboBoxDepotKaufWertpapier");
    QCOMPARE(wp->currentText(), QString());
    auto* stueck = feld(&d, "FloatSpinEditExDepotKaufStueck");
    auto* kurs = feld(&d, "FloatSpinEditExDepotKaufKurs");
    auto* preis = feld(&d, "FloatSpinEditExDepotKaufPreis");
    QCOMPARE(stueck->text(), QStringLiteral("0,00000"));
    QCOMPARE(kurs->text(), QStringLiteral("0,0000"));
    QCOMPARE(preis->text(), QStringLiteral("0,00"));
    // The price is derived from quantity and rate. Read-only alone would still leave the field a
    // Tab stop; without a focus policy neither Tab nor a click can enter it.
    QVERIFY(preis->isReadOnly());
    QCOMPARE(preis->focusPolicy(), Qt::NoFocus);

    zeigen(&d);
    // Typing the name is enough to select the security: ISIN and type are filled in from it,
    // without opening the list.
    test::typeKeys(wp, "BASF SE");
    QCOMPARE(feld<QLineEdit>(&d, "EditDepotKaufISIN")->text(), QStringLiteral("DE000BASF111"));
    QCOMPARE(feld<QLineEdit>(&d, "EditDepotKaufTyp")->text(), QStringLiteral("Aktie"));
    QCOMPARE(wp->currentText(), QStringLiteral("BASF SE"));
    test::typeKeys(stueck, "3");
    // The rate is still 0, so 3 pieces give a price of 0.
    QCOMPARE(preis->text(), QStringLiteral("0,00"));
    // Leaving the rate field drops the minus sign; the price follows.
    test::typeKeys(kurs, "-12,5");
    QCOMPARE(kurs->text(), QStringLiteral("12,5000"));
    // 3 * 12,5 = 37,50, computed with the rate after its sign was dropped. With the sign it would
    // read -37,50.
    QCOMPARE(preis->text(), QStringLiteral("37,50"));
    test::typeKeys(feld(&d, "FloatSpinEditExDepotKaufGebuehr"), "1,5");
    QCOMPARE(preis->text(), QStringLiteral("37,50")); // the fee is never part of the price

    QTest::mouseClick(feld<QPushButton>(&d, "BitBtnDepotKaufSpeichern"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // A successful booking closes the dialog without any message.
    QVERIFY(Prompts::shown().isEmpty());
    QCOMPARE(u.orders(), 1);
    // The database holds plain numbers with a decimal point, not the German field texts, and the
    // fee has a column of its own beside the price.
    QCOMPARE(test::rowText(u.db(),
                           "SELECT datum, art, isin, stueck, kurs, gebuehr, preis, broker FROM orderbuch;"),
             QStringLiteral("2024-03-15 09:05|Kauf|DE000BASF111|3|12.5|1.5|37.5|Comdirect"));
    // The position keeps only the day of the purchase, whereas the order above keeps the minute as
    // well.
    QCOMPARE(u.db().value("SELECT datum FROM depot;").toString(), QStringLiteral("2024-03-15"));
    // A normal purchase leaves the rate query switched on. The optional dialog can store 0 here,
    // see kaufOptNeuePositionOhneKursabfrage.
    QCOMPARE(u.db().value("SELECT kursabfrage FROM depot;").toInt(), 1);
}

// Each row leaves out one thing and fills in the rest, so the expected message can only come from
// the check for that one thing.
void TestKaufVerkaufDialoge::kaufPruefungen_data() {
    QTest::addColumn<QString>("teil");
    QTest::addColumn<QString>("wertpapier"); // "" leaves it empty
    QTest::addColumn<QString>("stueck");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("meldung");
    const QString kauf = "Wertpapier Kauf";
    const QString zukauf = "Wertpapier Zukauf";
    const QString opt = "Wertpapier Kauf (opt.)";
    const QString waehlen = "Bitte wählen Sie ein Wertpapier aus!";
    QTest::newRow("Kauf ohne Wertpapier") << "DepotKauf"
                                          << ""
                                          << "1" << kauf << waehlen;
    QTest::newRow("Kauf ohne Stück") << "DepotKauf"
                                     << "BASF SE"
                                     << "0" << kauf << kStueckMeldung;
    // A negative quantity is not turned positive as a negative rate is. It is refused like 0.
    QTest::newRow("Kauf negativ") << "DepotKauf"
                                  << "BASF SE"
                                  << "-2" << kauf << kStueckMeldung;
    // The "-" never reaches a field. The test reads it as a position without a broker, and the
    // dialog answers the empty box with the text also used for a missing security.
    QTest::newRow("Zukauf ohne Broker") << "DepotZukauf"
                                        << "-"
                                        << "1" << zukauf << waehlen;
    QTest::newRow("Zukauf ohne Stück") << "DepotZukauf"
                                       << "BASF SE"
                                       << "0" << zukauf << kStueckMeldung;
    QTest::newRow("Kauf opt. ohne Bezeichnung")
        << "DepotKaufOpt"
        << ""
        << "1" << opt << "Bitte geben Sie eine Bezeichnung für das Wertpapier ein!";
    QTest::newRow("Kauf opt. ohne Typ") << "DepotKaufOpt"
                                        << "Meins"
                                        << "1" << opt << "Bitte wählen Sie einen Wertpapiertyp aus!";
    // 0,000001 is above zero as typed, but at the five decimals of an ETF it rounds to 0,00000 and
    // must be refused. This shows that the check works on the rounded value.
    QTest::newRow("Kauf opt. ohne Stück") << "DepotKaufOpt"
                                          << "Meins+"
                                          << "0,000001" << opt << kStueckMeldung;
}

// Fills a dialog that is never shown, presses its save button and expects one message, no
// acceptance and an untouched database.
void TestKaufVerkaufDialoge::kaufPruefungen() {
    QFETCH(QString, teil);
    QFETCH(QString, wertpapier);
    QFETCH(QString, stueck);
    QFETCH(QString, caption);
    QFETCH(QString, meldung);
    Umgebung u;
    std::unique_ptr<QDialog> d;
    if (teil == "DepotZukauf") {
        // "-": a position without broker, so the broker box stays empty.
        d = std::make_unique<TForm_DepotZukauf>(
            u.session, basf(1, 10, 15, wertpapier == "-" ? "" : "Comdirect"), nullptr);
    } else {
        d = dialog(u, teil);
    }
    if (teil == "DepotKauf") {
        feld<QComboBox>(d.get(), "DBLookupComboBoxDepotKaufWertpapier")->setEditText(wertpapier);
    } else if (teil == "DepotKaufOpt") {
        // The "+" is only stripped from the name here. Whether a type gets chosen depends on the
        // row's tag below, so renaming that row would leave the type empty and bring up the type
        // message instead.
        feld<QLineEdit>(d.get(), "EditDepotKaufOptWertpapier")->setText(wertpapier.remove('+'));
        // "Meins+" has a type chosen, "Meins" not.
        if (QTest::currentDataTag() == QByteArray("Kauf opt. ohne Stück"))
            feld<QComboBox>(d.get(), "DBLookupComboBoxDepotKaufOptTyp")->setCurrentText("ETF");
    }
    auto* s = feld(d.get(), "FloatSpinEditEx" + teil + "Stueck");
    // setText sends no key or focus events, so the text stays exactly as given until the save
    // button has it checked.
    s->setText(stueck);
    feld<QPushButton>(d.get(), "BitBtn" + teil + "Speichern")->click();

    // Exactly one message: the first failed check ends the attempt, and no second prompt follows.
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(letzteMeldung().kind, QStringLiteral("info"));
    QCOMPARE(letzteMeldung().caption, caption);
    QCOMPARE(letzteMeldung().text, meldung);
    QVERIFY(d->result() != QDialog::Accepted);
    // After a refused quantity the field has been put back to 0, whatever was in it, for example
    // -2. After another refusal it keeps the typed "1", not even reformatted to "1,00000".
    if (meldung == kStueckMeldung)
        QCOMPARE(s->value(), 0.0);
    else
        QCOMPARE(s->text(), stueck);
    QCOMPARE(u.orders(), 0);
    QCOMPARE(u.positionen(), 0);
}

void TestKaufVerkaufDialoge::enterSchliesstOhneSpeichern_data() {
    QTest::addColumn<QString>("teil");
    QTest::newRow("Kauf") << "DepotKauf";
    QTest::newRow("Zukauf") << "DepotZukauf";
    QTest::newRow("Kauf (opt.)") << "DepotKaufOpt";
}

// Return inside a field must close the dialog unsaved. Security, type and quantity are filled in
// first, so that a save triggered by mistake would not be stopped by the checks on them and would
// show up as an order.
void TestKaufVerkaufDialoge::enterSchliesstOhneSpeichern() {
    QFETCH(QString, teil);
    Umgebung u;
    std::unique_ptr<QDialog> d = dialog(u, teil);
    if (teil == "DepotKauf")
        feld<QComboBox>(d.get(), "DBLookupComboBoxDepotKaufWertpapier")->setEditText("BASF SE");
    if (teil == "DepotKaufOpt") {
        feld<QLineEdit>(d.get(), "EditDepotKaufOptWertpapier")->setText("Meins");
        feld<QComboBox>(d.get(), "DBLookupComboBoxDepotKaufOptTyp")->setCurrentText("ETF");
    }
    auto* schliessen = feld<QPushButton>(d.get(), "BitBtn" + teil + "Abbrechen");
    QCOMPARE(schliessen->text(), QStringLiteral("Schließen"));
    // A QDialog passes Return in a line edit on to its default button. With the save button as
    // default, Return after a quantity would book at once.
    QVERIFY(schliessen->isDefault());
    zeigen(d.get());
    auto* s = feld(d.get(), "FloatSpinEditEx" + teil + "Stueck");
    s->setFocus();
    s->selectAll();
    // Plain key clicks are used so that the focus stays in the quantity field and Return is
    // pressed right there, with the input still unfinished.
    QTest::keyClicks(s, "5");
    QTest::keyClick(s, Qt::Key_Return);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QCOMPARE(u.orders(), 0);
    QVERIFY(Prompts::shown().isEmpty());
}

// Adds a second purchase to an existing position and checks how the two are merged into one row.
void TestKaufVerkaufDialoge::zukaufErweitertPosition() {
    Umgebung u;
    const qint64 id = u.basfAnlegen(150, 2);
    // The rate 15 is the stored total of 150 divided by 10 pieces, and the id is that of the row
    // the purchase has to extend.
    TForm_DepotZukauf d(u.session, basf(id, 10, 15), nullptr);
    QCOMPARE(feld<QLineEdit>(&d, "EditDepotZukaufWertpapier")->text(), QStringLiteral("BASF SE"));
    QCOMPARE(feld<QLineEdit>(&d, "EditDepotZukaufISIN")->text(), QStringLiteral("DE000BASF111"));
    QCOMPARE(feld<QLineEdit>(&d, "EditDepotZukaufTyp")->text(), QStringLiteral("Aktie"));
    QCOMPARE(feld<QComboBox>(&d, "DBLookupComboBoxDepotZukaufBroker")->currentText(),
             QStringLiteral("Comdirect"));
    zeigen(&d);
    test::typeKeys(feld(&d, "FloatSpinEditExDepotZukaufStueck"), "10");
    test::typeKeys(feld(&d, "FloatSpinEditExDepotZukaufKurs"), "20");
    QCOMPARE(feld(&d, "FloatSpinEditExDepotZukaufPreis")->text(), QStringLiteral("200,00"));
    test::typeKeys(feld(&d, "FloatSpinEditExDepotZukaufGebuehr"), "1");
    QTest::mouseClick(feld<QPushButton>(&d, "BitBtnDepotZukaufSpeichern"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));

    // The first purchase keeps its date.
    QCOMPARE(
        test::rowText(u.db(), "SELECT stueck, kaufpreis, kaufkurs, gebuehren, tranchen, datum FROM depot;"),
        QStringLiteral("20|350|17.5|3|2|2023-05-02"));
    // The order records this purchase alone, not the merged position.
    QCOMPARE(test::rowText(u.db(), "SELECT stueck, kurs, preis, gebuehr FROM orderbuch;"),
             QStringLiteral("10|20|200|1"));
}

// The type of the security decides the decimals of the quantity field: eight for Krypto, five for
// the other types used here. Each dialog learns the type in a different way, hence the three
// blocks.
void TestKaufVerkaufDialoge::kryptoStellen() {
    Umgebung u;
    {
        TForm_DepotKauf d(u.session, nullptr);
        zeigen(&d);
        test::typeKeys(feld<QComboBox>(&d, "DBLookupComboBoxDepotKaufWertpapier"), "Bitcoin");
        auto* s = feld(&d, "FloatSpinEditExDepotKaufStueck");
        QCOMPARE(s->decimals(), 8);
        QCOMPARE(s->text(), QStringLiteral("0,00000000"));
        test::typeKeys(s, "0,12345678");
        test::typeKeys(feld(&d, "FloatSpinEditExDepotKaufKurs"), "40000");
        // 0,12345678 * 40000 = 4938,2712, shown rounded to two decimals.
        QCOMPARE(feld(&d, "FloatSpinEditExDepotKaufPreis")->text(), QStringLiteral("4938,27"));
        QTest::mouseClick(feld<QPushButton>(&d, "BitBtnDepotKaufSpeichern"), Qt::LeftButton);
        // All eight decimals must reach the database. Rounded to five, the stored quantity would
        // be 0.12346.
        QCOMPARE(u.db().value("SELECT stueck FROM orderbuch;").toDouble(), 0.12345678);
        // Back to a security of another type: five decimals again.
        TForm_DepotKauf d2(u.session, nullptr);
        zeigen(&d2);
        // Bitcoin is chosen first so that the field really has eight decimals to fall back from.
        // BASF SE alone would pass even if the decimals were never reset.
        test::typeKeys(feld<QComboBox>(&d2, "DBLookupComboBoxDepotKaufWertpapier"), "Bitcoin");
        test::typeKeys(feld<QComboBox>(&d2, "DBLookupComboBoxDepotKaufWertpapier"), "BASF SE");
        QCOMPARE(feld(&d2, "FloatSpinEditExDepotKaufStueck")->decimals(), 5);
    }
    {
        // Here the type is known from the position, so the decimals must be right as soon as the
        // dialog is constructed, with no selection made.
        TForm_DepotZukauf d(u.session, position(1, "Bitcoin", "XF000BTC0017", "Krypto", 1, 1, "Comdirect"),
                            nullptr);
        QCOMPARE(feld(&d, "FloatSpinEditExDepotZukaufStueck")->text(), QStringLiteral("0,00000000"));
    }
    {
        TForm_DepotKaufOpt d(u.session, nullptr);
        auto* typ = feld<QComboBox>(&d, "DBLookupComboBoxDepotKaufOptTyp");
        // On a box that is not editable, setCurrentText ignores a text missing from the list, so
        // the entry is checked first.
        QVERIFY(typ->findText("Krypto") >= 0);
        auto* s = feld(&d, "FloatSpinEditExDepotKaufOptStueck");
        QCOMPARE(s->decimals(), 5);
        typ->setCurrentText("Krypto");
        // Setting the text from code moves no focus, so the handler for leaving the box, which
        // adapts the decimals, is called directly.
        d.DBLookupComboBoxDepotKaufOptTypExit();
        QCOMPARE(s->text(), QStringLiteral("0,00000000"));
        typ->setCurrentText("ETF");
        d.DBLookupComboBoxDepotKaufOptTypExit();
        QCOMPARE(s->decimals(), 5);
    }
}

// Buys a security that is not in the list: the name is typed freely, there is no ISIN, and the
// rate query is switched off by the check box.
void TestKaufVerkaufDialoge::kaufOptNeuePositionOhneKursabfrage() {
    Umgebung u;
    TForm_DepotKaufOpt d(u.session, nullptr);
    QCOMPARE(feld<QComboBox>(&d, "DBLookupComboBoxDepotKaufOptBroker")->currentText(),
             QStringLiteral("Comdirect"));
    QVERIFY(!feld<QCheckBox>(&d, "CheckBox")->isChecked());
    zeigen(&d);
    test::typeKeys(feld<QLineEdit>(&d, "EditDepotKaufOptWertpapier"), "Unlisted AG");
    auto* typ = feld<QComboBox>(&d, "DBLookupComboBoxDepotKaufOptTyp");
    typ->setCurrentText("Aktie");
    feld<QCheckBox>(&d, "CheckBox")->setChecked(true);
    test::typeKeys(feld(&d, "FloatSpinEditExDepotKaufOptStueck"), "7");
    test::typeKeys(feld(&d, "FloatSpinEditExDepotKaufOptKurs"), "3");
    QTest::mouseClick(feld<QPushButton>(&d, "BitBtnDepotKaufOptSpeichern"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // The gap between the first two bars is the empty ISIN. The ticked box stores 0 in
    // kursabfrage, the reverse of its own state. The cost is 7 * 3 = 21.
    QCOMPARE(test::rowText(u.db(), "SELECT wertpapier, isin, typ, kursabfrage, kaufpreis FROM depot;"),
             QStringLiteral("Unlisted AG||Aktie|0|21"));
    // The purchase also enters the name and type in the list of securities, exactly once.
    QCOMPARE(u.db()
                 .value("SELECT COUNT(*) FROM wertpapiere WHERE name = 'Unlisted AG' AND typ = 'Aktie';")
                 .toInt(),
             1);
}

// Follows a partial sale from the opened dialog through the computed gain to the reduced position.
void TestKaufVerkaufDialoge::verkaufRechnetFaerbtUndBucht() {
    Umgebung u;
    // The fee of 3 belongs to the purchase. It must stay with the position and must not lower the
    // gain of the sale.
    const qint64 id = u.basfAnlegen(175, 3);
    TForm_DepotVerkauf d(u.session, basf(id, 10, 17.5), nullptr);
    QCOMPARE(d.windowTitle(), QStringLiteral("Wertwacht"));
    QCOMPARE(feld<QLineEdit>(&d, "EditDepotVerkaufBroker")->text(), QStringLiteral("Comdirect"));
    QCOMPARE(feld<QLineEdit>(&d, "EditDepotVerkaufWertpapier")->text(), QStringLiteral("BASF SE"));
    QCOMPARE(feld(&d, "FloatSpinEditExDepotVerkaufStueckVerfuegbar")->text(), QStringLiteral("10,00000"));
    QCOMPARE(feld(&d, "FloatSpinEditExDepotVerkaufKaufkurs")->text(), QStringLiteral("17,5000"));
    auto* gv = feld(&d, "FloatSpinEditExDepotVerkaufGV");
    auto* gvp = feld(&d, "FloatSpinEditExDepotVerkaufGVP");
    QCOMPARE(textfarbe(gv), kGruen);
    QCOMPARE(textfarbe(gvp), kGruen);

    zeigen(&d);
    test::typeKeys(feld(&d, "FloatSpinEditExDepotVerkaufStueck"), "4");
    test::typeKeys(feld(&d, "FloatSpinEditExDepotVerkaufKurs"), "-20");
    // As in the purchase dialogs, the rate loses its minus sign.
    QCOMPARE(feld(&d, "FloatSpinEditExDepotVerkaufKurs")->text(), QStringLiteral("20,0000"));
    test::typeKeys(feld(&d, "FloatSpinEditExDepotVerkaufGebuehr"), "1");
    test::typeKeys(feld(&d, "FloatSpinEditExDepotVerkaufSteuern"), "2,5");
    QCOMPARE(feld(&d, "FloatSpinEditExDepotVerkaufPreis")->text(), QStringLiteral("80,00"));
    // Proceeds 4 * 20 = 80, less the purchase cost 4 * 17,5 = 70, the fee 1 and the taxes 2,5,
    // leave 7,50.
    QCOMPARE(gv->text(), QStringLiteral("7,50"));
    // The percentage relates to the cost of the pieces sold, not to the proceeds: 7,5 / 70 =
    // 10,714, shown as 10,71.
    QCOMPARE(gvp->text(), QStringLiteral("10,71"));
    QCOMPARE(textfarbe(gv), kGruen);
    QCOMPARE(textfarbe(gvp), kGruen);

    QTest::mouseClick(feld<QPushButton>(&d, "BitBtnDepotVerkaufSpeichern"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // Four pieces take 70 off the cost, leaving 6 pieces for 105. The rate of 17.5, the purchase
    // fee and the number of tranches stay as they were.
    QCOMPARE(test::rowText(u.db(), "SELECT stueck, kaufpreis, kaufkurs, gebuehren, tranchen FROM depot;"),
             QStringLiteral("6|105|17.5|3|1"));
    // gvp is stored as rounded for display, 10.71 and not 10.714.
    QCOMPARE(test::rowText(
                 u.db(), "SELECT art, stueck, kurs, gebuehr, steuern, preis, gv, gvp, datum FROM orderbuch;"),
             QStringLiteral("Verkauf|4|20|1|2.5|80|7.5|10.71|2024-03-15 09:05"));
}

// A quantity above the available one is refused as soon as the field is left, before any attempt
// to save.
void TestKaufVerkaufDialoge::verkaufStueckPruefung() {
    Umgebung u;
    const qint64 id = u.basfAnlegen();
    TForm_DepotVerkauf d(u.session, basf(id, 10, 17.5), nullptr);
    zeigen(&d);
    auto* s = feld(&d, "FloatSpinEditExDepotVerkaufStueck");
    // The rate goes in first, so that a price computed from the refused 10,5 would be visible as
    // 210,00.
    test::typeKeys(feld(&d, "FloatSpinEditExDepotVerkaufKurs"), "20");
    test::typeKeys(s, "10,5");
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(letzteMeldung().caption, QStringLiteral("Wertpapier Verkauf"));
    QCOMPARE(letzteMeldung().text, QStringLiteral("Eingegebene Stückzahl > als die verfügbare Stückzahl!"));
    QCOMPARE(s->text(), QStringLiteral("0,00000"));
    // The focus may come back only once pending events have been handled, so the macro keeps
    // checking for a while instead of once.
    QTRY_VERIFY(s->hasFocus()); // back on Stück
    // No recomputation after the refusal.
    QCOMPARE(feld(&d, "FloatSpinEditExDepotVerkaufPreis")->text(), QStringLiteral("0,00"));
    // The available quantity itself passes.
    test::typeKeys(s, "10");
    // The count is still 1: the limit is exclusive, so 10 of 10 brings no further message.
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(feld(&d, "FloatSpinEditExDepotVerkaufPreis")->text(), QStringLiteral("200,00"));
    // Typing the whole quantity by hand sells everything, as "Alle" does.
    QTest::mouseClick(feld<QPushButton>(&d, "BitBtnDepotVerkaufSpeichern"), Qt::LeftButton);
    // A position that is sold out loses its row; it does not stay behind with a quantity of 0.
    QCOMPARE(u.positionen(), 0);
    QCOMPARE(u.orders(), 1);
}

// The first block covers the sign and colour of a loss, the second a position that cost nothing,
// where a percentage would mean dividing by zero.
void TestKaufVerkaufDialoge::verkaufVerlustRotUndKaufkursNull() {
    Umgebung u;
    {
        // No row exists for this id. That is enough because this block only reads computed fields
        // and never saves.
        TForm_DepotVerkauf d(u.session, basf(1, 10, 17.5), nullptr);
        zeigen(&d);
        test::typeKeys(feld(&d, "FloatSpinEditExDepotVerkaufStueck"), "2");
        test::typeKeys(feld(&d, "FloatSpinEditExDepotVerkaufKurs"), "15");
        auto* gv = feld(&d, "FloatSpinEditExDepotVerkaufGV");
        auto* gvp = feld(&d, "FloatSpinEditExDepotVerkaufGVP");
        // 2 * 15 = 30 against a cost of 2 * 17,5 = 35 gives -5,00, and -5 / 35 is -14,29 per cent.
        QCOMPARE(gv->text(), QStringLiteral("-5,00"));
        QCOMPARE(gvp->text(), QStringLiteral("-14,29"));
        QCOMPARE(textfarbe(gv), kRot);
        QCOMPARE(textfarbe(gvp), kRot);
        // A tax refund can lift it above zero: both green again.
        test::typeKeys(feld(&d, "FloatSpinEditExDepotVerkaufSteuern"), "-6");
        // Unlike the rate, the tax field keeps its minus sign: 30 - 35 + 6 = 1,00. The percentage
        // turns positive with it, and so do both colours.
        QCOMPARE(gv->text(), QStringLiteral("1,00"));
        QCOMPARE(textfarbe(gv), kGruen);
        QCOMPARE(textfarbe(gvp), kGruen);
    }
    {
        // No cost is given for this position, and the dialog below is opened with the matching
        // rate of 0.
        const qint64 id = test::positionAnlegen(
            u.db(), {.isin = "DE0000000001", .wertpapier = "Geschenkt", .stueck = 5, .datum = "2023-05-02"});
        TForm_DepotVerkauf d(u.session, position(id, "Geschenkt", "DE0000000001", "Aktie", 5, 0, "Comdirect"),
                             nullptr);
        zeigen(&d);
        test::typeKeys(feld(&d, "FloatSpinEditExDepotVerkaufStueck"), "5");
        test::typeKeys(feld(&d, "FloatSpinEditExDepotVerkaufKurs"), "3");
        auto* gvp = feld(&d, "FloatSpinEditExDepotVerkaufGVP");
        QCOMPARE(gvp->text(), QString()); // no purchase cost, no per cent
        QCOMPARE(textfarbe(gvp), kGruen);
        // Without a cost the whole proceeds of 5 * 3 are gain.
        QCOMPARE(feld(&d, "FloatSpinEditExDepotVerkaufGV")->text(), QStringLiteral("15,00"));
        QTest::mouseClick(feld<QPushButton>(&d, "BitBtnDepotVerkaufSpeichern"), Qt::LeftButton);
        // The field is empty on screen, but the booking must still go through and its percentage
        // reads as 0. The query needs no condition, since this sale is the only order of the test.
        QCOMPARE(u.db().value("SELECT gvp FROM orderbuch;").toDouble(), 0.0);
        QCOMPARE(u.db().value("SELECT gv FROM orderbuch;").toDouble(), 15.0);
    }
}

// Sells a whole crypto position with the "Alle" button instead of typing the quantity.
void TestKaufVerkaufDialoge::verkaufAlleUndKrypto() {
    Umgebung u;
    const qint64 id = test::positionAnlegen(u.db(), {.isin = "XF000BTC0017",
                                                     .wertpapier = "Bitcoin",
                                                     .typ = "Krypto",
                                                     .stueck = 0.5,
                                                     .kaufpreis = 10000,
                                                     .datum = "2023-05-02"});
    TForm_DepotVerkauf d(u.session,
                         position(id, "Bitcoin", "XF000BTC0017", "Krypto", 0.5, 20000, "Comdirect"), nullptr);
    auto* s = feld(&d, "FloatSpinEditExDepotVerkaufStueck");
    QCOMPARE(s->text(), QStringLiteral("0,00000000"));
    QCOMPARE(feld(&d, "FloatSpinEditExDepotVerkaufStueckVerfuegbar")->text(), QStringLiteral("0,50000000"));
    zeigen(&d);
    test::typeKeys(feld(&d, "FloatSpinEditExDepotVerkaufKurs"), "30000");
    // The button must copy the available quantity with all eight decimals and recompute at once,
    // since no field is left that would trigger it. The rate was entered before, so there is
    // something to compute.
    QTest::mouseClick(feld<QPushButton>(&d, "ButtonDepotVerkaufAlle"), Qt::LeftButton);
    QCOMPARE(s->text(), QStringLiteral("0,50000000"));
    QCOMPARE(feld(&d, "FloatSpinEditExDepotVerkaufPreis")->text(), QStringLiteral("15000,00"));
    // 0,5 * 30000 = 15000 less the cost 0,5 * 20000 = 10000 leaves 5000, which is 50 per cent of
    // the cost.
    QCOMPARE(feld(&d, "FloatSpinEditExDepotVerkaufGV")->text(), QStringLiteral("5000,00"));
    QCOMPARE(feld(&d, "FloatSpinEditExDepotVerkaufGVP")->text(), QStringLiteral("50,00"));
    QTest::mouseClick(feld<QPushButton>(&d, "BitBtnDepotVerkaufSpeichern"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(u.positionen(), 0);
    QCOMPARE(u.db().value("SELECT stueck FROM orderbuch WHERE art = 'Verkauf';").toDouble(), 0.5);
}

// Saving without a quantity is refused, and Return closes the sale dialog unsaved, as in the
// purchase dialogs.
void TestKaufVerkaufDialoge::verkaufPruefungUndEnter() {
    Umgebung u;
    const qint64 id = u.basfAnlegen();
    TForm_DepotVerkauf d(u.session, basf(id, 10, 17.5), nullptr);
    // Nothing has been typed yet, so the quantity is still the preset 0.
    feld<QPushButton>(&d, "BitBtnDepotVerkaufSpeichern")->click();
    QCOMPARE(letzteMeldung().caption, QStringLiteral("Wertpapier Verkauf"));
    QCOMPARE(letzteMeldung().text, kStueckMeldung);
    QVERIFY(d.result() != QDialog::Accepted);
    QCOMPARE(u.orders(), 0);

    auto* schliessen = feld<QPushButton>(&d, "BitBtnDepotVerkaufAbbrechen");
    QCOMPARE(schliessen->text(), QStringLiteral("Schließen"));
    zeigen(&d);
    auto* s = feld(&d, "FloatSpinEditExDepotVerkaufStueck");
    test::typeKeys(s, "4");
    // The focus is put back into the field because Return must be pressed inside it, not on
    // whatever follows it.
    s->setFocus();
    QTest::keyClick(s, Qt::Key_Return);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(u.orders(), 0);
    // The position still has all 10 pieces although 4 was in the field when the dialog closed.
    QCOMPARE(u.db().value("SELECT stueck FROM depot;").toDouble(), 10.0);
}

// A sale dialog works on a copy of the position taken when it opened. This test changes the row
// behind its back in three ways, still enough pieces, too few and no row at all, and expects a
// refusal with its own message each time.
void TestKaufVerkaufDialoge::verkaufVeralteterDialog() {
    Umgebung u;
    const qint64 id = u.basfAnlegen();
    TForm_DepotVerkauf d(u.session, basf(id, 10, 17.5), nullptr);
    zeigen(&d);
    auto* s = feld(&d, "FloatSpinEditExDepotVerkaufStueck");
    auto* verfuegbar = feld(&d, "FloatSpinEditExDepotVerkaufStueckVerfuegbar");
    auto* speichern = feld<QPushButton>(&d, "BitBtnDepotVerkaufSpeichern");
    test::typeKeys(feld(&d, "FloatSpinEditExDepotVerkaufKurs"), "20");
    test::typeKeys(s, "4");
    // Another window on the same book sells 3 meanwhile.
    Database(u.data.dbPath()).exec("UPDATE depot SET stueck = 7, kaufpreis = 122.5;");

    // The typed 4 would still fit into the remaining 7. The save is refused all the same, because
    // the row no longer matches what the dialog has shown.
    speichern->click();
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(letzteMeldung().kind, QStringLiteral("info")); // a refusal, not a database error
    QCOMPARE(letzteMeldung().caption, QStringLiteral("Wertpapier Verkauf"));
    QVERIFY(
        letzteMeldung().text.startsWith("Die Position wurde inzwischen geändert; es wurde nichts gebucht."));
    QVERIFY(d.isVisible());
    // The refusal also brings the dialog up to date: it stays open and shows the quantity the row
    // has now. That is what lets the next save succeed.
    QCOMPARE(verfuegbar->text(), QStringLiteral("7,00000"));
    QCOMPARE(u.orders(), 0);
    QCOMPARE(u.db().value("SELECT stueck FROM depot;").toDouble(), 7.0);
    // Saved again, the sale is booked on what the position holds now.
    speichern->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // The typed 4 survived the refusal, and 7 - 4 = 3 are left. Counting from the 10 shown at
    // first would have given 6.
    QCOMPARE(u.db().value("SELECT stueck FROM depot;").toDouble(), 3.0);

    // "Alle" in a dialog that still shows 3 after the rest was sold elsewhere.
    TForm_DepotVerkauf alle(u.session, basf(id, 3, 17.5), nullptr);
    zeigen(&alle);
    QTest::mouseClick(feld<QPushButton>(&alle, "ButtonDepotVerkaufAlle"), Qt::LeftButton);
    // The dialog already holds 3 as its quantity; the row now has only 1. The statement needs no
    // condition because the table has a single row.
    Database(u.data.dbPath()).exec("UPDATE depot SET stueck = 1, kaufpreis = 17.5;");
    feld<QPushButton>(&alle, "BitBtnDepotVerkaufSpeichern")->click();
    QCOMPARE(letzteMeldung().kind, QStringLiteral("info"));
    // Here the quantity no longer fits, 3 against 1, so this message appears instead of the one
    // about a changed position.
    QCOMPARE(letzteMeldung().text, QStringLiteral("Eingegebene Stückzahl > als die verfügbare Stückzahl!"));
    QCOMPARE(feld(&alle, "FloatSpinEditExDepotVerkaufStueckVerfuegbar")->text(), QStringLiteral("1,00000"));
    // The quantity is cleared while the available one is refreshed, so the excess cannot be saved
    // by a second click.
    QCOMPARE(feld(&alle, "FloatSpinEditExDepotVerkaufStueck")->text(), QStringLiteral("0,00000"));
    // Gone altogether: nothing can be saved from this dialog any more.
    Database(u.data.dbPath()).exec("DELETE FROM depot;");
    // 1 equals the available quantity still on display, so the field accepts it. Only the save
    // notices that the row is gone.
    test::typeKeys(feld(&alle, "FloatSpinEditExDepotVerkaufStueck"), "1");
    feld<QPushButton>(&alle, "BitBtnDepotVerkaufSpeichern")->click();
    QCOMPARE(letzteMeldung().kind, QStringLiteral("info"));
    QVERIFY(letzteMeldung().text.startsWith("Die Position ist nicht mehr im Depot vorhanden!"));
    // No later attempt could succeed without the row, so the dialog locks its save button.
    QVERIFY(!feld<QPushButton>(&alle, "BitBtnDepotVerkaufSpeichern")->isEnabled());
    // The one order is the sale of 4 from the first dialog; the second dialog has booked nothing.
    QCOMPARE(u.orders(), 1);
    // Looks through every prompt of the test: stale data must be answered with information, never
    // with an error from the database.
    QVERIFY(std::none_of(Prompts::shown().cbegin(), Prompts::shown().cend(),
                         [](const Prompts::Shown& m) { return m.kind == QLatin1String("error"); }));
}

void TestKaufVerkaufDialoge::stueckNachAblehnungMarkiert_data() {
    QTest::addColumn<QString>("teil");
    QTest::newRow("Kauf") << "DepotKauf";
    QTest::newRow("Zukauf") << "DepotZukauf";
    QTest::newRow("Verkauf") << "DepotVerkauf";
}

// After a refused quantity the user should be able to type the right one straight away, without
// clicking or deleting first.
void TestKaufVerkaufDialoge::stueckNachAblehnungMarkiert() {
    QFETCH(QString, teil);
    Umgebung u;
    std::unique_ptr<QDialog> d = dialog(u, teil);
    zeigen(d.get());
    if (teil == "DepotKauf")
        test::typeKeys(feld<QComboBox>(d.get(), "DBLookupComboBoxDepotKaufWertpapier"), "BASF SE");
    auto* s = feld(d.get(), "FloatSpinEditEx" + teil + "Stueck");
    // The minus sign is accepted while typing; the refusal comes with the save.
    test::typeKeys(s, "-3");
    feld<QPushButton>(d.get(), "BitBtn" + teil + "Speichern")->click();
    QCOMPARE(letzteMeldung().text, kStueckMeldung);
    QVERIFY(s->hasFocus());
    // The whole text must be selected, not just have the cursor in it.
    QCOMPARE(s->selectedText(), s->text());
    // Typing replaces the 0 instead of being appended to it.
    QTest::keyClicks(s, "7");
    // With the cursor merely at the end of the cleared field, the key would have been added to the
    // old text.
    QCOMPARE(s->text(), QStringLiteral("7"));
}

// Each row gives a field, the keys typed and the text that may remain. The limit works per
// keystroke: a key that would take the value beyond the bound has no effect, and what was typed
// before it stays.
void TestKaufVerkaufDialoge::zahlenfelderGrenzen_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("bleibt");
    QTest::newRow("rate up to 10^12") << "FloatSpinEditExDepotKaufKurs"
                                      << "10000000000000"
                                      << "1000000000000";
    // Twelve nines are still below 10^12. The thirteenth would exceed it and is dropped, so the
    // text ends one digit short.
    QTest::newRow("quantity up to 10^12") << "FloatSpinEditExDepotKaufStueck"
                                          << "9999999999999"
                                          << "999999999999";
    // The minus sign shows that the bound also holds downwards: the last zero would lead to
    // -10^14, and the field stays at -10^13.
    QTest::newRow("fee up to 10^13") << "FloatSpinEditExDepotKaufGebuehr"
                                     << "-100000000000000"
                                     << "-10000000000000";
    // Only the letter is dropped and the digits go on, so the result is 1200 and not a huge
    // number.
    QTest::newRow("no exponent") << "FloatSpinEditExDepotKaufKurs"
                                 << "1e200"
                                 << "1200";
    // The comma leaves the value at exactly 10^12 and is allowed. The 5 after it would go beyond
    // the bound, so the text ends with the comma.
    QTest::newRow("decimals are no digits of the bound") << "FloatSpinEditExDepotKaufKurs"
                                                         << "1000000000000,5"
                                                         << "1000000000000,";
}

void TestKaufVerkaufDialoge::zahlenfelderGrenzen() {
    QFETCH(QString, name);
    QFETCH(QString, eingabe);
    QFETCH(QString, bleibt);
    Umgebung u;
    TForm_DepotKauf d(u.session, nullptr);
    zeigen(&d);
    auto* f = feld(&d, name);
    f->setFocus();
    f->selectAll();
    // The keys go in without leaving the field, so the comparison sees the raw text before any
    // formatting.
    QTest::keyClicks(f, eingabe);
    QCOMPARE(f->text(), bleibt);
    // Pasted text beyond the bound is refused whole.
    f->selectAll();
    // The insert would replace the selected text. As the new text is invalid, the old one must
    // come back unchanged, neither emptied nor cut to a shorter number.
    f->insert(QStringLiteral("99999999999999999"));
    QCOMPARE(f->text(), bleibt);
}

void TestKaufVerkaufDialoge::unmoeglichesDatumAbgelehnt_data() {
    QTest::addColumn<QString>("teil");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Kauf") << "DepotKauf"
                          << "Wertpapier Kauf";
    QTest::newRow("Verkauf") << "DepotVerkauf"
                             << "Wertpapier Verkauf";
}

// Typing a month into a date can produce a day that does not exist. The dialog must keep that text
// visible, refuse to save it and return to the last valid date.
void TestKaufVerkaufDialoge::unmoeglichesDatumAbgelehnt() {
    QFETCH(QString, teil);
    QFETCH(QString, caption);
    Umgebung u;
    // Must come before the dialog is created, which takes its preset date from the clock. The 31st
    // is needed because February has no such day, not even in the leap year 2024.
    Clock::set(QDateTime(QDate(2024, 1, 31), QTime(9, 5)));
    // The sale needs a real row, since this test ends with a booking. The purchase dialog ignores
    // the id.
    std::unique_ptr<QDialog> d = dialog(u, teil, u.basfAnlegen());
    zeigen(d.get());
    if (teil == "DepotKauf")
        test::typeKeys(feld<QComboBox>(d.get(), "DBLookupComboBoxDepotKaufWertpapier"), "BASF SE");
    test::typeKeys(feld(d.get(), "FloatSpinEditEx" + teil + "Stueck"), "1");
    // The user changes the month of 31.01.2024 to 02.
    auto* datum = feld<QDateTimeEdit>(d.get(), "DateTimePicker");
    datum->setFocus();
    // The key presses go to the line edit inside the date field, because that is where the
    // selection can be set.
    auto* text = datum->findChild<QLineEdit*>();
    // In 31.01.2024 the month occupies two characters starting at index 3.
    text->setSelection(3, 2);
    QTest::keyClicks(text, "02");
    QCOMPARE(datum->text(), QStringLiteral("31.02.2024 09:05")); // not moved to the 29th
    feld<QPushButton>(d.get(), "BitBtn" + teil + "Speichern")->click();
    QCOMPARE(letzteMeldung().kind, QStringLiteral("info"));
    QCOMPARE(letzteMeldung().caption, caption);
    QCOMPARE(
        letzteMeldung().text,
        QStringLiteral("Das eingegebene Datum existiert nicht! Bitte geben Sie ein gültiges Datum ein."));
    QVERIFY(d->isVisible());
    QCOMPARE(u.orders(), 0);
    // The date is back to the one before the edit, so the next save needs no further input.
    QCOMPARE(datum->text(), QStringLiteral("31.01.2024 09:05"));
    QVERIFY(datum->hasFocus());
    // A day that exists is booked as shown.
    feld<QPushButton>(d.get(), "BitBtn" + teil + "Speichern")->click();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    // The restored date is booked together with its time of day.
    QCOMPARE(u.db().value("SELECT datum FROM orderbuch;").toString(), QStringLiteral("2024-01-31 09:05"));
}

// A main of its own leaves room for the German settings between creating the application and
// running the tests. They have to be in place before the first dialog, since the tests expect
// texts such as "0,00" and "Schließen".
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installGerman(app);
    TestKaufVerkaufDialoge t;
    // The return value is the number of failed tests, so the process ends with 0 only if all have
    // passed.
    return QTest::qExec(&t, argc, argv);
}
void TestKaufVerkaufDialoge::felderBenanntUndTabFolgeNachLayout_data() {
    QTest::addColumn<QString>("teil");
    QTest::newRow("Kauf") << "DepotKauf";
    QTest::newRow("Zukauf") << "DepotZukauf";
    QTest::newRow("Kauf (opt.)") << "DepotKaufOpt";
    QTest::newRow("Verkauf") << "DepotVerkauf";
}

// A screen reader announces each field by its caption, and Tab walks the
// dialog top to bottom as it is laid out.
void TestKaufVerkaufDialoge::felderBenanntUndTabFolgeNachLayout() {
    QFETCH(QString, teil);
    Umgebung u;
    // Only the sale gets a real row; the other dialogs are opened without one, as nothing is saved
    // here.
    std::unique_ptr<QDialog> d = dialog(u, teil, teil == "DepotVerkauf" ? u.basfAnlegen(175, 3) : 1);
    zeigen(d.get());

    int felder = 0;
    const QStringList ohneNamen = test::eingabefelderOhneNamen(d.get(), &felder);
    QVERIFY2(ohneNamen.isEmpty(), qPrintable(ohneNamen.join(", ")));
    // Guards the check above: if the helper found no fields, the list of unnamed ones would be
    // empty as well and prove nothing.
    QVERIFY(felder >= 6);
    if (teil == "DepotKaufOpt") {
        // One name is compared in full, so that a field named with some unrelated text does not
        // pass merely for having a name.
        QCOMPARE(QAccessible::queryAccessibleInterface(feld(d.get(), "FloatSpinEditExDepotKaufOptStueck"))
                     ->text(QAccessible::Name),
                 QStringLiteral("Stück:"));
    }

    // Tab from the first stop until it comes round again: every stop lies
    // below or (in the same row) right of the one before.
    QWidget* erstes = d->focusWidget();
    QVERIFY(erstes);
    QList<QWidget*> folge{erstes};
    // The limit ends the walk even if the focus never returns to a known stop.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* jetzt = QApplication::focusWidget();
        // A compound widget may hand its focus to an inner one. Following the proxies gives each
        // stop a single identity, so a repeat is recognised.
        while (jetzt && jetzt->focusProxy())
            jetzt = jetzt->focusProxy();
        // Any repeat ends the walk, not just the first stop, so a loop that skips the starting
        // field is caught too.
        if (jetzt == erstes || folge.contains(jetzt))
            break;
        folge << jetzt;
    }
    // With only one or two stops the order check below would pass almost by itself.
    QVERIFY(folge.size() >= 5);
    // Positions are converted to the dialog's coordinates, because widgets in different containers
    // cannot be compared by their own.
    const auto oben = [&d](QWidget* w) { return w->mapTo(d.get(), QPoint(0, 0)); };
    // The walk began at the field that has the focus on opening; the round
    // starts at the top.
    const auto start = std::min_element(folge.begin(), folge.end(), [&oben](QWidget* a, QWidget* b) {
        // Compares the height first and the horizontal position only on a tie, so the topmost stop
        // wins, and the leftmost among equals.
        return std::pair(oben(a).y(), oben(a).x()) < std::pair(oben(b).y(), oben(b).x());
    });
    // Rotating moves the starting point only; the sequence in which Tab visited the stops is kept.
    // Sorting instead would hide the very mistakes the loop below looks for.
    std::rotate(folge.begin(), start, folge.end());
    for (qsizetype i = 1; i < folge.size(); ++i) {
        const QPoint a = oben(folge[i - 1]), b = oben(folge[i]);
        // Widgets of different heights in one row do not share the same top edge. For a height of
        // 24 the limit is 13, so tops up to 12 pixels apart still count as one row.
        const bool eineZeile = std::abs(a.y() - b.y()) < folge[i]->height() / 2 + 1;
        // Within a row the next stop must lie further right, otherwise further down. On failure
        // the message names the two stops.
        QVERIFY2(eineZeile ? b.x() > a.x() : b.y() > a.y(),
                 qPrintable(folge[i - 1]->objectName() + " → " + folge[i]->objectName()));
    }
}

#include "tst_kaufverkauf_dialoge.moc"
