#include "csv/CsvExport.h"

#include "common/Formats.h"
#include "common/Schreibziel.h"
#include "csv/CsvText.h"
#include "db/Database.h"

#include <cerrno>
#include <functional>
#include <QSaveFile>
#include <vector>

namespace ww {

namespace {

// One kind: its header, its query, and which query columns are numbers or
// dates; every other column is written as text.
enum class Spalte { Text, Zahl, Prozent, DatumZeit, Datum };

struct Layout {
    const char* kopf;
    const char* sql;
    std::vector<Spalte> spalten;
};

Layout layout(CsvArt art) {
    using enum Spalte;
    switch (art) {
    case CsvArt::Depot:
        return {"Wertpapier;Typ;ISIN;Stueck;Kaufkurs;Kaufpreis;Broker",
                "SELECT wertpapier, typ, isin, stueck, kaufkurs, kaufpreis, broker FROM depot "
                "ORDER BY UPPER(wertpapier)",
                {Text, Text, Text, Zahl, Zahl, Zahl, Text}};
    case CsvArt::Orders:
        return {"Datum;Art;ISIN;Wertpapier;Typ;Stueck;Kurs;Gebuehren;Steuern;Preis;Gewinn/Verlust;GV "
                "Prozent;Broker",
                "SELECT datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, steuern, preis, gv, gvp, "
                "broker FROM orderbuch ORDER BY datum DESC",
                {DatumZeit, Text, Text, Text, Text, Zahl, Zahl, Zahl, Zahl, Zahl, Zahl, Prozent, Text}};
    case CsvArt::Konten:
        return {"Datum;Buchungsart;Kontoname;Betrag;Steuern;ISIN;Wertpapier;Notiz",
                "SELECT datum, buchungsart, kontoname, betrag, steuern, isin, wertpapier, notiz FROM konto "
                "ORDER BY datum DESC",
                {Datum, Text, Text, Zahl, Zahl, Text, Text, Text}};
    case CsvArt::Wertpapiere:
        break;
    }
    return {"Wertpapier;ISIN;Typ;Notiz",
            "SELECT name, isin, typ, notiz FROM wertpapiere ORDER BY UPPER(name)",
            {Text, Text, Text, Text}};
}

// "yyyy-mm-dd hh:nn" or "yyyy-mm-dd" from any stored form, read from the text
// (a QDateTime per row would look up the time zone each time). A stored date
// that cannot be read as one is written as it stands rather than lost.
QString datumText(const QString& stored, bool mitZeit) {
    // "dd.mm.yyyy hh:mm" / "dd.mm.yyyy[ hh:mm:ss]", empty when unreadable.
    const QString gelesen = mitZeit ? orderDateTimeText(stored) : dayTimeText(stored);
    if (gelesen.size() < 10)
        return stored;
    QString text = gelesen.mid(6, 4) + u'-' + gelesen.mid(3, 2) + u'-' + gelesen.left(2);
    if (mitZeit)
        text += gelesen.mid(10, 6);
    return text;
}

QString feld(const Statement& st, int i, Spalte art) {
    switch (art) {
    case Spalte::Zahl:
        return csvZahl(st.real(i));
    case Spalte::Prozent:
        return csvZahl(st.real(i) / 100);
    case Spalte::DatumZeit:
        return datumText(st.text(i), true);
    case Spalte::Datum:
        return datumText(st.text(i), false);
    case Spalte::Text:
        break;
    }
    return st.text(i);
}

} // namespace

namespace {

// The header and one line per record, handed to schreiben in blocks of about
// 64 KiB; false as soon as a block cannot be written.
bool csvErzeugen(Database& db, CsvArt art, const std::function<bool(const QByteArray&)>& schreiben) {
    const Layout l = layout(art);
    QByteArray buffer = QByteArray(l.kopf) + "\r\n";
    Statement st(db, QString::fromLatin1(l.sql));
    QString line;
    while (st.step()) {
        line.clear();
        int i = 0;
        for (const Spalte s : l.spalten) {
            if (i > 0)
                line += u';';
            line += feld(st, i++, s);
        }
        line += QStringLiteral("\r\n");
        buffer += line.toUtf8();
        if (buffer.size() > (1 << 16)) {
            if (!schreiben(buffer))
                return false;
            buffer.clear();
        }
    }
    return schreiben(buffer);
}

} // namespace

bool csvExportieren(Database& db, CsvArt art, const QString& path, QString* fehler) {
    const Ziel ziel = schreibzielPruefen(path);
    if (!zielErsetzbar(ziel)) {
        if (fehler)
            *fehler = meldungZielKeineDatei(path, ziel);
        return false;
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    // The system's error number is read right after the call that failed,
    // before anything else can change it.
    int fehlernummer = 0;
    const auto gelungen = [&fehlernummer](const auto& schritt) {
        errno = 0;
        const bool ok = schritt();
        if (!ok)
            fehlernummer = errno;
        return ok;
    };
    const auto failed = [&] {
        if (fehler)
            *fehler = QStringLiteral("Die Datei \"") + path +
                      QStringLiteral("\" konnte nicht geschrieben werden.\r\n") +
                      schreibfehlerSatz(fehlernummer);
        file.cancelWriting();
        return false;
    };
    if (!gelungen([&file] { return file.open(QIODevice::WriteOnly); }))
        return failed();
    const bool geschrieben = csvErzeugen(db, art, [&](const QByteArray& block) {
        return gelungen([&] { return file.write(block) == block.size(); });
    });
    // The last block may still sit in the device's buffer: flushed here, a full
    // disk shows with its cause.
    if (!geschrieben || !gelungen([&file] { return file.flush(); }) ||
        !gelungen([&file] { return file.commit(); }))
        return failed();
    return true;
}

bool csvAusgeben(Database& db, CsvArt art, QIODevice& ziel) {
    return csvErzeugen(db, art,
                       [&ziel](const QByteArray& block) { return ziel.write(block) == block.size(); });
}

} // namespace ww
