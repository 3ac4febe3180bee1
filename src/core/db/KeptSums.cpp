#include "db/KeptSums.h"

#include "db/Database.h"
#include "db/Indexes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace ww {

namespace {

// How a key is taken from a row: a column as it stands, or the year or the
// month of its date.
enum class Art { Spalte, Jahr, Monat };

struct Schluessel {
    QString name;
    QString ausdruck; // over the row "%1"
    Art art = Art::Spalte;
};

struct Gefuehrt {
    QString tabelle;
    QString summen;
    QList<Schluessel> schluessel;
    QStringList summiert;     // summed columns, same name in both tables
    QStringList quellspalten; // every column of `tabelle` the sums read
};

// The month of a row as the monthly statistics take it (monatsZeilen):
// "yyyy-mm" of a date text whose day lies between "-01" and "-31".
QString monatAusdruck() {
    QString bedingung = monatsZeilen();
    bedingung.replace(QStringLiteral("datum"), QStringLiteral("%1.datum"));
    return QStringLiteral("CASE WHEN ") + bedingung + QStringLiteral(" THEN substr(%1.datum, 1, 7) END");
}

const Gefuehrt& kontoSummen() {
    // The year the page's filter "datum BETWEEN 'yyyy-01-01' AND 'yyyy-12-31'"
    // selects a date by: a text between those bounds starts with "yyyy-", so
    // each selected date has exactly one year, and a date no year selects has
    // none.
    static const Gefuehrt g{
        QStringLiteral("konto"),
        QStringLiteral("konto_summe"),
        {{QStringLiteral("kontoname"), QStringLiteral("%1.kontoname")},
         {QStringLiteral("jahr"),
          QStringLiteral("CASE WHEN typeof(%1.datum) = 'text' AND %1.datum BETWEEN "
                         "substr(%1.datum, 1, 4) || '-01-01' AND substr(%1.datum, 1, 4) || '-12-31' "
                         "THEN substr(%1.datum, 1, 4) END"),
          Art::Jahr},
         {QStringLiteral("monat"), monatAusdruck(), Art::Monat},
         {QStringLiteral("buchungsart"), QStringLiteral("%1.buchungsart")}},
        {QStringLiteral("betrag"), QStringLiteral("steuern")},
        {QStringLiteral("kontoname"), QStringLiteral("datum"), QStringLiteral("buchungsart"),
         QStringLiteral("betrag"), QStringLiteral("steuern")}};
    return g;
}

const Gefuehrt& orderSummen() {
    static const Gefuehrt g{QStringLiteral("orderbuch"),
                            QStringLiteral("orderbuch_summe"),
                            {{QStringLiteral("broker"), QStringLiteral("%1.broker")},
                             {QStringLiteral("monat"), monatAusdruck(), Art::Monat}},
                            {QStringLiteral("gv"), QStringLiteral("gebuehr"), QStringLiteral("steuern")},
                            {QStringLiteral("broker"), QStringLiteral("datum"), QStringLiteral("gv"),
                             QStringLiteral("gebuehr"), QStringLiteral("steuern")}};
    return g;
}

QString triggerName(const Gefuehrt& g, const char* art) {
    return g.summen + QLatin1Char('_') + QLatin1String(art);
}

// "k1 IS <k1 of row> AND ...": IS, because a NULL key is a group of its own.
QString gruppe(const Gefuehrt& g, const QString& zeile) {
    QStringList teile;
    for (const Schluessel& s : g.schluessel)
        teile << s.name + QStringLiteral(" IS ") + s.ausdruck.arg(zeile);
    return teile.join(QStringLiteral(" AND "));
}

// Adds the row's values (vorzeichen +1) or takes them away (-1). The value
// counts as total() counts it: NULL as nothing, a text by its number.
QString buchen(const Gefuehrt& g, const QString& zeile, int vorzeichen) {
    const QString v = vorzeichen > 0 ? QStringLiteral("+") : QStringLiteral("-");
    QStringList setzen{QStringLiteral("anzahl = anzahl ") + v + QStringLiteral(" 1")};
    for (const QString& s : g.summiert) {
        const QString x = QStringLiteral("(%1(0.0 + IFNULL(%2.%3, 0)))").arg(v, zeile, s);
        const QString t = QStringLiteral("(%1 + %2)").arg(s, x);
        setzen << s + QStringLiteral(" = ") + t;
        // Neumaier: the part of the smaller term the addition lost.
        setzen << QStringLiteral("%1_k = %1_k + CASE WHEN abs(%1) >= abs(%2) THEN (%1 - %3) + %2 "
                                 "ELSE (%2 - %3) + %1 END")
                      .arg(s, x, t);
    }
    QString sql;
    if (vorzeichen > 0) {
        QStringList namen, werte;
        for (const Schluessel& s : g.schluessel) {
            namen << s.name;
            werte << s.ausdruck.arg(zeile);
        }
        sql += QStringLiteral("INSERT INTO %1 (%2) SELECT %3 WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %4);\n")
                   .arg(g.summen, namen.join(QStringLiteral(", ")), werte.join(QStringLiteral(", ")),
                        gruppe(g, zeile));
    }
    sql += QStringLiteral("UPDATE %1 SET %2 WHERE %3;\n")
               .arg(g.summen, setzen.join(QStringLiteral(", ")), gruppe(g, zeile));
    if (vorzeichen < 0)
        sql += QStringLiteral("DELETE FROM %1 WHERE anzahl = 0 AND %2;\n").arg(g.summen, gruppe(g, zeile));
    return sql;
}

struct Trigger {
    QString name;
    QString sql; // as sqlite_master keeps it: without the closing semicolon
};

QList<Trigger> triggerBauen(const Gefuehrt& g) {
    QList<Trigger> t;
    t.append({triggerName(g, "neu"),
              QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN\n%3END")
                  .arg(triggerName(g, "neu"), g.tabelle, buchen(g, QStringLiteral("NEW"), 1))});
    t.append({triggerName(g, "weg"),
              QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN\n%3END")
                  .arg(triggerName(g, "weg"), g.tabelle, buchen(g, QStringLiteral("OLD"), -1))});
    t.append({triggerName(g, "anders"),
              QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN\n%4%5END")
                  .arg(triggerName(g, "anders"), g.quellspalten.join(QStringLiteral(", ")), g.tabelle,
                       buchen(g, QStringLiteral("OLD"), -1), buchen(g, QStringLiteral("NEW"), 1))});
    return t;
}

// The three triggers that keep g's sums, made once per run (the start-up
// check reads them in a thread of its own).
const QList<Trigger>& trigger(const Gefuehrt& g) {
    static const QList<Trigger> konto = triggerBauen(kontoSummen());
    static const QList<Trigger> order = triggerBauen(orderSummen());
    return &g == &kontoSummen() ? konto : order;
}

// The sums are kept current only by the program's own three triggers, word
// for word: a same-named trigger of another definition (one that does
// nothing, or one of an earlier layout) keeps nothing.
bool triggerGleich(const QList<std::pair<QString, QString>>& vorhanden, const Gefuehrt& g) {
    int gleich = 0;
    for (const auto& [name, sql] : vorhanden)
        for (const Trigger& t : trigger(g))
            if (name == t.name && sql == t.sql)
                ++gleich;
    return gleich == 3;
}

bool gefuehrt(Database& db, const Gefuehrt& g) {
    QList<std::pair<QString, QString>> vorhanden;
    Statement q(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND "
                                   "tbl_name = :Tabelle;"));
    q.bind(QStringLiteral(":Tabelle"), g.tabelle);
    while (q.step())
        vorhanden.append({q.text(0), q.text(1)});
    return triggerGleich(vorhanden, g);
}

