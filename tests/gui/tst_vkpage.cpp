/*
 * Drives the bookings page from the outside and checks its grid, filters, totals and dialogs
 * against a database filled with known rows. Each test builds its own Fixture, writes bookings
 * into it with SQL, calls enter() to load them into the page, then acts through the named controls
 * or the page's menu handlers. Results are read back from the grid model and the labels, and from
 * the database where storing matters. Two tests compare a partial update of the page with what a
 * second enter() shows. Dialogs block their caller, so the code that answers one is set up before
 * the click that opens it.
 */
#include "buch/Session.h"
#include "German.h"
#include "GuiHelpers.h"
#include "models/BuchungModel.h"
#include "pages/VKPage.h"
#include "Prompts.h"
#include "settings/Broker.h"
#include "widgets/DecimalEdit.h"
#include "widgets/Grid.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ww;

namespace {

// Writes one booking straight into the table, past the page, so a page already filled does not
// show it until it reads again. The amount is stored as given, so the caller supplies the sign: a
// fee is -5. A security name also yields the ISIN, "Siemens" giving "DESiemens"; without a name
// the ISIN stays null.
qint64 buchen(Database& db, const QString& datum, const QString& art, const QString& konto, double betrag,
              double steuern = 0, const QString& wp = {}, const QString& notiz = {}) {
    db.exec("INSERT INTO konto (datum, buchungsart, kontoname, betrag, steuern, isin, wertpapier, notiz)"
            " VALUES (:D, :A, :K, :B, :S, :I, :W, :N);",
            {{":D", datum},
             {":A", art},
             {":K", konto},
             {":B", betrag},
             {":S", steuern},
             {":I", wp.isEmpty() ? QString() : "DE" + wp},
             {":W", wp},
             {":N", notiz}});
    // Has to follow the insert directly, as another insert on the connection would replace the id.
    return db.lastInsertId();
}

// A database made current, the session on it, and the page.
struct Fixture {
    // The body runs after the members below are built, so the page exists before the session has a
    // database. Its contents come only with enter(), which each test calls once its rows are in
    // place.
    Fixture() {
        session.connect(data.dbPath());
        brokerAnlegen(db(), "Bank A", true);
        brokerAnlegen(db(), "Bank B", false);
        // Read again after both brokers are stored; newBookingThroughPage expects Bank A to be
        // preselected in the dialog for a new booking.
        session.refreshStandardBroker();
    }
    Database& db() { return session.db(); }
    // Two accounts over two years, open positions and realised orders on both.
    void konten() {
        buchen(db(), "2023-01-10", "Einzahlung", "Bank A", 6000);
        buchen(db(), "2024-02-01", "Einzahlung", "Bank B", 4000);
        buchen(db(), "2024-05-02", "Dividende", "Bank A", 50, 12.5, "Siemens");
        buchen(db(), "2024-06-30", "Gebühren", "Bank B", -5);
        buchen(db(), "2023-12-31", "Zinsen", "Bank A", 2.5);
        buchen(db(), "2024-01-01", "Zinsen", "Bank B", -1);
        // One open position and one realised sale per account, with different figures for each, so
        // that a total filtered by the wrong account cannot match by chance.
        for (const auto& [broker, kaufpreis, gv, gebuehr] :
             {std::tuple{"Bank A", 4000.0, 150.0, 6.0}, std::tuple{"Bank B", 2000.0, 50.0, 4.0}}) {
            db().exec("INSERT INTO depot (isin, wertpapier, broker, kaufpreis) VALUES ('DE1', 'X', :B, :K);",
                      {{":B", broker}, {":K", kaufpreis}});
            db().exec("INSERT INTO orderbuch (art, broker, gv, gebuehr) VALUES ('Verkauf', :B, :G, :F);",
                      {{":B", broker}, {":G", gv}, {":F", gebuehr}});
        }
    }
    // The order of these three matters: the session takes its path from the folder and the page
    // holds on to the session. Destruction runs backwards, so the page goes first, while the
    // session and its files still exist.
    test::DataFolder data;
    Session session{data.dir.path()};
    VKPage page{session, nullptr};
    Grid* grid() { return page.grid(); }
    template <typename T> T* child(const char* name) {
        T* w = page.findChild<T*>(QString::fromLatin1(name));
        // A misspelt or renamed control ends the whole test program here instead of crashing later
        // on a null pointer.
        if (!w)
            qFatal("missing control %s", name);
        return w;
    }
    QString label(const char* name) { return child<QLabel>(name)->text(); }
    // Chooses an entry of a filter combo box as the user does.
    void waehle(const char* combo, const QString& text) {
        auto* box = child<QComboBox>(combo);
        const int i = box->findText(text);
        // A failed check leaves only this helper; the calling test runs on with the filter
        // unchanged, but is still reported as failed.
        QVERIFY2(i >= 0, qPrintable(text));
        box->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand.
        Q_EMIT box->activated(i);
    }
    // Takes the displayed texts from the model, from top to bottom, which also works for the
    // hidden id column.
    QStringList spalte(int col) {
        QStringList texts;
        for (int r = 0; r < grid()->gridModel()->rowCount(); ++r)
            texts << grid()->gridModel()->text(r, col);
        return texts;
    }
    // Returns -1 when the booking is not shown. Rows move with every sort, edit or refill, so look
    // the row up again afterwards rather than keep the number.
    int zeileMitId(qint64 id) { return int(spalte(VK_ID).indexOf(QString::number(id))); }
    // Every cell and the totals, to compare what the page shows with a refill.
    QStringList anzeige() {
        // One string per row followed by four label texts, so a single comparison covers order,
        // contents and totals. The labels are read even while hidden, so a stale text behind a
        // year filter would also count as a difference.
        QStringList zeilen;
        for (int r = 0; r < grid()->gridModel()->rowCount(); ++r) {
            QStringList zeile;
            for (int c = VK_Datum; c <= VK_ID; ++c)
                zeile << grid()->gridModel()->text(r, c);
            zeilen << zeile.join('|');
        }
        for (const char* name : {"LabelEinAus", "LabelDiv", "LabelZinsen", "LabelKontenstand2"})
            zeilen << label(name);
        return zeilen;
    }
};

// QIcon has no comparison, so icons are compared by their pixels at one fixed size.
QImage bild(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage();
}

} // namespace

