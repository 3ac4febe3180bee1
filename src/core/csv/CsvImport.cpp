#include "csv/CsvImport.h"

#include "common/Formats.h"

#include "csv/CsvText.h"
#include "db/Database.h"
#include "db/DbMeldung.h"
#include "db/GrosserCache.h"
#include "undo/Aenderung.h"

#include <QFile>
#include <QList>
#include <vector>

namespace ww {

namespace {

enum class Feld { Text, Zahl, Prozent, Buchungsart };

struct Spalte {
    QString parameter;
    Feld feld;
};

struct Ziel {
    QString sql;
    std::vector<Spalte> spalten; // in the order of the file's fields
};

Ziel ziel(CsvArt art) {
    using enum Feld;
    const auto s = [](const char* p, Feld f) { return Spalte{QString::fromLatin1(p), f}; };
    switch (art) {
    case CsvArt::Depot:
        return {
            QStringLiteral("INSERT INTO depot (isin, wertpapier, typ, stueck, kaufkurs, kaufpreis, broker) "
                           "VALUES (:ISIN, :WP, :Typ, :Stueck, :Kurs, :Preis, :Broker)"),
            {s(":WP", Text), s(":Typ", Text), s(":ISIN", Text), s(":Stueck", Zahl), s(":Kurs", Zahl),
             s(":Preis", Zahl), s(":Broker", Text)}};
    case CsvArt::Orders:
        return {
            QStringLiteral("INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, "
                           "steuern, preis, gv, gvp, broker) VALUES (:Datum, :Art, :Isin, :Wertpapier, "
                           ":Typ, :Stueck, :Kurs, :Gebuehr, :Steuern, :Preis, :gv, :gvp, :Broker)"),
            {s(":Datum", Text), s(":Art", Text), s(":Isin", Text), s(":Wertpapier", Text), s(":Typ", Text),
             s(":Stueck", Zahl), s(":Kurs", Zahl), s(":Gebuehr", Zahl), s(":Steuern", Zahl),
             s(":Preis", Zahl), s(":gv", Zahl), s(":gvp", Prozent), s(":Broker", Text)}};
    case CsvArt::Konten:
        return {QStringLiteral("INSERT INTO konto (datum, buchungsart, kontoname, betrag, steuern, isin, "
                               "wertpapier, notiz) VALUES (:Datum, :Buchungsart, :Konto, :Betrag, :Steuern, "
                               ":ISIN, :WP, :Notiz)"),
                {s(":Datum", Text), s(":Buchungsart", Buchungsart), s(":Konto", Text), s(":Betrag", Zahl),
                 s(":Steuern", Zahl), s(":ISIN", Text), s(":WP", Text), s(":Notiz", Text)}};
    case CsvArt::Wertpapiere:
        break;
    }
    return {QStringLiteral(
                "INSERT INTO wertpapiere (name, isin, typ, notiz) VALUES (:Name, :ISIN, :Typ, :Notiz)"),
            {s(":Name", Text), s(":ISIN", Text), s(":Typ", Text), s(":Notiz", Text)}};
}

// Older files name the deposit and withdrawal kinds differently.
QString buchungsart(QStringView text) {
    if (text == u"Einlage")
        return QStringLiteral("Einzahlung");
    if (text == u"Entnahme")
        return QStringLiteral("Auszahlung");
    return text.toString();
}

ImportErgebnis gestoppt(ImportErgebnis::Status status, int zeile, const QString& detail) {
    ImportErgebnis e;
    e.status = status;
    e.zeile = zeile;
    e.detail = detail;
    return e;
}

// Progress is reported every so many lines: often enough for a smooth bar,
// rarely enough to cost nothing.
constexpr int kFortschrittAlle = 2048;

} // namespace

ImportErgebnis csvImportieren(Database& db, CsvArt art, const QByteArray& inhalt,
                              const ImportFortschritt& fortschritt) {
    using Status = ImportErgebnis::Status;
    const QString text = csvDekodieren(inhalt);
    const qsizetype total = text.size();
    const Ziel z = ziel(art);
    const int anzahl = int(z.spalten.size());

    CsvZeilen zeilenLeser(text);
    QStringView line;
    if (!zeilenLeser.naechste(line) || line.isEmpty())
        return {};

    int zeile = 1;
    int zeilen = 0;
    try {
        GrosserCache cache(db);
        Transaction tx(db);
        Statement insert(db, z.sql);
        std::vector<int> parameter;
        for (const Spalte& s : z.spalten)
            parameter.push_back(insert.parameterIndex(s.parameter));
        QList<QStringView> felder;
        felder.reserve(anzahl);
        while (zeilenLeser.naechste(line)) {
            ++zeile;
            if (line.isEmpty())
                break;
            if (!csvFelder(line, anzahl, felder))
                return gestoppt(
                    Status::Format, zeile,
                    QStringLiteral("%1 Felder erwartet, %2 gefunden.").arg(anzahl).arg(line.count(u';') + 1));
            for (int i = 0; i < anzahl; ++i) {
                const Spalte& s = z.spalten[std::size_t(i)];
                const QStringView f = felder[i];
                switch (s.feld) {
                case Feld::Text:
                    insert.bindText(parameter[std::size_t(i)], f);
                    break;
                case Feld::Buchungsart:
                    insert.bindText(parameter[std::size_t(i)], buchungsart(f));
                    break;
                case Feld::Zahl:
                case Feld::Prozent: {
                    bool ok = true;
                    const double wert =
                        f.isEmpty() ? 0.0 : csvZahlLesen(f, s.feld == Feld::Prozent ? 2 : 0, &ok);
                    if (!ok)
                        return gestoppt(
                            Status::Fehler, zeile,
                            QStringLiteral("Spalte %1: \"%2\" ist keine Zahl.").arg(i + 1).arg(f));
                    insert.bindReal(parameter[std::size_t(i)], wert);
                    break;
                }
                }
            }
            insert.step();
            insert.reset();
            ++zeilen;
            if (fortschritt && zeilen % kFortschrittAlle == 0 && !fortschritt(zeilenLeser.position(), total))
                return gestoppt(Status::Abgebrochen, zeile, QString());
        }
        tx.commit();
    } catch (const DbError& e) {
        return gestoppt(Status::Fehler, zeile, dbFehlerMeldung(e));
    }
    if (fortschritt)
        fortschritt(total, total);
    ImportErgebnis fertig;
    fertig.zeilen = zeilen;
    fertig.zeile = zeile;
    return fertig;
}

ImportErgebnis csvDateiImportieren(Database& db, CsvArt art, const QString& path,
                                   const ImportFortschritt& fortschritt) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return gestoppt(ImportErgebnis::Status::Fehler, 0,
                        QStringLiteral("Die Datei \"") + path +
                            QStringLiteral("\" kann nicht gelesen werden.\r\n") + file.errorString());
    return csvImportieren(db, art, file.readAll(), fortschritt);
}