Summenquelle quelle(Database& db, const Gefuehrt& g) {
    const bool kept = gefuehrt(db, g);
    return {kept ? g.summen : g.tabelle, kept};
}

void anlegen(Database& db, const Gefuehrt& g) {
    QStringList spalten, schluessel, gruppiert;
    for (const Schluessel& s : g.schluessel) {
        spalten << s.name + QStringLiteral(" TEXT");
        schluessel << s.name;
        gruppiert << s.ausdruck.arg(g.tabelle);
    }
    spalten << QStringLiteral("anzahl INTEGER NOT NULL DEFAULT 0");
    QStringList namen = schluessel, werte = gruppiert;
    namen << QStringLiteral("anzahl");
    werte << QStringLiteral("count(*)");
    for (const QString& s : g.summiert) {
        spalten << s + QStringLiteral(" REAL NOT NULL DEFAULT 0.0")
                << s + QStringLiteral("_k REAL NOT NULL DEFAULT 0.0");
        namen << s << s + QStringLiteral("_k");
        werte << QStringLiteral("total(%1.%2)").arg(g.tabelle, s) << QStringLiteral("0.0");
    }

    Transaction tx(db);
    for (const char* art : {"neu", "weg", "anders"})
        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1;").arg(triggerName(g, art)));
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1;").arg(g.summen));
    db.exec(QStringLiteral("CREATE TABLE %1 (%2);").arg(g.summen, spalten.join(QStringLiteral(", "))));
    db.exec(QStringLiteral("CREATE INDEX %1_gruppe ON %1 (%2);")
                .arg(g.summen, schluessel.join(QStringLiteral(", "))));
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 GROUP BY %5;")
                .arg(g.summen, namen.join(QStringLiteral(", ")), werte.join(QStringLiteral(", ")), g.tabelle,
                     gruppiert.join(QStringLiteral(", "))));
    for (const Trigger& t : trigger(g))
        db.exec(t.sql + QLatin1Char(';'));
    tx.commit();
}

