#pragma once

#include "prices/Kursseite.h"
#include "settings/Internet.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QVector>

namespace ww {

class Database;
class PageFetcher;
struct Abruf;

// One security whose price is to be fetched: a depot position or a security
// of the watchlist, named by the id of its row.
struct KursZiel {
    qint64 id = 0;
    QString name;
    QString isin;
    QString typ;
};

struct KursErgebnis {
    qint64 id = 0;
    KursWerte werte;
};

// A security that could not be updated, and why, in German.
struct KursFehler {
    QString name;
    QString isin;
    QString grund;
};

// The positions ticked for "Abfrage", in the depot page's name order.
QVector<KursZiel> depotKursZiele(Database& db);
// One position, whether ticked or not; empty when the id is gone.
QVector<KursZiel> depotKursZiel(Database& db, qint64 id);
// The securities of the watchlist in name order, or the one with that id.
QVector<KursZiel> watchlistKursZiele(Database& db);
QVector<KursZiel> watchlistKursZiel(Database& db, qint64 id);

// Stores the fetched values, all of them or none, each price also as today's
// point of the price history (historie/Kurshistorie.h). A security without a
// result keeps its stored price, change and time.
void depotKurseSpeichern(Database& db, const QVector<KursErgebnis>& ergebnisse);
// The watchlist keeps no change.
void watchlistKurseSpeichern(Database& db, const QVector<KursErgebnis>& ergebnisse);
// The same as one undoable change each, "Kurse abfragen (Depot)" and
// "Kurse abfragen (Watchlist)"; a run that stored nothing records nothing.
void depotKurseSpeichernAlsAenderung(Database& db, const QVector<KursErgebnis>& ergebnisse);
void watchlistKurseSpeichernAlsAenderung(Database& db, const QVector<KursErgebnis>& ergebnisse);

// Fetches the prices of several securities concurrently (at most a few
// requests per server at once) and cuts them out of their pages. Runs in the
// event loop of the calling thread; a window, or a command line tool through
// `kurseAbrufen`, waits for `beendet`.
class Kursaktualisierung final : public QObject {
    Q_OBJECT
public:
    explicit Kursaktualisierung(const InternetEinstellungen& server, QObject* parent = nullptr);
    ~Kursaktualisierung() override;

    void setZeitlimit(int ms);
    // Starts the run; `beendet` follows, also for an empty list.
    void starten(const QVector<KursZiel>& ziele);
    // Stops the open requests; what has arrived is kept, the securities not
    // reached are failures with the reason "abgebrochen".
    void abbrechen();

    bool laeuft() const { return m_laeuft; }
    int anzahl() const { return int(m_ziele.size()); }
    const QVector<KursErgebnis>& ergebnisse() const { return m_ergebnisse; }
    // In the order of the securities given.
    QList<KursFehler> fehler() const;

Q_SIGNALS:
    void fortschritt(int erledigt, int gesamt);
    void beendet();

private:
    void angekommen(int nummer, const Abruf& abruf);
    void erledigt();

    InternetEinstellungen m_server;
    PageFetcher* m_fetcher;
    QVector<KursZiel> m_ziele;
    QHash<int, int> m_zielZuNummer; // request number → index of the security
    QVector<KursErgebnis> m_ergebnisse;
    QHash<int, QString> m_fehler; // index of the security → reason
    int m_erledigt = 0;
    bool m_laeuft = false;
};

// The whole run, waiting in a local event loop: for callers without a window.
struct KursLauf {
    QVector<KursErgebnis> ergebnisse;
    QList<KursFehler> fehler;
};
KursLauf kurseAbrufen(const InternetEinstellungen& server, const QVector<KursZiel>& ziele,
                      int zeitlimitMs = 20000);

// "Name (ISIN): reason" per line, under a heading, for one information message.
QString kursFehlerText(const QList<KursFehler>& fehler);

} // namespace ww
