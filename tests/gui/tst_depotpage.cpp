/*
 * Runs the depot page inside a real main window and compares what the grid shows, what its dialogs
 * store and how it sorts with expected values. A test first writes its rows through a short-lived
 * Database in an inner block, which ends before TForm_main opens the same folder. Calling
 * test::gestartet or showing the window then fills the page, and the test goes on through the
 * grid, the page's handlers and the session's database. A test::ModalDialog must be set up before
 * the call that opens a dialog, because it answers the dialog while that call is still running.
 */
#include "common/Clock.h"
#include "German.h"
#include "GuiHelpers.h"
#include "MainWindow.h"
#include "pages/DepotPage.h"
#include "pages/OrderbuchPage.h"
#include "pages/VKPage.h"
#include "Prompts.h"
#include "TestDb.h"
#include "widgets/DecimalEdit.h"
#include "widgets/Grid.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

using namespace ww;

namespace {

// A position at "Bank", its ISIN made from its name.
test::PositionZeile pos(const QString& name, const QString& typ, double stueck, double kaufpreis, double kurs,
                        double sl, const QString& datum) {
    // The ISIN differs for each name, so rows of other tables can be tied to a position by it:
    // "Eins" gives "DEEins", which the dividend in breakEvenCheckBoxAndDuePlans uses.
    return {.isin = "DE" + name,
            .wertpapier = name,
            .typ = typ,
            .broker = QStringLiteral("Bank"),
            .stueck = stueck,
            .kaufpreis = kaufpreis,
            .aktuellerkurs = kurs,
            .sl = sl,
            .datum = datum};
}

// Rows are found by the text in column 0 because sorting and reloading move them. The first match
// wins, and -1 means that no row has the name.
int rowOf(const Grid* grid, const QString& name) {
    for (int r = 0; r < grid->gridModel()->rowCount(); ++r)
        if (grid->gridModel()->text(r, 0) == name)
            return r;
    return -1;
}

// The row is looked up anew at each call, so the result stays right after a sort. The name must be
// in the grid, since a -1 from rowOf is passed on unchecked.
QString cell(const Grid* grid, const QString& name, int col) {
    return grid->gridModel()->text(rowOf(grid, name), col);
}

// A cell without a decoration gives an empty variant, which value<QIcon>() turns into a null icon;
// a missing icon and an empty one both count as none.
bool hasIcon(const Grid* grid, const QString& name, int col) {
    return !grid->gridModel()->index(rowOf(grid, name), col).data(Qt::DecorationRole).value<QIcon>().isNull();
}

// The names in their current row order, which is how the sorting test sees a sort.
QStringList names(const Grid* grid) {
    QStringList n;
    for (int r = 0; r < grid->gridModel()->rowCount(); ++r)
        n << grid->gridModel()->text(r, 0);
    return n;
}

} // namespace

class TestDepotPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls init and cleanup around each test function, and for gridHeights around each of
    // its data rows.
    void init() { test::startGuiTest(); }
    void cleanup() { test::endGuiTest(); }
    void formatsIconsAndColours();
    void summaryValuesReachAssistiveTechnology();
    void sortingSequenceAfterStart();
    void gridHeights_data();
    void gridHeights();
    void queryFlagStoredWithoutReload();
    void priceAndStopLossDialogs();
    void breakEvenCheckBoxAndDuePlans();
    void buySellAndDividendFromThePage();
    void longNameIsCutWithItsHint();
};

