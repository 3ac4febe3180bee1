#include "rendite/DepotRendite.h"

#include "rendite/RenditeZeitraum.h"

#include "common/Formats.h"
#include "common/GespeichertesDatum.h"
#include "db/Database.h"
#include "db/Indexes.h"
#include "historie/HistorieTabellen.h"

namespace ww {

std::vector<Zahlung> depotZahlungen(Database& db, const QString& broker) {
    Zahlungsstroeme z = zahlungsstroeme(db);
    return broker.isEmpty() ? std::move(z.alle) : std::move(z.jeKonto[broker]);
}

Zahlungsstroeme zahlungsstroeme(Database& db) {
    // Read from the index konto_zahlung alone where the book has it.
    Statement st(db, QStringLiteral("SELECT %1, betrag, kontoname FROM konto WHERE %2 ORDER BY datum, id;")
                         .arg(datumSpalteSql(QStringLiteral("datum")), kZahlungenBedingung));
    Zahlungsstroeme z;
    while (st.step()) {
        const QDate tag = lesbarerTag(st.utf8(0));
        if (!tag.isValid())
            continue;
        // Deposits are stored positive, withdrawals negative: the investor's view is the opposite.
        const Zahlung zahlung{tag, -st.real(1)};
        z.alle.push_back(zahlung);
        // A NULL account matches no broker's "kontoname = :Broker".
        if (!st.isNull(2))
            z.jeKonto[st.text(2)].push_back(zahlung);
    }
    return z;
}

double OhneTagImCash::von(const QString& broker) const {
    const auto it = jeBroker.find(broker);
    return it != jeBroker.end() ? it->second : 0.0;
}

OhneTagImCash ohneTagImCash(Database& db) {
    OhneTagImCash o;
    // Only the rows whose date is not readable for sure (from their indexes
    // where the book has them), each checked again by the one rule.
    for (const QString& sql :
         {QStringLiteral("SELECT %1, betrag, kontoname FROM konto WHERE NOT (%2);"),
          QStringLiteral(
              "SELECT %1, IFNULL(gv, 0) - IFNULL(gebuehr, 0), broker FROM orderbuch WHERE NOT (%2);")}) {
        Statement st(db, sql.arg(datumSpalteSql(QStringLiteral("datum")), kSicherLesbarerTag));
        while (st.step()) {
            if (lesbarerTag(st.utf8(0)).isValid())
                continue;
            const double betrag = st.real(1);
            o.gesamt += betrag;
            o.jeBroker[st.text(2)] += betrag;
        }
    }
    return o;
}

Zinsfuss depotZinsfuss(Database& db, const QDate& heute, double depotUndKonten, const OhneTagImCash& ohneTag,
                       bool* mitZahlungen) {
    return depotZinsfuss(depotZahlungen(db, QString()), heute, depotUndKonten, ohneTag, mitZahlungen);
}

Zinsfuss depotZinsfuss(std::vector<Zahlung> zahlungen, const QDate& heute, double depotUndKonten,
                       const OhneTagImCash& ohneTag, bool* mitZahlungen) {
    if (mitZahlungen)
        *mitZahlungen = !zahlungen.empty();
    zahlungen.push_back({heute, depotUndKonten - ohneTag.gesamt});
    return zinsfuss(std::move(zahlungen));
}

Rendite depotIzf(Database& db, const QDate& heute, double depotUndKonten, const OhneTagImCash& ohneTag,
                 bool* mitZahlungen) {
    return depotZinsfuss(db, heute, depotUndKonten, ohneTag, mitZahlungen).proJahr;
}

namespace {

// Whether an order or booking of that broker (all: '') with a readable date
// lies before the day: then the book held money before its recorded history.
bool etwasVorDemTag(Database& db, const QString& broker, const QDate& tag) {
    for (const auto& [tabelle, spalte] : {std::pair{QStringLiteral("konto"), QStringLiteral("kontoname")},
                                          std::pair{QStringLiteral("orderbuch"), QStringLiteral("broker")}}) {
        QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE datum < :Tag")
                          .arg(datumSpalteSql(QStringLiteral("datum")), tabelle);
        if (!broker.isEmpty())
            sql += QStringLiteral(" AND %1 = :Broker").arg(spalte);
        Statement st(db, sql + QLatin1Char(';'));
        st.bind(QStringLiteral(":Tag"), storedDate(tag));
        if (!broker.isEmpty())
            st.bind(QStringLiteral(":Broker"), broker);
        // Unreadable dates (a number sorts before every text) are passed over.
        while (st.step())
            if (lesbarerTag(st.utf8(0)).isValid())
                return true;
    }
    return false;
}

} // namespace

TtwrorErgebnis depotTtwror(Database& db, const QString& broker) {
    if (!historieVorhanden(db))
        return {};
    Statement st(db,
                 QStringLiteral("SELECT %1, marktwert, cash, einlage FROM depotwert WHERE broker = :Broker "
                                "ORDER BY datum;")
                     .arg(datumSpalteSql(QStringLiteral("datum"))));
    st.bind(QStringLiteral(":Broker"), broker);
    std::vector<Tageswert> tage;
    double einlageVorher = 0;
    while (st.step()) {
        const QDate tag = lesbarerTag(st.utf8(0));
        if (!tag.isValid())
            continue;
        // The first row's capital was paid in on its day when nothing came
        // before it; otherwise it is already in its value (see below).
        const double einlage = st.real(3);
        tage.push_back({tag, st.real(1) + st.real(2), einlage - einlageVorher});
        einlageVorher = einlage;
    }
    const bool mitErstemTag = !tage.empty() && !etwasVorDemTag(db, broker, tage.front().datum);
    return ttwror(std::move(tage), mitErstemTag);
}

QString depotIzfText(const Zinsfuss& z, bool mitZahlungen) {
    return mitZahlungen ? zinsfussText(z) : QStringLiteral("keine Daten");
}

QString depotTtwrorText(const TtwrorErgebnis& t) {
    return t.datenVorhanden ? renditeMitZeitraum(t.gesamt, t.tage) : QStringLiteral("keine Daten");
}

} // namespace ww