// Every column the sums table of this version holds.
QStringList summenSpalten(const Gefuehrt& g) {
    QStringList s{QStringLiteral("anzahl")};
    for (const Schluessel& k : g.schluessel)
        s << k.name;
    for (const QString& c : g.summiert)
        s << c << c + QStringLiteral("_k");
    return s;
}

void sicherstellen(Database& db, const Gefuehrt& g) {
    if (!hasColumns(db, g.tabelle, g.quellspalten))
        return;
    // A table of another version (other sums) is made anew, with its triggers.
    if (!gefuehrt(db, g) || !hasColumns(db, g.summen, summenSpalten(g)))
        anlegen(db, g);
}

// Half a cent: a sum kept with its running error and total() over the rows
// may part in the last bits of a double, never by what a shown cent can tell.
constexpr double kToleranz = 0.005;

// A sum with its running error, as the triggers keep it.
struct Summe {
    double s = 0.0, k = 0.0;
    void add(double x) {
        const double t = s + x;
        k += std::abs(s) >= std::abs(x) ? (s - t) + x : (x - t) + s;
        s = t;
    }
    double wert() const { return s + k; }
};

struct Gruppe {
    qint64 anzahl = 0;
    std::vector<Summe> summen;
};

// The bytes of SQLite's substr(s, 1, n): n characters, where a byte from
// 0xC0 on takes the continuation bytes after it along.
qsizetype zeichenEnde(QByteArrayView s, int n) {
    qsizetype i = 0;
    for (; n > 0 && i < s.size(); --n)
        if (quint8(s[i++]) >= 0xC0)
            while (i < s.size() && (quint8(s[i]) & 0xC0) == 0x80)
                ++i;
    return i;
}