// Qt Test runs the slots in the order declared, with init() and cleanup() around each one, and
// once per row where a slot has a matching _data slot. Each run therefore starts with a fresh
// Fixture and depends on no earlier test.
class TestVKPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::startGuiTest(); }
    void cleanup() { test::endGuiTest(); }
    void cellsFormatsAndColours();
    void totals_data();
    void totals();
    void yearHidesTwoLinesAndFiltersLive();
    void sortByDateTwice();
    void noteEditedInPlaceStoredPasteNot();
    void newBookingThroughPage();
    void editedBookingShowsAsARefillShowsIt_data();
    void editedBookingShowsAsARefillShowsIt();
    void editReselectsMovedBooking();
    void newBookingsJoinAsARefillShowsThem_data();
    void newBookingsJoinAsARefillShowsThem();
    void deleteAsksFirst();
    void nothingToEditOrDelete_data();
    void nothingToEditOrDelete();
};

void TestVKPage::cellsFormatsAndColours() {
    Fixture f;
    const qint64 einzahlung = buchen(f.db(), "2024-03-01", "Einzahlung", "Bank A", 12345.6);
    buchen(f.db(), "2024-03-02", "Dividende", "Bank B", 50, 12.5, "Siemens", "Q1");
    buchen(f.db(), "2024-03-02", "Auszahlung", "Bank A", -500); // same day, entered later
    buchen(f.db(), "2024-03-03 14:30:00", "Zinsen", "Bank B", 0);
    f.page.enter();
    const GridModel* m = f.grid()->gridModel();
    QCOMPARE(m->columnCount(), 9);
    for (int c = 0; c < 9; ++c)
        QCOMPARE(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                 (QStringList{"Datum", "Buchungsart", "Konto", "Betrag", "Steuern", "ISIN", "Wertpapier",
                              "Notiz", "ID"})[c]);
    QVERIFY(f.grid()->isColumnHidden(VK_ID));
    // Newest first; an imported time shows only when it is not midnight.
    QCOMPARE(f.spalte(VK_Datum),
             (QStringList{"03.03.2024 14:30:00", "02.03.2024", "02.03.2024", "01.03.2024"}));
    // Auszahlung stands above Dividende although both fall on 2 March: within a day the booking
    // entered later comes first.
    QCOMPARE(f.spalte(VK_Buchungsart), (QStringList{"Zinsen", "Auszahlung", "Dividende", "Einzahlung"}));
    QCOMPARE(f.spalte(VK_Betrag), (QStringList{"0,00 €", "-500,00 €", "50,00 €", "12.345,60 €"}));
    // A tax of zero leaves its cell empty, while an amount of zero is written out as 0,00 €.
    QCOMPARE(f.spalte(VK_Steuern), (QStringList{"", "", "12,50 €", ""}));
    QCOMPARE(f.spalte(VK_ISIN)[2], QStringLiteral("DESiemens"));
    QCOMPARE(f.spalte(VK_Wertpapier)[2], QStringLiteral("Siemens"));
    QCOMPARE(f.spalte(VK_Notiz)[2], QStringLiteral("Q1"));
    QCOMPARE(f.spalte(VK_ID)[3], QString::number(einzahlung));

    const auto farbe = [&](int row, int col) {
        return m->index(row, col).data(Qt::ForegroundRole).value<QColor>();
    };
    QCOMPARE(farbe(0, VK_Betrag), QColor(0, 0x80, 0)); // zero is green
    QCOMPARE(farbe(1, VK_Betrag), QColor(0xFF, 0, 0));
    QCOMPARE(farbe(3, VK_Betrag), QColor(0, 0x80, 0));
    QCOMPARE(farbe(1, VK_Steuern), QColor(Qt::black));
    QCOMPARE(farbe(1, VK_Buchungsart), QColor(Qt::black));
    // The mask drops the vertical part of the alignment, so only left, right or centred is
    // compared.
    QCOMPARE(m->index(1, VK_Betrag).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
             int(Qt::AlignRight));
    QVERIFY(!m->headerIcon(VK_Notiz).isNull()); // the editable column is marked
    QVERIFY(!m->headerIcon(VK_Datum).isNull());
    // Four bookings and the header at 20 each give (4 + 1) * 20 = 100, the same sum
    // newBookingsJoinAsARefillShowsThem uses.
    QCOMPARE(f.grid()->ruleHeight(), 100);

    // Copy puts the current cell on the clipboard.
    f.grid()->setCurrentIndex(m->index(3, VK_Betrag));
    f.page.MenuItemVKkopierenClick();
    // The clipboard receives the text as displayed, with separators and currency sign, not the
    // stored 12345.6.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("12.345,60 €"));
}

