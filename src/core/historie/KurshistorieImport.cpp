#include "historie/KurshistorieImport.h"

#include "common/Formats.h"
#include "csv/CsvText.h"
#include "db/Database.h"
#include "db/DbMeldung.h"
#include "db/Schema.h"
#include "historie/Kurshistorie.h"
#include "undo/Aenderung.h"

#include <QFile>
#include <QList>

namespace ww {

namespace {

ImportErgebnis gestoppt(ImportErgebnis::Status status, int zeile, const QString& detail) {
    ImportErgebnis e;
    e.status = status;
    e.zeile = zeile;
    e.detail = detail;
    return e;
}

// The German form the other files show, or the stored form an export writes.
QDate datumLesen(QStringView text) {
    const QString t = text.trimmed().toString();
    QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    return d;
}

} // namespace

ImportErgebnis kurshistorieImportieren(Database& db, const QByteArray& inhalt) {
    using Status = ImportErgebnis::Status;
    const QString text = csvDekodieren(inhalt);
    CsvSaetze saetze(text);
    QList<QStringView> felder;
    const CsvSaetze::Ergebnis kopf = saetze.naechster(1, felder);
    if (kopf == CsvSaetze::Ergebnis::Offen)
        return satzAbgelehnt(saetze, kopf, 1);
    if (kopf != CsvSaetze::Ergebnis::Satz)
        return {};
    int zeile = 1;
    int zeilen = 0;
    try {
        if (!tabelleVorhanden(db, QStringLiteral("kurshistorie")))
            return gestoppt(Status::Fehler, 0, QStringLiteral("Die Datenbank hat keine Kurshistorie."));
        Transaction tx(db);
        for (;;) {
            const CsvSaetze::Ergebnis gelesen = saetze.naechster(3, felder);
            if (gelesen == CsvSaetze::Ergebnis::Ende)
                break;
            zeile = saetze.zeile();
            if (gelesen == CsvSaetze::Ergebnis::LeereZeile)
                break;
            if (gelesen != CsvSaetze::Ergebnis::Satz)
                return satzAbgelehnt(saetze, gelesen, 3);
            const QString isin = felder[0].trimmed().toString();
            if (isin.isEmpty())
                return gestoppt(Status::Fehler, zeile, QStringLiteral("Spalte 1: keine ISIN."));
            const QDate datum = datumLesen(felder[1]);
            if (!datum.isValid())
                return gestoppt(Status::Fehler, zeile,
                                QStringLiteral("Spalte 2: \"%1\" ist kein Datum.").arg(felder[1]));
            bool ok = true;
            const double kurs = csvZahlLesen(felder[2], 0, &ok);
            if (!ok)
                return gestoppt(Status::Fehler, zeile,
                                QStringLiteral("Spalte 3: \"%1\" ist keine Zahl.").arg(felder[2]));
            if (!(kurs > 0))
                return gestoppt(Status::Fehler, zeile,
                                QStringLiteral("Spalte 3: Der Kurs muss größer als 0 sein."));
            kursMerken(db, isin, datum, kurs);
            ++zeilen;
        }
        tx.commit();
    } catch (const DbError& e) {
        return gestoppt(Status::Fehler, zeile, dbFehlerMeldung(e));
    }
    ImportErgebnis fertig;
    fertig.zeilen = zeilen;
    fertig.zeile = zeile;
    return fertig;
}

QString kurshistorieImportBeschreibung(int zeilen) {
    return QStringLiteral("Import von %1 %2")
        .arg(formatNumber(zeilen, 0), zeilen == 1 ? QStringLiteral("Kurs") : QStringLiteral("Kursen"));
}

ImportErgebnis kurshistorieImportierenAlsAenderung(Database& db, const QByteArray& inhalt) {
    Aenderung a(db, QStringLiteral("Import"));
    const ImportErgebnis e = kurshistorieImportieren(db, inhalt);
    if (e.status == ImportErgebnis::Status::Fertig)
        a.beschreibungSetzen(kurshistorieImportBeschreibung(e.zeilen));
    a.commit(); // a stopped import has rolled its rows back: nothing to record
    return e;
}

ImportErgebnis kurshistorieDateiImportierenAlsAenderung(Database& db, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return gestoppt(ImportErgebnis::Status::Fehler, 0,
                        QStringLiteral("Die Datei \"") + path +
                            QStringLiteral("\" kann nicht gelesen werden.\r\n") + file.errorString());
    return kurshistorieImportierenAlsAenderung(db, file.readAll());
}

} // namespace ww