void TestDepotPage::formatsIconsAndColours() {
    test::DataFolder data;
    {
        Database db(data.dbPath());
        // The amount after the number of pieces is the price of the whole position, not of one
        // piece: Zehn has 10 pieces for 500 in all. The rows are picked to lie on, just below and
        // just above the limits checked further down.
        test::positionAnlegen(db, pos("Krypto", "Krypto", 0.5, 100, 300, 0, "2021-03-01"));
        test::positionAnlegen(db, pos("Zehn", "Aktie", 10, 500, 50, 50, "2021-03-01"));
        test::positionAnlegen(db, pos("Zehnhalb", "Aktie", 10.5, 600, 49.9999, 50, "2018-01-01"));
        test::positionAnlegen(db, pos("Tausend", "Aktie", 1234, 5000, 50.0001, 50, "2021-03-01"));
        test::positionAnlegen(db, pos("Ohnekurs", "ETF", 3, 300, 0, 50, "2021-03-01"));
    }
    TForm_main w;
    QVERIFY(test::gestartet(w));
    const Grid* grid = w.depot()->grid();
    // Pieces have eight decimals for the type "Krypto". For the other types a whole number has
    // none and a fraction has five.
    QCOMPARE(cell(grid, "Krypto", 4), QStringLiteral("0,50000000"));
    QCOMPARE(cell(grid, "Zehn", 4), QStringLiteral("10"));
    QCOMPARE(cell(grid, "Zehnhalb", 4), QStringLiteral("10,50000"));
    QCOMPARE(cell(grid, "Tausend", 4), QStringLiteral("1.234"));
    QCOMPARE(cell(grid, "Krypto", 7), QString()); // no stop loss: empty cell, never the icon
    QVERIFY(!hasIcon(grid, "Krypto", 7));
    QCOMPARE(cell(grid, "Zehn", 7), QStringLiteral("50,0000 €"));
    // Equality counts as reached, and a price of 0 counts as no price. Ohnekurs would otherwise
    // show the icon, since 0 lies below its level of 50.
    QVERIFY(hasIcon(grid, "Zehn", 7));      // price 50 at level 50
    QVERIFY(hasIcon(grid, "Zehnhalb", 7));  // 49,9999
    QVERIFY(!hasIcon(grid, "Tausend", 7));  // 50,0001
    QVERIFY(!hasIcon(grid, "Ohnekurs", 7)); // no price
    // 1234 × 50.0001 = 61700.1234, shown with two decimals; less the 5000 paid this leaves
    // 56700.1234 for the gain in column 12.
    QCOMPARE(cell(grid, "Tausend", 10), QStringLiteral("61.700,12 €"));
    QCOMPARE(cell(grid, "Tausend", 12), QStringLiteral("56.700,12 €"));

    // Break-even: none for the default date and without market value.
    QVERIFY(!hasIcon(grid, "Zehnhalb", 10));
    QVERIFY(!hasIcon(grid, "Ohnekurs", 10));
    // Zehn is worth exactly what was paid, 10 × 50 = 500, and still has an icon. The check asks
    // only whether there is one, not which.
    QVERIFY(hasIcon(grid, "Zehn", 10));
    QVERIFY(hasIcon(grid, "Krypto", 10));

    const GridModel* m = grid->gridModel();
    // A cell that sets no colour gives an invalid QColor, which equals none of the expected ones,
    // so a missing colour fails as well.
    const auto colour = [&](const QString& name, int col) {
        return m->index(rowOf(grid, name), col).data(Qt::ForegroundRole).value<QColor>();
    };
    QCOMPARE(cell(grid, "Zehn", 12), QStringLiteral("0,00 €"));
    QCOMPARE(colour("Zehn", 12), QColor(0, 0x80, 0)); // zero is green
    // Without a price the percentage stays at zero. Worked out from a market value of 0 against
    // the 300 paid, it would be -100 %.
    QCOMPARE(cell(grid, "Ohnekurs", 13), QStringLiteral("0,00 %"));
    // 10.5 × 49.9999 is about 525, against 600 paid: a loss of about 75.
    QVERIFY(cell(grid, "Zehnhalb", 12).startsWith("-"));
    QCOMPARE(colour("Zehnhalb", 12), QColor(0xFF, 0, 0)); // a loss is red
    QCOMPARE(colour("Zehnhalb", 13), QColor(0xFF, 0, 0));
    QCOMPARE(colour("Zehn", 2), QColor(0x80, 0x80, 0x80));
    QCOMPARE(colour("Zehn", 8), QColor(0, 0, 0xFF));
    QCOMPARE(colour("Zehn", 7), QColor(0x80, 0, 0));

    // Copy puts the current cell on the clipboard.
    w.depot()->grid()->setCurrentIndex(m->index(rowOf(grid, "Tausend"), 4));
    w.depot()->MenuItemDepotKopierenClick();
    // The clipboard gets the text as shown, with its thousands dot, not the stored number 1234.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1.234"));
}

