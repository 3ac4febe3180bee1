#pragma once

#include "db/DbError.h"
#include "netz/NetzAuftrag.h"
#include "netz/PageFetcher.h"
#include "prices/Kursseite.h"
#include "settings/Internet.h"

#include <optional>
#include <QHash>
#include <QList>
#include <QMap>
#include <QVector>

namespace ww {

class Database;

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

// Why a security's price could not be updated.
enum class KursGrund {
    KeineIsin,
    UngueltigeIsin,      // a dot segment, which would leave the path
    NichtErreichbar,     // network or TLS failure
    Zeitueberschreitung, // no complete answer within the time limit
    HttpFehler,          // a final status other than 200; the status is the detail
    LeereSeite,
    SeiteZuGross,
    Abgebrochen,       // cancelled before the answer came
    NichtGefunden,     // the markers or a readable number missing on the page
    AusserhalbBereich, // a number beyond what a typed price may be
};

// A security that could not be updated, and why.
struct KursFehler {
    QString name;
    QString isin;
    KursGrund grund = KursGrund::NichtErreichbar;
    int httpStatus = 0; // with HttpFehler
};

// The reason as the user reads it in the list of failures ("HTTP 404", "abgebrochen", …).
QString kursGrundText(KursGrund grund, int httpStatus = 0);

// "Name (ISIN): reason" per line, under a heading, for one information message.
QString kursFehlerText(const QList<KursFehler>& fehler);

// Where fetched prices belong: the depot positions or the watchlist's securities.
enum class KursBestand { Depot, Watchlist };

// id 0: the positions ticked for "Abfrage" in the depot page's name order, or
// the watchlist's securities in name order. Otherwise the one row with that id,
// whether ticked or not; empty when the id is gone.
QVector<KursZiel> kursZiele(Database& db, KursBestand bestand, qint64 id = 0);

// Stores the fetched values, all of them or none, each price also as today's
// point of the price history (historie/Kurshistorie.h). A security without a
// result keeps its stored price, change and time.
void depotKurseSpeichern(Database& db, const QVector<KursErgebnis>& ergebnisse);
// The watchlist keeps no change.
void watchlistKurseSpeichern(Database& db, const QVector<KursErgebnis>& ergebnisse);
// The same as one undoable change, "Kurse abfragen (Depot)" or
// "Kurse abfragen (Watchlist)"; a run that stored nothing records nothing.
void kurseSpeichernAlsAenderung(Database& db, KursBestand bestand, const QVector<KursErgebnis>& ergebnisse);

// What one run brought.
struct KursLauf {
    int anzahl = 0; // the securities asked for
    QVector<KursErgebnis> ergebnisse;
    // In the order of the securities given.
    QList<KursFehler> fehler;
    // A run that was to store its prices and could not: nothing of it is stored.
    std::optional<DbError> speicherFehler;
};

} // namespace ww

Q_DECLARE_METATYPE(ww::KursLauf)

namespace ww {

// Fetches the prices of several securities concurrently (at most a few
// requests per server at once) and cuts them out of their pages. A security
// not reached when the run is cancelled is a failure "abgebrochen"; what has
// arrived is kept.
class Kursaktualisierung final : public NetzAuftrag {
    Q_OBJECT
public:
    explicit Kursaktualisierung(const InternetEinstellungen& server, QObject* parent = nullptr);

    // Fetches only; `fertig` follows, also for an empty list. Ignored while a run is under way.
    void starten(const QVector<KursZiel>& ziele);
    // Fetches the prices of kursZiele(db, bestand, id) and stores them as one
    // undoable change before `fertig`; the book must stay open until then.
    // Reading the securities may throw DbError, before anything has started.
    void starten(Database& db, KursBestand bestand, qint64 id = 0);
    // The securities of the current or last run.
    int anzahl() const { return int(m_ziele.size()); }

Q_SIGNALS:
    void fertig(const ww::KursLauf& lauf);

private:
    void beginnenMit(const QVector<KursZiel>& ziele, Database* db, KursBestand bestand);
    void angekommen(int nummer, const Abruf& abruf);
    void fehlschlag(int index, KursGrund grund, int httpStatus = 0);
    void erledigt();

    InternetEinstellungen m_server;
    QVector<KursZiel> m_ziele;
    QHash<int, int> m_zielZuNummer; // request number → index of the security
    QVector<KursErgebnis> m_ergebnisse;
    QMap<int, KursFehler> m_fehler; // index of the security → failure
    int m_erledigt = 0;
    Database* m_db = nullptr; // where the run stores, if anywhere
    KursBestand m_bestand = KursBestand::Depot;
};

// The whole run, waiting in a local event loop: for callers without a window.
KursLauf kurseAbrufen(const InternetEinstellungen& server, const QVector<KursZiel>& ziele,
                      int zeitlimitMs = PageFetcher::kStandardZeitlimitMs);
// Fetches and stores, as the two pages do; a failure to store throws DbError.
KursLauf kurseAktualisieren(Database& db, const InternetEinstellungen& server, KursBestand bestand,
                            int zeitlimitMs = PageFetcher::kStandardZeitlimitMs);

} // namespace ww
