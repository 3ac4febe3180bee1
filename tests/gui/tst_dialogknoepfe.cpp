// The buttons of the data dialogs run the dialogs' named handlers: a
// button's click reaches its handler, and with that connection taken away
// the button does nothing, so no second door bypasses the handler.
#include "accounts/Buchung.h"
#include "buch/Session.h"
#include "common/Clock.h"
#include "depot/DepotRows.h"
#include "dialogs/TForm_BrokerNeu.h"
#include "dialogs/TForm_DepotDividende.h"
#include "dialogs/TForm_DepotEdit.h"
#include "dialogs/TForm_DepotKauf.h"
#include "dialogs/TForm_DepotKaufOpt.h"
#include "dialogs/TForm_DepotSplit.h"
#include "dialogs/TForm_DepotVerkauf.h"
#include "dialogs/TForm_DepotZukauf.h"
#include "dialogs/TForm_OBedit.h"
#include "dialogs/TForm_SparEdit.h"
#include "dialogs/TForm_SparExec.h"
#include "dialogs/TForm_SparNeu.h"
#include "dialogs/TForm_SparResume.h"
#include "dialogs/TForm_VKedit.h"
#include "dialogs/TForm_VKneu.h"
#include "dialogs/TForm_WPneu.h"
#include "GuiHelpers.h"
#include "savings/Sparplan.h"
#include "TestDb.h"

#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace ww;
using test::feld;

