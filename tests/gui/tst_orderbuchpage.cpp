// The page "Orderbuch" and the order edit dialog, driven through their widgets.
#include "buch/Session.h"
#include "dialogs/DialogFelder.h"
#include "dialogs/TForm_OBedit.h"
#include "German.h"
#include "GuiHelpers.h"
#include "pages/OrderbuchPage.h"
#include "Prompts.h"
#include "settings/Broker.h"
#include "settings/Wertpapiere.h"
#include "TestDb.h"
#include "widgets/DecimalEdit.h"
#include "widgets/Grid.h"
#include "widgets/Vorzeichenfarbe.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ww;
using test::feld;

namespace {

// Colour checks compare exact values, so a different shade of green or red fails.
const QColor kGruen(0, 0x80, 0);
const QColor kRot(0xFF, 0, 0);

// Rows are written as positional brace lists, so the order of these members is part of each call:
// inserting or moving one shifts the numbers of the existing rows without a compile error, as most
// are plain doubles. broker stays last because its default lets the calls leave it out.
struct O {
    QString datum, art, wp, typ;
    double stueck, kurs, gebuehr, steuern, preis, gv, gvp;
    QString broker = QStringLiteral("Comdirect");
};

// The setup for one test: a data folder with its own database, a connected session, two brokers
// and two securities. Create it before the page or dialog that uses its session, so that it is
// destroyed after them.
struct Umgebung {
    Umgebung() : session(data.dir.path()) {
        session.connect(data.dbPath());
        brokerAnlegen(session.db(), "Comdirect", true);
        brokerAnlegen(session.db(), "Trade Republic", false);
        wertpapierAnlegen(session.db(), "BASF SE", "DE000BASF111", "Aktie", "");
        wertpapierAnlegen(session.db(), "Bitcoin", "XF000BTC0017", "Krypto", "");
        // Run after both brokers are stored, because the session can only pick up what is already
        // in the database.
        session.refreshStandardBroker();
    }
    Database& db() { return session.db(); }
    // Writes the row by plain SQL, past the dialog and its checks. That lets a test store figures
    // that the page has to hide, such as a gain on a "Kauf".
    qint64 order(const O& o) {
        db().exec("INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, steuern, "
                  "preis, gv, gvp, broker) VALUES (:D, :A, :I, :W, :T, :S, :K, :G, :St, :P, :GV, :GVP, :B);",
                  {{":D", o.datum},
                   {":A", o.art},
                   {":I", "ISIN-" + o.wp},
                   {":W", o.wp},
                   {":T", o.typ},
                   {":S", o.stueck},
                   {":K", o.kurs},
                   {":G", o.gebuehr},
                   {":St", o.steuern},
                   {":P", o.preis},
                   {":GV", o.gv},
                   {":GVP", o.gvp},
                   {":B", o.broker}});
        // Has to follow the INSERT directly on the same connection, or it would return the id of
        // another row.
        return db().lastInsertId();
    }
    // Must stay declared before session: members are initialised in declaration order and the
    // session's constructor reads data.dir. On destruction the session goes first, while its
    // folder still exists.
    test::DataFolder data;
    Session session;
};

// A book of five orders: three on one day, a Krypto buy and a split pair.
void fuenfOrders(Umgebung& u) {
    // The insertion order differs from the date order, so a list by id cannot pass for one by
    // date: Beta goes in fourth but is the oldest. The five dates all differ, so the date order
    // has no ties. Small and capital initials are mixed to show whether sorting ignores case.
    u.order({"2024-01-10 10:00", "Kauf", "Cewe", "Aktie", 25, 100, 1.5, 0, 2500, 9, 9});
    u.order({"2024-02-01 09:30", "Verkauf", "alpha", "Aktie", 2.5, 120, 0, 2.5, 300, -3.5, -1.15});
    u.order({"2024-03-05 17:45", "Kauf", "Bitcoin", "Krypto", 0.12345678, 40000, 0, 0, 4938.27, 0, 0});
    u.order({"2023-12-24 08:00", "Einbuchung", "Beta", "Aktie", 1234, 1, 0, 0, 1234, 4, 4});
    u.order({"2024-04-01 12:00", "Verkauf", "delta", "ETF", 10, 50, 1, 0, 500, 120, 31.58});
}

// Returns the texts the model holds for one column, top to bottom. Comparing the whole list checks
// row count and order in one step; for an empty grid it is an empty list.
QStringList spalte(const Grid* g, int col) {
    QStringList r;
    for (int row = 0; row < g->gridModel()->rowCount(); ++row)
        r << g->gridModel()->text(row, col);
    return r;
}

// Gives -1 if the name is not listed, and the first row if it is there twice. Look the row up
// again after each refill or sort, since rows move.
int zeileVon(const Grid* g, const QString& wp) {
    return int(spalte(g, OB_Wertpapier).indexOf(wp));
}

// A cell without a foreground colour yields an invalid QColor, which is not equal to black. A
// check against black therefore needs the model to supply that colour.
QColor farbe(const Grid* g, int row, int col) {
    return g->gridModel()->index(row, col).data(Qt::ForegroundRole).value<QColor>();
}

// Which sort arrow a header shows: "asc", "desc" or "".
QString pfeil(const Grid* g, int col) {
    // The header only offers an icon, so it is identified by rendering it and both arrow files at
    // the same size and comparing the pixels. An icon that is neither gives "?", which makes a
    // comparison fail instead of passing as "no arrow".
    const QIcon icon = g->gridModel()->headerIcon(col);
    if (icon.isNull())
        return {};
    const QImage bild = icon.pixmap(16, 16).toImage();
    if (bild == QIcon(":/resources/sort_asc.svg").pixmap(16, 16).toImage())
        return "asc";
    if (bild == QIcon(":/resources/sort_desc.svg").pixmap(16, 16).toImage())
        return "desc";
    return "?";
}

// Lists the headers that show an arrow as "column:direction", for example "3:desc". Comparing with
// a list of one entry also proves that the arrow of the previously sorted column is gone. The
// hidden id column and anything after it are left out.
QStringList pfeile(const Grid* g) {
    QStringList r;
    for (int c = 0; c < OB_ID; ++c)
        if (!pfeil(g, c).isEmpty())
            r << QString::number(c) + ":" + pfeil(g, c);
    return r;
}

} // namespace

