#include "accounts/Buchung.h"
#include "accounts/Buchungen.h"
#include "buch/BuchSperre.h"
#include "db/Database.h"
#include "GuiHelpers.h"
#include "MainWindow.h"
#include "models/BuchungModel.h"
#include "pages/EinstellungenPage.h"
#include "pages/VKPage.h"
#include "Prompts.h"
#include "settings/Broker.h"
#include "TestDb.h"
#include "undo/Rueckgaengig.h"
#include "widgets/Grid.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace ww;

namespace {

QStringList actionTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("—") : a->text());
    return texts;
}

// The main window on a book with one account, its gate passed, the bookings
// page in front.
struct Fenster {
    Fenster() {
        {
            Database db(data.dbPath());
            const Unaufgezeichnet fixture(db);
            brokerAnlegen(db, "Bank A", true);
            test::positionAnlegen(db, {.isin = "DE0007164600",
                                       .wertpapier = "SAP SE",
                                       .broker = "Bank A",
                                       .stueck = 10,
                                       .kaufpreis = 400,
                                       .aktuellerkurs = 50});
        }
        w = std::make_unique<TForm_main>();
        QVERIFY(!w->startFailed());
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QVERIFY(test::gestartet(*w));
        w->findChild<QTabWidget*>("PageControlMain")->setCurrentWidget(w->vk());
    }
    Database& db() { return w->session().db(); }
    QAction* aktion(const char* name) {
        auto* a = w->findChild<QAction*>(QString::fromLatin1(name));
        if (!a)
            qFatal("missing action %s", name);
        return a;
    }
    QMenu* menu() { return w->findChild<QMenu*>("MenuBearbeiten"); }
    // What the menu shows when opened: text and whether enabled, per entry.
    QStringList geoeffnet() {
        Q_EMIT menu()->aboutToShow();
        QStringList texte;
        for (const char* name : {"Menu_Rueckgaengig", "Menu_Wiederholen"})
            texte << aktion(name)->text() + (aktion(name)->isEnabled() ? "" : " [aus]");
        Q_EMIT menu()->aboutToHide();
        return texte;
    }
    // A new booking through the page's dialog, as the user makes it.
    void buchen(const QString& betrag) { QVERIFY(test::einzahlungErfassen(*w, betrag)); }
    // A key pressed in the window, as the user presses it after a dialog has closed.
    void taste(Qt::Key key, Qt::KeyboardModifiers mod = Qt::ControlModifier) {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w.get(), key, mod);
    }
    // Every cell of the bookings grid and the page's totals.
    QStringList anzeige() {
        QStringList zeilen;
        const GridModel* m = w->vk()->grid()->gridModel();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList zeile;
            for (int c = VK_Datum; c <= VK_Notiz; ++c)
                zeile << m->text(r, c);
            zeilen << zeile.join('|');
        }
        for (const char* name : {"LabelEinAus", "LabelKontenstand2"})
            zeilen << w->vk()->findChild<QLabel*>(name)->text();
        return zeilen;
    }
    int buchungen() { return db().value("SELECT count(*) FROM konto;").toInt(); }

    test::DataFolder data;
    std::unique_ptr<TForm_main> w;
};

} // namespace

class TestBearbeiten : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::startGuiTest(); }
    void cleanup() { test::endGuiTest(); }
    void menuEntriesShortcutsAndGate();
    void undoRedoOfABookingByShortcut();
    void conflictShowsMessageAndChangesNothing();
    void historyUndoesToHere();
    void readOnlyBookOffersNoUndo();
    void ctrlZInATextFieldUndoesTheTyping();
    void conflictInHistoryChangesNothing();
    void descriptionsShownCleanAndHistoryCleared();
};

