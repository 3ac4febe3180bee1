#include "csv/CsvExport.h"

#include "common/Formats.h"
#include "common/Schreibziel.h"
#include "csv/CsvLayout.h"
#include "csv/CsvText.h"
#include "db/Database.h"

#include <cerrno>
#include <functional>
#include <QSaveFile>
#include <vector>

namespace ww {

namespace {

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

QString feld(const Statement& st, int i, CsvFeld art) {
    switch (art) {
    case CsvFeld::Zahl:
        return csvZahl(st.real(i));
    case CsvFeld::Prozent:
        return csvZahl(st.real(i) / 100);
    case CsvFeld::DatumZeit:
        return datumText(st.text(i), true);
    case CsvFeld::Datum:
        return datumText(st.text(i), false);
    case CsvFeld::Text:
    case CsvFeld::Buchungsart:
        break;
    }
    return st.text(i);
}

} // namespace

namespace {

// The header and one line per record, handed to schreiben in blocks of about
// 64 KiB; false as soon as a block cannot be written.
bool csvErzeugen(Database& db, CsvArt art, const std::function<bool(const QByteArray&)>& schreiben) {
    const std::vector<CsvSpalte>& spalten = csvLayout(art).spalten;
    QByteArray buffer = csvKopfzeile(art).toUtf8() + "\r\n";
    Statement st(db, csvAbfrage(art));
    QString line;
    while (st.step()) {
        line.clear();
        int i = 0;
        for (const CsvSpalte& s : spalten) {
            if (i > 0)
                line += u';';
            line += feld(st, i++, s.feld);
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

ExportErgebnis csvExportieren(Database& db, CsvArt art, const QString& path) {
    ExportErgebnis e;
    e.path = path;
    e.ziel = schreibzielPruefen(path);
    if (!zielErsetzbar(e.ziel)) {
        e.status = ExportErgebnis::Status::ZielKeineDatei;
        return e;
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    // The system's error number is read right after the call that failed,
    // before anything else can change it.
    const auto gelungen = [&e](const auto& schritt) {
        errno = 0;
        const bool ok = schritt();
        if (!ok)
            e.fehlernummer = errno;
        return ok;
    };
    const auto failed = [&] {
        e.status = ExportErgebnis::Status::NichtGeschrieben;
        file.cancelWriting();
        return e;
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
    return e;
}

QString exportMeldung(const ExportErgebnis& ergebnis) {
    switch (ergebnis.status) {
    case ExportErgebnis::Status::Geschrieben:
        break;
    case ExportErgebnis::Status::ZielKeineDatei:
        return meldungZielKeineDatei(ergebnis.path, ergebnis.ziel);
    case ExportErgebnis::Status::NichtGeschrieben:
        return QStringLiteral("Die Datei \"") + ergebnis.path +
               QStringLiteral("\" konnte nicht geschrieben werden.\r\n") +
               schreibfehlerSatz(ergebnis.fehlernummer);
    }
    return {};
}

bool csvAusgeben(Database& db, CsvArt art, QIODevice& ziel) {
    return csvErzeugen(db, art,
                       [&ziel](const QByteArray& block) { return ziel.write(block) == block.size(); });
}

} // namespace ww