// QTest runs each private slot as a test, with init before and cleanup after each one. Every test
// builds its own Umgebung, so none depends on the rows or the order of another.
class TestOrderbuchPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::startGuiTest(); }
    void cleanup() { test::endGuiTest(); }
    void formateFarbenUndLeereGewinne();
    void sortierfolge();
    void leeresOrderbuch();
    void loeschenFragtUndLaesstDepot();
    void loeschenNachSortierungWieEintritt();
    void bearbeitenRechnetVomOeffnungsstand();
    void bearbeitenKaufZuVerkauf();
    void bearbeitenPruefungen();
    void bearbeitenGeloeschteOrder();
    void spaltenPassenInDieBreite();
    void rohwerteUndIdsFolgenDerZeile();
};

void TestOrderbuchPage::formateFarbenUndLeereGewinne() {
    Umgebung u;
    fuenfOrders(u);
    OrderbuchPage page(u.session, nullptr);
    // Entering the page reads the orders from the database; a row added later shows up only after
    // another call.
    page.enter();
    const Grid* g = page.grid();
    QCOMPARE(page.findChild<QLabel*>("LabelOrderAnzahl")->text(), QStringLiteral("5"));
    QCOMPARE(g->gridModel()->columnCount(), 14);
    // The id column is hidden but still filled in the model, so spalte can read it to compare
    // records.
    QVERIFY(g->isColumnHidden(OB_ID));
    // 120 for five rows, while leeresOrderbuch expects 20 for none: both fit 20 per row plus
    // another 20.
    QCOMPARE(g->ruleHeight(), 120);
    // By date, newest first.
    QCOMPARE(spalte(g, OB_Wertpapier), (QStringList{"delta", "Bitcoin", "alpha", "Cewe", "Beta"}));

    const int cewe = zeileVon(g, "Cewe");
    QCOMPARE(g->gridModel()->text(cewe, OB_Datum), QStringLiteral("10.01.2024 10:00"));
    // Whole quantities are shown without decimals and with a thousands separator (25, "1.234").
    // Fractions get five decimals ("2,50000"), or eight for Krypto ("0,12345678").
    QCOMPARE(g->gridModel()->text(cewe, OB_Stueck), QStringLiteral("25"));
    QCOMPARE(g->gridModel()->text(cewe, OB_Kurs), QStringLiteral("100,0000 €"));
    QCOMPARE(g->gridModel()->text(cewe, OB_Gebuehren), QStringLiteral("1,50 €"));
    QCOMPARE(g->gridModel()->text(cewe, OB_Steuern), QString()); // 0: empty
    QCOMPARE(g->gridModel()->text(cewe, OB_Preis), QStringLiteral("2.500,00 €"));
    // A buy shows no gain, whatever is stored.
    QCOMPARE(g->gridModel()->text(cewe, OB_GV), QString());
    QCOMPARE(g->gridModel()->text(cewe, OB_GVP), QString());
    QCOMPARE(farbe(g, cewe, OB_Art), kGruen);

    const int beta = zeileVon(g, "Beta");
    QCOMPARE(g->gridModel()->text(beta, OB_Stueck), QStringLiteral("1.234"));
    QCOMPARE(g->gridModel()->text(beta, OB_GV), QString());
    QCOMPARE(g->gridModel()->text(beta, OB_GVP), QString());
    QCOMPARE(farbe(g, beta, OB_Art), kGruen);

    const int alpha = zeileVon(g, "alpha");
    QCOMPARE(g->gridModel()->text(alpha, OB_Stueck), QStringLiteral("2,50000"));
    QCOMPARE(g->gridModel()->text(alpha, OB_Gebuehren), QString());
    QCOMPARE(g->gridModel()->text(alpha, OB_Steuern), QStringLiteral("2,50 €"));
    QCOMPARE(g->gridModel()->text(alpha, OB_GV), QStringLiteral("-3,50 €"));
    QCOMPARE(g->gridModel()->text(alpha, OB_GVP), QStringLiteral("-1,15 %"));
    QCOMPARE(farbe(g, alpha, OB_Art), kRot);
    QCOMPARE(farbe(g, alpha, OB_GV), kRot);
    QCOMPARE(farbe(g, alpha, OB_GVP), kRot);
    // The loss colours the gain columns and the sale its Art, but the price of the same row stays
    // black.
    QCOMPARE(farbe(g, alpha, OB_Preis), QColor(Qt::black));

    const int delta = zeileVon(g, "delta");
    QCOMPARE(g->gridModel()->text(delta, OB_GV), QStringLiteral("120,00 €"));
    QCOMPARE(g->gridModel()->text(delta, OB_GVP), QStringLiteral("31,58 %"));
    QCOMPARE(farbe(g, delta, OB_GV), kGruen);
    QCOMPARE(farbe(g, delta, OB_GVP), kGruen);

    const int btc = zeileVon(g, "Bitcoin");
    QCOMPARE(g->gridModel()->text(btc, OB_Stueck), QStringLiteral("0,12345678"));
    QCOMPARE(g->gridModel()->text(btc, OB_Typ), QStringLiteral("Krypto"));

    // Ausbuchung is red like a sale.
    u.order({"2024-05-01 12:00", "Ausbuchung", "Cewe", "Aktie", 25, 0, 0, 0, 0, 0, 0});
    // The new order has the latest date, so it lands in row 0 and moves the others down by one.
    page.enter();
    QCOMPARE(farbe(g, 0, OB_Art), kRot);
    // A zero gain is written out for a booking-out, unlike a zero fee or tax, which leaves the
    // cell empty.
    QCOMPARE(g->gridModel()->text(0, OB_GV), QStringLiteral("0,00 €"));

    // Copy puts the current cell on the clipboard.
    page.grid()->setCurrentIndex(g->gridModel()->index(zeileVon(g, "alpha"), OB_Kurs));
    // The clipboard gets the text as displayed, with four decimals and the euro sign, not the
    // stored 120.
    page.MenuItemOBkopierenClick();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("120,0000 €"));
}