// The expected figures follow from konten(). For all accounts the bookings add up to 10,046.50;
// minus 6,000 purchase prices, plus 200 result, minus 10 order fees gives 4,236.50. The 12.50 tax
// on the dividend is not deducted, neither there nor in the dividend total, and the fee of -5
// counts in the balance but not in the deposits.
void TestVKPage::totals_data() {
    QTest::addColumn<QString>("konto");
    QTest::addColumn<QString>("jahr");
    QTest::addColumn<int>("zeilen");
    QTest::addColumn<QString>("einAus");
    QTest::addColumn<QString>("div");
    QTest::addColumn<QString>("zinsen");
    QTest::addColumn<QString>("kapital"); // empty: the line is hidden
    QTest::addColumn<QString>("kontenstand");
    // Kontenstand = bookings − purchase prices + realised result − order fees.
    QTest::newRow("all") << ""
                         << "" << 6 << "10.000,00 €"
                         << "50,00 €"
                         << "1,50 €"
                         << "6.000,00 €"
                         << "4.236,50 €";
    // 6,000 + 50 + 2.50 = 6,052.50 in bookings, then - 4,000 + 150 - 6 = 2,196.50.
    QTest::newRow("Bank A") << "Bank A"
                            << "" << 3 << "6.000,00 €"
                            << "50,00 €"
                            << "2,50 €"
                            << "4.000,00 €"
                            << "2.196,50 €";
    // 4,000 - 5 - 1 = 3,994 in bookings, then - 2,000 + 50 - 4 = 2,040.
    QTest::newRow("Bank B") << "Bank B"
                            << "" << 3 << "4.000,00 €"
                            << "0,00 €"
                            << "-1,00 €"
                            << "2.000,00 €"
                            << "2.040,00 €";
    // The two interest bookings lie on either side of New Year: the -1 of 2024-01-01 belongs here,
    // the 2.50 of 2023-12-31 to the next row. A year filter that is off by a day at either end
    // changes both totals.
    QTest::newRow("2024") << ""
                          << "2024" << 4 << "4.000,00 €"
                          << "50,00 €"
                          << "-1,00 €"
                          << ""
                          << "";
    QTest::newRow("2023") << ""
                          << "2023" << 2 << "6.000,00 €"
                          << "0,00 €"
                          << "2,50 €"
                          << ""
                          << "";
    // Only the dividend passes both filters, so deposits and interest must fall to zero rather
    // than keep the figures of the unfiltered page.
    QTest::newRow("Bank A 2024") << "Bank A"
                                 << "2024" << 1 << "0,00 €"
                                 << "50,00 €"
                                 << "0,00 €"
                                 << ""
                                 << "";
    QTest::newRow("no match") << ""
                              << "2019" << 0 << "0,00 €"
                              << "0,00 €"
                              << "0,00 €"
                              << ""
                              << "";
}

