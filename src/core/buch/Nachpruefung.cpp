#include "buch/Nachpruefung.h"

#include "buch/Session.h"
#include "buch/Startup.h"
#include "db/BackupRotation.h"
#include "db/KeptSums.h"
#include "db/Passwort.h"
#include "historie/HistorieTabellen.h"

#include <future>
#include <QElapsedTimer>
#include <QThread>
#include <sqlite3.h>

namespace ww {

Nachpruefung buchNachpruefen(const QString& file, const QString& backupDir) {
    Nachpruefung n;
    n.datei = file;
    // The kept sums are compared beside the check, on a connection of their
    // own: nothing writes the book until both are done.
    auto vergleich = std::async(std::launch::async, [file] {
        try {
            Database db(file, Database::OpenMode::ReadOnly);
            return keptSumsAbweichend(db);
        } catch (const DbError&) {
            // What cannot be compared is filled anew; a damaged file is the check's to name.
            return keptSumTables();
        }
    });
    try {
        Database db(file, Database::OpenMode::ReadOnly);
        if (const std::optional<QString> fehler = quickCheckFehler(db)) {
            n.status = Oeffnung::Status::Beschaedigt;
            n.detail = *fehler;
            return n;
        }
        n.summenAbweichend = vergleich.get();
        n.sicherungFehlt = !rotateBackups(db, backupDir);
    } catch (const DbError& e) {
        n.status = Oeffnung::Status::Datenbankfehler;
        n.fehler = e;
    }
    return n;
}

namespace {

// How many of SQLite's steps pass between two calls of the progress handler:
// some thousand a millisecond, so the text follows the work closely.
constexpr int kSchritte = 10000;

struct Fortschritt {
    const IndexFortschritt& melden;
    QElapsedTimer seit;
    qint64 zuletzt = -1;
};

int fortschrittMelden(void* p) {
    auto* f = static_cast<Fortschritt*>(p);
    // The first call says that work has begun; then once a second at most.
    const qint64 ms = f->seit.elapsed();
    // A first call at 3 ms reports 0 seconds; the next report comes at 1003 ms at the earliest,
    // with 1.
    if (f->zuletzt < 0 || ms - f->zuletzt >= 1000) {
        f->zuletzt = ms;
        f->melden(int(ms / 1000));
    }
    // Any other value would make SQLite interrupt the running statement.
    return 0;
}

} // namespace

Platzmangel indizesAnlegen(Database& db, const IndexFortschritt& fortschritt,
                           const QStringList& summenErneuern) {
    Fortschritt f{fortschritt, {}, -1};
    f.seit.start();
    sqlite3_progress_handler(db.handle(), kSchritte, &fortschrittMelden, &f);
    struct Abmelden {
        sqlite3* h;
        ~Abmelden() { sqlite3_progress_handler(h, 0, nullptr, nullptr); }
    } abmelden{db.handle()};
    return schreibbarMachen(db, summenErneuern);
}

bool nachpruefungWartet(Session& session, const Nachpruefung& n) {
    return n.status == Oeffnung::Status::Offen && session.pruefungAusstehend && session.connected() &&
           !session.passwordPassed && passwortGeschuetzt(session.db());
}

QString nachpruefungUebernehmen(Session& session, const Nachpruefung& n,
                                const IndexFortschritt& fortschritt) {
    if (!session.pruefungAusstehend || !session.connected() || session.db().path() != n.datei)
        return {};
    Oeffnung o;
    o.datei = n.datei;
    o.status = n.status;
    o.detail = n.detail;
    o.fehler = n.fehler;
    if (n.status == Oeffnung::Status::Offen) {
        Database& db = session.db();
        if (nachpruefungWartet(session, n))
            return {};
        try {
            session.platzmangel = indizesAnlegen(db, fortschritt, n.summenAbweichend);
            session.schreibenNachTor = false;
            session.pruefungAusstehend = false;
            session.sicherungFehlt = n.sicherungFehlt;
            if (session.verlaufAusstehend)
                verlaufSchreiben(session);
            return {};
        } catch (const DbError& e) {
            db.setQueryOnly(true);
            o.status = Oeffnung::Status::Datenbankfehler;
            o.fehler = e;
        }
    }
    return messageConnectFailed(o, newestBackup(n.datei, session.backupDir()));
}

BuchPruefung::BuchPruefung(QObject* parent) : QObject(parent) {}

BuchPruefung::~BuchPruefung() {
    // The job writes m_ergebnis, so this object must outlive it.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void BuchPruefung::starten(const QString& file, const QString& backupDir) {
    if (m_thread)
        return;
    QThread* thread =
        QThread::create([this, file, backupDir] { m_ergebnis = buchNachpruefen(file, backupDir); });
    m_thread = thread;
    // finished comes from the check's thread; the context object brings it to ours.
    connect(thread, &QThread::finished, this, [this, thread] {
        // abwarten may have sent the result already.
        if (m_thread == thread)
            ende();
    });
    thread->start();
}

void BuchPruefung::abwarten() {
    if (!m_thread)
        return;
    m_thread->wait();
    ende();
}

void BuchPruefung::ende() {
    m_thread->deleteLater();
    m_thread = nullptr;
    Q_EMIT fertig(m_ergebnis);
}

} // namespace ww