void TestOrderbuchPage::sortierfolge() {
    Umgebung u;
    fuenfOrders(u);
    OrderbuchPage page(u.session, nullptr);
    Grid* g = page.grid();
    // Start-up: as if "Datum" had been clicked once; the orders are read on
    // the first entry, in that order.
    page.StringGridOBStartupClick();
    // The start-up click sets arrow and direction only. Rows that were already there would mean
    // the database had been read before the page was entered.
    QCOMPARE(g->gridModel()->rowCount(), 0);
    QCOMPARE(pfeile(g), QStringList{"0:desc"});
    page.enter();
    QCOMPARE(spalte(g, OB_Wertpapier), (QStringList{"delta", "Bitcoin", "alpha", "Cewe", "Beta"}));
    QCOMPARE(pfeile(g), QStringList{"0:desc"});
    // sortAscending holds the direction kept between clicks, and it can differ from the arrow:
    // columns that flip first leave both equal, columns that sort first leave them opposite.
    QVERIFY(!g->sortAscending());
    QCOMPARE(g->ruleHeight(), 120);

    // "Datum" flips before it sorts: the direction was descending, so this click lists the oldest
    // first and the next one returns to newest first.
    page.StringGridOBHeaderClick(OB_Datum);
    QCOMPARE(spalte(g, OB_Wertpapier), (QStringList{"Beta", "Cewe", "alpha", "Bitcoin", "delta"}));
    QCOMPARE(pfeile(g), QStringList{"0:asc"});
    page.StringGridOBHeaderClick(OB_Datum);
    QCOMPARE(spalte(g, OB_Wertpapier), (QStringList{"delta", "Bitcoin", "alpha", "Cewe", "Beta"}));
    QCOMPARE(pfeile(g), QStringList{"0:desc"});

    // "Wertpapier" sorts the rows by name, case ignored, in the direction
    // current before the click (descending), then flips it.
    page.StringGridOBHeaderClick(OB_Wertpapier);
    QCOMPARE(spalte(g, OB_Wertpapier), (QStringList{"delta", "Cewe", "Bitcoin", "Beta", "alpha"}));
    QCOMPARE(pfeile(g), QStringList{"3:desc"});
    // The rows and the arrow are descending, but the flag has already been flipped for the next
    // click, which therefore sorts ascending.
    QVERIFY(g->sortAscending());
    page.StringGridOBHeaderClick(OB_Wertpapier);
    QCOMPARE(spalte(g, OB_Wertpapier), (QStringList{"alpha", "Beta", "Bitcoin", "Cewe", "delta"}));
    QCOMPARE(pfeile(g), QStringList{"3:asc"});

    // "Gewinn/Verlust" flips first (now ascending) and sorts in the database.
    QVERIFY(!g->sortAscending());
    page.StringGridOBHeaderClick(OB_GV);
    // Sorted by the stored gains, including those the grid hides: -3.5, 0, 4, 9, 120. Sorting the
    // visible texts could not place Beta and Cewe, whose cells are empty.
    QCOMPARE(spalte(g, OB_Wertpapier), (QStringList{"alpha", "Bitcoin", "Beta", "Cewe", "delta"}));
    QCOMPARE(pfeile(g), QStringList{"10:asc"});
    // Buys and the split's booking-in stay empty after sorting too.
    QCOMPARE(g->gridModel()->text(zeileVon(g, "Cewe"), OB_GV), QString());
    QCOMPARE(g->gridModel()->text(zeileVon(g, "Beta"), OB_GVP), QString());
    // A sort that refills the grid from the database leaves the first row selected.
    QCOMPARE(g->selectedRow(), 0);

    page.StringGridOBHeaderClick(OB_GVP);
    // The direction flips again, now to descending: 31.58, 9, 4, 0, -1.15.
    QCOMPARE(spalte(g, OB_Wertpapier), (QStringList{"delta", "Cewe", "Beta", "Bitcoin", "alpha"}));
    QCOMPARE(pfeile(g), QStringList{"11:desc"});

    // Art, ISIN, Wertpapiertyp and Broker/Konto sort in the grid; other columns do nothing.
    page.StringGridOBHeaderClick(OB_Typ);
    // Only the types are compared, because three rows share "Aktie" and their order among
    // themselves is not laid down here.
    QCOMPARE(spalte(g, OB_Typ), (QStringList{"Krypto", "ETF", "Aktie", "Aktie", "Aktie"}));
    QCOMPARE(pfeile(g), QStringList{"4:desc"});
    // The full order of names is kept, ties included, to show that the click on the price column
    // moves nothing.
    const QStringList vorher = spalte(g, OB_Wertpapier);
    page.StringGridOBHeaderClick(OB_Preis);
    QCOMPARE(spalte(g, OB_Wertpapier), vorher);
    QCOMPARE(pfeile(g), QStringList{"4:desc"});
    QVERIFY(g->sortAscending());

    // Entering the page again lists by date, newest first; the arrow stays.
    page.enter();
    QCOMPARE(spalte(g, OB_Wertpapier), (QStringList{"delta", "Bitcoin", "alpha", "Cewe", "Beta"}));
    QCOMPARE(pfeile(g), QStringList{"4:desc"});
    // The refill by date leaves the stored direction as the click on the type column left it, so
    // the next sort continues from there.
    QVERIFY(g->sortAscending());
}

