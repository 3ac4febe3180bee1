/*
 * Fetches the prices of securities from their web pages and stores them in the depot or the
 * watchlist. A run queues one request per security and remembers which request number belongs to
 * which index; each answer becomes a result or a failure. When no number is left open, the run
 * stores its results if it was given a database, then emits `fertig`. That map of open numbers
 * therefore decides when a run ends. The blocking functions near the end drive the same run from a
 * local event loop.
 */
#include "prices/Kursaktualisierung.h"

#include "common/Clock.h"
#include "db/Database.h"
#include "historie/Kurshistorie.h"
#include "netz/PageFetcher.h"
#include "undo/Aenderung.h"

#include <functional>
#include <QEventLoop>
#include <QHash>
#include <QTimer>

namespace ww {

namespace {

// KursZiel is filled by position, so each query must select id, name, ISIN and type in this order.
QVector<KursZiel> ziele(Database& db, const QString& sql, const Params& params = {}) {
    QVector<KursZiel> result;
    Statement st(db, sql);
    st.bindAll(params);
    while (st.step())
        result.append({st.integer(0), st.text(1), st.text(2), st.text(3)});
    return result;
}

// The depot calls its name column `wertpapier`, the watchlist `name`; since only positions count,
// one reader serves all four queries.
const QString kDepotZiele = QStringLiteral(
    "SELECT id, wertpapier, isin, typ FROM depot WHERE kursabfrage = 1 ORDER BY UPPER(wertpapier);");
const QString kDepotZiel = QStringLiteral("SELECT id, wertpapier, isin, typ FROM depot WHERE id = :ID;");
const QString kWatchlistZiele =
    QStringLiteral("SELECT id, name, isin, typ FROM wertpapiere WHERE watchlist = 1 ORDER BY UPPER(name);");
const QString kWatchlistZiel = QStringLiteral("SELECT id, name, isin, typ FROM wertpapiere WHERE id = :ID;");

} // namespace

QVector<KursZiel> kursZiele(Database& db, KursBestand bestand, qint64 id) {
    const bool depot = bestand == KursBestand::Depot;
    // 0 stands for the whole list, so a row can be asked for singly only by another id.
    if (id == 0)
        return ziele(db, depot ? kDepotZiele : kWatchlistZiele);
    return ziele(db, depot ? kDepotZiel : kWatchlistZiel, {{QStringLiteral(":ID"), id}});
}

QString kursGrundText(KursGrund grund, int httpStatus) {
    // Every reason has its own text; the empty string after the switch is left for values outside
    // the enumeration. The status is used by HttpFehler alone.
    switch (grund) {
    case KursGrund::KeineIsin:
        return QStringLiteral("keine ISIN");
    case KursGrund::UngueltigeIsin:
        return QStringLiteral("ungültige ISIN");
    case KursGrund::NichtErreichbar:
        return QStringLiteral("Server nicht erreichbar");
    case KursGrund::Zeitueberschreitung:
        return QStringLiteral("Zeitüberschreitung");
    case KursGrund::HttpFehler:
        return QStringLiteral("HTTP %1").arg(httpStatus);
    case KursGrund::LeereSeite:
        return QStringLiteral("leere Seite");
    case KursGrund::SeiteZuGross:
        return QStringLiteral("Seite zu groß");
    case KursGrund::Abgebrochen:
        return QStringLiteral("abgebrochen");
    case KursGrund::NichtGefunden:
        return QStringLiteral("Kurs nicht auf der Seite gefunden");
    case KursGrund::AusserhalbBereich:
        return QStringLiteral("Kurs außerhalb des zulässigen Bereichs");
    }
    return {};
}

namespace {

// Each fetched price also enters the price history, as today's price of its
// security (the row's ISIN, read in the same transaction, every row's at once).
void kurseMerken(Database& db, const QString& isinAbfrage, const QVector<KursErgebnis>& ergebnisse) {
    QHash<qint64, QString> isinJe;
    {
        // The inner block ends this statement before kursMerken is called for the first time.
        Statement isin(db, isinAbfrage);
        while (isin.step())
            isinJe.insert(isin.integer(0), isin.text(1));
    }
    // Read once, so that all prices of a run get the same day even when midnight passes during the
    // loop.
    const QDate heute = Clock::today();
    // A result whose row has been deleted since the fetch finds no ISIN here and adds no point to
    // the history.
    for (const KursErgebnis& e : ergebnisse)
        if (const auto it = isinJe.constFind(e.id); it != isinJe.constEnd())
            kursMerken(db, *it, heute, e.werte.kurs);
}

} // namespace

void depotKurseSpeichern(Database& db, const QVector<KursErgebnis>& ergebnisse) {
    // Covers the price updates and the history points together; an exception from either leaves
    // the function before the commit.
    Transaction tx(db);
    Statement st(db, QStringLiteral("UPDATE depot SET aktuellerkurs = :Aktuellerkurs, vortagp = :Vortagp, "
                                    "kurszeit = :Kurszeit WHERE id = :ID;"));
    for (const KursErgebnis& e : ergebnisse) {
        // The statement is prepared once and run for each result; SQLite accepts new values only
        // after a reset.
        st.reset();
        st.bindAll({{QStringLiteral(":Aktuellerkurs"), e.werte.kurs},
                    {QStringLiteral(":Vortagp"), e.werte.vortagp},
                    {QStringLiteral(":Kurszeit"), e.werte.kurszeit},
                    {QStringLiteral(":ID"), e.id}});
        // An id that no longer exists matches no row, which is not an error: the other prices are
        // still stored.
        st.step();
    }
    kurseMerken(db, QStringLiteral("SELECT id, isin FROM depot;"), ergebnisse);
    tx.commit();
}

void watchlistKurseSpeichern(Database& db, const QVector<KursErgebnis>& ergebnisse) {
    Transaction tx(db);
    Statement st(db,
                 QStringLiteral("UPDATE wertpapiere SET kurs = :Kurs, kurszeit = :Kurszeit WHERE id = :ID;"));
    for (const KursErgebnis& e : ergebnisse) {
        st.reset();
        st.bindAll({{QStringLiteral(":Kurs"), e.werte.kurs},
                    {QStringLiteral(":Kurszeit"), e.werte.kurszeit},
                    {QStringLiteral(":ID"), e.id}});
        st.step();
    }
    // Has to stay before the commit, so that prices and history points are stored together.
    kurseMerken(db, QStringLiteral("SELECT id, isin FROM wertpapiere;"), ergebnisse);
    tx.commit();
}

namespace {

KursGrund grundAusAbruf(Abruf::Status status) {
    // The caller asks only about failed requests. Ok is listed to keep the switch complete and
    // shares the fallback.
    switch (status) {
    case Abruf::Status::Ok:
    case Abruf::Status::NichtErreichbar:
        break;
    case Abruf::Status::Zeitueberschreitung:
        return KursGrund::Zeitueberschreitung;
    case Abruf::Status::HttpFehler:
        return KursGrund::HttpFehler;
    case Abruf::Status::LeereSeite:
        return KursGrund::LeereSeite;
    case Abruf::Status::ZuGross:
        return KursGrund::SeiteZuGross;
    case Abruf::Status::Abgebrochen:
        return KursGrund::Abgebrochen;
    }
    return KursGrund::NichtErreichbar;
}

} // namespace

void kurseSpeichernAlsAenderung(Database& db, KursBestand bestand, const QVector<KursErgebnis>& ergebnisse) {
    // Each storing function opens its own Transaction within the change, so alsAenderung has to
    // permit that.
    if (bestand == KursBestand::Depot)
        alsAenderung(db, QStringLiteral("Kurse abfragen (Depot)"),
                     [&] { depotKurseSpeichern(db, ergebnisse); });
    else
        alsAenderung(db, QStringLiteral("Kurse abfragen (Watchlist)"),
                     [&] { watchlistKurseSpeichern(db, ergebnisse); });
}

Kursaktualisierung::Kursaktualisierung(const InternetEinstellungen& server, QObject* parent)
    : NetzAuftrag(parent), m_server(server) {
    // Connected once for all runs of this object; angekommen drops numbers that the current run
    // does not know.
    connect(&fetcher(), &PageFetcher::fertig, this, &Kursaktualisierung::angekommen);
}

void Kursaktualisierung::starten(Database& db, KursBestand bestand, qint64 id) {
    // beginnenMit would refuse a second run too, but only after the securities had been read from
    // the database for nothing.
    if (laeuft())
        return;
    beginnenMit(kursZiele(db, bestand, id), &db, bestand);
}

void Kursaktualisierung::starten(const QVector<KursZiel>& ziele) {
    // Without a database, erledigt stores nothing and never looks at the KursBestand passed here.
    beginnenMit(ziele, nullptr, KursBestand::Depot);
}

// The one start of a run: where it stores is set with everything else, so no
// later step can clear it.
void Kursaktualisierung::beginnenMit(const QVector<KursZiel>& ziele, Database* db, KursBestand bestand) {
    // Must come before the resets below, otherwise a refused start would wipe the state of the run
    // under way.
    if (!beginnen())
        return;
    m_ziele = ziele;
    m_zielZuNummer.clear();
    m_ergebnisse.clear();
    m_fehler.clear();
    m_erledigt = 0;
    m_db = db;
    m_bestand = bestand;
    for (int i = 0; i < m_ziele.size(); ++i) {
        const KursZiel& z = m_ziele[i];
        if (z.isin.trimmed().isEmpty() || z.isin == QLatin1String(".") || z.isin == QLatin1String("..")) {
            // Nothing to ask for: a dot segment would even be taken out of the path.
            fehlschlag(i, z.isin.trimmed().isEmpty() ? KursGrund::KeineIsin : KursGrund::UngueltigeIsin);
            // Counted without a progress signal: with 2 of 5 securities refused here, the first
            // answer reports 3 of 5.
            ++m_erledigt;
            continue;
        }
        // fromEncoded takes the text as already percent-encoded, so existing escapes are not
        // encoded a second time.
        const QUrl url = QUrl::fromEncoded(kursUrl(m_server, kursquelle(z.isin), z.isin).toUtf8());
        // The number can be noted after the call because PageFetcher never reports from inside
        // abrufen; the entry is there before its answer arrives.
        m_zielZuNummer.insert(fetcher().abrufen(url), i);
    }
    // Reported from the event loop, so that the caller is waiting when it comes.
    QTimer::singleShot(0, this, [this] {
        // Serves the run without any request, from an empty list or one refused entirely, for
        // which angekommen would never be called. With requests open the map is not empty and this
        // does nothing.
        if (laeuft() && m_zielZuNummer.isEmpty())
            erledigt();
    });
}

void Kursaktualisierung::fehlschlag(int index, KursGrund grund, int httpStatus) {
    // Keyed by index, so the list of failures later follows the order of the securities and not
    // the order in which answers came.
    m_fehler.insert(index, {m_ziele[index].name, m_ziele[index].isin, grund, httpStatus});
}

void Kursaktualisierung::angekommen(int nummer, const Abruf& abruf) {
    const auto it = m_zielZuNummer.find(nummer);
    if (it == m_zielZuNummer.end())
        return;
    // The index is copied out first, since erasing invalidates the iterator. Erasing right away
    // lets the test at the end see whether this was the last answer.
    const int index = *it;
    m_zielZuNummer.erase(it);
    const KursZiel& z = m_ziele[index];
    if (abruf.status == Abruf::Status::Ok) {
        const Kursquelle quelle = kursquelle(z.isin);
        KursWerte werte;
        const KursWandlung wandlung = kursWandeln(
            kursSchneiden(quelle, QString::fromUtf8(abruf.body), z.isin, z.typ, Clock::now()), &werte);
        // Every outcome of the conversion other than Ok and AusserhalbBereich is reported as a
        // price not found.
        if (wandlung == KursWandlung::Ok)
            m_ergebnisse.append({z.id, werte});
        else
            fehlschlag(index, wandlung == KursWandlung::AusserhalbBereich ? KursGrund::AusserhalbBereich
                                                                          : KursGrund::NichtGefunden);
    } else {
        // A cancelled request is listed too: the user learns which prices are old.
        fehlschlag(index, grundAusAbruf(abruf.status),
                   abruf.status == Abruf::Status::HttpFehler ? abruf.httpStatus : 0);
    }
    ++m_erledigt;
    Q_EMIT fortschritt(m_erledigt, int(m_ziele.size()));
    if (m_zielZuNummer.isEmpty())
        erledigt();
}

void Kursaktualisierung::erledigt() {
    // Keeps a run that has already ended from being stored and reported again.
    if (!laeuft())
        return;
    KursLauf lauf{int(m_ziele.size()), m_ergebnisse, m_fehler.values(), std::nullopt};
    if (m_db) {
        // Stored here, so that no window and no command stores prices itself;
        // a database error travels in the result, not across the event loop.
        try {
            kurseSpeichernAlsAenderung(*m_db, m_bestand, lauf.ergebnisse);
        } catch (const DbError& e) {
            lauf.speicherFehler = e;
        }
        m_db = nullptr;
    }
    // The run ends before the signal goes out, so that a slot of `fertig` can start the next one.
    // It reads the local `lauf`, which a new run does not clear.
    beenden();
    Q_EMIT fertig(lauf);
}

namespace {

KursLauf warten(Kursaktualisierung& lauf, int zeitlimitMs, const std::function<void()>& start) {
    lauf.setZeitlimit(zeitlimitMs);
    KursLauf ergebnis;
    QEventLoop loop;
    // The loop is the context object, so the connection ends with it and the captured locals are
    // not used after they are gone.
    QObject::connect(&lauf, &Kursaktualisierung::fertig, &loop, [&](const KursLauf& l) {
        ergebnis = l;
        loop.quit();
    });
    // Starting before exec works only because `fertig` comes from the event loop: a quit before
    // exec would be lost and the wait would not end.
    start();
    loop.exec();
    return ergebnis;
}

} // namespace

KursLauf kurseAbrufen(const InternetEinstellungen& server, const QVector<KursZiel>& ziele, int zeitlimitMs) {
    Kursaktualisierung lauf(server);
    return warten(lauf, zeitlimitMs, [&] { lauf.starten(ziele); });
}

KursLauf kurseAktualisieren(Database& db, const InternetEinstellungen& server, KursBestand bestand,
                            int zeitlimitMs) {
    Kursaktualisierung lauf(server);
    // A DbError from reading the securities leaves through starten before the loop runs. One from
    // storing comes back in the result and is thrown below, on the caller's own stack.
    KursLauf ergebnis = warten(lauf, zeitlimitMs, [&] { lauf.starten(db, bestand); });
    if (ergebnis.speicherFehler)
        throw *ergebnis.speicherFehler;
    return ergebnis;
}

QString kursFehlerText(const QList<KursFehler>& fehler) {
    QString text = QStringLiteral("Folgende Kurse konnten nicht aktualisiert werden:\r\n");
    // A security without an ISIN keeps its empty brackets: "Name (): keine ISIN". An empty list
    // yields just the heading and the closing sentence.
    for (const KursFehler& f : fehler)
        text += QStringLiteral("\r\n") + f.name + QStringLiteral(" (") + f.isin + QStringLiteral("): ") +
                kursGrundText(f.grund, f.httpStatus);
    text += QStringLiteral("\r\n\r\nDie bisher gespeicherten Werte bleiben erhalten.");
    return text;
}

} // namespace ww