void TestDepotPage::summaryValuesReachAssistiveTechnology() {
    test::DataFolder data;
    {
        Database db(data.dbPath());
        // 10 × 45 = 450 against 500 paid gives the -50 euros and -10 % expected below.
        test::positionAnlegen(db, pos("Zehn", "Aktie", 10, 500, 45, 0, "2021-03-01"));
    }
    TForm_main w;
    QVERIFY(test::gestartet(w));
    // Both gain values of "Aktives Depot" have no caption beside them: their
    // name says what they are together with the amount.
    for (const auto& [name, wert] : {std::pair{"LabelDepotGVaktiv", "Gewinn/Verlust in Euro: -50,00 €"},
                                     {"LabelDepotGVPaktiv", "Gewinn/Verlust in Prozent: -10,00 %"}}) {
        auto* label = w.findChild<QLabel*>(name);
        QVERIFY(label);
        // The name is asked for through the accessibility interface, as a screen reader does, and
        // not read from the label's own text.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label);
        // The expected texts are narrow strings holding a euro sign, so they must be decoded as
        // UTF-8 before the comparison.
        QCOMPARE(a->text(QAccessible::Name), QString::fromUtf8(wert));
    }
    // A value with a caption beside it is announced with that caption.
    auto* marktwert = w.findChild<QLabel*>("LabelDepotMarktwertAktiv");
    QCOMPARE(QAccessible::queryAccessibleInterface(marktwert)->text(QAccessible::Name),
             QStringLiteral("450,00 €"));
}

void TestDepotPage::sortingSequenceAfterStart() {
    test::DataFolder data;
    {
        Database db(data.dbPath());
        // The names rise in the order in which the market values fall, so a sort by name and one
        // by value are mirror images of each other.
        test::positionAnlegen(db, pos("b mittel", "Aktie", 2, 100, 100, 0, "2021-03-01")); // 200
        test::positionAnlegen(db, pos("A gross", "Aktie", 10, 100, 100, 0, "2021-03-01")); // 1000
        test::positionAnlegen(db, pos("c klein", "ETF", 1, 100, 50, 0, "2021-03-01"));     // 50
    }
    TForm_main w;
    QVERIFY(test::gestartet(w));
    Grid* grid = w.depot()->grid();
    QCOMPARE(names(grid), (QStringList{"A gross", "b mittel", "c klein"}));
    // A sort by name flips the flag after use, so false here means that the next one runs
    // descending, although the rows now stand in ascending order.
    QVERIFY(!grid->sortAscending()); // start-up clicked "Wertpapier" once

    // The first click on the market value sorts it ascending, 50, 200, 1000, although
    // sortAscending() is false at this point. The second click reverses the order.
    w.depot()->StringGridDepotHeaderClick(10);
    QCOMPARE(names(grid), (QStringList{"c klein", "b mittel", "A gross"}));
    w.depot()->StringGridDepotHeaderClick(10);
    QCOMPARE(names(grid), (QStringList{"A gross", "b mittel", "c klein"}));
    // After both clicks the flag is as it was at the start, and the sort by name below depends on
    // that.
    QVERIFY(!grid->sortAscending());
    QVERIFY(!grid->gridModel()->headerIcon(10).isNull());

    // The grid sort uses the flag as it stands (descending), then flips it.
    w.depot()->StringGridDepotHeaderClick(0);
    QCOMPARE(names(grid), (QStringList{"c klein", "b mittel", "A gross"}));
    QVERIFY(grid->sortAscending());
    // Names descending give the same sequence as values ascending, so the rows alone could not
    // tell which column was sorted. The icon gone from column 10 shows that the value sort no
    // longer holds.
    QVERIFY(grid->gridModel()->headerIcon(10).isNull());
    QVERIFY(!grid->gridModel()->headerIcon(7).isNull()); // edit icons stay
    QVERIFY(!grid->gridModel()->headerIcon(8).isNull());
    QCOMPARE(grid->selectedRow(), 0);

    // Other columns change nothing.
    w.depot()->StringGridDepotHeaderClick(5);
    QCOMPARE(names(grid), (QStringList{"c klein", "b mittel", "A gross"}));
    QVERIFY(grid->sortAscending());
}