void TestVKPage::totals() {
    QFETCH(QString, konto);
    QFETCH(QString, jahr);
    QFETCH(int, zeilen);
    Fixture f;
    f.konten();
    f.page.enter();
    // The filters are chosen after enter(), so the page has to react to the choice itself.
    if (!konto.isEmpty())
        f.waehle("DBLookupComboBoxVKkonten", konto);
    if (!jahr.isEmpty())
        f.waehle("ComboBoxVKjahre", jahr);
    QCOMPARE(f.grid()->gridModel()->rowCount(), zeilen);
    if (!konto.isEmpty())
        QVERIFY(!f.spalte(VK_Konto).contains(konto == "Bank A" ? "Bank B" : "Bank A"));
    QTEST(f.label("LabelEinAus"), "einAus");
    QTEST(f.label("LabelDiv"), "div");
    QTEST(f.label("LabelZinsen"), "zinsen");
    QFETCH(QString, kapital);
    QFETCH(QString, kontenstand);
    // isHidden() reports an explicit hide and does not depend on the page being on screen, which
    // isVisible() would. Captions and values are checked separately, as a caption left without its
    // value would look broken.
    QCOMPARE(f.child<QLabel>("LabelInvKapital")->isHidden(), kapital.isEmpty());
    QCOMPARE(f.child<QLabel>("LabelInvKapital2")->isHidden(), kapital.isEmpty());
    QCOMPARE(f.child<QLabel>("LabelKontenstand")->isHidden(), kapital.isEmpty());
    QCOMPARE(f.child<QLabel>("LabelKontenstand2")->isHidden(), kapital.isEmpty());
    if (!kapital.isEmpty()) {
        QCOMPARE(f.label("LabelInvKapital2"), kapital);
        QCOMPARE(f.label("LabelKontenstand2"), kontenstand);
    }
}

// One long sequence in which each step builds on the filters left by the one before: year, then
// account, re-entry, change of database, and finally the two buttons that clear a filter each.
void TestVKPage::yearHidesTwoLinesAndFiltersLive() {
    Fixture f;
    f.konten();
    f.page.enter();
    auto* konten = f.child<QComboBox>("DBLookupComboBoxVKkonten");
    auto* jahre = f.child<QComboBox>("ComboBoxVKjahre");
    QCOMPARE(konten->count(), 2);
    QCOMPARE(jahre->count(), 13);
    QCOMPARE(jahre->itemText(0), QStringLiteral("2018"));
    // No filter is shown as no selection; the list has no entry of its own for all accounts.
    QCOMPARE(konten->currentIndex(), -1);

    f.waehle("ComboBoxVKjahre", "2024");
    QVERIFY(f.child<QLabel>("LabelKontenstand2")->isHidden());
    QVERIFY(f.child<QLabel>("LabelInvKapital")->isHidden());
    f.waehle("DBLookupComboBoxVKkonten", "Bank B");
    QCOMPARE(f.page.kontoFilter(), QStringLiteral("Bank B"));
    QCOMPARE(f.page.jahrFilter(), QStringLiteral("2024"));
    QCOMPARE(f.spalte(VK_Buchungsart), (QStringList{"Gebühren", "Einzahlung", "Zinsen"}));

    // Entering the page again applies both filters and shows them.
    f.page.enter();
    QCOMPARE(f.grid()->gridModel()->rowCount(), 3);
    QCOMPARE(konten->currentText(), QStringLiteral("Bank B"));
    QCOMPARE(jahre->currentText(), QStringLiteral("2024"));

    // Another database: the account filter goes, the year stays.
    f.page.databaseOpened();
    f.page.enter();
    QCOMPARE(f.page.kontoFilter(), QString());
    QCOMPARE(konten->currentText(), QString());
    QCOMPARE(jahre->currentText(), QStringLiteral("2024"));
    // With the account filter gone, the four bookings of 2024 from both accounts remain.
    QCOMPARE(f.grid()->gridModel()->rowCount(), 4);
    QVERIFY(f.child<QLabel>("LabelKontenstand")->isHidden());

    f.child<QPushButton>("BitBtnVKalleJahre")->click();
    QCOMPARE(f.page.jahrFilter(), QString());
    QCOMPARE(jahre->currentText(), QString());
    // The account filter was already dropped by databaseOpened(), so clearing the year brings back
    // all six bookings and, with them, the capital and balance lines.
    QCOMPARE(f.grid()->gridModel()->rowCount(), 6);
    QVERIFY(!f.child<QLabel>("LabelKontenstand")->isHidden());
    QVERIFY(!f.child<QLabel>("LabelInvKapital2")->isHidden());
    QCOMPARE(f.label("LabelKontenstand2"), QStringLiteral("4.236,50 €"));

    f.waehle("DBLookupComboBoxVKkonten", "Bank A");
    QCOMPARE(f.grid()->gridModel()->rowCount(), 3);
    f.child<QPushButton>("BitBtnVKalleKonten")->click();
    QCOMPARE(f.page.kontoFilter(), QString());
    QCOMPARE(konten->currentText(), QString());
    QCOMPARE(f.grid()->gridModel()->rowCount(), 6);
}

