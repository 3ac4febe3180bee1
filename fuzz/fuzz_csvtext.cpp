// The CSV text forms: decoding, reading records (quoted fields included) and
// reading numbers, with the number written by the export read back.
#include "csv/CsvText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace ww;

namespace {

// A field quoted as a spreadsheet program writes it.
QString quotiert(QStringView feld) {
    QString q = feld.toString();
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// Fields written quoted read back as they were: the separator, quotes and
// line breaks in them included.
void quotiertZurueck(const QList<QStringView>& felder) {
    QStringList teile;
    for (const QStringView f : felder)
        teile << quotiert(f);
    const QString satz = teile.join(u';') + QStringLiteral("\r\n");
    CsvSaetze leser(satz);
    QList<QStringView> zurueck;
    if (leser.naechster(int(felder.size()), zurueck) != CsvSaetze::Ergebnis::Satz || zurueck != felder ||
        leser.position() != satz.size())
        std::abort();
}

// Without a quote in it, a text reads as before quoting was known: a record
// per line, split at the first count - 1 ";", the rest trimmed.
void wieZeilen(QStringView text, int count) {
    CsvSaetze leser(text);
    QList<QStringView> felder;
    qsizetype pos = 0;
    for (int zeile = 1; pos < text.size(); ++zeile) {
        qsizetype ende = pos;
        while (ende < text.size() && text[ende] != u'\r' && text[ende] != u'\n')
            ++ende;
        QStringView line = text.sliced(pos, ende - pos);
        QList<QStringView> erwartet;
        bool genug = true;
        for (int f = 0; f < count - 1 && genug; ++f) {
            const qsizetype semikolon = line.indexOf(u';');
            genug = semikolon >= 0;
            if (genug) {
                erwartet.append(line.first(semikolon));
                line = line.sliced(semikolon + 1);
            }
        }
        const CsvSaetze::Ergebnis e = leser.naechster(count, felder);
        if (leser.zeile() != zeile)
            std::abort();
        if (ende == pos ? e != CsvSaetze::Ergebnis::LeereZeile
            : genug     ? e != CsvSaetze::Ergebnis::Satz || felder.mid(0, count - 1) != erwartet ||
                          felder.last() != line.trimmed()
                    : e != CsvSaetze::Ergebnis::ZuWenig)
            std::abort();
        // CRs right before an LF end the line with it; else a CR alone.
        qsizetype nach = ende;
        while (nach < text.size() && text[nach] == u'\r')
            ++nach;
        pos = nach < text.size() && text[nach] == u'\n' ? nach + 1 : std::min(ende + 1, text.size());
        if (leser.position() != pos)
            std::abort();
    }
    if (leser.naechster(count, felder) != CsvSaetze::Ergebnis::Ende)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = csvDekodieren(bytes);
    // Each of the four kinds has 4, 7, 8 or 13 fields, the price history 3; 1 and 2 are the edges.
    const int count = size > 0 ? 1 + data[0] % 14 : 1;
    QList<QStringView> felder;
    CsvSaetze saetze(text);
    qsizetype vorher = 0;
    int zeileVorher = 0;
    for (bool weiter = true; weiter;) {
        const CsvSaetze::Ergebnis e = saetze.naechster(count, felder);
        if (saetze.position() > text.size() || saetze.zeile() < zeileVorher ||
            (e != CsvSaetze::Ergebnis::Offen && e != CsvSaetze::Ergebnis::Ende &&
             saetze.position() <= vorher))
            std::abort();
        vorher = saetze.position();
        zeileVorher = saetze.zeile();
        switch (e) {
        case CsvSaetze::Ergebnis::Satz:
            if (felder.size() != count)
                std::abort();
            quotiertZurueck(felder);
            break;
        case CsvSaetze::Ergebnis::ZuWenig:
            if (saetze.gefunden() < 1 || saetze.gefunden() >= count)
                std::abort();
            break;
        case CsvSaetze::Ergebnis::Offen:
            if (saetze.spalte() < 1)
                std::abort();
            weiter = false;
            break;
        case CsvSaetze::Ergebnis::Ende:
            weiter = false;
            break;
        case CsvSaetze::Ergebnis::LeereZeile:
            break;
        }
        for (const QStringView f : felder) {
            for (const int shift : {0, 2}) {
                bool ok = true;
                const double wert = csvZahlLesen(f, shift, &ok);
                if (ok ? !std::isfinite(wert) : wert != 0)
                    std::abort();
            }
        }
    }
    if (!text.contains(u'"'))
        wieZeilen(text, count);
    // Any finite value the export writes must read back, to 15 significant digits.
    if (size >= sizeof(double)) {
        double x;
        std::memcpy(&x, data + size - sizeof x, sizeof x);
        if (std::isfinite(x)) {
            bool ok = false;
            const double zurueck = csvZahlLesen(csvZahl(x), 0, &ok);
            if (!ok || std::fabs(zurueck - x) > std::fabs(x) * 1e-14)
                std::abort();
        }
    }
    return 0;
}