void TestBearbeiten::menuEntriesShortcutsAndGate() {
    test::DataFolder data;
    TForm_main w;
    QVERIFY(!w.startFailed());
    QCOMPARE(actionTexts(w.findChild<QMenu*>("MenuBearbeiten")),
             (QStringList{"Rückgängig", "Wiederholen", "—", "Änderungsverlauf…"}));
    auto* rueck = w.findChild<QAction*>("Menu_Rueckgaengig");
    auto* vor = w.findChild<QAction*>("Menu_Wiederholen");
    auto* verlauf = w.findChild<QAction*>("Menu_Aenderungsverlauf");
    QCOMPARE(rueck->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(vor->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    // Before the gate nothing of the book can be reached, opened menu or not.
    for (QAction* a : {rueck, vor, verlauf})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    Q_EMIT w.findChild<QMenu*>("MenuBearbeiten")->aboutToShow();
    for (QAction* a : {rueck, vor, verlauf})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
}

// Ctrl+Z right after a booking, with the menu never opened, restores grid and
// totals; Ctrl+Y and Ctrl+Shift+Z bring it back.
void TestBearbeiten::undoRedoOfABookingByShortcut() {
    Fenster f;
    QCOMPARE(f.geoeffnet(), (QStringList{"Rückgängig [aus]", "Wiederholen [aus]"}));
    f.buchen("500");
    const QStringList vorher = f.anzeige();
    f.buchen("1000");
    const QStringList nachher = f.anzeige();
    QCOMPARE(nachher.size(), vorher.size() + 1);
    QCOMPARE(f.geoeffnet(), (QStringList{"Rückgängig: Neue Buchung", "Wiederholen [aus]"}));

    // A stored value the valuation writes, made stale: the undo values the depot again.
    f.db().exec("UPDATE depot SET marktwert = 0;");
    f.taste(Qt::Key_Z);
    QCOMPARE(f.anzeige(), vorher);
    QCOMPARE(f.buchungen(), 1);
    QCOMPARE(f.db().value("SELECT marktwert FROM depot;").toDouble(), 500.0);
    QCOMPARE(f.geoeffnet(), (QStringList{"Rückgängig: Neue Buchung", "Wiederholen: Neue Buchung"}));

    f.taste(Qt::Key_Y);
    QCOMPARE(f.anzeige(), nachher);
    f.taste(Qt::Key_Z);
    f.taste(Qt::Key_Z);
    QCOMPARE(f.buchungen(), 0);
    QCOMPARE(f.geoeffnet(), (QStringList{"Rückgängig [aus]", "Wiederholen: Neue Buchung"}));
    // Nothing left to undo: the shortcut does nothing and says nothing.
    f.taste(Qt::Key_Z);
    QCOMPARE(f.buchungen(), 0);
    f.taste(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.anzeige(), vorher);
    f.taste(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.anzeige(), nachher);
    QCOMPARE(f.geoeffnet(), (QStringList{"Rückgängig: Neue Buchung", "Wiederholen [aus]"}));
    QVERIFY(Prompts::shown().isEmpty());
}

// A booking changed behind the history's back cannot be undone: the message
// says so and the book stays as it is.
void TestBearbeiten::conflictShowsMessageAndChangesNothing() {
    Fenster f;
    f.buchen("1000");
    f.db().exec("UPDATE konto SET betrag = 999;");
    f.aktion("Menu_Rueckgaengig")->trigger();
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown()[0].kind, QStringLiteral("error"));
    UndoErgebnis konflikt;
    konflikt.status = UndoStatus::Konflikt;
    konflikt.beschreibung = QStringLiteral("Neue Buchung");
    QCOMPARE(Prompts::shown()[0].text, undoMeldung(konflikt));
    QCOMPARE(f.db().value("SELECT betrag FROM konto;").toDouble(), 999.0);
    QCOMPARE(f.geoeffnet(), (QStringList{"Rückgängig: Neue Buchung", "Wiederholen [aus]"}));
}

// "Bis hierher rückgängig machen" on the second newest change undoes two
// bookings in one step, after saying so.
void TestBearbeiten::historyUndoesToHere() {
    Fenster f;
    f.buchen("500");
    const QStringList vorher = f.anzeige();
    f.buchen("1000");
    f.buchen("2000");
    Prompts::addAnswers({true});
    QStringList gezeigt, danach;
    test::ModalDialog dlg([&](QDialog* d) {
        QCOMPARE(d->objectName(), QStringLiteral("Form_Aenderungsverlauf"));
        auto* tabelle = d->findChild<QTableView*>("StringGridAenderungen");
        QVERIFY(tabelle);
        const auto zeilen = [tabelle] {
            QStringList z;
            for (int r = 0; r < tabelle->model()->rowCount(); ++r)
                z << tabelle->model()->index(r, 1).data().toString() + "|" +
                         tabelle->model()->index(r, 2).data().toString();
            return z;
        };
        gezeigt = zeilen();
        const QString zeit = tabelle->model()->index(0, 0).data().toString();
        QVERIFY2(QDateTime::fromString(zeit, "dd.MM.yyyy hh:mm").isValid(), qPrintable(zeit));
        tabelle->selectRow(1);
        d->findChild<QPushButton*>("BitBtnAenderungenBisHierher")->click();
        danach = zeilen();
        // An undone change cannot be chosen to undo again.
        QVERIFY(!d->findChild<QPushButton*>("BitBtnAenderungenBisHierher")->isEnabled());
        d->findChild<QPushButton*>("BitBtnAenderungenSchliessen")->click();
    });
    f.aktion("Menu_Aenderungsverlauf")->trigger();
    QVERIFY(dlg.seen());
    QCOMPARE(gezeigt, (QStringList{"Neue Buchung|1", "Neue Buchung|1", "Neue Buchung|1"}));
    QCOMPARE(danach,
             (QStringList{"Neue Buchung (rückgängig)|1", "Neue Buchung (rückgängig)|1", "Neue Buchung|1"}));
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown()[0].kind, QStringLiteral("ask"));
    QCOMPARE(Prompts::shown()[0].text,
             QStringLiteral("Damit werden 2 Änderungen rückgängig gemacht. Fortfahren?"));
    QCOMPARE(f.buchungen(), 1);
    // The page in front shows the result without being entered by hand.
    QCOMPARE(f.anzeige(), vorher);
    QCOMPARE(f.geoeffnet(), (QStringList{"Rückgängig: Neue Buchung", "Wiederholen: Neue Buchung"}));
}

