#include "undo/Aenderung.h"

#include "undo/Aufzeichnung.h"
#include "undo/ChangesetLeser.h"
#include "undo/Verlauf.h"

#include "undo/SqliteSitzung.h"

namespace ww {

namespace {

// Called once per table on its first write: notes whether the change will
// need its left-out columns filtered.
int tabellenFilter(void* filtern, const char* tabelle) {
    // Returning 0 keeps a table out of the session, 1 lets it in.
    if (!wirdAufgezeichnet(tabelle))
        return 0;
    if (hatAusgelasseneSpalten(tabelle))
        *static_cast<bool*>(filtern) = true;
    return 1;
}

} // namespace

Aenderung::Aenderung(Database& db, const QString& beschreibung)
    : m_db(db), m_beschreibung(beschreibung), m_tx(db) {
    // Joined to an outer change, or in a scope that records nothing: a plain transaction.
    if (db.m_aenderungOffen || db.m_unaufgezeichnet > 0)
        return;
    sqlite3_session* session = nullptr;
    int rc = sqlite3session_create(db.handle(), "main", &session);
    if (rc == SQLITE_OK) {
        sqlite3session_table_filter(session, &tabellenFilter, &m_filtern);
        rc = sqlite3session_attach(session, nullptr); // every table the filter lets through
    }
    if (rc != SQLITE_OK) {
        sqlite3session_delete(session);
        throw DbError(QStringLiteral("Die Aufzeichnung der Änderung konnte nicht beginnen: %1")
                          .arg(QString::fromUtf8(sqlite3_errstr(rc))),
                      rc);
    }
    m_session = session;
    db.m_aenderungOffen = true;
}

Aenderung::~Aenderung() {
    beenden(); // m_tx rolls back afterwards when commit() was not reached
}

void Aenderung::beenden() {
    if (!m_session)
        return;
    sqlite3session_delete(m_session);
    m_session = nullptr;
    m_db.m_aenderungOffen = false;
}

void Aenderung::commit() {
    if (m_session) {
        int n = 0;
        void* p = nullptr;
        const int rc = sqlite3session_changeset(m_session, &n, &p);
        const QByteArray roh = rc == SQLITE_OK ? QByteArray(static_cast<const char*>(p), n) : QByteArray();
        // The buffer belongs to the caller and was copied above, so it is released before the
        // error check can throw.
        sqlite3_free(p);
        if (rc != SQLITE_OK)
            throw DbError(QStringLiteral("Die Änderung konnte nicht aufgezeichnet werden: %1")
                              .arg(QString::fromUtf8(sqlite3_errstr(rc))),
                          rc);
        beenden();
        // Filtering decodes every value, so it runs only when a table with left-out columns was
        // written; otherwise counting the rows is enough.
        const GefilterteAenderung g = m_filtern ? ohneAusgelasseneSpalten(m_db, roh)
                                                : GefilterteAenderung{roh, changesetInhalt(roh).zeilen};
        // Can be 0 after filtering, for example when only depot.marktwert was updated.
        if (g.zeilen > 0)
            aenderungSpeichern(m_db, m_beschreibung, g.zeilen, g.changeset);
    }
    m_tx.commit();
}

bool Aenderung::offen(const Database& db) {
    return db.m_aenderungOffen;
}

} // namespace ww
