#include "prices/Kursaktualisierung.h"

#include "common/Clock.h"
#include "db/Database.h"
#include "historie/Kurshistorie.h"
#include "prices/PageFetcher.h"
#include "undo/Aenderung.h"

#include <QEventLoop>
#include <QTimer>

namespace ww {

namespace {

QVector<KursZiel> ziele(Database& db, const QString& sql, const Params& params = {}) {
    QVector<KursZiel> result;
    Statement st(db, sql);
    st.bindAll(params);
    while (st.step())
        result.append({st.integer(0), st.text(1), st.text(2), st.text(3)});
    return result;
}

const QString kDepotZiele = QStringLiteral(
    "SELECT id, wertpapier, isin, typ FROM depot WHERE kursabfrage = 1 ORDER BY UPPER(wertpapier);");
const QString kDepotZiel = QStringLiteral("SELECT id, wertpapier, isin, typ FROM depot WHERE id = :ID;");
const QString kWatchlistZiele =
    QStringLiteral("SELECT id, name, isin, typ FROM wertpapiere WHERE watchlist = 1 ORDER BY UPPER(name);");
const QString kWatchlistZiel = QStringLiteral("SELECT id, name, isin, typ FROM wertpapiere WHERE id = :ID;");

QString wandlungGrund(KursWandlung wandlung) {
    switch (wandlung) {
    case KursWandlung::Ok:
        break;
    case KursWandlung::NichtGefunden:
        return QStringLiteral("Kurs nicht auf der Seite gefunden");
    case KursWandlung::AusserhalbBereich:
        return QStringLiteral("Kurs außerhalb des zulässigen Bereichs");
    }
    return {};
}

} // namespace

QVector<KursZiel> depotKursZiele(Database& db) {
    return ziele(db, kDepotZiele);
}

QVector<KursZiel> depotKursZiel(Database& db, qint64 id) {
    return ziele(db, kDepotZiel, {{QStringLiteral(":ID"), id}});
}

QVector<KursZiel> watchlistKursZiele(Database& db) {
    return ziele(db, kWatchlistZiele);
}

QVector<KursZiel> watchlistKursZiel(Database& db, qint64 id) {
    return ziele(db, kWatchlistZiel, {{QStringLiteral(":ID"), id}});
}

namespace {

// Each fetched price also enters the price history, as today's price of its
// security (the row's ISIN, read in the same transaction).
void kurseMerken(Database& db, const QString& isinAbfrage, const QVector<KursErgebnis>& ergebnisse) {
    Statement isin(db, isinAbfrage);
    const QDate heute = Clock::today();
    for (const KursErgebnis& e : ergebnisse) {
        isin.reset();
        isin.bind(QStringLiteral(":ID"), e.id);
        if (isin.step())
            kursMerken(db, isin.text(0), heute, e.werte.kurs);
    }
}

} // namespace

void depotKurseSpeichern(Database& db, const QVector<KursErgebnis>& ergebnisse) {
    Transaction tx(db);
    Statement st(db, QStringLiteral("UPDATE depot SET aktuellerkurs = :Aktuellerkurs, vortagp = :Vortagp, "
                                    "kurszeit = :Kurszeit WHERE id = :ID;"));
    for (const KursErgebnis& e : ergebnisse) {
        st.reset();
        st.bindAll({{QStringLiteral(":Aktuellerkurs"), e.werte.kurs},
                    {QStringLiteral(":Vortagp"), e.werte.vortagp},
                    {QStringLiteral(":Kurszeit"), e.werte.kurszeit},
                    {QStringLiteral(":ID"), e.id}});
        st.step();
    }
    kurseMerken(db, QStringLiteral("SELECT isin FROM depot WHERE id = :ID;"), ergebnisse);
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
    kurseMerken(db, QStringLiteral("SELECT isin FROM wertpapiere WHERE id = :ID;"), ergebnisse);
    tx.commit();
}

Kursaktualisierung::Kursaktualisierung(const InternetEinstellungen& server, QObject* parent)
    : QObject(parent), m_server(server), m_fetcher(new PageFetcher(this)) {
    connect(m_fetcher, &PageFetcher::fertig, this, &Kursaktualisierung::angekommen);
}

Kursaktualisierung::~Kursaktualisierung() {
    blockSignals(true);
}

void Kursaktualisierung::setZeitlimit(int ms) {
    m_fetcher->setZeitlimit(ms);
}

void Kursaktualisierung::starten(const QVector<KursZiel>& ziele) {
    m_ziele = ziele;
    m_zielZuNummer.clear();
    m_ergebnisse.clear();
    m_fehler.clear();
    m_erledigt = 0;
    m_laeuft = true;
    for (int i = 0; i < m_ziele.size(); ++i) {
        const KursZiel& z = m_ziele[i];
        if (z.isin.trimmed().isEmpty() || z.isin == QLatin1String(".") || z.isin == QLatin1String("..")) {
            // Nothing to ask for: a dot segment would even be taken out of the path.
            m_fehler.insert(i, z.isin.trimmed().isEmpty() ? QStringLiteral("keine ISIN")
                                                          : QStringLiteral("ungültige ISIN"));
            ++m_erledigt;
            continue;
        }
        const QUrl url = QUrl::fromEncoded(kursUrl(m_server, kursquelle(z.isin), z.isin).toUtf8());
        m_zielZuNummer.insert(m_fetcher->abrufen(url), i);
    }
    // Reported from the event loop, so that the caller is waiting when it comes.
    QTimer::singleShot(0, this, [this] {
        if (m_laeuft && m_zielZuNummer.isEmpty())
            erledigt();
    });
}

void Kursaktualisierung::abbrechen() {
    if (!m_laeuft)
        return;
    m_fetcher->abbrechen();
}

void Kursaktualisierung::angekommen(int nummer, const Abruf& abruf) {
    const auto it = m_zielZuNummer.find(nummer);
    if (it == m_zielZuNummer.end())
        return;
    const int index = *it;
    m_zielZuNummer.erase(it);
    const KursZiel& z = m_ziele[index];
    if (abruf.status == Abruf::Status::Ok) {
        const Kursquelle quelle = kursquelle(z.isin);
        KursWerte werte;
        const KursWandlung wandlung = kursWandeln(
            kursSchneiden(quelle, QString::fromUtf8(abruf.body), z.isin, z.typ, Clock::now()), &werte);
        if (wandlung == KursWandlung::Ok)
            m_ergebnisse.append({z.id, werte});
        else
            m_fehler.insert(index, wandlungGrund(wandlung));
    } else {
        // A cancelled request is listed too: the user learns which prices are old.
        m_fehler.insert(index, abrufGrund(abruf));
    }
    ++m_erledigt;
    Q_EMIT fortschritt(m_erledigt, int(m_ziele.size()));
    if (m_zielZuNummer.isEmpty())
        erledigt();
}

void Kursaktualisierung::erledigt() {
    if (!m_laeuft)
        return;
    m_laeuft = false;
    Q_EMIT beendet();
}

QList<KursFehler> Kursaktualisierung::fehler() const {
    QList<KursFehler> result;
    for (int i = 0; i < m_ziele.size(); ++i)
        if (m_fehler.contains(i))
            result.append({m_ziele[i].name, m_ziele[i].isin, m_fehler.value(i)});
    return result;
}

KursLauf kurseAbrufen(const InternetEinstellungen& server, const QVector<KursZiel>& ziele, int zeitlimitMs) {
    Kursaktualisierung lauf(server);
    lauf.setZeitlimit(zeitlimitMs);
    QEventLoop loop;
    QObject::connect(&lauf, &Kursaktualisierung::beendet, &loop, &QEventLoop::quit);
    lauf.starten(ziele);
    loop.exec();
    return {lauf.ergebnisse(), lauf.fehler()};
}

QString kursFehlerText(const QList<KursFehler>& fehler) {
    QString text = QStringLiteral("Folgende Kurse konnten nicht aktualisiert werden:\r\n");
    for (const KursFehler& f : fehler)
        text +=
            QStringLiteral("\r\n") + f.name + QStringLiteral(" (") + f.isin + QStringLiteral("): ") + f.grund;
    text += QStringLiteral("\r\n\r\nDie bisher gespeicherten Werte bleiben erhalten.");
    return text;
}

void depotKurseSpeichernAlsAenderung(Database& db, const QVector<KursErgebnis>& ergebnisse) {
    alsAenderung(db, QStringLiteral("Kurse abfragen (Depot)"), [&] { depotKurseSpeichern(db, ergebnisse); });
}

void watchlistKurseSpeichernAlsAenderung(Database& db, const QVector<KursErgebnis>& ergebnisse) {
    alsAenderung(db, QStringLiteral("Kurse abfragen (Watchlist)"),
                 [&] { watchlistKurseSpeichern(db, ergebnisse); });
}

} // namespace ww
