#include "depot/Valuation.h"

#include "common/Formats.h"
#include "common/Money.h"
#include "db/Database.h"
#include "db/KeptSums.h"
#include "historie/Depotwert.h"

#include <limits>
#include <QHash>
#include <QLocale>
#include <vector>

namespace ww {

namespace {

// A stored text value bound "as text": NULL becomes the empty text.
QString alsText(const Statement& st, int column) {
    QString t = st.text(column);
    return t.isNull() ? QStringLiteral("") : t;
}

// The stored value of a numeric column, NaN when it holds no number; NaN
// never equals a computed value, so such a column is always written.
double gespeichert(const Statement& st, int column) {
    const QVariant v = st.value(column);
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong
               ? v.toDouble()
               : std::numeric_limits<double>::quiet_NaN();
}

struct Position {
    qint64 id = 0;
    QString datum;
    QString isin;
    double gebuehren = 0;
    double kaufpreis = 0;
    qint64 tranchen = 1;
    QString broker;
    double stueck = 0;
    double kurs = 0;
    // The derived columns as stored before this run.
    double marktwert = 0, gv = 0, gvp = 0, dividenden = 0, gschwelle = 0, gewichtung = 0;
};

std::vector<Position> positionenLesen(Database& db) {
    Statement st(db, QStringLiteral("SELECT id, datum, isin, gebuehren, kaufpreis, tranchen, broker, stueck, "
                                    "aktuellerkurs, marktwert, gv, gvp, dividenden, gschwelle, gewichtung "
                                    "FROM depot ORDER BY UPPER(wertpapier);"));
    std::vector<Position> result;
    while (st.step()) {
        Position p;
        p.id = st.integer(0);
        p.datum = alsText(st, 1);
        p.isin = alsText(st, 2);
        p.gebuehren = st.real(3);
        p.kaufpreis = st.real(4);
        p.tranchen = st.integer(5);
        p.broker = alsText(st, 6);
        p.stueck = st.real(7);
        p.kurs = st.real(8);
        p.marktwert = gespeichert(st, 9);
        p.gv = gespeichert(st, 10);
        p.gvp = gespeichert(st, 11);
        p.dividenden = gespeichert(st, 12);
        p.gschwelle = gespeichert(st, 13);
        p.gewichtung = gespeichert(st, 14);
        result.push_back(std::move(p));
    }
    return result;
}

// marktwert, gv, gvp, dividenden and gschwelle of every position.
void positionenBewerten(Database& db, const std::vector<Position>& positionen, bool gschwelleMitDividenden) {
    // Each position's dividends since its date, for all positions in one
    // statement. Served by the covering index konto_dividende_position
    // (db/Indexes): only the dividend rows of one ISIN and account are read,
    // in row order. A missing text compares as an empty one.
    QHash<qint64, double> dividendenJe;
    {
        Statement div(db,
                      QStringLiteral("SELECT d.id, (SELECT total(k.betrag) FROM konto k WHERE "
                                     "(k.buchungsart = 'Dividende') AND (k.isin = IFNULL(d.isin, '')) AND "
                                     "(k.kontoname = IFNULL(d.broker, '')) AND "
                                     "(k.datum >= IFNULL(d.datum, ''))) FROM depot d;"));
        while (div.step())
            dividendenJe.insert(div.integer(0), div.real(1));
    }
    Statement upd(db, QStringLiteral("UPDATE depot SET marktwert = :Marktwert, gv = :GV, gvp = :GVP, "
                                     "dividenden = :Dividenden, gschwelle = :GSchwelle WHERE id = :ID;"));
    for (const Position& p : positionen) {
        const double marktwert = p.kurs * p.stueck;
        double gv = marktwert - p.kaufpreis;
        if (p.kurs == 0)
            gv = 0;
        double gvp = 0;
        if (p.kaufpreis != 0)
            gvp = gv / p.kaufpreis * 100;

        const double dividenden = dividendenJe.value(p.id);

        // No dialog stores tranchen below 1; a damaged row counts as one tranche.
        const double vkGebuehr = p.gebuehren / double(p.tranchen >= 1 ? p.tranchen : 1);
        double gschwelle = p.kaufpreis + p.gebuehren + vkGebuehr;
        if (gschwelleMitDividenden)
            gschwelle = p.kaufpreis + p.gebuehren + vkGebuehr - dividenden;

        // A row that already holds exactly these values is not rewritten: the
        // stored result is the same, and a reload without changes writes nothing.
        const double mw4 = money4(marktwert), gv4 = money4(gv), gvp4 = money4(gvp), div4 = money4(dividenden);
        if (mw4 == p.marktwert && gv4 == p.gv && gvp4 == p.gvp && div4 == p.dividenden &&
            gschwelle == p.gschwelle)
            continue;
        upd.reset();
        upd.bind(QStringLiteral(":Marktwert"), mw4);
        upd.bind(QStringLiteral(":GV"), gv4);
        upd.bind(QStringLiteral(":GVP"), gvp4);
        upd.bind(QStringLiteral(":Dividenden"), div4);
        upd.bind(QStringLiteral(":GSchwelle"), gschwelle);
        upd.bind(QStringLiteral(":ID"), p.id);
        upd.step();
    }
}

// The weights, from price × quantity (what positionenBewerten valued) over
// the depot and the accounts together; they need the totals first.
void gewichteSchreiben(Database& db, double depotUndKonten) {
    // One statement for every position, in the double arithmetic the
    // positions were valued in (price and quantity read as numbers, NULL as
    // 0); a row that holds its weight already is not rewritten.
    const QString gewicht = depotUndKonten == 0
                                ? QStringLiteral("0.0")
                                : QStringLiteral("IFNULL(CAST(aktuellerkurs AS REAL), 0.0) * "
                                                 "IFNULL(CAST(stueck AS REAL), 0.0) / :Summe * 100");
    Statement gew(
        db, QStringLiteral("UPDATE depot SET gewichtung = %1 WHERE gewichtung IS NOT %1;").arg(gewicht));
    if (depotUndKonten != 0)
        gew.bind(QStringLiteral(":Summe"), depotUndKonten);
    gew.step();
}

} // namespace

QString datumZeile(const QDate& heute) {
    return QLocale(QLocale::German).toString(heute, QStringLiteral("dddd, dd. MMMM yyyy"));
}

QString betragText(double betrag) {
    return formatEuro(money4(betrag));
}

namespace {

constexpr const char* kUebersichtGemerkt = "depotuebersicht";

// The panel figures from the stored columns and sums.
DepotUebersicht summenLesen(Database& db, const QDate& heute) {
    DepotUebersicht u;
    u.datumZeile = datumZeile(heute);

    // The thirteen totals, each read as a four-decimal value. The sums of
    // `konto` and `orderbuch` come from their kept sums (db/KeptSums.h) when
    // the book has them, else from the rows. The rounding to four decimals
    // absorbs the different order of addition.
    double E = 0, S = 0, Fk = 0, Z = 0, D = 0, K = 0, Tk = 0;
    {
        // The bookings' totals by kind in one pass.
        const Summenquelle konto = kontoQuelle(db);
        const QString betrag = konto.summe(QStringLiteral("betrag"));
        const auto nachArt = [&](const QString& bedingung) {
            return QStringLiteral("total(CASE WHEN %1 THEN %2 END), ").arg(bedingung, betrag);
        };
        Statement st(db,
                     QStringLiteral("SELECT ") +
                         nachArt(QStringLiteral("buchungsart = 'Einzahlung' OR buchungsart = 'Auszahlung'")) +
                         nachArt(QStringLiteral("buchungsart = 'Steuerausgleich'")) +
                         nachArt(QStringLiteral("buchungsart = 'Gebühren'")) +
                         nachArt(QStringLiteral("buchungsart = 'Zinsen'")) +
                         nachArt(QStringLiteral("buchungsart = 'Dividende'")) +
                         QStringLiteral("total(%1), total(%2) FROM %3;")
                             .arg(betrag, konto.summe(QStringLiteral("steuern")), konto.tabelle));
        st.step();
        E = money4(st.real(0));
        S = money4(st.real(1));
        Fk = money4(st.real(2));
        Z = money4(st.real(3));
        D = money4(st.real(4));
        K = money4(st.real(5));
        Tk = money4(st.real(6));
    }
    double To = 0, A = 0, V = 0;
    {
        const Summenquelle order = orderQuelle(db);
        Statement st(db,
                     QStringLiteral("SELECT total(%1), total(%2), total(%3) FROM %4;")
                         .arg(order.summe(QStringLiteral("steuern")), order.summe(QStringLiteral("gebuehr")),
                              order.summe(QStringLiteral("gv")), order.tabelle));
        st.step();
        To = money4(st.real(0));
        A = money4(st.real(1));
        V = money4(st.real(2));
    }
    double P = 0, M = 0, U = 0; // M from the market values just written
    {
        Statement st(db, QStringLiteral("SELECT total(kaufpreis), total(marktwert), total(gv) FROM depot;"));
        st.step();
        P = money4(st.real(0));
        M = money4(st.real(1));
        U = money4(st.real(2));
    }

    const double F = A - Fk;
    const double G = V + S + D - F + Z;
    const double renditeBasis = K - D - S - Z;
    const double C = kontenstand(K, P, V, A);

    u.kapitaleinlage = E;
    u.steuern = Tk + To - S;
    u.gebuehren = F;
    u.zinsen = Z;
    u.investiert = P;
    u.gewinnVerlust = V + S;
    u.dividenden = D;
    u.gvGesamt = G;
    u.rendite = renditeBasis == 0 ? 0.0 : G / renditeBasis * 100;
    u.kontenstand = C;

    u.investiertAktiv = P;
    u.marktwert = M;
    u.cashquote = (M + C) == 0 ? 0.0 : C / (M + C) * 100;
    u.depotUndKonten = M + C;
    u.gvAktiv = U;
    u.gvpAktiv = P == 0 ? 0.0 : U / P * 100;

    return u;
}

} // namespace

DepotUebersicht depotBewerten(Database& db, bool gschwelleMitDividenden, const QDate& heute) {
    // A book open for reading only cannot store a valuation: it shows what it holds.
    if (db.readOnly())
        return depotUebersichtLesen(db, heute);
    // One unit of work for all writes (a savepoint inside a caller's transaction).
    Transaction tx(db);

    // The positions first: the totals read their new market values. The rows
    // are read before any update so that none runs under an open cursor on
    // the same table.
    const std::vector<Position> positionen = positionenLesen(db);
    positionenBewerten(db, positionen, gschwelleMitDividenden);
    DepotUebersicht u = summenLesen(db, heute);
    gewichteSchreiben(db, u.depotUndKonten);
    u.positionen = int(positionen.size());
    // The day's point of the book's value over time, from the same figures.
    depotwertMerken(db, heute, {u.marktwert, u.kontenstand, u.kapitaleinlage});

    // Inside this write transaction no other connection commits: the figures
    // are those of the file as committed now, unless one commits right after.
    const qint64 fremd = db.inTransaktion() ? db.datenstand().fremd : 0;
    tx.commit();
    if (!db.inTransaktion())
        db.merken(kUebersichtGemerkt, u, db.nachEigenemCommit(fremd));
    return u;
}

DepotUebersicht depotUebersichtLesen(Database& db, const QDate& heute) {
    // Right after a valuation (a page reading what a change just valued)
    // nothing is read again.
    if (const std::any* gemerkt = db.inTransaktion() ? nullptr : db.gemerkt(kUebersichtGemerkt)) {
        DepotUebersicht u = std::any_cast<DepotUebersicht>(*gemerkt);
        u.datumZeile = datumZeile(heute);
        return u;
    }
    DepotUebersicht u = summenLesen(db, heute);
    u.positionen = db.value(QStringLiteral("SELECT count(*) FROM depot;")).toInt();
    return u;
}

} // namespace ww