// Another program holds the book: it opens read-only, and undo is off even
// with a recorded change and the menu closed.
void TestBearbeiten::readOnlyBookOffersNoUndo() {
    test::DataFolder data;
    {
        Database db(data.dbPath());
        brokerAnlegen(db, "Bank A", true);
        Buchung b;
        b.datum = QStringLiteral("2025-01-02");
        b.buchungsart = QStringLiteral("Einzahlung");
        b.kontoname = QStringLiteral("Bank A");
        b.betrag = 100;
        QVERIFY(buchungNeuErfassen(db, b) > 0);
    }
    BuchSperre sperre;
    QCOMPARE(sperre.sperren(data.dbPath()), BuchSperre::Ergebnis::Gesperrt);
    Prompts::addAnswers({true});
    TForm_main w;
    QVERIFY(!w.startFailed());
    QVERIFY(w.session().db().readOnly());
    QVERIFY(test::gestartet(w));
    auto* rueck = w.findChild<QAction*>("Menu_Rueckgaengig");
    QVERIFY(!rueck->isEnabled());
    Q_EMIT w.findChild<QMenu*>("MenuBearbeiten")->aboutToShow();
    QCOMPARE(rueck->text(), QStringLiteral("Rückgängig"));
    QVERIFY(!rueck->isEnabled());
    QVERIFY(!w.findChild<QAction*>("Menu_Wiederholen")->isEnabled());
    // The history can still be read.
    QVERIFY(w.findChild<QAction*>("Menu_Aenderungsverlauf")->isEnabled());
}