namespace {

// The book that the dialogs of one data row work on. It must outlive them, because they are made
// from its session or database.
struct Umgebung {
    Umgebung() : session(data.dir.path()) {
        // The order matters: the database is connected before tables and rows are put in, and the
        // standard broker is refreshed once the book has been filled.
        session.connect(data.dbPath());
        test::buchAnlegen(session.db());
        session.refreshStandardBroker();
        session.db().exec("INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, "
                          "steuern, preis, gv, "
                          "gvp, broker) VALUES ('2024-01-10 10:00', 'Kauf', 'DE000BASF111', 'BASF SE', "
                          "'Aktie', 10, 17.5, 1, "
                          "0, 175, 0, 0, 'Comdirect');");
        // Read straight after the insert, since a further insert on this connection would replace
        // the id. obEdit() opens this order.
        orderId = session.db().lastInsertId();
    }
    // data stands before session because members are built in this order and session takes its
    // folder from data. They are destroyed in reverse, so the session ends while the folder still
    // exists.
    test::DataFolder data;
    Session session;
    qint64 orderId = 0;
};

// A position built by hand, not read from the book. It agrees with the order in Umgebung: 10 ×
// 17.5 = 175.
DepotPosition basf() {
    DepotPosition p;
    p.id = 1;
    p.wertpapier = QStringLiteral("BASF SE");
    p.isin = QStringLiteral("DE000BASF111");
    p.typ = QStringLiteral("Aktie");
    p.stueck = 10;
    p.kaufkurs = 17.5;
    p.kaufpreis = 175;
    p.broker = QStringLiteral("Comdirect");
    return p;
}

Sparplan plan() {
    Sparplan p;
    p.id = 1;
    p.wp = QStringLiteral("BASF SE");
    p.typ = QStringLiteral("Aktie");
    p.isin = QStringLiteral("DE000BASF111");
    p.intervall = QStringLiteral("monatlich");
    p.tag = QStringLiteral(" 01.");
    p.betrag = 50;
    // The same plan serves for editing, executing and resuming; being paused makes it a fitting
    // one for TForm_SparResume.
    p.status = SparStatus::Pausiert;
    p.broker = QStringLiteral("Comdirect");
    return p;
}

using Fabrik = std::function<std::unique_ptr<QDialog>(Umgebung&)>;

// One button of one dialog: how the dialog is made, and the connection of
// the button's click to its handler taken away (true when it was there).
struct Tuer {
    // A factory and not a finished dialog, because the data rows are built before any Umgebung
    // exists and each test opens the dialog twice.
    Fabrik oeffnen;
    std::function<bool(QPushButton*, QDialog*)> trennen;
};

// D is deduced from the handler, so the cast is valid only for a dialog of that class: the factory
// in the same Tuer must make it.
template <class D> std::function<bool(QPushButton*, QDialog*)> trenne(void (D::*handler)()) {
    return [handler](QPushButton* b, QDialog* d) {
        // Only a direct connection from clicked to exactly this handler is removed. If the click
        // is wired in another way, for example through a lambda, disconnect() returns false and
        // the test fails.
        return QObject::disconnect(b, &QPushButton::clicked, static_cast<D*>(d), handler);
    };
}

// A dialog made as its page makes it: from the session (or its book) and
// what else it is opened for.
template <class Dialog, class... Args> Fabrik ausSitzung(Args... args) {
    // The arguments are captured by copy because the factory is called long after the data
    // function has returned. The nullptr parent leaves the unique_ptr as the dialog's only owner.
    return [=](Umgebung& u) { return std::make_unique<Dialog>(u.session, args..., nullptr); };
}
template <class Dialog, class... Args> Fabrik ausBuch(Args... args) {
    // Works like ausSitzung, for dialogs whose constructor takes the database in place of the
    // session.
    return [=](Umgebung& u) { return std::make_unique<Dialog>(u.session.db(), args..., nullptr); };
}

Fabrik kauf() {
    return ausSitzung<TForm_DepotKauf>();
}
Fabrik kaufOpt() {
    return ausSitzung<TForm_DepotKaufOpt>();
}
Fabrik zukauf() {
    return ausSitzung<TForm_DepotZukauf>(basf());
}
Fabrik verkauf() {
    return ausSitzung<TForm_DepotVerkauf>(basf());
}
Fabrik split() {
    return ausSitzung<TForm_DepotSplit>(basf());
}
Fabrik depotEdit() {
    return ausSitzung<TForm_DepotEdit>(basf());
}
Fabrik obEdit() {
    // Written out because the order's id exists only once an Umgebung does, whereas ausSitzung
    // would have to copy it when the data row is built.
    return [](Umgebung& u) { return std::make_unique<TForm_OBedit>(u.session, u.orderId, nullptr); };
}
Fabrik vkNeu() {
    return ausSitzung<TForm_VKneu>();
}
Fabrik vkEdit() {
    // An empty booking is enough, as this dialog is only opened and closed here.
    return ausSitzung<TForm_VKedit>(Buchung{});
}
Fabrik dividende() {
    return ausBuch<TForm_DepotDividende>(QStringLiteral("BASF SE"), QStringLiteral("DE000BASF111"),
                                         QStringLiteral("Comdirect"));
}
Fabrik sparNeu() {
    return ausSitzung<TForm_SparNeu>();
}
Fabrik sparEdit() {
    return ausSitzung<TForm_SparEdit>(plan());
}
Fabrik sparResume() {
    return ausSitzung<TForm_SparResume>(plan());
}
Fabrik sparExec() {
    return ausSitzung<TForm_SparExec>(plan());
}
Fabrik brokerNeu() {
    return ausBuch<TForm_BrokerNeu>();
}
Fabrik wpNeu() {
    return ausBuch<TForm_WPneu>();
}

} // namespace

// Lets QTest hold a Tuer in a data column. It has to stand outside the unnamed namespace and
// before the first use of the type as a column.
Q_DECLARE_METATYPE(Tuer)

class TestDialogKnoepfe final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        test::startGuiTest();
        // The fixed time keeps whatever is read from Clock independent of the day of the run.
        Clock::set(QDateTime(QDate(2024, 3, 15), QTime(9, 5, 30)));
    }
    void cleanup() { test::endGuiTest(); }
    void schliessenLaeuftUeberDenHandler_data();
    void schliessenLaeuftUeberDenHandler();
    void speichernLaeuftUeberDenHandler_data();
    void speichernLaeuftUeberDenHandler();
};