void TestVKPage::sortByDateTwice() {
    Fixture f;
    // Forty bookings a week apart: the last lies 39 * 7 = 273 days after 1 January, which is 1
    // October 2023.
    for (int i = 0; i < 40; ++i)
        buchen(f.db(), QDate(2023, 1, 1).addDays(i * 7).toString("yyyy-MM-dd"), "Einzahlung", "Bank A",
               i + 1);
    f.page.enter();
    const QImage ab = bild(QIcon(":/resources/sort_desc.svg"));
    const QImage auf = bild(QIcon(":/resources/sort_asc.svg"));
    // Guards the icon checks below. Were both images equal, for example because neither resource
    // loaded, those checks would pass whatever the header showed.
    QVERIFY(ab != auf);
    const GridModel* m = f.grid()->gridModel();
    QCOMPARE(m->text(0, VK_Datum), QStringLiteral("01.10.2023"));
    QCOMPARE(bild(m->headerIcon(VK_Datum)), ab);
    QCOMPARE(f.grid()->ruleHeight(), 626);

    QHeaderView* titel = f.grid()->horizontalHeader();
    // Emitting the header's signal stands in for a mouse click and needs no visible window.
    Q_EMIT titel->sectionClicked(VK_Datum);
    QCOMPARE(m->text(0, VK_Datum), QStringLiteral("01.01.2023"));
    QCOMPARE(m->text(39, VK_Datum), QStringLiteral("01.10.2023"));
    QCOMPARE(bild(m->headerIcon(VK_Datum)), auf);
    QVERIFY(!m->headerIcon(VK_Notiz).isNull());
    // The height changes with the sort direction, 641 here against 626 newest first, although the
    // number of rows stays the same.
    QCOMPARE(f.grid()->ruleHeight(), 641);
    QCOMPARE(m->rowCount(), 40);

    Q_EMIT titel->sectionClicked(VK_Betrag); // other titles do nothing
    QCOMPARE(m->text(0, VK_Datum), QStringLiteral("01.01.2023"));

    Q_EMIT titel->sectionClicked(VK_Datum);
    QCOMPARE(m->text(0, VK_Datum), QStringLiteral("01.10.2023"));
    QCOMPARE(bild(m->headerIcon(VK_Datum)), ab);

    // Sorted oldest first, then a year is chosen: newest first again.
    Q_EMIT titel->sectionClicked(VK_Datum);
    f.waehle("ComboBoxVKjahre", "2023");
    QCOMPARE(m->text(0, VK_Datum), QStringLiteral("01.10.2023"));
    QCOMPARE(bild(m->headerIcon(VK_Datum)), ab);
    QCOMPARE(f.grid()->ruleHeight(), 626);
}

void TestVKPage::noteEditedInPlaceStoredPasteNot() {
    Fixture f;
    const qint64 alt = buchen(f.db(), "2024-01-01", "Einzahlung", "Bank A", 100, 0, {}, "alt");
    const qint64 neu = buchen(f.db(), "2024-02-01", "Einzahlung", "Bank A", 200, 0, {}, "bleibt");
    f.page.resize(1300, 700);
    // Editing in place needs keyboard focus, and focusWidget() is null unless a window of the
    // application is active; hence the shown page and the wait.
    f.page.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.page));
    f.page.enter();
    const GridModel* m = f.grid()->gridModel();
    for (int c = VK_Datum; c <= VK_ID; ++c)
        QCOMPARE(bool(m->flags(m->index(0, c)) & Qt::ItemIsEditable), c == VK_Notiz);

    // Typing into the note cell and leaving it with Enter stores the note at once.
    const int zeile = f.zeileMitId(alt);
    f.grid()->setCurrentIndex(m->index(zeile, VK_Notiz));
    QTest::keyClick(f.grid(), Qt::Key_F2);
    // F2 opens the cell editor, which takes the focus. If the cell did not open, the cast gives
    // null and the test stops before typing into nothing.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    // Typing over the selection replaces "alt" instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, "Gehalt Januar");
    QTest::keyClick(editor, Qt::Key_Return);
    // Polls while events are processed, since the editor may commit only after the key press has
    // returned.
    QTRY_COMPARE(f.db().value("SELECT notiz FROM konto WHERE id = :ID;", {{":ID", alt}}).toString(),
                 QStringLiteral("Gehalt Januar"));
    QCOMPARE(m->text(zeile, VK_Notiz), QStringLiteral("Gehalt Januar"));
    // The other booking's note must survive, which shows that the update was limited to one id.
    QCOMPARE(f.db().value("SELECT notiz FROM konto WHERE id = :ID;", {{":ID", neu}}).toString(),
             QStringLiteral("bleibt"));

    // Pasting changes the screen only, in the note column as in any other.
    QApplication::clipboard()->setText("eingefügt");
    const int andere = f.zeileMitId(neu);
    for (int col : {int(VK_Notiz), int(VK_Betrag)}) {
        f.grid()->setCurrentIndex(m->index(andere, col));
        f.page.MenuItemVKeinfuegenClick();
        QCOMPARE(m->text(andere, col), QStringLiteral("eingefügt"));
    }
    const auto r = f.db().rows("SELECT notiz, betrag FROM konto WHERE id = :ID;", {{":ID", neu}});
    QCOMPARE(r[0][0].toString(), QStringLiteral("bleibt"));
    QCOMPARE(r[0][1].toDouble(), 200.0);
    // Refilling from the database discards the pasted texts, note and amount alike.
    f.page.enter();
    QCOMPARE(m->text(f.zeileMitId(neu), VK_Notiz), QStringLiteral("bleibt"));
    QCOMPARE(m->text(f.zeileMitId(neu), VK_Betrag), QStringLiteral("200,00 €"));

    // An editor still open when the page goes down commits into the grid only.
    f.grid()->setCurrentIndex(m->index(0, VK_Notiz));
    QTest::keyClick(f.grid(), Qt::Key_F2);
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    // The test ends with the editor open on purpose: the Fixture is now destroyed, and the page
    // has to close the editor without failing.
    QTest::keyClicks(QApplication::focusWidget(), "offen");
}