void TestOrderbuchPage::leeresOrderbuch() {
    Umgebung u;
    OrderbuchPage page(u.session, nullptr);
    page.StringGridOBStartupClick();
    page.enter();
    QCOMPARE(page.findChild<QLabel*>("LabelOrderAnzahl")->text(), QStringLiteral("0"));
    QCOMPARE(page.grid()->gridModel()->rowCount(), 0);
    QCOMPARE(page.grid()->ruleHeight(), 20);
    // Has to exist before the clicks, so that it would notice a dialog opened by either of them.
    // With no row to act on, both buttons must do nothing: no dialog and no question.
    test::ModalDialog keinDialog([](QDialog*) {});
    page.findChild<QPushButton*>("BitBtnOBbearbeiten")->click();
    page.findChild<QPushButton*>("BitBtnOBloeschen")->click();
    QVERIFY(!test::dialogOffen());
    QVERIFY(!keinDialog.seen());
    QVERIFY(Prompts::shown().isEmpty());
}

void TestOrderbuchPage::loeschenFragtUndLaesstDepot() {
    Umgebung u;
    fuenfOrders(u);
    // Uses the same ISIN, name and broker as the order for Cewe. If deleting an order changed the
    // depot, this is the row it would hit.
    u.db().exec("INSERT INTO depot (isin, wertpapier, typ, stueck, kaufpreis, broker) "
                "VALUES ('ISIN-Cewe', 'Cewe', 'Aktie', 25, 2500, 'Comdirect');");
    OrderbuchPage page(u.session, nullptr);
    page.enter();
    Grid* g = page.grid();
    g->selectGridRow(2); // alpha
    QCOMPARE(g->gridModel()->text(2, OB_Wertpapier), QStringLiteral("alpha"));

    // The script supplies the answer to the coming question, here "no". Rows and selection must
    // then stay as they were.
    Prompts::startScript({false});
    page.MenuItemOBloeschenClick();
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown()[0].kind, QStringLiteral("ask"));
    QCOMPARE(Prompts::shown()[0].caption, QStringLiteral("Wertwacht"));
    QCOMPARE(Prompts::shown()[0].text, QStringLiteral("Möchten Sie den Datensatz wirklich löschen?"));
    QCOMPARE(g->gridModel()->rowCount(), 5);
    QCOMPARE(g->selectedRow(), 2);

    Prompts::startScript({true});
    page.findChild<QPushButton*>("BitBtnOBloeschen")->click();
    QCOMPARE(g->gridModel()->rowCount(), 4);
    QCOMPARE(page.findChild<QLabel*>("LabelOrderAnzahl")->text(), QStringLiteral("4"));
    // The row is gone from the list, so the lookup gives -1.
    QCOMPARE(zeileVon(g, "alpha"), -1);
    QCOMPARE(g->selectedRow(), 2); // the same position: now "Cewe"
    QCOMPARE(g->gridModel()->text(2, OB_Wertpapier), QStringLiteral("Cewe"));
    // Deleting the "Kauf" of a held position leaves the position alone.
    Prompts::startScript({true});
    page.MenuItemOBloeschenClick();
    // Asks the database itself, so a row removed from the grid alone would not pass.
    QCOMPARE(u.db().value("SELECT COUNT(*) FROM orderbuch WHERE wertpapier = 'Cewe';").toInt(), 0);
    QCOMPARE(u.db().value("SELECT stueck FROM depot WHERE wertpapier = 'Cewe';").toDouble(), 25.0);
    // The last row deleted: the new last row is selected.
    g->selectGridRow(g->gridModel()->rowCount() - 1);
    Prompts::startScript({true});
    page.MenuItemOBloeschenClick();
    // Three rows were left and row 2 goes; keeping the position would point past the end, so the
    // selection moves up to row 1.
    QCOMPARE(g->selectedRow(), g->gridModel()->rowCount() - 1);
    // The rows left are those a fresh fill shows.
    const QStringList gezeigt = spalte(g, OB_ID);
    page.enter();
    QCOMPARE(spalte(g, OB_ID), gezeigt);
}

