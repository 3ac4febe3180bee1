// The CSV text forms: decoding, cutting lines, splitting a line into fields and reading
// numbers, with the number written by the export read back.
#include "csv/CsvText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace ww;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = csvDekodieren(bytes);
    // Each of the four kinds has 4, 7, 8 or 13 fields; 1 and 2 are the edges.
    const int count = size > 0 ? 1 + data[0] % 14 : 1;
    QList<QStringView> felder;
    CsvZeilen zeilen(text);
    QStringView line;
    while (zeilen.naechste(line)) {
        if (line.contains(u'\n') || line.contains(u'\r') || zeilen.position() > text.size())
            std::abort();
        if (csvFelder(line, count, felder) && felder.size() != count)
            std::abort();
        for (const QStringView f : felder) {
            for (const int shift : {0, 2}) {
                bool ok = true;
                const double wert = csvZahlLesen(f, shift, &ok);
                if (ok ? !std::isfinite(wert) : wert != 0)
                    std::abort();
            }
        }
    }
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