void TestDialogKnoepfe::schliessenLaeuftUeberDenHandler_data() {
    // The columns must come in the order in which each row streams its values: first the Tuer,
    // then the button's object name. Factory, handler and name must all belong to the same dialog.
    QTest::addColumn<Tuer>("tuer");
    QTest::addColumn<QString>("knopf");
    QTest::newRow("Kauf") << Tuer{kauf(), trenne(&TForm_DepotKauf::BitBtnDepotKaufAbbrechenClick)}
                          << "BitBtnDepotKaufAbbrechen";
    QTest::newRow("Kauf (opt.)") << Tuer{kaufOpt(),
                                         trenne(&TForm_DepotKaufOpt::BitBtnDepotKaufOptAbbrechenClick)}
                                 << "BitBtnDepotKaufOptAbbrechen";
    QTest::newRow("Zukauf") << Tuer{zukauf(), trenne(&TForm_DepotZukauf::BitBtnDepotZukaufAbbrechenClick)}
                            << "BitBtnDepotZukaufAbbrechen";
    QTest::newRow("Verkauf") << Tuer{verkauf(), trenne(&TForm_DepotVerkauf::BitBtnDepotVerkaufAbbrechenClick)}
                             << "BitBtnDepotVerkaufAbbrechen";
    // The split dialog's button and handler carry the sale's names, so only the class tells this
    // row from the one above.
    QTest::newRow("Split") << Tuer{split(), trenne(&TForm_DepotSplit::BitBtnDepotVerkaufAbbrechenClick)}
                           << "BitBtnDepotVerkaufAbbrechen";
    QTest::newRow("Position") << Tuer{depotEdit(), trenne(&TForm_DepotEdit::BitBtnDepotEditAbbrechenClick)}
                              << "BitBtnDepotEditAbbrechen";
    QTest::newRow("Order") << Tuer{obEdit(), trenne(&TForm_OBedit::BitBtnOBeditAbbrechenClick)}
                           << "BitBtnOBeditAbbrechen";
    QTest::newRow("Buchung neu") << Tuer{vkNeu(), trenne(&TForm_VKneu::BitBtnVKneuAbbrechenClick)}
                                 << "BitBtnVKneuAbbrechen";
    QTest::newRow("Buchung bearbeiten")
        << Tuer{vkEdit(), trenne(&TForm_VKedit::BitBtnVKeditAbbrechenClick)} << "BitBtnVKeditAbbrechen";
    QTest::newRow("Dividende") << Tuer{dividende(),
                                       trenne(&TForm_DepotDividende::BitBtnDepotDivAbbrechenClick)}
                               << "BitBtnDepotDivAbbrechen";
    QTest::newRow("Sparplan neu") << Tuer{sparNeu(), trenne(&TForm_SparNeu::BitBtnSparNeuAbbrechenClick)}
                                  << "BitBtnSparNeuAbbrechen";
    QTest::newRow("Sparplan ändern") << Tuer{sparEdit(),
                                             trenne(&TForm_SparEdit::BitBtnSparEditAbbrechenClick)}
                                     << "BitBtnSparEditAbbrechen";
    QTest::newRow("Sparplan aktivieren")
        << Tuer{sparResume(), trenne(&TForm_SparResume::BitBtnSparResumeAbbrechenClick)}
        << "BitBtnSparResumeAbbrechen";
    QTest::newRow("Sparplan ausführen")
        << Tuer{sparExec(), trenne(&TForm_SparExec::BitBtnSparExecAbbrechenClick)}
        << "BitBtnSparExecAbbrechen";
    QTest::newRow("Broker") << Tuer{brokerNeu(), trenne(&TForm_BrokerNeu::BitBtnBrokerNeuAbbrechenClick)}
                            << "BitBtnBrokerNeuAbbrechen";
    QTest::newRow("Wertpapier") << Tuer{wpNeu(), trenne(&TForm_WPneu::BitBtnWPNeuAbbrechenClick)}
                                << "BitBtnWPNeuAbbrechen";
}

