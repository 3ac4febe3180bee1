#include "Befehle.h"

#include "Buch.h"
#include "common/Schreibziel.h"
#include "csv/CsvExport.h"
#include "csv/CsvImport.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/DbMeldung.h"
#include "historie/KurshistorieImport.h"

#include <optional>
#include <QFileInfo>

namespace ww::cli {

namespace {

const struct {
    const char* wort;
    CsvArt art;
} kArten[] = {{"depot", CsvArt::Depot},
              {"orders", CsvArt::Orders},
              {"konten", CsvArt::Konten},
              {"wertpapiere", CsvArt::Wertpapiere}};

// The kind named by ART; empty after a message on err.
std::optional<CsvArt> artWaehlen(const QString& wort, Konsole& k, bool mitKurshistorie = false) {
    for (const auto& a : kArten)
        if (wort == QLatin1String(a.wort))
            return a.art;
    fehler(
        k,
        mitKurshistorie
            ? QStringLiteral("Unbekannte Art \"%1\": depot, orders, konten, wertpapiere oder kurshistorie.")
                  .arg(wort)
            : QStringLiteral("Unbekannte Art \"%1\": depot, orders, konten oder wertpapiere.").arg(wort));
    return std::nullopt;
}

// The two words ART DATEI, once the options are taken out.
// With kurshistorie (import only) *art stays as it was and *kurse is set.
bool artUndDatei(const QStringList& args, Konsole& k, CsvArt* art, QString* datei, bool* kurse = nullptr) {
    if (args.size() != 2 || args[1].startsWith(QLatin1String("--")))
        return false;
    *datei = args[1];
    if (kurse && args[0] == QLatin1String("kurshistorie")) {
        *kurse = true;
        return true;
    }
    const std::optional<CsvArt> gewaehlt = artWaehlen(args[0], k, kurse != nullptr);
    if (!gewaehlt)
        return false;
    *art = *gewaehlt;
    *datei = args[1];
    return true;
}

} // namespace

int befehlExport(QStringList args, Konsole& k) {
    const bool ersetzen = schalterNehmen(args, QStringLiteral("--force"));
    BuchWahl wahl;
    if (!buchWaehlen(args, k, &wahl))
        return Aufruf;
    CsvArt art{};
    QString datei;
    if (!artUndDatei(args, k, &art, &datei))
        return Aufruf;
    const bool ausgabe = datei == QLatin1String("-");
    if (!ausgabe) {
        const Ziel ziel = schreibzielPruefen(datei);
        if (!zielErsetzbar(ziel))
            return fehler(k, meldungZielKeineDatei(datei, ziel));
        if (ziel == Ziel::Datei && !ersetzen)
            return fehler(
                k, QStringLiteral("Datei \"%1\" bereits vorhanden (--force zum Überschreiben).").arg(datei));
    }
    OffenesBuch buch = buchOeffnen(wahl, k, Zugriff::Lesen);
    if (!buch)
        return Fehler;
    try {
        if (ausgabe) {
            k.out.flush();
            // A failed write shows in the check of the standard output that
            // follows every command.
            return k.out.device() && csvAusgeben(*buch.db, art, *k.out.device()) ? Erfolg : Fehler;
        }
        QString grund;
        if (!csvExportieren(*buch.db, art, datei, &grund))
            return fehler(k, alsZeilen(grund));
    } catch (const DbError& e) {
        return fehler(k, dbFehlerMeldung(e));
    }
    k.out << "Die Datei: \"" << datei << "\" wurde erstellt." << Qt::endl;
    return Erfolg;
}

int befehlImport(QStringList args, Konsole& k) {
    BuchWahl wahl;
    if (!buchWaehlen(args, k, &wahl))
        return Aufruf;
    CsvArt art{};
    QString datei;
    bool kurse = false;
    if (!artUndDatei(args, k, &art, &datei, &kurse))
        return Aufruf;
    if (!QFileInfo(datei).isFile())
        return fehler(k, QStringLiteral("Datei \"%1\" nicht vorhanden.").arg(datei));
    OffenesBuch buch = buchOeffnen(wahl, k, Zugriff::Schreiben);
    if (!buch)
        return Fehler;
    ImportErgebnis ergebnis;
    try {
        ergebnis = kurse ? kurshistorieDateiImportierenAlsAenderung(*buch.db, datei)
                         : csvDateiImportierenAlsAenderung(*buch.db, art, datei);
    } catch (const DbError& e) {
        return fehler(k, dbFehlerMeldung(e));
    }
    if (ergebnis.status != ImportErgebnis::Status::Fertig)
        return fehler(k, alsZeilen(importMeldung(ergebnis)));
    k.out << ergebnis.zeilen << " Zeile(n) aus \"" << datei << "\" importiert." << Qt::endl;
    return Erfolg;
}

QStringList csvArten(bool mitKurshistorie) {
    QStringList woerter;
    for (const auto& a : kArten)
        woerter << QString::fromLatin1(a.wort);
    if (mitKurshistorie)
        woerter << QStringLiteral("kurshistorie");
    return woerter;
}

} // namespace ww::cli
