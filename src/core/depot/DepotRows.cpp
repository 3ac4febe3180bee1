/*
 * Reads depot rows into DepotPosition and writes the three values that can be set on a single
 * position: the price query flag, the stop loss and the current price. The list readers share one
 * column list and one loop and differ only in the sort order they append. Each public setter wraps
 * a static function ending in Schreiben, which does the actual work, in alsAenderung with a label
 * made of the kind of change and the position's name. The stop loss and price setters check the
 * range before they write and hand a refusal back as an Eingabefehler.
 */
#include "depot/DepotRows.h"

#include "common/Clock.h"
#include "common/Eingabefehler.h"
#include "common/Formats.h"
#include "common/Money.h"
#include "db/Database.h"
#include "historie/Kurshistorie.h"
#include "undo/Aenderung.h"

namespace ww {

namespace {

// Explicit column list: a migrated file has `wertpapier` at the end of the table.
const QString kSelect = QStringLiteral(
    "SELECT id, isin, wertpapier, gewichtung, typ, stueck, kaufkurs, kaufpreis, aktuellerkurs, kursabfrage, "
    "marktwert, vortagp, gv, gvp, kurszeit, broker, datum, gebuehren, dividenden, gschwelle, tranchen, sl "
    "FROM depot ORDER BY ");

// The indices follow the column order of kSelect, so sql must start with it. A column inserted in
// the middle shifts every index after it; one added at the end, after sl at 21, leaves the others
// alone.
QVector<DepotPosition> lesen(Database& db, const QString& sql) {
    Statement st(db, sql);
    QVector<DepotPosition> result;
    while (st.step()) {
        DepotPosition p;
        p.id = st.integer(0);
        p.isin = st.text(1);
        p.wertpapier = st.text(2);
        p.gewichtung = st.real(3);
        p.typ = st.text(4);
        p.stueck = st.real(5);
        p.kaufkurs = st.real(6);
        p.kaufpreis = st.real(7);
        p.aktuellerkurs = st.real(8);
        p.kursabfrage = st.integer(9) != 0;
        p.marktwert = st.real(10);
        p.vortagp = st.real(11);
        p.gv = st.real(12);
        p.gvp = st.real(13);
        p.kurszeit = st.text(14);
        p.broker = st.text(15);
        p.datum = st.text(16);
        p.gebuehren = st.real(17);
        p.dividenden = st.real(18);
        p.gschwelle = st.real(19);
        p.tranchen = st.integer(20);
        p.sl = st.real(21);
        result.append(std::move(p));
    }
    return result;
}

} // namespace

QVector<DepotPosition> depotPositionen(Database& db) {
    // UPPER keeps lower-case names from sorting behind all upper-case ones.
    return lesen(db, kSelect + QStringLiteral("UPPER(wertpapier);"));
}

QVector<DepotPosition> depotPositionenSortiert(Database& db, DepotSortSpalte spalte,
                                               Sortierrichtung richtung) {
    // A column name cannot be bound as a parameter, so it is chosen from fixed texts. A new
    // enumerator needs its own case: with an empty column the query would read "ORDER BY  DESC",
    // which SQLite rejects.
    QString column;
    switch (spalte) {
    case DepotSortSpalte::Gewichtung:
        column = QStringLiteral("gewichtung");
        break;
    case DepotSortSpalte::Marktwert:
        column = QStringLiteral("marktwert");
        break;
    case DepotSortSpalte::VortagP:
        column = QStringLiteral("vortagp");
        break;
    case DepotSortSpalte::GV:
        column = QStringLiteral("gv");
        break;
    case DepotSortSpalte::GVP:
        column = QStringLiteral("gvp");
        break;
    }
    const QString dir =
        richtung == Sortierrichtung::Absteigend ? QStringLiteral("DESC") : QStringLiteral("ASC");
    return lesen(db, kSelect + column + QLatin1Char(' ') + dir + QLatin1Char(';'));
}

std::optional<Bestand> bestandLesen(Database& db, qint64 id, const QString& isin, const QString& broker) {
    // A row is found only if id, ISIN and broker all match, so an id whose row now belongs to
    // another security or broker gives nullopt. IFNULL is needed because NULL = :Broker is never
    // true, and a row without a broker could not be found.
    Statement st(db,
                 QStringLiteral("SELECT stueck, kaufkurs FROM depot WHERE id = :ID AND IFNULL(isin, '') = "
                                ":ISIN AND IFNULL(broker, '') = :Broker;"));
    st.bindAll(
        {{QStringLiteral(":ID"), id}, {QStringLiteral(":ISIN"), isin}, {QStringLiteral(":Broker"), broker}});
    if (!st.step())
        return std::nullopt;
    return Bestand{st.real(0), st.real(1)};
}

static void setKursabfrageSchreiben(Database& db, qint64 id, bool abfrage) {
    db.exec(abfrage ? QStringLiteral("UPDATE depot SET kursabfrage = 1 WHERE id = :ID;")
                    : QStringLiteral("UPDATE depot SET kursabfrage = 0 WHERE id = :ID;"),
            {{QStringLiteral(":ID"), id}});
}

static Eingabefehler setStopLossSchreiben(Database& db, qint64 id, double sl) {
    if (!imBereich(sl, kGrenzeKurs))
        return Eingabefehler::KursAusserhalb;
    // A level that passed the range check loses its sign: -12.5 is stored as 12.5. Storing 0
    // removes the level, as stopLossErreicht treats it as not set.
    if (sl < 0)
        sl = sl * -1;
    db.exec(QStringLiteral("UPDATE depot SET sl = :SL WHERE id = :ID;"),
            {{QStringLiteral(":SL"), sl}, {QStringLiteral(":ID"), id}});
    return Eingabefehler::Keiner;
}

static Eingabefehler setAktuellerKursSchreiben(Database& db, qint64 id, double kurs) {
    // An infinite or absurd price would make every figure of the depot infinite.
    if (!imBereich(kurs, kGrenzeKurs))
        return Eingabefehler::KursAusserhalb;
    if (kurs < 0)
        kurs = kurs * -1;
    // The figures of the position and the entry in the price history belong together, so both are
    // written before the one commit.
    Transaction tx(db);

    double stueck = 0, kaufpreis = 0;
    QString isin;
    {
        // The block ends the reading statement before the UPDATE on the same table.
        Statement st(db, QStringLiteral("SELECT stueck, kaufpreis, isin FROM depot WHERE id = :ID;"));
        st.bind(QStringLiteral(":ID"), id);
        if (st.step()) {
            stueck = st.real(0);
            kaufpreis = st.real(1);
            isin = st.text(2);
        }
    }
    // For 10 pieces bought for 400 in total, a price of 50 gives a market value of 500, a gain of
    // 100 and 25 percent. Rounding waits until the values are stored, so gv and gvp come from
    // unrounded figures.
    const double marktwert = kurs * stueck;
    const double gv = marktwert - kaufpreis;
    // A position without a purchase price gets 0 percent, since the division would give infinity
    // or NaN and that would be stored.
    const double gvp = kaufpreis == 0 ? 0.0 : gv / kaufpreis * 100;
    db.exec(
        QStringLiteral("UPDATE depot SET aktuellerkurs = :Aktuellerkurs, marktwert = :Marktwert, gv = :GV, "
                       "gvp = :GVP, kurszeit = :Kurszeit WHERE id = :ID;"),
        {{QStringLiteral(":Aktuellerkurs"), money4(kurs)},
         {QStringLiteral(":Marktwert"), money4(marktwert)},
         {QStringLiteral(":GV"), money4(gv)},
         {QStringLiteral(":GVP"), money4(gvp)},
         {QStringLiteral(":Kurszeit"), storedDateTimeLong(Clock::now())},
         {QStringLiteral(":ID"), id}});
    // The test uses the value as stored, so a tiny price that money4 turns into 0 is also recorded
    // as a zero price.
    if (money4(kurs) == 0)
        nullkursMerken(db, isin, Clock::today()); // a price of 0 by hand is a total loss
    else
        kursMerken(db, isin, Clock::today(), money4(kurs));
    tx.commit();
    return Eingabefehler::Keiner;
}

namespace {
QString positionsName(Database& db, qint64 id) {
    return db
        .value(QStringLiteral("SELECT wertpapier FROM depot WHERE id = :ID;"), {{QStringLiteral(":ID"), id}})
        .toString();
}
} // namespace

void setKursabfrage(Database& db, qint64 id, bool abfrage) {
    // The name is read while the label is built, before alsAenderung starts.
    alsAenderung(db, QStringLiteral("Kursabfrage ") + positionsName(db, id),
                 [&] { setKursabfrageSchreiben(db, id, abfrage); });
}

Eingabefehler setStopLoss(Database& db, qint64 id, double sl) {
    return alsAenderung(db, QStringLiteral("Stop-Loss ") + positionsName(db, id),
                        [&] { return setStopLossSchreiben(db, id, sl); });
}

Eingabefehler setAktuellerKurs(Database& db, qint64 id, double kurs) {
    // The lambda returns the Eingabefehler, so a refused price reaches the caller through
    // alsAenderung.
    return alsAenderung(db, QStringLiteral("Kurs ") + positionsName(db, id),
                        [&] { return setAktuellerKursSchreiben(db, id, kurs); });
}

} // namespace ww
