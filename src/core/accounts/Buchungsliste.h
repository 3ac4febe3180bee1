#pragma once

#include <QDate>

#include "accounts/Buchung.h"
#include "common/Sortierrichtung.h"
#include "common/TextPool.h"
#include "db/Fenster.h"

#include <optional>
#include <QList>
#include <QStringList>

namespace ww {

class Database;
class Statement;

// The page's two filters; an empty text means no filter.
struct KontoFilter {
    QString konto; // broker name
    QString jahr;  // four-digit year
};

// The bookings of the page, each text kept once: a million bookings repeat a
// handful of kinds and accounts, a few thousand securities and days. A row
// holds the numbers of its texts in the list's pool.
class Buchungsliste final {
public:
    struct Zeile {
        qint64 id = 0;
        double betrag = 0.0;
        double steuern = 0.0;
        quint32 datum = 0, buchungsart = 0, kontoname = 0, isin = 0, wertpapier = 0, notiz = 0;
    };

    int size() const { return int(m_zeilen.size()); }
    const Zeile& zeile(int i) const { return m_zeilen[i]; }
    const QString& text(quint32 number) const { return m_texte.text(number); }
    Buchung buchung(int i) const;

    void reserve(qint64 n) { m_zeilen.reserve(n); }
    // Appends the statement's current row (the columns of the booking readers).
    void anhaengen(const Statement& st);
    void einfuegen(int i, const Buchung& b);
    void entfernen(int i) { m_zeilen.remove(i); }
    void setNotiz(int i, const QString& notiz) { m_zeilen[i].notiz = m_texte.add(notiz); }

private:
    TextPool m_texte;
    QVector<Zeile> m_zeilen;
};

// The bookings the grid shows for the filters, ordered by date (descending: newest first).
Buchungsliste buchungsliste(Database& db, const KontoFilter& filter,
                            Sortierrichtung folge = Sortierrichtung::Absteigend);
// The same as single records.
QList<Buchung> buchungen(Database& db, const KontoFilter& filter,
                         Sortierrichtung folge = Sortierrichtung::Absteigend);

// The bookings the grid shows for the filters as a list read a window at a
// time (db/Fenster.h), by date and id.
Fensterliste buchungFensterliste(const KontoFilter& filter, Sortierrichtung folge);
QVector<Buchung> buchungFenster(Database& db, const Fensterliste& l, qint64 anzahl, qint64 erste, int n,
                                const Fensteranker* davor, const Fensteranker* danach, Fensterrand* rand);

// The bookings after the one with id nachId that meet the filters: what a
// new-booking dialog added since letzteBuchungId() was read.
QList<Buchung> buchungenNach(Database& db, const KontoFilter& filter, qint64 nachId);
// The booking with that id when it meets the filters (after an edit it may not).
std::optional<Buchung> buchungImFilter(Database& db, const KontoFilter& filter, qint64 id);
// The highest booking id; 0 without bookings.
qint64 letzteBuchungId(Database& db);

// How many bookings the filters select.
qint64 buchungAnzahl(Database& db, const KontoFilter& filter);

// The year filter's entries: "2018" to "2030", then up to the current year
// (the rule of every year choice, common/Jahre.h).
QStringList jahreFilterListe(const QDate& heute);

// Whether `konto` holds any booking at all ("Bearbeiten" and "Löschen" need one).
bool hatBuchungen(Database& db);

} // namespace ww
