/*
 * Reads account bookings and recorded depot values and shapes them into the inputs of two return
 * measures. One function gives signed payments to which the caller still adds an end value; the
 * other turns the running einlage into daily flows and hands the series to ttwror. Both pass over
 * rows whose date does not parse.
 */
#include "rendite/DepotRendite.h"

#include "common/Formats.h"
#include "db/Database.h"
#include "historie/HistorieTabellen.h"

namespace ww {

std::vector<Zahlung> depotZahlungen(Database& db, const QString& broker) {
    QString sql =
        QStringLiteral("SELECT datum, betrag FROM konto WHERE (buchungsart = :Ein OR buchungsart = :Aus)");
    if (!broker.isEmpty())
        sql += QStringLiteral(" AND kontoname = :Broker");
    sql += QStringLiteral(" ORDER BY datum, id;");
    Statement st(db, sql);
    st.bind(QStringLiteral(":Ein"), QStringLiteral("Einzahlung"));
    st.bind(QStringLiteral(":Aus"), QStringLiteral("Auszahlung"));
    if (!broker.isEmpty())
        st.bind(QStringLiteral(":Broker"), broker);
    std::vector<Zahlung> zahlungen;
    while (st.step()) {
        const QDate tag = parseStoredDate(st.text(0));
        if (!tag.isValid())
            continue;
        // Deposits are stored positive, withdrawals negative: the investor's view is the opposite.
        zahlungen.push_back({tag, -st.real(1)});
    }
    return zahlungen;
}

TtwrorErgebnis depotTtwror(Database& db, const QString& broker) {
    if (!historieVorhanden(db))
        return {};
    Statement st(
        db, QStringLiteral("SELECT datum, marktwert, cash, einlage FROM depotwert WHERE broker = :Broker "
                           "ORDER BY datum;"));
    st.bind(QStringLiteral(":Broker"), broker);
    std::vector<Tageswert> tage;
    bool erste = true;
    double einlageVorher = 0;
    while (st.step()) {
        const QDate tag = parseStoredDate(st.text(0));
        if (!tag.isValid())
            continue;
        const double einlage = st.real(3);
        // einlage is a running total: rows of 1000, 1000 and 1500 give flows of 0, 0 and 500. The
        // difference depends on the date order of the query, and a row skipped for its date leaves
        // its change to the next valid row.
        tage.push_back({tag, st.real(1) + st.real(2), erste ? 0.0 : einlage - einlageVorher});
        einlageVorher = einlage;
        erste = false;
    }
    return ttwror(std::move(tage));
}

} // namespace ww
