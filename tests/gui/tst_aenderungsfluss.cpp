#include "db/Database.h"
#include "demo/DemoBuch.h"
#include "GuiHelpers.h"
#include "HttpTestServer.h"
#include "MainWindow.h"
#include "pages/VKPage.h"
#include "TestDb.h"
#include "widgets/Grid.h"

#include <memory>
#include <QAction>
#include <QFile>
#include <QTabWidget>
#include <QTest>
#include <sqlite3.h>

using namespace ww;

namespace {

const QByteArray kAriva = [] {
    QFile f(QStringLiteral(WW_FIXTURES "/kurse/ariva.html"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}();

// The statements a connection runs while it lives (a trigger's own lines
// not counted), and how many of them were the valuation's.
class Zaehler final {
public:
    explicit Zaehler(Database& db) : m_db(db) {
        sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, &Zaehler::gesehen, this);
    }
    ~Zaehler() { sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr); }
    Zaehler(const Zaehler&) = delete;
    Zaehler& operator=(const Zaehler&) = delete;
    int anweisungen = 0;
    int bewertungen = 0;

private:
    static int gesehen(unsigned, void* p, void*, void* text) {
        auto* z = static_cast<Zaehler*>(p);
        const QByteArray sql(static_cast<const char*>(text));
        if (sql.startsWith("--"))
            return 0;
        ++z->anweisungen;
        // Every valuation reads the positions with this statement first.
        if (sql.startsWith("SELECT id, datum, isin, gebuehren, kaufpreis, tranchen"))
            ++z->bewertungen;
        return 0;
    }
    Database& m_db;
};

// A window on the example book (twelve positions, two years of orders and
// bookings) whose prices are asked from a page on this machine, and one
// booking made through the dialog, to be undone.
struct Fenster {
    Fenster() {
        {
            Database db(data.dbPath());
            demoBuchAnlegen(db, {.positionen = 12, .jahre = 2, .seed = 7});
            for (const Row& r : db.rows("SELECT DISTINCT isin FROM depot;"))
                server.setze("/" + r[0].toString() + "/kurs", {200, kAriva});
        }
        QFile ini(data.dir.filePath("ww.ini"));
        if (ini.open(QIODevice::Append))
            ini.write(("[Internet]\r\nArivaURL=" + server.url() + "\r\nTradegateURL=" + server.url() +
                       "\r\nUpdateURL=" + server.url() + "\r\n")
                          .toUtf8());
        ini.close();
        w = std::make_unique<TForm_main>();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QVERIFY(test::gestartet(*w));
        buchen();
        ruhe();
    }
    Database& db() { return w->session().db(); }
    QAction* aktion(const char* name) { return w->findChild<QAction*>(QString::fromLatin1(name)); }
    void vorn(QWidget* seite) {
        w->findChild<QTabWidget*>("PageControlMain")->setCurrentWidget(seite);
        ruhe();
    }
    // Lets every event due run: what follows a change is done afterwards.
    static void ruhe() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    void buchen() {
        vorn(w->vk());
        QVERIFY(test::einzahlungErfassen(*w, QStringLiteral("500")));
    }

    test::DataFolder data;
    test::HttpTestServer server;
    std::unique_ptr<TForm_main> w;
};

} // namespace

class TestAenderungsfluss : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::startGuiTest(); }
    void cleanup() { test::endGuiTest(); }
    void jederFlussLiestEinmal_data();
    void jederFlussLiestEinmal();
    void seiteDahinterTutNichts();
};

void TestAenderungsfluss::jederFlussLiestEinmal_data() {
    QTest::addColumn<QString>("fluss");
    QTest::addColumn<QString>("seite");
    // What the same flow ran on this book while every depot entry valued the
    // depot again (F5 from another page twice) and a new booking was valued
    // only once the depot was entered.
    QTest::addColumn<int>("vorher");
    QTest::newRow("Strg+Z auf dem Depot") << "undo"
                                          << "TabSheetDepot" << 79;
    QTest::newRow("Strg+Z auf der Analyse") << "undo"
                                            << "TabSheetAnalyse" << 95;
    QTest::newRow("F5 von der Analyse") << "kurse"
                                        << "TabSheetAnalyse" << 211;
    QTest::newRow("neue Buchung") << "buchen"
                                  << "TabSheetVK" << 29;
}

// Each flow: the statements of the change, its valuation (exactly one) and
// one reading of the page in front; nothing more. A change seen before is at
// least 40 % cheaper; the new booking pays for the valuation it lacked
// (about 25 statements on this book) and for nothing else.
void TestAenderungsfluss::jederFlussLiestEinmal() {
    QFETCH(QString, fluss);
    QFETCH(QString, seite);
    QFETCH(int, vorher);
    Fenster f;
    f.vorn(f.w->findChild<QWidget*>(seite));
    Zaehler z(f.db());
    if (fluss == "undo") {
        f.aktion("Menu_Rueckgaengig")->trigger();
    } else if (fluss == "kurse") {
        f.aktion("Menu_KurseAbfragen")->trigger();
        QVERIFY(test::kurseFertig(*f.w));
    } else {
        f.buchen();
    }
    Fenster::ruhe();
    qInfo("%s: %d Anweisungen (vorher %d), %d Bewertungen", qPrintable(fluss), z.anweisungen, vorher,
          z.bewertungen);
    QCOMPARE(z.bewertungen, 1);
    const int hoechstens = fluss == "buchen" ? vorher + 20 : vorher * 6 / 10;
    QVERIFY2(z.anweisungen <= hoechstens, qPrintable(QString::number(z.anweisungen)));
    QCOMPARE(f.aktion("Menu_Rueckgaengig")->isEnabled(), fluss != "undo");
    QCOMPARE(f.aktion("Menu_Wiederholen")->isEnabled(), fluss == "undo");
}

// A page behind the one in front reads nothing on a change; entering it
// reads the change.
void TestAenderungsfluss::seiteDahinterTutNichts() {
    Fenster f;
    f.vorn(f.w->vk());
    const int zeilen = f.w->vk()->grid()->gridModel()->rowCount();
    f.vorn(f.w->findChild<QWidget*>("TabSheetGV"));
    {
        Zaehler z(f.db());
        f.aktion("Menu_Rueckgaengig")->trigger();
        Fenster::ruhe();
        // The undo itself and its valuation; the Gewinn/Verlust page reads
        // nothing of bookings, and the bookings page behind it nothing at all.
        QCOMPARE(z.bewertungen, 1);
        QCOMPARE(f.w->vk()->grid()->gridModel()->rowCount(), zeilen);
    }
    f.vorn(f.w->vk());
    QCOMPARE(f.w->vk()->grid()->gridModel()->rowCount(), zeilen - 1);
}

QTEST_MAIN(TestAenderungsfluss)
#include "tst_aenderungsfluss.moc"