void TestVKPage::newBookingThroughPage() {
    Fixture f;
    f.konten();
    f.page.enter();
    // The object must exist before the click, because the click does not return until the dialog
    // is closed. The function given here then runs on the open dialog.
    test::ModalDialog dlg1([](QDialog* d) {
        QCOMPARE(d->findChild<QComboBox*>("DBLookupComboBoxVKneuKonto")->currentText(),
                 QStringLiteral("Bank A"));
        d->findChild<QDateEdit*>("DateEditVKneu")->setDate(QDate(2025, 1, 2));
        d->findChild<QComboBox*>("DBLookupComboBoxVKneuBuchungsart")->setCurrentText("Auszahlung");
        // Entered without a sign; the booking kind Auszahlung makes it -1000 in the grid.
        d->findChild<DecimalEdit*>("FloatSpinEditExVKneuBetrag")->setText("1000");
        d->findChild<QPushButton*>("BitBtnVKneuSpeichern")->click();
    });
    f.child<QPushButton>("BitBtnVKneu")->click();
    // The checks inside the function count only if it ran, so this must hold as well.
    QVERIFY(dlg1.seen());
    QCOMPARE(f.grid()->gridModel()->rowCount(), 7);
    QCOMPARE(f.grid()->gridModel()->text(0, VK_Betrag), QStringLiteral("-1.000,00 €"));
    // Deposits fall from 10,000 to 9,000 and the balance from 4,236.50 to 3,236.50, so both labels
    // follow the new booking.
    QCOMPARE(f.label("LabelEinAus"), QStringLiteral("9.000,00 €"));
    QCOMPARE(f.label("LabelKontenstand2"), QStringLiteral("3.236,50 €"));
}

void TestVKPage::newBookingsJoinAsARefillShowsThem_data() {
    QTest::addColumn<QString>("konto");
    QTest::addColumn<QString>("jahr");
    QTest::newRow("no filter") << QString() << QString();
    QTest::newRow("account") << "Bank A" << QString();
    QTest::newRow("account and year") << "Bank A"
                                      << "2024";
}

// Only the new bookings are read after the dialog; the page must then show
// exactly what a refill shows.
void TestVKPage::newBookingsJoinAsARefillShowsThem() {
    QFETCH(QString, konto);
    QFETCH(QString, jahr);
    Fixture f;
    f.konten();
    f.page.enter();
    if (!konto.isEmpty())
        f.waehle("DBLookupComboBoxVKkonten", konto);
    if (!jahr.isEmpty())
        f.waehle("ComboBoxVKjahre", jahr);
    f.page.enter();
    f.grid()->selectGridRow(1);
    // These four are written past the page, as if a dialog had stored them, and their dates call
    // for places at the top, in the middle and at the end. With Bank A chosen the Bank B booking
    // must stay out; with 2024 as well, only the first may appear.
    buchen(f.db(), "2024-05-02", "Einzahlung", "Bank A", 70);  // the same day as a booking shown
    buchen(f.db(), "2023-06-15", "Zinsen", "Bank A", 1.25);    // between two
    buchen(f.db(), "2025-01-01", "Auszahlung", "Bank B", -20); // newest, another account
    buchen(f.db(), "2019-01-01", "Einzahlung", "Bank A", 5);   // oldest
    f.page.neueBuchungenZeigen();
    const QStringList nachgezogen = f.anzeige();
    // Selection and contents are taken before enter(), which refills the grid and would otherwise
    // hide a difference.
    const int auswahl = f.grid()->selectedRow();
    f.page.enter();
    QCOMPARE(nachgezogen, f.anzeige());
    QCOMPARE(auswahl, f.grid()->selectedRow());
    // Without a filter 6 + 4 = 10 bookings give 220; for Bank A 3 + 3 = 6 give 140; for Bank A in
    // 2024 1 + 1 = 2 give 60.
    QCOMPARE(f.grid()->ruleHeight(), (f.grid()->gridModel()->rowCount() + 1) * 20);
}