// SQLite's BINARY order of two texts.
int vergleich(QByteArrayView a, QByteArrayView b) {
    // A view's size is never negative; an empty one may have no bytes at all.
    const auto n = std::size_t(std::max<qsizetype>(0, std::min(a.size(), b.size())));
    const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
    return c != 0 ? c : a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool zwischen(QByteArrayView x, QByteArrayView von, QByteArrayView bis) {
    return vergleich(x, von) >= 0 && vergleich(x, bis) <= 0;
}

// The year and the month keys of a date text, exactly as their SQL above
// takes them; false for none.
bool datumsTeil(Art art, QByteArrayView datum, QByteArrayView& teil) {
    if (art == Art::Jahr) {
        const qsizetype ende = zeichenEnde(datum, 4);
        teil = datum.first(ende);
        return zwischen(datum.sliced(ende), "-01-01", "-12-31");
    }
    teil = datum.first(zeichenEnde(datum, 7));
    return zwischen(datum.sliced(zeichenEnde(datum, 7)), "-01", "-31");
}

void teilAnhaengen(std::string& schluessel, const QByteArrayView* teil) {
    if (!teil) {
        schluessel.push_back('\0');
        return;
    }
    schluessel.push_back('\1');
    const auto n = quint32(teil->size());
    schluessel.append(reinterpret_cast<const char*>(&n), sizeof n);
    schluessel.append(teil->data(), std::size_t(teil->size()));
}

// The group of a row as bytes: each key's text, or a mark for NULL. The kept
// table stores its keys as TEXT, so a number in a row's key counts as its text.
// roh: the row's columns, of which the year and month are still to be taken.
void schluesselLesen(const Statement& q, const QList<Schluessel>& keys, bool roh, std::string& schluessel) {
    schluessel.clear();
    for (int i = 0; i < int(keys.size()); ++i) {
        const Art art = roh ? keys[i].art : Art::Spalte;
        if (art != Art::Spalte && !q.isText(i)) {
            teilAnhaengen(schluessel, nullptr);
            continue;
        }
        if (q.isNull(i)) {
            teilAnhaengen(schluessel, nullptr);
            continue;
        }
        QByteArrayView teil = q.utf8(i);
        if (art != Art::Spalte && !datumsTeil(art, q.utf8(i), teil)) {
            teilAnhaengen(schluessel, nullptr);
            continue;
        }
        teilAnhaengen(schluessel, &teil);
    }
}

// Whether the kept sums of g hold, group for group, the count and the sums
// of the rows. One pass over the rows, added up per group in a hash table:
// grouping them in SQL sorts a million rows and takes several times as long,
// and so does working out each date's year and month there.
bool stimmt(Database& db, const Gefuehrt& g) {
    QStringList zeilen, kept;
    for (const Schluessel& k : g.schluessel) {
        zeilen << (k.art == Art::Spalte ? k.ausdruck.arg(g.tabelle) : g.tabelle + QStringLiteral(".datum"));
        kept << k.name;
    }
    for (const QString& c : g.summiert) {
        // As the triggers count a value: NULL as nothing, a text by its number.
        zeilen << QStringLiteral("0.0 + IFNULL(%1.%2, 0)").arg(g.tabelle, c);
        kept << QStringLiteral("%1 + %1_k").arg(c);
    }
    const int nSchluessel = int(g.schluessel.size());
    const int nSummen = int(g.summiert.size());
    std::unordered_map<std::string, Gruppe> gruppen;
    std::string schluessel;
    const auto gruppe = [&](const Statement& q, bool roh) -> Gruppe& {
        schluesselLesen(q, g.schluessel, roh, schluessel);
        Gruppe& gr = gruppen[schluessel];
        if (gr.summen.empty())
            gr.summen.resize(std::size_t(nSummen));
        return gr;
    };
    Statement q(db, QStringLiteral("SELECT %1 FROM %2;").arg(zeilen.join(QStringLiteral(", ")), g.tabelle));
    while (q.step()) {
        Gruppe& gr = gruppe(q, true);
        ++gr.anzahl;
        for (int i = 0; i < nSummen; ++i)
            gr.summen[std::size_t(i)].add(q.real(nSchluessel + i));
    }
    Statement s(db,
                QStringLiteral("SELECT %1, anzahl FROM %2;").arg(kept.join(QStringLiteral(", ")), g.summen));
    while (s.step()) {
        Gruppe& gr = gruppe(s, false);
        gr.anzahl -= s.integer(nSchluessel + nSummen);
        for (int i = 0; i < nSummen; ++i)
            gr.summen[std::size_t(i)].add(-s.real(nSchluessel + i));
    }
    for (const auto& [_, gr] : gruppen) {
        if (gr.anzahl != 0)
            return false;
        for (const Summe& x : gr.summen)
            if (std::abs(x.wert()) >= kToleranz)
                return false;
    }
    return true;
}

// Every table of kept sums the program keeps.
std::array<const Gefuehrt*, 2> alleSummen() {
    return {&kontoSummen(), &orderSummen()};
}

const Gefuehrt* gefuehrteSummen(const QString& tabelle) {
    for (const Gefuehrt* g : alleSummen())
        if (g->summen == tabelle)
            return g;
    return nullptr;
}

} // namespace

QStringList keptSumsAbweichend(Database& db) {
    QStringList abweichend;
    for (const Gefuehrt* g : alleSummen()) {
        if (!hasColumns(db, g->tabelle, g->quellspalten) || !hasColumns(db, g->summen, summenSpalten(*g)))
            continue;
        bool gleich = false;
        try {
            gleich = gefuehrt(db, *g) && stimmt(db, *g);
        } catch (const DbError&) {
            // Sums that cannot be compared are not trusted either.
        }
        if (!gleich)
            abweichend << g->summen;
    }
    return abweichend;
}

void keptSumsErneuern(Database& db, const QStringList& tabellen) {
    for (const QString& t : tabellen)
        if (const Gefuehrt* g = gefuehrteSummen(t); g && hasColumns(db, g->tabelle, g->quellspalten))
            anlegen(db, *g);
}

QStringList keptSumTables() {
    QStringList namen;
    for (const Gefuehrt* g : alleSummen())
        namen << g->summen;
    return namen;
}

QStringList keptSumTriggers() {
    QStringList namen;
    for (const Gefuehrt* g : alleSummen())
        for (const Trigger& t : trigger(*g))
            namen << t.name;
    return namen;
}

void ensureKeptSums(Database& db) {
    for (const Gefuehrt* g : alleSummen())
        sicherstellen(db, *g);
}

Summenquelle kontoQuelle(Database& db) {
    return quelle(db, kontoSummen());
}

Summenquelle orderQuelle(Database& db) {
    return quelle(db, orderSummen());
}

} // namespace ww
