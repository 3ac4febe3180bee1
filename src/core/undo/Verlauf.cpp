#include "undo/Verlauf.h"

#include "common/Clock.h"
#include "common/Formats.h"
#include "common/Fremdtext.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "undo/Verdichtung.h"

namespace ww {

void verlaufAnlegen(Database& db) {
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS aenderung (id INTEGER PRIMARY KEY, zeit DATETIME, "
                           "beschreibung TEXT, zeilen INTEGER DEFAULT (0), changeset BLOB, "
                           "rueckgaengig INTEGER DEFAULT (0));"));
    // The state column sits behind the changeset, so reading it from the table
    // would read every large changeset's pages; the index answers "the newest
    // change to undo" and "the oldest to redo" without them.
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS aenderung_stand ON aenderung (rueckgaengig, id);"));
}

QString beschreibungZeile(QStringView gespeichert) {
    return fremdtextZeile(gespeichert, kBeschreibungMaxZeichen);
}

bool verlaufVorhanden(Database& db) {
    return tabelleVorhanden(db, QStringLiteral("aenderung"));
}

qint64 aenderungSpeichern(Database& db, const QString& beschreibung, int zeilen,
                          const QByteArray& changeset) {
    // Asked of the schema in memory: no statement for every change once the table is there.
    if (!verlaufVorhanden(db))
        verlaufAnlegen(db);
    if (changeset.size() > kVerlaufMaxBytes) {
        db.exec(QStringLiteral("DELETE FROM aenderung;"));
        return 0;
    }
    db.exec(QStringLiteral("DELETE FROM aenderung WHERE rueckgaengig = 1;"));
    db.exec(QStringLiteral("INSERT INTO aenderung (zeit, beschreibung, zeilen, changeset, rueckgaengig) "
                           "VALUES (:Zeit, :Beschreibung, :Zeilen, :Changeset, 0);"),
            {{QStringLiteral(":Zeit"), storedDateTimeLong(Clock::now())},
             {QStringLiteral(":Beschreibung"), beschreibung},
             {QStringLiteral(":Zeilen"), zeilen},
             {QStringLiteral(":Changeset"), verdichten(changeset)}});
    const qint64 id = db.lastInsertId();
    verlaufBegrenzen(db);
    return id;
}

void verlaufBegrenzen(Database& db, int maxAnzahl, qint64 maxBytes) {
    if (!verlaufVorhanden(db))
        return;
    const QString summeSql = QStringLiteral("SELECT sum(length(changeset)) FROM aenderung;");
    // Counting and summing are cheap (length() of a blob reads its size from
    // the record, not its bytes), done in one pass; the deletes run only when needed.
    qint64 anzahl = 0, bytes = 0;
    {
        Statement st(db, QStringLiteral("SELECT count(*), sum(length(changeset)) FROM aenderung;"));
        if (st.step()) {
            anzahl = st.integer(0);
            bytes = st.integer(1);
        }
    }
    if (anzahl > maxAnzahl) {
        db.exec(QStringLiteral("DELETE FROM aenderung WHERE id < (SELECT max(id) FROM aenderung) AND id <= "
                               "(SELECT id FROM aenderung ORDER BY id DESC LIMIT 1 OFFSET :Anzahl);"),
                {{QStringLiteral(":Anzahl"), qMax(maxAnzahl, 1)}});
        bytes = db.value(summeSql).toLongLong();
    }
    if (bytes > maxBytes)
        db.exec(
            QStringLiteral("DELETE FROM aenderung WHERE id < (SELECT max(id) FROM aenderung) AND id <= "
                           "(SELECT max(id) FROM (SELECT id, sum(length(changeset)) OVER (ORDER BY id DESC) "
                           "AS summe FROM aenderung) WHERE summe > :Bytes);"),
            {{QStringLiteral(":Bytes"), maxBytes}});
}

QVector<AenderungsEintrag> aenderungen(Database& db) {
    QVector<AenderungsEintrag> result;
    if (!verlaufVorhanden(db))
        return result;
    Statement st(db,
                 QStringLiteral("SELECT id, zeit, substr(beschreibung, 1, :Zeichen), zeilen, rueckgaengig "
                                "FROM aenderung ORDER BY id DESC;"));
    st.bind(QStringLiteral(":Zeichen"), kBeschreibungLesen);
    while (st.step()) {
        AenderungsEintrag e;
        e.id = st.integer(0);
        e.zeit = QDateTime::fromString(st.text(1), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        e.beschreibung = beschreibungZeile(st.text(2));
        e.zeilen = st.integer(3);
        e.rueckgaengig = st.integer(4) != 0;
        result.append(e);
    }
    return result;
}

} // namespace ww