// An empty date or account means the dialog's field is left as it is. Each row therefore changes
// only what its name says, besides the amount, which the test always changes.
void TestVKPage::editedBookingShowsAsARefillShowsIt_data() {
    QTest::addColumn<QString>("konto");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("neuesKonto");
    QTest::newRow("older date") << QString() << "2023-06-01" << QString();
    QTest::newRow("newest date") << QString() << "2025-03-01" << QString();
    QTest::newRow("same date, other amount") << QString() << QString() << QString();
    // The booking drops from the second to the third of four Bank A rows, one day above the oldest
    // of 2023-01-10.
    QTest::newRow("filtered, stays") << "Bank A"
                                     << "2023-01-11" << QString();
    QTest::newRow("filtered, leaves the filter") << "Bank A" << QString() << "Bank B";
}

// After an edit only the edited booking is read again; the page must then
// show exactly what a refill shows.
void TestVKPage::editedBookingShowsAsARefillShowsIt() {
    QFETCH(QString, konto);
    QFETCH(QString, datum);
    QFETCH(QString, neuesKonto);
    Fixture f;
    f.konten();
    f.page.enter();
    if (!konto.isEmpty())
        f.waehle("DBLookupComboBoxVKkonten", konto);
    // Dated between the existing bookings, so it starts in the middle of the list and can move
    // either way. It reaches the grid only with the following enter().
    const qint64 id = buchen(f.db(), "2024-03-03", "Einzahlung", "Bank A", 10);
    f.page.enter();
    f.grid()->selectGridRow(f.zeileMitId(id));
    test::ModalDialog dialog([&](QDialog* d) {
        if (!datum.isEmpty())
            d->findChild<QDateEdit*>("DateEditVKedit")->setDate(QDate::fromString(datum, Qt::ISODate));
        if (!neuesKonto.isEmpty())
            d->findChild<QComboBox*>("DBLookupComboBoxVKeditKonto")->setCurrentText(neuesKonto);
        d->findChild<DecimalEdit*>("FloatSpinEditExVKeditBetrag")->setText("777");
        d->findChild<QPushButton*>("BitBtnVKeditSpeichern")->click();
    });
    f.page.MenuItemVKbearbeitenClick();
    QVERIFY(dialog.seen());
    QCOMPARE(f.db().value("SELECT betrag FROM konto WHERE id = :ID;", {{":ID", id}}).toDouble(), 777.0);
    // The stored account is now Bank B while the filter still says Bank A, so the row has to
    // vanish from the grid.
    if (!neuesKonto.isEmpty())
        QCOMPARE(f.zeileMitId(id), -1); // the account filter no longer selects it
    const QStringList nachgezogen = f.anzeige();
    const qint64 ausgewaehlt = f.grid()->selectedId();
    f.page.enter();
    // The selection is set again by hand because only contents are compared next; what the edit
    // itself left selected was saved above.
    f.grid()->selectId(id);
    QCOMPARE(nachgezogen, f.anzeige());
    // A booking that left the filter has no row to select, so nothing is expected of the selection
    // then.
    if (f.zeileMitId(id) >= 0)
        QCOMPARE(ausgewaehlt, id);
}

void TestVKPage::editReselectsMovedBooking() {
    Fixture f;
    const qint64 a = buchen(f.db(), "2024-03-01", "Einzahlung", "Bank A", 100);
    const qint64 b = buchen(f.db(), "2024-02-01", "Einzahlung", "Bank A", 200);
    const qint64 c = buchen(f.db(), "2024-01-01", "Dividende", "Bank B", 30, 0, "Siemens");
    f.page.enter();
    QCOMPARE(f.zeileMitId(a), 0);

    // "Schließen" stores nothing; the page is refilled all the same.
    f.grid()->selectGridRow(f.zeileMitId(b));
    // Changes the model only and so serves as a marker: if the text is gone after the dialog was
    // cancelled, the page was read from the database again.
    f.grid()->gridModel()->setText(f.zeileMitId(b), VK_Notiz, "nur am Schirm");
    test::ModalDialog dlg2([](QDialog* d) { d->findChild<QPushButton*>("BitBtnVKeditAbbrechen")->click(); });
    f.page.MenuItemVKbearbeitenClick();
    QVERIFY(dlg2.seen());
    QCOMPARE(f.grid()->gridModel()->text(f.zeileMitId(b), VK_Notiz), QString());
    QCOMPARE(f.grid()->selectedId(), b);

    // The newest booking gets the oldest date: it moves to the end and stays selected.
    f.grid()->selectGridRow(f.zeileMitId(a));
    test::ModalDialog dlg3([](QDialog* d) {
        QCOMPARE(d->findChild<DecimalEdit*>("FloatSpinEditExVKeditBetrag")->text(), QStringLiteral("100,00"));
        d->findChild<QDateEdit*>("DateEditVKedit")->setDate(QDate(2023, 12, 24));
        d->findChild<QPushButton*>("BitBtnVKeditSpeichern")->click();
    });
    f.child<QPushButton>("BitBtnVKbearbeiten")->click();
    QVERIFY(dlg3.seen());
    QCOMPARE(f.db().value("SELECT datum FROM konto WHERE id = :ID;", {{":ID", a}}).toString(),
             QStringLiteral("2023-12-24"));
    // After the move b (February) leads, c (January) follows and a, now dated December 2023, is
    // last at row 2.
    QCOMPARE(f.spalte(VK_ID), (QStringList{QString::number(b), QString::number(c), QString::number(a)}));
    QCOMPARE(f.grid()->selectedRow(), 2);
    QCOMPARE(f.grid()->selectedId(), a);
}