void TestDepotPage::gridHeights_data() {
    QTest::addColumn<int>("positions");
    QTest::addColumn<int>("height");
    // The heights fit 20 for each position plus 20 more: 5 × 20 + 20 = 120, and 20 for no
    // position. Thirty positions would come to 620, so the 520 checks that the height stops
    // growing.
    QTest::newRow("5 positions") << 5 << 120;
    QTest::newRow("30 positions") << 30 << 520;
    QTest::newRow("empty") << 0 << 20;
}

void TestDepotPage::gridHeights() {
    QFETCH(int, positions);
    QFETCH(int, height);
    test::DataFolder data;
    {
        Database db(data.dbPath());
        // The number in the name keeps names and ISINs distinct. With 0 positions the loop does
        // not run and the depot stays empty.
        for (int i = 0; i < positions; ++i)
            test::positionAnlegen(db, pos(QStringLiteral("P%1").arg(i), "Aktie", 1, 10, 10, 0, "2021-03-01"));
    }
    TForm_main w;
    QVERIFY(test::gestartet(w));
    QCOMPARE(w.depot()->grid()->ruleHeight(), height);
}

void TestDepotPage::queryFlagStoredWithoutReload() {
    test::DataFolder data;
    {
        Database db(data.dbPath());
        test::positionAnlegen(db, pos("Eins", "Aktie", 1, 10, 10, 0, "2021-03-01"));
    }
    TForm_main w;
    QVERIFY(test::gestartet(w));
    Grid* grid = w.depot()->grid();
    GridModel* m = grid->gridModel();
    // Setting the check state through the model is what a click on the box in the cell amounts to.
    // The database is read straight afterwards, so the value must be written within this call.
    m->setData(m->index(0, 9), Qt::Unchecked, Qt::CheckStateRole);
    // The queries need no WHERE because the depot holds a single position.
    QCOMPARE(w.session().db().value("SELECT kursabfrage FROM depot;").toInt(), 0);
    QCOMPARE(m->text(0, 9), QStringLiteral("0"));
    m->setData(m->index(0, 9), Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(w.session().db().value("SELECT kursabfrage FROM depot;").toInt(), 1);
}

void TestDepotPage::priceAndStopLossDialogs() {
    test::DataFolder data;
    {
        Database db(data.dbPath());
        // The purchase amount of 0 is deliberate: a percentage gain cannot be divided by it, and
        // gvp is expected to be 0 instead.
        test::positionAnlegen(db, pos("Eins", "Aktie", 4, 0, 10, 7, "2021-03-01"));
    }
    // The fixed time makes the stored kurszeit and the date shown in column 14 predictable.
    Clock::set(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
    TForm_main w;
    QVERIFY(test::gestartet(w));
    Database& db = w.session().db();

    // The price dialog opens with 0; −12,5 is stored as 12,5, and the page reloads.
    test::ModalDialog dlg1([](QDialog* d) {
        // A failing check in here leaves only this lambda, not the test function.
        QCOMPARE(d->windowTitle(), QStringLiteral("Kurs eingeben"));
        auto* field = d->findChild<DecimalEdit*>("FloatSpinEditExDepotKurseingabe");
        QCOMPARE(field->text(), QStringLiteral("0,0000"));
        field->setText("-12,5");
        d->findChild<QPushButton*>("BitBtnDepotKurseingabe")->click();
    });
    w.depot()->StringGridDepotButtonClick(0, 8);
    // Without this check a dialog that never opened would go unnoticed, as the checks inside the
    // lambda would simply not run.
    QVERIFY(dlg1.seen());
    QCOMPARE(db.value("SELECT aktuellerkurs FROM depot;").toDouble(), 12.5);
    QCOMPARE(db.value("SELECT gvp FROM depot;").toDouble(), 0.0); // cost 0
    QCOMPARE(db.value("SELECT kurszeit FROM depot;").toString(), QStringLiteral("2026-12-15 10:30:00.000"));
    // 4 pieces × 12.5 = 50, so the market value was worked out again with the new price.
    QCOMPARE(w.depot()->grid()->gridModel()->text(0, 10), QStringLiteral("50,00 €"));
    QCOMPARE(w.depot()->grid()->gridModel()->text(0, 14), QStringLiteral("15.12.2026 | 10:30"));

    // Closing the stop-loss dialog with the close box stores nothing.
    test::ModalDialog dlg2([](QDialog* d) { d->reject(); });
    w.depot()->StringGridDepotButtonClick(0, 7);
    QVERIFY(dlg2.seen());
    // The level from the start is still stored, so the 0 found after the next dialog can only come
    // from that one.
    QCOMPARE(db.value("SELECT sl FROM depot;").toDouble(), 7.0);
    // Enter at once stores 0: no stop loss any more.
    test::ModalDialog dlg3([](QDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("SL eingeben"));
        // Nothing is typed before the key, so the dialog does not offer the stored 7 as its
        // starting value.
        QTest::keyClick(d->findChild<DecimalEdit*>("FloatSpinEditExDepotSLeingabe"), Qt::Key_Return);
    });
    w.depot()->StringGridDepotButtonClick(0, 7);
    QVERIFY(dlg3.seen());
    QCOMPARE(db.value("SELECT sl FROM depot;").toDouble(), 0.0);
    QCOMPARE(w.depot()->grid()->gridModel()->text(0, 7), QString());
}

void TestDepotPage::breakEvenCheckBoxAndDuePlans() {
    test::DataFolder data;
    {
        Database db(data.dbPath());
        test::positionAnlegen(db, pos("Eins", "Aktie", 10, 1000, 100, 0, "2021-03-01"));
        db.exec("UPDATE depot SET gebuehren = 10, tranchen = 2;");
        // The dividend is tied to the position by its ISIN. It must not count until the check box
        // is ticked.
        db.exec("INSERT INTO konto (datum, buchungsart, kontoname, betrag, isin) VALUES ('2022-01-01', "
                "'Dividende', 'Bank', 30, 'DEEins');");
        db.exec("INSERT INTO sparplan (wp, datum_neu, status) VALUES ('Plan', '2026-12-15', 0);");
    }
    // The clock stands on the plan's datum_neu, which makes the plan due. It is set before the
    // window exists because the page looks for due plans when it starts.
    Clock::set(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    TForm_main w;
    QVERIFY(test::gestartet(w));
    Database& db = w.session().db();
    // 1000 paid + 10 fees + 10 / 2 tranches = 1015.
    QCOMPARE(db.value("SELECT gschwelle FROM depot;").toDouble(), 1015.0);
    // isHidden() looks at the label's own state. isVisible() would also be false whenever the
    // window around it is not shown.
    QVERIFY(!w.depot()->findChild<QLabel*>("LabelSparplaene")->isHidden());
    auto* box = w.depot()->findChild<QCheckBox*>("CheckBoxGSchwelle");
    // click() emits clicked as a user's click does, which setChecked() would not.
    box->click();
    QCOMPARE(db.value("SELECT gschwelle_div FROM version;").toInt(), 1);
    // The dividend of 30 now counts: 1015 - 30 = 985.
    QCOMPARE(db.value("SELECT gschwelle FROM depot;").toDouble(), 985.0);
    QVERIFY(box->isChecked());

    db.exec("UPDATE sparplan SET status = 1;");
    // The plan was changed by SQL behind the page's back, so the page must be entered again before
    // the label can follow.
    QVERIFY(test::gestartet(w));
    QVERIFY(w.depot()->findChild<QLabel*>("LabelSparplaene")->isHidden());
    QVERIFY(box->isChecked()); // read back from the database on entry
}

namespace {

// Fills a field of the open dialog and leaves it, as a user does.
void typeInto(QDialog* d, const char* name, const QString& text) {
    QWidget* field = d->findChild<QWidget*>(name);
    // A failure here ends only this helper; the calling lambda carries on with its next step.
    QVERIFY2(field, name);
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        // Choosing an entry from code does not emit textActivated, which Qt keeps for the user's
        // choice, so the signal is sent by hand. A text that is not in the list gives index -1 and
        // clears the choice.
        combo->setCurrentIndex(combo->findText(text));
        Q_EMIT combo->textActivated(combo->currentText());
    } else if (auto* edit = qobject_cast<DecimalEdit*>(field)) {
        // Setting the text does not move the focus, so left() is emitted by hand for whatever the
        // dialog does when a field is left.
        edit->setText(text);
        Q_EMIT edit->left();
    }
}

} // namespace

void TestDepotPage::buySellAndDividendFromThePage() {
    test::DataFolder data;
    {
        Database db(data.dbPath());
        // The purchase dialog below is given no broker, so the position's "Bank" in column 15
        // comes from this standard broker.
        db.exec("INSERT INTO broker (standard, name) VALUES (1, 'Bank');");
        db.exec("INSERT INTO wertpapiere (name, isin, typ) VALUES ('Muster AG', 'DE0001', 'Aktie');");
    }
    TForm_main w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The start is not finished as soon as the window is exposed, so the flag is polled until it
    // is set or the time runs out.
    QTRY_VERIFY(w.session().passwordPassed); // showing the window enters the depot page
    Database& db = w.session().db();
    Grid* grid = w.depot()->grid();

    test::ModalDialog dlg4([](QDialog* d) {
        typeInto(d, "DBLookupComboBoxDepotKaufWertpapier", "Muster AG");
        typeInto(d, "FloatSpinEditExDepotKaufStueck", "20");
        typeInto(d, "FloatSpinEditExDepotKaufKurs", "17,5");
        d->findChild<QPushButton*>("BitBtnDepotKaufSpeichern")->click();
    });
    w.depot()->findChild<QPushButton*>("BitBtnDepotKauf")->click();
    QVERIFY(dlg4.seen());
    QCOMPARE(grid->gridModel()->rowCount(), 1); // the page reloaded after the dialog
    // 20 × 17.5 = 350.
    QCOMPARE(grid->gridModel()->text(0, 6), QStringLiteral("350,00 €"));
    QCOMPARE(grid->gridModel()->text(0, 15), QStringLiteral("Bank"));

    // The dividend is booked for the selected position, so a row must be selected before the menu
    // item runs.
    grid->selectGridRow(0);
    test::ModalDialog dlg5([](QDialog* d) {
        typeInto(d, "FloatSpinEditExDepotDivBetrag", "12,34");
        d->findChild<QPushButton*>("BitBtnDepotDivSpeichern")->click();
    });
    w.depot()->MenuItemDepotDivClick();
    QVERIFY(dlg5.seen());
    QCOMPARE(db.value("SELECT betrag FROM konto WHERE buchungsart = 'Dividende' AND kontoname = 'Bank' "
                      "AND isin = 'DE0001';")
                 .toDouble(),
             12.34);

    // The row is selected again so that the sale does not rely on the selection outliving the
    // dividend dialog.
    grid->selectGridRow(0);
    test::ModalDialog dlg6([](QDialog* d) {
        // This button takes the whole holding, so no number of pieces is typed and no position is
        // left afterwards.
        d->findChild<QPushButton*>("ButtonDepotVerkaufAlle")->click();
        typeInto(d, "FloatSpinEditExDepotVerkaufKurs", "20");
        d->findChild<QPushButton*>("BitBtnDepotVerkaufSpeichern")->click();
    });
    w.depot()->BitBtnDepotVerkaufClick();
    QVERIFY(dlg6.seen());
    QCOMPARE(grid->gridModel()->rowCount(), 0);
    // 20 × 20 = 400 from the sale less the 350 paid.
    QCOMPARE(db.value("SELECT gv FROM orderbuch WHERE art = 'Verkauf';").toDouble(), 50.0);

    // The other pages show what was booked.
    w.TabSheetOBEnter();
    // The purchase and the sale are one order each.
    QCOMPARE(w.orderbuch()->findChild<Grid*>("StringGridOB")->gridModel()->rowCount(), 2);
    w.TabSheetVKEnter();
    QCOMPARE(w.vk()->grid()->gridModel()->rowCount(), 1);
}

void TestDepotPage::longNameIsCutWithItsHint() {
    test::DataFolder data;
    // A thousand wide letters are wider than the window in any usual font, so the name has to be
    // cut.
    const QString lang = QString(1000, QLatin1Char('W'));
    {
        Database db(data.dbPath());
        test::positionAnlegen(db, pos(lang, "Aktie", 10, 500, 50, 0, "2021-03-01"));
        test::positionAnlegen(db, pos("Kurz", "Aktie", 10, 500, 50, 0, "2021-03-01"));
        // The note belongs to the security, not to the position; the same ISIN joins the two.
        db.exec("INSERT INTO wertpapiere (name, isin, typ, notiz) VALUES (:N, :I, 'Aktie', 'Chemie');",
                {{":N", lang}, {":I", "DE" + lang}});
    }
    TForm_main w;
    // The width limit below is half of the viewport, so the window gets a fixed size first.
    w.resize(1280, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(test::gestartet(w));
    Grid* grid = w.depot()->grid();
    // One long name does not push the other columns out of the window.
    QVERIFY2(grid->columnWidth(0) < grid->viewport()->width() / 2,
             qPrintable(QString::number(grid->columnWidth(0))));
    // Its cell's hint shows the whole name, with the security's note.
    const auto hintAt = [grid](int row, int col) {
        // visualRect() is in viewport coordinates, so both the event and the global position are
        // taken from the viewport.
        const QRect cellRect = grid->visualRect(grid->gridModel()->index(row, col));
        QHelpEvent help(QEvent::ToolTip, cellRect.center(), grid->viewport()->mapToGlobal(cellRect.center()));
        // sendEvent() delivers the event before it returns, so the hint can be read on the next
        // line.
        QApplication::sendEvent(grid->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The short name goes first: a hint left showing from the long one would be read here as its
    // own.
    QCOMPARE(hintAt(rowOf(grid, "Kurz"), 0), QString()); // a text that fits has none
    QCOMPARE(hintAt(rowOf(grid, lang), 0), lang + "\nChemie");
    QToolTip::hideText();
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A main of its own, in place of QTEST_MAIN, lets this run after the application exists and
    // before the first window is made.
    installGerman(app);
    TestDepotPage t;
    // The number of failed tests becomes the exit code, so 0 means that all passed.
    return QTest::qExec(&t, argc, argv);
}
#include "tst_depotpage.moc"