void TestDialogKnoepfe::schliessenLaeuftUeberDenHandler() {
    QFETCH(Tuer, tuer);
    QFETCH(QString, knopf);
    // Declared before the dialogs, so it is destroyed after them.
    Umgebung u;
    {
        // "Schließen" closes without saving.
        const auto d = tuer.oeffnen(u);
        test::zeigen(d.get());
        feld<QPushButton>(d.get(), knopf)->click();
        QVERIFY(!d->isVisible());
        // A fresh dialog's result is Rejected as well, so it is the check on visibility that
        // proves the closing. This one rules out that the dialog was accepted.
        QCOMPARE(d->result(), int(QDialog::Rejected));
    }
    // Without its handler the button does nothing: the handler is its only door.
    const auto d = tuer.oeffnen(u);
    test::zeigen(d.get());
    QPushButton* b = feld<QPushButton>(d.get(), knopf);
    // The return value matters: if no connection was removed, the click below would say nothing
    // about the handler.
    QVERIFY(tuer.trennen(b, d.get()));
    b->click();
    // Still open, so no second connection closes the dialog.
    QVERIFY(d->isVisible());
    QVERIFY(Prompts::shown().isEmpty());
}

// A dialog belongs in this table only if saving it just as it opens is refused with exactly one
// message, since the test types nothing in.
void TestDialogKnoepfe::speichernLaeuftUeberDenHandler_data() {
    QTest::addColumn<Tuer>("tuer");
    QTest::addColumn<QString>("knopf");
    QTest::newRow("Kauf") << Tuer{kauf(), trenne(&TForm_DepotKauf::BitBtnDepotKaufSpeichernClick)}
                          << "BitBtnDepotKaufSpeichern";
    QTest::newRow("Kauf (opt.)") << Tuer{kaufOpt(),
                                         trenne(&TForm_DepotKaufOpt::BitBtnDepotKaufOptSpeichernClick)}
                                 << "BitBtnDepotKaufOptSpeichern";
    QTest::newRow("Zukauf") << Tuer{zukauf(), trenne(&TForm_DepotZukauf::BitBtnDepotZukaufSpeichernClick)}
                            << "BitBtnDepotZukaufSpeichern";
    QTest::newRow("Sparplan neu") << Tuer{sparNeu(), trenne(&TForm_SparNeu::BitBtnSparNeuSpeichernClick)}
                                  << "BitBtnSparNeuSpeichern";
    QTest::newRow("Sparplan ändern") << Tuer{sparEdit(),
                                             trenne(&TForm_SparEdit::BitBtnSparEditSpeichernClick)}
                                     << "BitBtnSparEditSpeichern";
    QTest::newRow("Sparplan aktivieren")
        << Tuer{sparResume(), trenne(&TForm_SparResume::BitBtnSparResumeSpeichernClick)}
        << "BitBtnSparResumeSpeichern";
}

void TestDialogKnoepfe::speichernLaeuftUeberDenHandler() {
    QFETCH(Tuer, tuer);
    QFETCH(QString, knopf);
    Umgebung u;
    {
        // The empty or zero amounts are refused with a message; the dialog stays.
        const auto d = tuer.oeffnen(u);
        test::zeigen(d.get());
        // The click comes right after opening, so the handler sees the dialog's starting values.
        feld<QPushButton>(d.get(), knopf)->click();
        QVERIFY(d->isVisible());
        // Exactly one message: none would mean that the handler did not run or did not refuse, two
        // that the click was handled twice or the checks went on after the first refusal.
        QCOMPARE(Prompts::shown().size(), 1);
    }
    // The messages are collected across dialogs, so the one from the first half must go before the
    // second half can expect none.
    Prompts::clearShown();
    // Without its handler the button does nothing: no check, no message.
    const auto d = tuer.oeffnen(u);
    test::zeigen(d.get());
    QPushButton* b = feld<QPushButton>(d.get(), knopf);
    // As in the closing test, this fails unless the click was connected straight to the handler.
    QVERIFY(tuer.trennen(b, d.get()));
    b->click();
    QVERIFY(d->isVisible());
    // An empty list shows that no other connection started the check. Visibility alone could not
    // tell, as the dialog stays open after a refusal too.
    QVERIFY(Prompts::shown().isEmpty());
}

// Supplies the QApplication that the dialogs need and runs both tests over their data rows.
QTEST_MAIN(TestDialogKnoepfe)
#include "tst_dialogknoepfe.moc"