void TestVKPage::deleteAsksFirst() {
    Fixture f;
    f.konten();
    f.page.enter();
    // The id is kept now because the row number points to another booking once this one is
    // deleted.
    const qint64 id = f.grid()->gridModel()->text(0, VK_ID).toLongLong(); // the fee of -5 (newest)
    f.grid()->selectGridRow(0);
    // The scripted answer is no, so the question must appear and all six bookings must remain.
    Prompts::startScript({false});
    f.child<QPushButton>("BitBtnVKloeschen")->click();
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown()[0].kind, QStringLiteral("ask"));
    QCOMPARE(Prompts::shown()[0].caption, QStringLiteral("Wertwacht"));
    QCOMPARE(Prompts::shown()[0].text,
             QStringLiteral("Möchten Sie den gewählten Datensatz wirklich löschen?"));
    QCOMPARE(f.db().value("SELECT COUNT(*) FROM konto;").toInt(), 6);

    Prompts::startScript({true});
    // Uses the menu handler where the first attempt used the button, and relies on row 0 still
    // being selected after the refusal.
    f.page.MenuItemVKloeschenClick();
    QCOMPARE(f.db().value("SELECT COUNT(*) FROM konto WHERE id = :ID;", {{":ID", id}}).toInt(), 0);
    QCOMPARE(f.db().value("SELECT COUNT(*) FROM konto;").toInt(), 5);
    QCOMPARE(f.grid()->gridModel()->rowCount(), 5);
    // Removing a fee of -5 raises the balance from 4,236.50 to 4,241.50.
    QCOMPARE(f.label("LabelKontenstand2"), QStringLiteral("4.241,50 €")); // the fee is gone
}

void TestVKPage::nothingToEditOrDelete_data() {
    QTest::addColumn<bool>("andereBuchungen");
    QTest::newRow("no booking at all") << false;
    QTest::newRow("filter leaves the grid empty") << true;
}

void TestVKPage::nothingToEditOrDelete() {
    QFETCH(bool, andereBuchungen);
    Fixture f;
    if (andereBuchungen) {
        f.konten();
        // Set before enter(), so the very first fill is already filtered; konten() has no booking
        // in 2019.
        f.page.setJahrFilter("2019");
    }
    f.page.enter();
    QCOMPARE(f.grid()->gridModel()->rowCount(), 0);
    // No dialog and no question: either would be flagged.
    test::ModalDialog keinDialog([](QDialog*) {});
    // Empties the record, so the count below covers just the two calls that follow, one message
    // from each.
    Prompts::clearShown();
    f.page.MenuItemVKbearbeitenClick();
    f.page.MenuItemVKloeschenClick();
    QVERIFY(!test::dialogOffen());
    QVERIFY(!keinDialog.seen());
    QCOMPARE(Prompts::shown().size(), 2);
    for (const Prompts::Shown& s : Prompts::shown()) {
        QCOMPARE(s.kind, QStringLiteral("info"));
        QCOMPARE(s.caption, QStringLiteral("Wertwacht"));
        QCOMPARE(s.text, QStringLiteral("Kein Datensatz zum löschen/bearbeiten vorhanden!"));
    }
    // The bookings outside the filter must survive a delete that had no row to act on.
    QCOMPARE(f.db().value("SELECT COUNT(*) FROM konto;").toInt(), andereBuchungen ? 6 : 0);
}

// The application object has to exist before any widget, and German is installed before the tests
// run because they compare German dates, amounts and texts. The result of qExec becomes the exit
// code, which is nonzero when a test fails.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installGerman(app);
    TestVKPage t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_vkpage.moc"
