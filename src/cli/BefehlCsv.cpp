#include "Befehle.h"

#include "Buch.h"
#include "common/Schreibziel.h"
#include "csv/CsvExport.h"
#include "csv/CsvImport.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "historie/KurshistorieImport.h"
#include "Terminaltext.h"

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
// The word of import's price history, beside the kinds of kArten.
const QString kKurshistorie = QStringLiteral("kurshistorie");

std::optional<CsvArt> artWaehlen(const QString& wort, Konsole& k, bool mitKurshistorie = false) {
    for (const auto& a : kArten)
        if (wort == QLatin1String(a.wort))
            return a.art;
    QStringList woerter = csvArten(mitKurshistorie);
    const QString letztes = woerter.takeLast();
    fehler(k, QStringLiteral("Unbekannte Art \"%1\": %2 oder %3.")
                  .arg(wort, woerter.join(QStringLiteral(", ")), letztes));
    return std::nullopt;
}

// What an export or import call names: the book, the kind and the file.
// kurse: the price history (import only), art is then unset.
struct CsvAufruf {
    BuchWahl wahl;
    CsvArt art{};
    QString datei;
    bool kurse = false;
};

// The set-up both commands share: "--db" and "--passwort-datei" taken out,
// then the two words ART DATEI. False for a faulty call (after a message where
// there is one).
bool csvAufrufLesen(QStringList& args, Konsole& k, bool mitKurshistorie, CsvAufruf* a) {
    if (!buchWaehlen(args, k, &a->wahl))
        return false;
    if (args.size() != 2 || args[1].startsWith(QLatin1String("--")))
        return false;
    a->datei = args[1];
    if (mitKurshistorie && args[0] == kKurshistorie) {
        a->kurse = true;
        return true;
    }
    const std::optional<CsvArt> gewaehlt = artWaehlen(args[0], k, mitKurshistorie);
    if (!gewaehlt)
        return false;
    a->art = *gewaehlt;
    return true;
}

} // namespace

int befehlExport(QStringList args, Konsole& k) {
    const bool ersetzen = schalterNehmen(args, QStringLiteral("--force"));
    CsvAufruf a;
    if (!csvAufrufLesen(args, k, false, &a))
        return Aufruf;
    const QString& datei = a.datei;
    const bool ausgabe = datei == QLatin1String("-");
    if (!ausgabe) {
        const Ziel ziel = schreibzielPruefen(datei);
        if (!zielErsetzbar(ziel))
            return fehler(k, meldungZielKeineDatei(datei, ziel));
        if (ziel == Ziel::Datei && !ersetzen)
            return fehler(
                k, QStringLiteral("Datei \"%1\" bereits vorhanden (--force zum Überschreiben).").arg(datei));
    }
    OffenesBuch buch = befehlBuchOeffnen(a.wahl, k, Zugriff::Lesen);
    if (!buch)
        return Fehler;
    try {
        if (ausgabe) {
            k.out.flush();
            // A failed write shows in the check of the standard output that
            // follows every command.
            // The CSV is data: its bytes as the file would hold them.
            auto* text = qobject_cast<Terminaltext*>(k.out.device());
            QIODevice* ziel = text ? text->roh() : k.out.device();
            return ziel && csvAusgeben(*buch.db, a.art, *ziel) ? Erfolg : Fehler;
        }
        if (const ExportErgebnis e = csvExportieren(*buch.db, a.art, datei);
            e.status != ExportErgebnis::Status::Geschrieben)
            return fehler(k, alsZeilen(exportMeldung(e)));
    } catch (const DbError& e) {
        return dbFehler(k, e);
    }
    k.out << "Die Datei: \"" << datei << "\" wurde erstellt." << Qt::endl;
    return Erfolg;
}

int befehlImport(QStringList args, Konsole& k) {
    CsvAufruf a;
    if (!csvAufrufLesen(args, k, true, &a))
        return Aufruf;
    const QString& datei = a.datei;
    if (!QFileInfo(datei).isFile())
        return fehler(k, QStringLiteral("Datei \"%1\" nicht vorhanden.").arg(datei));
    OffenesBuch buch = befehlBuchOeffnen(a.wahl, k, Zugriff::Schreiben);
    if (!buch)
        return Fehler;
    ImportErgebnis ergebnis;
    QStringList unbekannt; // ISINs of imported prices the book does not know
    try {
        if (a.kurse) {
            const KurshistorieErgebnis kurse = kurshistorieDateiImportierenAlsAenderung(*buch.db, datei);
            ergebnis = kurse;
            unbekannt = kurse.unbekannt;
        } else {
            ergebnis = csvDateiImportierenAlsAenderung(*buch.db, a.art, datei);
        }
    } catch (const DbError& e) {
        return dbFehler(k, e);
    }
    if (ergebnis.status != ImportErgebnis::Status::Fertig)
        return fehler(k, alsZeilen(importMeldung(ergebnis)));
    k.out << ergebnis.zeilen << " Zeile(n) aus \"" << datei << "\" importiert." << Qt::endl;
    if (!unbekannt.isEmpty())
        k.out << kurshistorieUnbekanntText(unbekannt) << Qt::endl;
    return Erfolg;
}

QStringList csvArten(bool mitKurshistorie) {
    QStringList woerter;
    for (const auto& a : kArten)
        woerter << QString::fromLatin1(a.wort);
    if (mitKurshistorie)
        woerter << kKurshistorie;
    return woerter;
}

} // namespace ww::cli