// In a text field Ctrl+Z takes back the typing, as everywhere; the book's
// change stays until the focus has left the field.
void TestBearbeiten::ctrlZInATextFieldUndoesTheTyping() {
    Fenster f;
    f.buchen("1000");
    f.w->findChild<QTabWidget*>("PageControlMain")->setCurrentWidget(f.w->einstellungen());
    auto* suche = f.w->findChild<QComboBox*>("DBLookupComboBoxWPsuchen");
    QVERIFY(suche && suche->lineEdit());
    f.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    suche->lineEdit()->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return suche->lineEdit()->hasFocus(); }));
    QTest::keyClicks(suche->lineEdit(), "xyz");
    QCOMPARE(suche->lineEdit()->text(), QStringLiteral("xyz"));
    QTest::keyClick(suche->lineEdit(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(suche->lineEdit()->text(), QString());
    QCOMPARE(f.buchungen(), 1);

    f.w->findChild<QTabWidget*>("PageControlMain")->setCurrentWidget(f.w->vk());
    f.w->vk()->grid()->setFocus();
    f.taste(Qt::Key_Z);
    QCOMPARE(f.buchungen(), 0);
}

// "Bis hierher" over a change whose booking was changed since: the message
// names it, nothing of the three changes is undone, the list stays.
void TestBearbeiten::conflictInHistoryChangesNothing() {
    Fenster f;
    f.buchen("500");
    f.buchen("1000");
    f.buchen("2000");
    const QStringList vorher = f.anzeige();
    f.db().exec("UPDATE konto SET notiz = 'von Hand' WHERE betrag = 500;");
    Prompts::addAnswers({true});
    QStringList danach;
    test::ModalDialog dlg([&](QDialog* d) {
        auto* tabelle = d->findChild<QTableView*>("StringGridAenderungen");
        tabelle->selectRow(2);
        d->findChild<QPushButton*>("BitBtnAenderungenBisHierher")->click();
        for (int r = 0; r < tabelle->model()->rowCount(); ++r)
            danach << tabelle->model()->index(r, 1).data().toString();
        // Still the same change to choose.
        QVERIFY(d->findChild<QPushButton*>("BitBtnAenderungenBisHierher")->isEnabled());
        d->findChild<QPushButton*>("BitBtnAenderungenSchliessen")->click();
    });
    f.aktion("Menu_Aenderungsverlauf")->trigger();
    QVERIFY(dlg.seen());
    QCOMPARE(danach, (QStringList{"Neue Buchung", "Neue Buchung", "Neue Buchung"}));
    QCOMPARE(Prompts::shown().size(), 2);
    QCOMPARE(Prompts::shown()[0].kind, QStringLiteral("ask"));
    QCOMPARE(Prompts::shown()[1].kind, QStringLiteral("error"));
    QVERIFY2(Prompts::shown()[1].text.contains(QStringLiteral("inzwischen anders")),
             qPrintable(Prompts::shown()[1].text));
    QCOMPARE(f.buchungen(), 3);
    // The page in front follows each change, the one made beside the program too.
    f.db().exec("UPDATE konto SET notiz = '' WHERE betrag = 500;");
    QTRY_COMPARE(f.anzeige(), vorher);
}

// A description from the book shows as one line without control characters,
// in the list and in the menu (where an "&" stays an "&"). "Änderungsverlauf
// leeren" asks first; "Ja" empties the list, the bookings stay and nothing
// is left to undo.
void TestBearbeiten::descriptionsShownCleanAndHistoryCleared() {
    Fenster f;
    f.buchen("500");
    f.buchen("1000");
    f.db().exec("UPDATE aenderung SET beschreibung = :B WHERE id = (SELECT max(id) FROM aenderung);",
                {{":B", QStringLiteral("Kauf Procter & Gamble\x1b[2J\r\n\u202e")}});
    QCOMPARE(f.geoeffnet(), (QStringList{"Rückgängig: Kauf Procter && Gamble [2J", "Wiederholen [aus]"}));
    Prompts::addAnswers({false, true});
    QStringList vorher, nachNein, nachJa;
    bool leerenAus = false, bisHierherAus = false;
    test::ModalDialog dlg([&](QDialog* d) {
        auto* tabelle = d->findChild<QTableView*>("StringGridAenderungen");
        const auto zeilen = [tabelle] {
            QStringList z;
            for (int r = 0; r < tabelle->model()->rowCount(); ++r)
                z << tabelle->model()->index(r, 1).data().toString();
            return z;
        };
        vorher = zeilen();
        auto* leeren = d->findChild<QPushButton*>("BitBtnAenderungenLeeren");
        QVERIFY(leeren && leeren->isEnabled());
        QCOMPARE(leeren->text(), QStringLiteral("Änderungsverlauf leeren"));
        leeren->click();
        nachNein = zeilen();
        leeren->click();
        nachJa = zeilen();
        leerenAus = !leeren->isEnabled();
        bisHierherAus = !d->findChild<QPushButton*>("BitBtnAenderungenBisHierher")->isEnabled();
        d->findChild<QPushButton*>("BitBtnAenderungenSchliessen")->click();
    });
    f.aktion("Menu_Aenderungsverlauf")->trigger();
    QVERIFY(dlg.seen());
    QCOMPARE(vorher, (QStringList{"Kauf Procter & Gamble [2J", "Neue Buchung"}));
    QCOMPARE(nachNein, vorher);
    QCOMPARE(nachJa, QStringList());
    QVERIFY(leerenAus);
    QVERIFY(bisHierherAus);
    QCOMPARE(Prompts::shown().size(), 2);
    for (const auto& gezeigt : Prompts::shown()) {
        QCOMPARE(gezeigt.kind, QStringLiteral("ask"));
        QCOMPARE(gezeigt.text,
                 QStringLiteral("Damit wird der Änderungsverlauf geleert (2 Änderungen); danach kann "
                                "nichts davon rückgängig gemacht oder wiederholt werden. Die Datei "
                                "wird dabei verdichtet, so dass frühere Werte nicht mehr in ihr "
                                "stehen. Fortfahren?"));
    }
    QCOMPARE(f.buchungen(), 2);
    QCOMPARE(f.geoeffnet(), (QStringList{"Rückgängig [aus]", "Wiederholen [aus]"}));
    QVERIFY(!test::readAll(f.data.dbPath()).contains("Procter"));
}

QTEST_MAIN(TestBearbeiten)
#include "tst_bearbeiten.moc"