QString importMeldung(const ImportErgebnis& ergebnis) {
    QString text;
    switch (ergebnis.status) {
    case ImportErgebnis::Status::Format:
        text = QStringLiteral("Die ausgewählte Datei hat nicht das richtige Format!");
        break;
    case ImportErgebnis::Status::Fehler:
        text = QStringLiteral("Ein Fehler ist aufgetreten!\r\n\r\nDer Import wird abgebrochen.");
        break;
    case ImportErgebnis::Status::Fertig:
    case ImportErgebnis::Status::Abgebrochen:
        return QString();
    }
    text += QStringLiteral("\r\n\r\n");
    if (ergebnis.zeile > 0)
        text += QStringLiteral("Zeile %1: ").arg(ergebnis.zeile);
    text += ergebnis.detail + QStringLiteral("\r\nEs wurde nichts importiert.");
    return text;
}

QString importBeschreibung(CsvArt art, int zeilen) {
    const bool eins = zeilen == 1;
    QString was;
    switch (art) {
    case CsvArt::Depot:
        was = eins ? QStringLiteral("Position") : QStringLiteral("Positionen");
        break;
    case CsvArt::Orders:
        was = eins ? QStringLiteral("Order") : QStringLiteral("Orders");
        break;
    case CsvArt::Konten:
        was = eins ? QStringLiteral("Buchung") : QStringLiteral("Buchungen");
        break;
    case CsvArt::Wertpapiere:
        was = eins ? QStringLiteral("Wertpapier") : QStringLiteral("Wertpapieren");
        break;
    }
    return QStringLiteral("Import von %1 %2").arg(formatNumber(zeilen, 0), was);
}

namespace {
template <typename F> ImportErgebnis alsImport(Database& db, CsvArt art, F&& importieren) {
    // Writing the record reads every imported row once more: from the cache.
    const GrosserCache cache(db);
    Aenderung a(db, QStringLiteral("Import"));
    const ImportErgebnis e = importieren();
    if (e.status == ImportErgebnis::Status::Fertig)
        a.beschreibungSetzen(importBeschreibung(art, e.zeilen));
    a.commit(); // a stopped import has rolled its rows back: nothing to record
    return e;
}
} // namespace

ImportErgebnis csvImportierenAlsAenderung(Database& db, CsvArt art, const QByteArray& inhalt,
                                          const ImportFortschritt& fortschritt) {
    return alsImport(db, art, [&] { return csvImportieren(db, art, inhalt, fortschritt); });
}

ImportErgebnis csvDateiImportierenAlsAenderung(Database& db, CsvArt art, const QString& path,
                                               const ImportFortschritt& fortschritt) {
    return alsImport(db, art, [&] { return csvDateiImportieren(db, art, path, fortschritt); });
}

} // namespace ww
