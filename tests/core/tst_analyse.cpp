#include "analyse/AnalyseDaten.h"
#include "analyse/Verteilung.h"
#include "historie/HistorieTabellen.h"
#include "settings/Broker.h"
#include "TestDb.h"

#include <QTest>

using namespace ww;
using namespace ww::test;

namespace {

QString text(const std::vector<Anteil>& anteile) {
    QStringList t;
    for (const Anteil& a : anteile)
        t << a.name + QLatin1Char('=') + QString::number(a.wert);
    return t.join(QLatin1Char(' '));
}

// A position whose market value the valuation stored as `marktwert`.
void position(Database& db, const QString& isin, const QString& name, const QString& typ,
              const QString& broker, double marktwert) {
    const qint64 id = positionAnlegen(db, {.isin = isin, .wertpapier = name, .typ = typ, .broker = broker});
    db.exec(QStringLiteral("UPDATE depot SET marktwert = :M WHERE id = :ID;"),
            {{":M", marktwert}, {":ID", id}});
}

} // namespace

class TstAnalyse : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void verteilung();
    void leeresDepot();
    void izfJeBroker();
};

// By type and broker summed; a security held at two brokers is one of the
// largest positions; a position without ISIN stands alone; nothing without a
// positive value; beyond the largest, the rest is "Sonstige".
void TstAnalyse::verteilung() {
    TestDb t;
    Database& db = *t.db;
    position(db, "DE1", "SAP SE", "Aktie", "Comdirect", 300);
    position(db, "DE1", "SAP SE", "Aktie", "Trade Republic", 200);
    position(db, "IE1", "MSCI World", "ETF", "Comdirect", 400);
    position(db, "", "Gold", "Rohstoff", "Comdirect", 50);
    position(db, "", "Silber", "Rohstoff", "Trade Republic", 40);
    position(db, "DE2", "Pleite AG", "Aktie", "Comdirect", 0);
    position(db, "DE3", "Minus AG", "Aktie", "Comdirect", -5);
    position(db, "DE4", "Klein AG", "Aktie", "Trade Republic", 10);

    const Verteilung v = depotVerteilung(db, 3);
    QCOMPARE(text(v.nachTyp), QStringLiteral("Aktie=510 ETF=400 Rohstoff=90"));
    QCOMPARE(text(v.nachBroker), QStringLiteral("Comdirect=750 Trade Republic=250"));
    QCOMPARE(text(v.groesstePositionen), QStringLiteral("SAP SE=500 MSCI World=400 Gold=50 Sonstige=50"));
    QCOMPARE(v.summe, 1000.0);
    QCOMPARE(text(depotVerteilung(db).groesstePositionen),
             QStringLiteral("SAP SE=500 MSCI World=400 Gold=50 Silber=40 Klein AG=10"));
}

void TstAnalyse::leeresDepot() {
    TestDb t;
    const Verteilung v = depotVerteilung(*t.db);
    QVERIFY(v.nachTyp.empty() && v.nachBroker.empty() && v.groesstePositionen.empty());
    QCOMPARE(v.summe, 0.0);
}

// A broker's rate: its account's deposits and withdrawals up to its newest
// recorded value, and that value (market value + cash) as the end.
void TstAnalyse::izfJeBroker() {
    TestDb t;
    Database& db = *t.db;
    historieAnlegen(db);
    brokerAnlegen(db, "Comdirect", true);
    brokerAnlegen(db, "Trade Republic", false);
    const auto buchung = [&db](const char* datum, const char* art, const char* konto, double betrag) {
        db.exec("INSERT INTO konto (datum, buchungsart, kontoname, betrag) VALUES (:D, :A, :K, :B);",
                {{":D", datum}, {":A", art}, {":K", konto}, {":B", betrag}});
    };
    buchung("2025-12-15", "Einzahlung", "Comdirect", 1000);
    buchung("2026-06-01", "Dividende", "Comdirect", 7);     // inside the value, no payment of its own
    buchung("2026-12-20", "Einzahlung", "Comdirect", 5000); // after the newest value: not counted
    buchung("2025-12-15", "Einzahlung", "Trade Republic", 500);
    db.exec("INSERT INTO depotwert (datum, broker, marktwert, cash, einlage) VALUES "
            "('2026-06-15', 'Comdirect', 900, 100, 1000), ('2026-12-15', 'Comdirect', 800, 300, 1000);");

    const AnalyseDaten d = analyseLesen(db, QDate(2026, 12, 15));
    QCOMPARE(d.brokerIzf.size(), std::size_t(2));
    QCOMPARE(d.brokerIzf[0].broker, QStringLiteral("Comdirect"));
    // 1,000 € become 1,100 € in 365 days: 10 % a year.
    QVERIFY(d.brokerIzf[0].izf.berechenbar);
    QVERIFY2(qAbs(d.brokerIzf[0].izf.wert - 0.10) < 1e-9,
             qPrintable(QString::number(d.brokerIzf[0].izf.wert)));
    // No recorded value: no end, no rate.
    QCOMPARE(d.brokerIzf[1].broker, QStringLiteral("Trade Republic"));
    QVERIFY(!d.brokerIzf[1].izf.berechenbar);
}

QTEST_MAIN(TstAnalyse)
#include "tst_analyse.moc"