void TestOrderbuchPage::loeschenNachSortierungWieEintritt() {
    Umgebung u;
    fuenfOrders(u);
    OrderbuchPage page(u.session, nullptr);
    page.enter();
    Grid* g = page.grid();
    // Sorted by name in the grid, a deletion refills in the order of the entry.
    page.StringGridOBHeaderClick(OB_Wertpapier);
    // Without the start-up click the first click on this header sorts ascending, so alpha is on
    // top here, whereas sortierfolge gets delta first.
    QCOMPARE(g->gridModel()->text(0, OB_Wertpapier), QStringLiteral("alpha"));
    g->selectGridRow(0);
    Prompts::startScript({true});
    page.MenuItemOBloeschenClick();
    // Newest first again, without alpha: the name order is dropped by the refill.
    QCOMPARE(spalte(g, OB_Wertpapier), (QStringList{"delta", "Bitcoin", "Cewe", "Beta"}));
}

void TestOrderbuchPage::bearbeitenRechnetVomOeffnungsstand() {
    Umgebung u;
    fuenfOrders(u);
    // 4 units bought at 17,50 sold at 20 with 2,50 taxes: 7,50 € and 10,71 %.
    const qint64 id =
        u.order({"2024-06-03 14:07", "Verkauf", "BASF SE", "Aktie", 4, 20, 1, 2.5, 80, 7.5, 10.71});
    // Gives the order the ISIN under which BASF SE was created and which the depot row below uses.
    u.db().exec("UPDATE orderbuch SET isin = 'DE000BASF111' WHERE id = :ID;", {{":ID", id}});
    u.db().exec("INSERT INTO depot (isin, wertpapier, typ, stueck, kaufpreis, broker) "
                "VALUES ('DE000BASF111', 'BASF SE', 'Aktie', 6, 105, 'Comdirect');");
    OrderbuchPage page(u.session, nullptr);
    page.enter();
    Grid* g = page.grid();
    QCOMPARE(g->gridModel()->text(0, OB_Wertpapier), QStringLiteral("BASF SE"));
    g->selectGridRow(0);

    bool geprueft = false;
    // The handler has to be set before the button is clicked, since the checks right after the
    // click expect the dialog to be finished. A failed QCOMPARE in it leaves only the lambda, not
    // the test.
    test::ModalDialog dlg1([&](QDialog* d) {
        QCOMPARE(d->objectName(), QStringLiteral("Form_OBedit"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Wertwacht"));
        // The name check above has to come first: on a mismatch it returns before the cast pointer
        // is used.
        auto* edit = static_cast<TForm_OBedit*>(d);
        QCOMPARE(feld<QDateTimeEdit>(d, "DateTimePicker")->text(), QStringLiteral("03.06.2024 14:07"));
        QCOMPARE(feld<QComboBox>(d, "ComboBoxOBeditArt")->currentText(), QStringLiteral("Verkauf"));
        QCOMPARE(feld<QComboBox>(d, "DBLookupComboBoxOBeditWertpapier")->currentText(),
                 QStringLiteral("BASF SE"));
        QCOMPARE(feld<QComboBox>(d, "DBLookupComboBoxOBeditBroker")->currentText(),
                 QStringLiteral("Comdirect"));
        auto* gv = feld(d, "FloatSpinEditExOBeditGV");
        auto* gvp = feld(d, "FloatSpinEditExOBeditGVP");
        QCOMPARE(gv->text(), QStringLiteral("7,50"));
        QCOMPARE(textfarbe(gv), kGruen);
        // Leaving Stück unchanged recomputes the same figures.
        edit->FloatSpinEditExOBeditStueckExit();
        QCOMPARE(feld(d, "FloatSpinEditExOBeditPreis")->text(), QStringLiteral("80,00"));
        QCOMPARE(gv->text(), QStringLiteral("7,50"));
        QCOMPARE(gvp->text(), QStringLiteral("10,71"));
        // A lower rate: cost 80 − 7,50 − 2,50 = 70 stays, so 4 × 15 − 70 − 2,50.
        auto* kurs = feld(d, "FloatSpinEditExOBeditKurs");
        kurs->setText("-15");
        edit->FloatSpinEditExOBeditKursExit();
        // The minus sign is dropped and the rate is shown with four decimals.
        QCOMPARE(kurs->text(), QStringLiteral("15,0000"));
        QCOMPARE(feld(d, "FloatSpinEditExOBeditPreis")->text(), QStringLiteral("60,00"));
        QCOMPARE(gv->text(), QStringLiteral("-12,50"));
        // The percentage refers to the cost fixed at opening: -12,50 / 70 = -17,86 %. If the cost
        // were derived from the fields just changed, it would drift with each edit.
        QCOMPARE(gvp->text(), QStringLiteral("-17,86"));
        QCOMPARE(textfarbe(gv), kRot);
        QCOMPARE(textfarbe(gvp), kRot);
        // Fewer taxes lift it by as much.
        feld(d, "FloatSpinEditExOBeditSteuern")->setText("0");
        edit->FloatSpinEditExOBeditSteuernExit();
        // 60 − 70 − 0. The cost still contains the taxes of 2,50 as they were at opening, so only
        // the new tax figure changes the result.
        QCOMPARE(gv->text(), QStringLiteral("-10,00"));
        feld<QComboBox>(d, "DBLookupComboBoxOBeditBroker")->setCurrentText("Trade Republic");
        // Set after the last check, so the test can tell that the handler ran to its end.
        geprueft = true;
        feld<QPushButton>(d, "BitBtnOBeditSpeichern")->click();
    });
    page.findChild<QPushButton*>("BitBtnOBbearbeiten")->click();
    QVERIFY(dlg1.seen());
    QVERIFY(geprueft);
    QVERIFY(Prompts::shown().isEmpty());
    // Read from the table, not the grid: -10 / 70 is saved rounded as -14.29, the date keeps its
    // sortable form, and fee and quantity are unchanged.
    QCOMPARE(test::rowText(u.db(),
                           "SELECT datum, art, kurs, preis, steuern, gv, gvp, broker, gebuehr, stueck "
                           "FROM orderbuch WHERE id = :ID;",
                           {{":ID", id}}),
             QStringLiteral("2024-06-03 14:07|Verkauf|15|60|0|-10|-14.29|Trade Republic|1|4"));
    // The depot is not touched; the page shows the edited order selected.
    QCOMPARE(u.db().value("SELECT stueck FROM depot;").toDouble(), 6.0);
    QCOMPARE(u.db().value("SELECT kaufpreis FROM depot;").toDouble(), 105.0);
    // The edited order is found again by its id after the page has refilled.
    QCOMPARE(g->selectedId(), id);
    QCOMPARE(g->gridModel()->text(g->selectedRow(), OB_GV), QStringLiteral("-10,00 €"));
}

void TestOrderbuchPage::bearbeitenKaufZuVerkauf() {
    Umgebung u;
    const qint64 id = u.order({"2024-01-10 10:00", "Kauf", "BASF SE", "Aktie", 10, 10, 1, 0, 100, 0, 0});
    u.order({"2024-02-10 10:00", "Kauf", "Bitcoin", "Krypto", 1, 10, 0, 0, 10, 0, 0});
    OrderbuchPage page(u.session, nullptr);
    page.enter();
    // The Bitcoin order is newer and takes row 0. Editing row 1 makes the selection check at the
    // end meaningful, as a jump to the top would show.
    page.grid()->selectGridRow(1);
    QCOMPARE(page.grid()->selectedId(), id);
    test::ModalDialog dlg2([&](QDialog* d) {
        auto* edit = static_cast<TForm_OBedit*>(d);
        // Text in the background colour cannot be seen, so the field keeps its value while looking
        // empty.
        auto* gv = feld(d, "FloatSpinEditExOBeditGV");
        // A buy's gain fields are written in their own background colour.
        QCOMPARE(textfarbe(gv), gv->palette().color(QPalette::Base));
        QCOMPARE(feld(d, "FloatSpinEditExOBeditStueck")->decimals(), 5);
        // As long as it is a buy, the gain stays.
        feld(d, "FloatSpinEditExOBeditKurs")->setText("12");
        edit->FloatSpinEditExOBeditKursExit();
        QCOMPARE(feld(d, "FloatSpinEditExOBeditPreis")->text(), QStringLiteral("120,00"));
        QCOMPARE(gv->text(), QStringLiteral("0,00"));
        QCOMPARE(textfarbe(gv), gv->palette().color(QPalette::Base));
        // Made a sale: gain from the values at opening, cost 100 − 0 − 0.
        feld<QComboBox>(d, "ComboBoxOBeditArt")->setCurrentText("Verkauf");
        // Leaving the rate field once more applies the new Art: price 120 minus cost 100 gives 20,
        // which is 20 % of 100. The cost is the price at opening, not the 120 entered since.
        edit->FloatSpinEditExOBeditKursExit();
        QCOMPARE(gv->text(), QStringLiteral("20,00"));
        QCOMPARE(feld(d, "FloatSpinEditExOBeditGVP")->text(), QStringLiteral("20,00"));
        QCOMPARE(textfarbe(gv), kGruen);
        // Another security: ISIN and type follow, Krypto gives 8 decimals.
        auto* wp = feld<QComboBox>(d, "DBLookupComboBoxOBeditWertpapier");
        wp->setEditText("Bitcoin");
        // The name typed is looked up among the securities that Umgebung created, and the quantity
        // is formatted anew: the same 10, now with eight decimals.
        edit->DBLookupComboBoxOBeditWertpapierExit();
        QCOMPARE(feld<QLineEdit>(d, "EditOBeditISIN")->text(), QStringLiteral("XF000BTC0017"));
        QCOMPARE(feld<QLineEdit>(d, "EditOBeditTyp")->text(), QStringLiteral("Krypto"));
        QCOMPARE(feld(d, "FloatSpinEditExOBeditStueck")->text(), QStringLiteral("10,00000000"));
        feld<QPushButton>(d, "BitBtnOBeditSpeichern")->click();
    });
    page.MenuItemOBbearbeitenClick();
    QVERIFY(dlg2.seen());
    // The figures computed in the dialog are saved together with the three fields that follow from
    // the security.
    QCOMPARE(test::rowText(u.db(),
                           "SELECT art, wertpapier, isin, typ, preis, gv, gvp FROM orderbuch WHERE id = :ID;",
                           {{":ID", id}}),
             QStringLiteral("Verkauf|Bitcoin|XF000BTC0017|Krypto|120|20|20"));
    QCOMPARE(page.grid()->selectedId(), id);
}

void TestOrderbuchPage::bearbeitenPruefungen() {
    Umgebung u;
    const qint64 id = u.order({"2024-01-10 10:00", "Kauf", "BASF SE", "Aktie", 10, 10, 1, 0, 100, 0, 0});
    // Built on the stack and not executed, so the test can work through several refused attempts
    // on the same dialog.
    TForm_OBedit d(u.session, id, nullptr);
    auto* wp = feld<QComboBox>(&d, "DBLookupComboBoxOBeditWertpapier");
    wp->setEditText("");
    // With an empty name the ISIN and type are cleared too, so those of the previous security do
    // not linger.
    d.DBLookupComboBoxOBeditWertpapierExit();
    QCOMPARE(feld<QLineEdit>(&d, "EditOBeditISIN")->text(), QString());
    QCOMPARE(feld<QLineEdit>(&d, "EditOBeditTyp")->text(), QString());
    feld<QPushButton>(&d, "BitBtnOBeditSpeichern")->click();
    QCOMPARE(Prompts::shown().last().caption, QStringLiteral("Order bearbeiten"));
    QCOMPARE(Prompts::shown().last().text, QStringLiteral("Bitte wählen Sie ein Wertpapier aus!"));
    // Puts back only the name. The security check then passes and the quantity check is the next
    // to refuse.
    wp->setEditText("BASF SE");
    auto* s = feld(&d, "FloatSpinEditExOBeditStueck");
    s->setText("-1");
    feld<QPushButton>(&d, "BitBtnOBeditSpeichern")->click();
    QCOMPARE(Prompts::shown().last().caption, QStringLiteral("Order bearbeiten"));
    QCOMPARE(Prompts::shown().last().text, QStringLiteral("Bitte geben Sie eine Stückzahl > 0 ein!"));
    // A negative quantity ends up as 0, which the rule "> 0" refuses. The rate field differs:
    // there -15 becomes 15.
    QCOMPARE(s->value(), 0.0);
    QVERIFY(d.result() != QDialog::Accepted);
    // Neither refused attempt has written anything.
    QCOMPARE(u.db().value("SELECT stueck FROM orderbuch;").toDouble(), 10.0);
    // Enter closes without saving.
    s->setText("3");
    d.show();
    // The window must be active, or the focus and the Return key below would not reliably reach
    // the field.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // In a QDialog, Return pressed in a line edit clicks the default button. As that is the cancel
    // button, the 3 typed above is discarded.
    QVERIFY(feld<QPushButton>(&d, "BitBtnOBeditAbbrechen")->isDefault());
    s->setFocus();
    QTest::keyClick(s, Qt::Key_Return);
    QVERIFY(!d.isVisible());
    QCOMPARE(u.db().value("SELECT stueck FROM orderbuch;").toDouble(), 10.0);
}

void TestOrderbuchPage::bearbeitenGeloeschteOrder() {
    Umgebung u;
    const qint64 id = u.order({"2024-01-10 10:00", "Verkauf", "BASF SE", "Aktie", 10, 10, 1, 0, 100, 5, 5});
    // The dialog reads the order when it is constructed, so it still shows full data after the row
    // is gone.
    TForm_OBedit d(u.session, id, nullptr);
    // Deleted from another window while the dialog is open.
    Database(u.data.dbPath()).exec("DELETE FROM orderbuch;");
    // The save finds no row with this id and has to say so, rather than report success for an
    // update that changed nothing.
    feld<QPushButton>(&d, "BitBtnOBeditSpeichern")->click();
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown().last().kind, QStringLiteral("info"));
    QCOMPARE(Prompts::shown().last().caption, QStringLiteral("Order bearbeiten"));
    QVERIFY(Prompts::shown().last().text.startsWith("Die Order ist nicht mehr vorhanden!"));
    QVERIFY(d.result() != QDialog::Accepted);
    // The button is disabled as a second try could not succeed either; the dialog stays open.
    QVERIFY(!feld<QPushButton>(&d, "BitBtnOBeditSpeichern")->isEnabled());
    // The save must not bring the deleted order back as a new row.
    QCOMPARE(u.db().value("SELECT count(*) FROM orderbuch;").toInt(), 0);
}

void TestOrderbuchPage::spaltenPassenInDieBreite() {
    Umgebung u;
    fuenfOrders(u);
    OrderbuchPage page(u.session, nullptr);
    page.resize(1300, 700);
    page.show();
    // Column widths depend on the real viewport, which has its final size only once the window is
    // shown.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.enter();
    const Grid* g = page.grid();
    int summe = 0;
    for (int c = 0; c < OB_ID; ++c) {
        summe += g->columnWidth(c);
        // Every text fits its column.
        for (int r = 0; r < g->gridModel()->rowCount(); ++r)
            QVERIFY2(g->fontMetrics().horizontalAdvance(g->gridModel()->text(r, c)) < g->columnWidth(c),
                     qPrintable(g->gridModel()->text(r, c)));
    }
    // The visible columns fit side by side, so nothing has to be scrolled sideways at this width.
    QVERIFY(summe <= g->viewport()->width());
    QVERIFY(g->columnWidth(OB_Wertpapier) > g->columnWidth(OB_Art)); // in the fixed widths' proportions
    page.resize(2600, 700);
    // The resize may take effect only when events are processed, so this comparison is retried
    // until it holds or times out.
    QTRY_COMPARE(g->columnWidth(OB_Wertpapier), 450); // room enough: the fixed widths (kBreiten)
    QCOMPARE(g->columnWidth(OB_Datum), 150);
}

void TestOrderbuchPage::rohwerteUndIdsFolgenDerZeile() {
    Umgebung u;
    fuenfOrders(u);
    OrderbuchPage page(u.session, nullptr);
    page.enter();
    const GridModel* m = page.grid()->gridModel();
    // Finds the id by name, which is unambiguous only while each security has a single order in
    // the book.
    const auto idVon = [&u](const QString& wp) {
        return u.db().value("SELECT id FROM orderbuch WHERE wertpapier = :W;", {{":W", wp}}).toLongLong();
    };
    // A buy shows no gain, yet its cell carries the stored figure.
    const int cewe = zeileVon(page.grid(), "Cewe");
    QCOMPARE(m->text(cewe, OB_GV), QString());
    // Display and raw value are separate: code that reads RawRole gets 9 even though the cell is
    // blank, and the date below in its stored form.
    QCOMPARE(m->index(cewe, OB_GV).data(GridModel::RawRole).toDouble(), 9.0);
    QCOMPARE(m->index(cewe, OB_Datum).data(GridModel::RawRole).toString(),
             QStringLiteral("2024-01-10 10:00"));
    QCOMPARE(m->index(cewe, OB_Stueck).data(GridModel::RawRole).toDouble(), 25.0);
    // Every cell of a row knows its record, also after a sort in the grid.
    page.StringGridOBHeaderClick(OB_Wertpapier);
    // Three columns stand for the row. If a sort moved texts without their ids, edit or delete
    // would act on the wrong order.
    for (int row = 0; row < m->rowCount(); ++row)
        for (int col : {int(OB_Datum), int(OB_Wertpapier), int(OB_GVP)})
            QCOMPARE(m->index(row, col).data(GridModel::IdRole).toLongLong(),
                     idVon(m->text(row, OB_Wertpapier)));
    // The hidden id column has to agree with IdRole after the sort.
    QCOMPARE(m->text(0, OB_ID), QString::number(idVon(m->text(0, OB_Wertpapier))));
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Needs the application object and has to run before the tests, which expect German formats
    // such as "2.500,00 €". This is why main is written out instead of using QTEST_MAIN.
    installGerman(app);
    TestOrderbuchPage t;
    // The result becomes the exit code: 0 only if no test failed.
    return QTest::qExec(&t, argc, argv);
}
#include "tst_orderbuchpage.moc"
